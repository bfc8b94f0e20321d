// Dismemberment: a sliced limb leaves the body as one loose copy (a still bake of its pose with
// a convex hull of the baked points and a body of its own), however often it is sliced; a body
// cut in two leaves two copies at their links; switching the bot off switches the copies off.

#include "client/character/rendering/dismemberment.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/matrix4x4.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Builds the eight corners of a 0.4 x 0.6 x 0.4 box standing on y = 0, each given its full weight
// in the first slot, with one identity bind pose for the one bone a piece has. A single triangle
// is enough here because the tests compare points, not faces.
std::shared_ptr<engine::Mesh> Box(const char* name) {
  engine::MeshGeometry g;
  for (float x : {-0.2f, 0.2f})
    for (float y : {0.0f, 0.6f})
      for (float z : {-0.2f, 0.2f}) {
        g.points.emplace_back(x, y, z);
        engine::BoneWeight w;
        w.weight[0] = 1;
        g.boneWeights.push_back(w);
      }
  g.triangles = {0, 1, 2};
  g.bindPoses = {engine::Matrix4x4::Identity()};
  return std::make_shared<engine::Mesh>(name, std::move(g));
}

// Sets up a body with one bone a unit to its side and skinned pieces that hang beside the bone,
// not under it. A piece therefore follows the bone through its skin alone, which lets the tests
// tell a baked pose from a modelled one. The pieces share one material, so a copy's material can
// be checked by pointer.
class DismembermentTest : public engine::test::EngineTest {
 protected:
  DismembermentTest() {
    body = &world.CreateObject("Crab");
    bone = &world.CreateObject("ClawBone", &body->GetTransform()).GetTransform();
    bone->SetLocalPosition({1, 0, 0});
  }

  engine::GameObject& Piece(const char* name) {
    engine::GameObject& o = world.CreateObject(name, &body->GetTransform());
    auto& skin = o.AddComponent<engine::SkinnedMeshRenderer>();
    skin.SetSharedMesh(Box(name));
    skin.SetSharedMaterial(material);
    // One bone to match the mesh's one bind pose; the two lists have to stay the same length.
    skin.SetBones({bone});
    return o;
  }
  // Counts copies by their rigidbodies, which works because neither the fixture nor the tests here
  // put a Rigidbody on anything else. Adding one to the body would throw the count off.
  int LooseCopies() { return static_cast<int>(world.FindObjectsOfType<engine::Rigidbody>(true).size()); }

  engine::GameObject* body = nullptr;
  engine::Transform* bone = nullptr;
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("crab_shell");
};

TEST_F(DismembermentTest, ALimbSlicedTwiceMakesOneLooseBakedCopy) {
  engine::GameObject& claw = Piece("Claw");
  engine::GameObject& wound = world.CreateObject("Wound", &body->GetTransform());
  // Off beforehand, so that the check after the slice shows the slice itself turned the wound on.
  wound.SetActive(false);
  engine::GameObject& cut = world.CreateObject("ClawCut", &body->GetTransform());
  // Apart from both the bone at (1, 0, 0) and the claw at the origin, so the position check below
  // shows the copy is placed at the cut.
  cut.GetTransform().SetLocalPosition({1, 0.5f, 0});
  DismemberedPart& part = cut.AddComponent<DismemberedPart>();
  part.SetUp(claw, {0, 2, 0}, 10, {&wound});

  IDismemberedElement& element = part;
  element.Slice();
  // A repeated slice must neither spawn a second copy nor lose the first, which SlicedObject still
  // returns.
  element.Slice();
  EXPECT_EQ(LooseCopies(), 1);
  engine::GameObject* copy = part.SlicedObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetTransform().Position() == engine::Vector3(1, 0.5f, 0));
  EXPECT_EQ(copy->GetComponent<engine::SkinnedMeshRenderer>(), nullptr);
  auto* renderer = copy->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->SharedMaterial(), material);
  ASSERT_NE(renderer->GetMesh(), nullptr);
  EXPECT_TRUE(renderer->GetMesh()->BoneWeights().empty()) << "baked, not skinned";
  auto* hull = copy->GetComponent<engine::MeshCollider>();
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->SharedMesh(), renderer->GetMesh());
  // The hull is made of the same baked points as the drawn mesh, so what collides has the pose
  // that is seen.
  EXPECT_EQ(hull->Points(), renderer->GetMesh()->Points());
  auto* rigidbody = copy->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rigidbody, nullptr);
  EXPECT_EQ(rigidbody->Interpolation(), engine::RigidbodyInterpolation::Extrapolate);
  EXPECT_GT(rigidbody->Velocity().Magnitude(), 0.5f) << "thrown off";
  EXPECT_GT(rigidbody->AngularVelocity().Magnitude(), 50.0f);
  // For a limb the skin renderer is disabled; a body cut in two instead has its piece objects
  // deactivated.
  EXPECT_FALSE(claw.GetComponent<engine::SkinnedMeshRenderer>()->Enabled()) << "the limb left the body";
  EXPECT_TRUE(wound.ActiveSelf());

  // ActiveSelf is the copy's own flag, so the copy has to be switched off itself when the bot
  // goes.
  body->SetActive(false);
  EXPECT_FALSE(copy->ActiveSelf()) << "the copy goes with its bot";
}

TEST_F(DismembermentTest, ABodyCutInTwoLeavesTwoCopiesAtTheirLinksAsModelled) {
  engine::GameObject& top = Piece("Top");
  engine::GameObject& bottom = Piece("Bottom");
  bone->SetLocalPosition({5, 5, 5});  // a bent pose the modelled copies do not take
  engine::Transform& topLink = world.CreateObject("TopLink", &body->GetTransform()).GetTransform();
  topLink.SetLocalPosition({0, 1, 0});
  engine::Transform& bottomLink = world.CreateObject("BottomLink", &body->GetTransform()).GetTransform();
  bottomLink.SetLocalPosition({0, -1, 0});
  MidgedDismemberedEffect& effect = world.CreateObject("Cut", &body->GetTransform()).AddComponent<MidgedDismemberedEffect>();
  // The order of the arguments fixes the order of the copies: the top piece comes first in
  // SlicedObjects, the bottom one second.
  effect.SetUp(top, bottom, topLink, bottomLink);

  effect.Slice();
  const auto copies = effect.SlicedObjects();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(copies[0]->GetTransform().Position() == engine::Vector3(0, 1, 0));
  EXPECT_TRUE(copies[1]->GetTransform().Position() == engine::Vector3(0, -1, 0));
  EXPECT_EQ(copies[0]->GetTransform().Parent(), nullptr);
  // The points equal the shared mesh's untouched ones. A bake of the pose would have moved them by
  // the bone's (5, 5, 5).
  EXPECT_EQ(copies[0]->GetComponent<engine::MeshCollider>()->Points(), top.GetComponent<engine::SkinnedMeshRenderer>()->SharedMesh()->Points());
  // Unlike a sliced limb, the halves get no throw and start at rest.
  EXPECT_TRUE(copies[1]->GetComponent<engine::Rigidbody>()->Velocity() == engine::Vector3::Zero());
  EXPECT_FALSE(top.ActiveSelf());
  EXPECT_FALSE(bottom.ActiveSelf());

  // The copies have no parent, so deactivating the body cannot reach them through the hierarchy;
  // the effect has to pass it on.
  body->SetActive(false);
  EXPECT_FALSE(copies[0]->ActiveSelf());
  EXPECT_FALSE(copies[1]->ActiveSelf());
}

}  // namespace
}  // namespace cairn
