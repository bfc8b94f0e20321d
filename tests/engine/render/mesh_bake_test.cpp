// Mesh geometry, a skinned mesh baked in its current pose, and a convex collider made from the
// baked points: a bent limb collides where it is bent to, not where it was modelled.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

// A bar along x from 0 to 2, 0.4 thick: its tip (x = 2) hangs on the elbow at x = 1, the rest on
// the shoulder at the origin.
MeshGeometry Arm() {
  MeshGeometry g;
  for (float x : {0.0f, 1.0f, 2.0f}) {
    for (float y : {-0.2f, 0.2f}) {
      for (float z : {-0.2f, 0.2f}) {
        g.points.emplace_back(x, y, z);
        BoneWeight w;
        w.boneIndex[0] = x == 2.0f ? 1 : 0;
        w.weight[0] = 1.0f;
        g.boneWeights.push_back(w);
      }
    }
  }
  g.triangles = {0, 1, 2, 8, 9, 10};
  g.bindPoses = {Matrix4x4::Identity(), Matrix4x4::Translate({-1, 0, 0})};
  return g;
}

class MeshBakeTest : public test::EngineTest {
 protected:
  MeshBakeTest() {
    GameObject& body = world.CreateObject("Body");
    body.GetTransform().SetPosition({10, 0, 0});
    shoulder = &world.CreateObject("Shoulder", &body.GetTransform()).GetTransform();
    elbow = &world.CreateObject("Elbow", shoulder).GetTransform();
    elbow->SetLocalPosition({1, 0, 0});
    skin = &world.CreateObject("ArmSkin", &body.GetTransform()).AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(std::make_shared<Mesh>("arm", Arm()));
    skin->SetBones({shoulder, elbow});
  }

  Transform* shoulder = nullptr;
  Transform* elbow = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(MeshBakeTest, AMeshKnowsItsGeometryAndRefusesBrokenOnes) {
  const Mesh arm("arm", Arm());
  EXPECT_EQ(arm.VertexCount(), 12);
  EXPECT_EQ(arm.Triangles().size(), 6u);
  EXPECT_TRUE(arm.LocalBounds().Min() == Vector3(0, -0.2f, -0.2f));
  EXPECT_TRUE(arm.LocalBounds().Max() == Vector3(2, 0.2f, 0.2f));

  MeshGeometry outside = Arm();
  outside.triangles = {0, 1, 12};
  EXPECT_THROW(Mesh("bad", outside), std::invalid_argument);
  MeshGeometry loose = Arm();
  loose.triangles = {0, 1};
  EXPECT_THROW(Mesh("bad", loose), std::invalid_argument);
  MeshGeometry partly = Arm();
  partly.boneWeights.pop_back();
  EXPECT_THROW(Mesh("bad", partly), std::invalid_argument);
}

TEST_F(MeshBakeTest, BakingBendsThePointsByTheBonesAsTheyStand) {
  // Unbent, the bake is the mesh as modelled.
  EXPECT_EQ(skin->BakeMesh()->Points(), skin->SharedMesh()->Points());

  elbow->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Forward()));  // the tip points up
  const std::shared_ptr<Mesh> baked = skin->BakeMesh();
  ASSERT_EQ(baked->VertexCount(), 12);
  EXPECT_EQ(baked->Triangles(), skin->SharedMesh()->Triangles());
  EXPECT_TRUE(baked->BoneWeights().empty()) << "a still copy carries no skin";
  const Vector3 tip = baked->Points()[8];  // modelled at (2, -0.2, -0.2)
  EXPECT_NEAR(tip.x, 1.2f, 1e-5f);
  EXPECT_NEAR(tip.y, 1.0f, 1e-5f);
  EXPECT_NEAR(tip.z, -0.2f, 1e-5f);
  EXPECT_TRUE(baked->Points()[0] == skin->SharedMesh()->Points()[0]) << "the shoulder did not move";

  // A lost bone leaves its points where they were modelled.
  skin->SetBones({shoulder, nullptr});
  EXPECT_TRUE(skin->BakeMesh()->Points()[8] == Vector3(2, -0.2f, -0.2f));
  // No mesh bakes to nothing.
  skin->SetSharedMesh(nullptr);
  EXPECT_EQ(skin->BakeMesh()->VertexCount(), 0);
}

TEST_F(MeshBakeTest, ABakedCopysConvexColliderIsMadeOfItsPoints) {
  elbow->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::Forward()));
  const std::shared_ptr<Mesh> baked = skin->BakeMesh();
  GameObject& copy = world.CreateObject("Copy");
  copy.GetTransform().SetPosition({10, 0, 0});
  MeshCollider& hull = copy.AddComponent<MeshCollider>();
  hull.SetSharedMesh(baked);
  EXPECT_EQ(hull.Points(), baked->Points());
  EXPECT_EQ(hull.SharedMesh(), baked);

  PhysicsWorld& physics = PhysicsWorld::Of(world);
  const auto onTheBend = physics.Raycast({11, 5, 0}, Vector3::Down());
  ASSERT_TRUE(onTheBend.has_value());
  EXPECT_EQ(onTheBend->Collider, &hull);
  EXPECT_NEAR(onTheBend->Distance, 4.0f, 0.05f);
  EXPECT_FALSE(physics.Raycast({12, 5, 0}, Vector3::Down()).has_value()) << "the tip is no longer modelled there";

  hull.SetSharedMesh(nullptr);
  EXPECT_TRUE(hull.Points().empty());
  EXPECT_FALSE(physics.Raycast({11, 5, 0}, Vector3::Down()).has_value());
}

}  // namespace
}  // namespace cairn::engine
