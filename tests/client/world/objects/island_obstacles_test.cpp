// The island's solid objects (a rock's pieces, a palm's trunk, a chest) are cut out of the
// navigation mesh: a walk to something beyond one goes round it rather than into it, which the
// player's walk to a mob behind a rock needs to arrive at all. The way opens again when it goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/character/components/selector.h"
#include "client/world/objects/island_object_templates.h"
#include "engine/app/application.h"
#include "engine/navigation/navigation.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

// Whether the path's polyline comes within half of (hx, hz) of the point (cx, cz).
bool PathCrosses(const engine::NavMeshPath& path, float cx, float cz, float hx, float hz) {
  const auto& c = path.Corners();
  for (std::size_t i = 1; i < c.size(); ++i) {
    for (int k = 0; k <= 200; ++k) {
      const engine::Vector3 p = engine::Vector3::LerpUnclamped(c[i - 1], c[i], static_cast<float>(k) / 200.0f);
      if (std::fabs(p.x - cx) < hx && std::fabs(p.z - cz) < hz) return true;
    }
  }
  return false;
}

class IslandObstaclesTest : public engine::test::EngineTest {
 protected:
  IslandObstaclesTest() {
    island.BuildNavMesh();
    InstallSelectorTemplates(world);
    InstallIslandObjectTemplates(world);
  }
  engine::GameObject& Place(const std::string& name, engine::Vector3 at) {
    const engine::GameObject* model = world.App().Resources().Load<engine::GameObject>(name);
    if (model == nullptr) throw std::logic_error("no template " + name);
    engine::GameObject& object = world.Instantiate(*model, nullptr, true);
    object.GetTransform().SetPosition(at);
    return object;
  }
  bool Path(engine::NavMeshPath& path) {
    return engine::Navigation::Of(world).CalculatePath(from, to, engine::kAllAreas, path);
  }

  engine::test::TestIsland island{world};
  const engine::Vector3 from{-6, 0, -5};
  const engine::Vector3 to{6, 0, -5};
};

TEST_F(IslandObstaclesTest, AWalkGoesRoundTheIslandsSolidObjects) {
  struct Case {
    const char* Template;
    float HalfX, HalfZ;  // the solid footprint's
  };
  for (const Case c : {Case{"rock_a", 0.6f, 0.6f}, Case{"palm_a", 0.25f, 0.25f}, Case{"chest_driftwood", 0.5f, 0.35f}}) {
    SCOPED_TRACE(c.Template);
    engine::GameObject& object = Place(c.Template, {0, 0, -5});
    Step();
    engine::NavMeshPath path;
    ASSERT_TRUE(Path(path));
    EXPECT_EQ(path.Status(), engine::NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(PathCrosses(path, 0, -5, c.HalfX, c.HalfZ));
    world.DestroyImmediate(object);
    Step();
    ASSERT_TRUE(Path(path));
    EXPECT_TRUE(PathCrosses(path, 0, -5, c.HalfX, c.HalfZ)) << "the way straight through opens once it is gone";
  }
}

}  // namespace
}  // namespace cairn
