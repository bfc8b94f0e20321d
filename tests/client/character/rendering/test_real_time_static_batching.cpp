// Static batching at scene start keeps readable, unskinned meshes, and with the skip flag only
// those above 299 vertices.

#include "client/character/rendering/real_time_static_batching.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Hangs mesh children under one root, lets the batching component run as the scene starts, and
// reads from each renderer whether it was taken. The shared helper makes a child with a given
// vertex count and readability, so a test varies just what it wants to check. Setup has to come
// before the frame step, because the outcome is read once that frame has run.
class RealTimeStaticBatchingTest : public engine::test::EngineTest {
 protected:
  engine::MeshRenderer& Piece(engine::GameObject& root, const char* name, int vertices, bool readable = true) {
    engine::GameObject& o = world.CreateObject(name);
    o.GetTransform().SetParent(&root.GetTransform());
    auto mesh = std::make_shared<engine::Mesh>(name, engine::Bounds{}, vertices);
    mesh->SetReadable(readable);
    engine::MeshRenderer& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(mesh);
    return r;
  }
};

TEST_F(RealTimeStaticBatchingTest, KeepsWhatCanBeBatched) {
  engine::GameObject& root = world.CreateObject("Props");
  // Inactive until the children and the skip flag are in place, so the component cannot start on a
  // half-built root.
  root.SetActive(false);
  engine::MeshRenderer& small = Piece(root, "small", 299);
  engine::MeshRenderer& big = Piece(root, "big", 300);
  engine::MeshRenderer& locked = Piece(root, "locked", 5000, false);
  // Readable and far above the limit, so only the skinned renderer added next can keep it out.
  engine::MeshRenderer& skinnedToo = Piece(root, "skinned", 5000);
  skinnedToo.GetGameObject().AddComponent<engine::SkinnedMeshRenderer>();
  engine::MeshRenderer& empty = Piece(root, "empty", 0);
  empty.SetMesh(nullptr);
  root.AddComponent<RealTimeStaticBatching>().SetSkipMeshsWhichCanBeBatchedByDynamicBatching(true);
  root.SetActive(true);
  StepFrames(1);
  EXPECT_FALSE(small.IsStaticBatched());
  EXPECT_TRUE(big.IsStaticBatched());
  EXPECT_FALSE(locked.IsStaticBatched());
  EXPECT_FALSE(skinnedToo.IsStaticBatched());
  EXPECT_FALSE(empty.IsStaticBatched());
  bool logged = false;
  // The count of 1 stands for big alone: small has too few vertices, and the other three are
  // barred for reasons of their own.
  for (const auto& line : engine.log->Lines()) logged = logged || line.Text == "RealStatic batching now batch 1 objects";
  EXPECT_TRUE(logged);
}

TEST_F(RealTimeStaticBatchingTest, WithoutTheSkipFlagSmallMeshesAreBatchedToo) {
  engine::GameObject& root = world.CreateObject("Props");
  engine::MeshRenderer& small = Piece(root, "small", 24);
  // Asked before any frame has run, the collector already returns the 24-vertex renderer, as the
  // skip flag was not set.
  EXPECT_EQ(root.AddComponent<RealTimeStaticBatching>().CollectBatchable(), std::vector<engine::MeshRenderer*>{&small});
  StepFrames(1);
  EXPECT_TRUE(small.IsStaticBatched());
}

}  // namespace
}  // namespace cairn
