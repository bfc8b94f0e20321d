// Agents move the same whether or not anything reads their paths: a crowd of agents of every
// kind (braking, not braking, stopping short, chasing a point it cannot reach, retargeting,
// stopped and started, reset, warped, moved by hand, its areas changed, on a mesh an obstacle
// carves as they go)
// leaves one trail of positions, turns and velocities, and reads the same paths frame by frame,
// whether its paths are read every frame, now and then, or never. The trails and the paths are
// checked against the ones this layer gave before its corners were made only when read.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/navigation.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test {
namespace {

// FNV-1a over the bits of what is folded in: one float differing in its last bit shows.
struct Trail {
  std::uint64_t Hash = 14695981039346656037ull;
  void Add(std::uint32_t bits) {
    for (int i = 0; i < 4; ++i) {
      Hash ^= (bits >> (i * 8)) & 0xFFu;
      Hash *= 1099511628211ull;
    }
  }
  void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(Quaternion q) {
    Add(q.x);
    Add(q.y);
    Add(q.z);
    Add(q.w);
  }
};

struct Played {
  std::uint64_t Motion = 0;  // positions, turns and velocities of every agent after every frame
  std::uint64_t Paths = 0;   // what the frames that read the paths read
};

class NavAgentTrails : public EngineTest {
 protected:
  NavAgentTrails() { island.BuildNavMesh(); }

  NavMeshAgent& Agent(Vector3 position) {
    GameObject& mob = world.CreateObject("Mob");
    mob.GetTransform().SetPosition(position);
    return mob.AddComponent<NavMeshAgent>();
  }

  // 420 frames of the crowd; readsPath(frame) tells which frames read every agent's path.
  Played Play(const std::function<bool(int)>& readsPath) {
    std::vector<NavMeshAgent*> agents;
    NavMeshAgent& walker = *agents.emplace_back(&Agent({-15, 0, -15}));
    walker.SetDestination({15, 0, 15});
    NavMeshAgent& shortStop = *agents.emplace_back(&Agent({-14, 0, -12}));
    shortStop.SetStoppingDistance(2.0f);
    shortStop.SetDestination({-2, 0, -12});
    NavMeshAgent& runner = *agents.emplace_back(&Agent({-14, 0, -9}));
    runner.SetAutoBraking(false);
    runner.SetStoppingDistance(1.0f);
    runner.SetDestination({-4, 0, -9});
    NavMeshAgent& locked = *agents.emplace_back(&Agent({4, 0, -15}));
    locked.SetDestination(TestIsland::kInsidePen);
    NavMeshAgent& pacer = *agents.emplace_back(&Agent({-8, 0, 0}));
    pacer.SetSpeed(1.2f);
    pacer.SetAcceleration(3.0f);
    pacer.SetDestination({-8, 0, 12});
    NavMeshAgent& pausing = *agents.emplace_back(&Agent({8, 0, 0}));
    pausing.SetDestination({8, 0, 15});
    NavMeshAgent& resetting = *agents.emplace_back(&Agent({0, 0, -2}));
    resetting.SetDestination({0, 0, 15});
    NavMeshAgent& moved = *agents.emplace_back(&Agent({-18, 0, 2}));
    moved.SetDestination({18, 0, 2});
    // Agents packed together, who push past each other.
    for (int i = 0; i < 6; ++i) {
      agents.emplace_back(&Agent({-3.0f + static_cast<float>(i), 0, 8}))->SetDestination({3.0f - static_cast<float>(i), 0, -8});
    }

    GameObject& rock = world.CreateObject("Rock");
    rock.GetTransform().SetPosition({0, 0.5f, 20});  // off the island at first
    auto& obstacle = rock.AddComponent<NavMeshObstacle>();
    obstacle.SetSize({3, 1, 3});
    // A pebble beside where the short stoppers end, which jumps to and fro: each jump rebuilds
    // the tiles about their ends while they brake.
    GameObject& pebble = world.CreateObject("Pebble");
    pebble.GetTransform().SetPosition({0, 0.5f, -10});
    pebble.AddComponent<NavMeshObstacle>().SetSize({0.5f, 1, 0.5f});

    Trail motion;
    Trail paths;
    for (int frame = 0; frame < 420; ++frame) {
      if (frame % 5 == 0) pebble.GetTransform().SetPosition({frame % 10 == 0 ? 0.0f : 1.0f, 0.5f, -10});
      if (frame == 40) rock.GetTransform().SetPosition({6, 0.5f, 8});  // across the walker's way
      if (frame == 90) pausing.SetIsStopped(true);
      if (frame == 150) pausing.SetIsStopped(false);
      if (frame == 110) rock.GetTransform().SetPosition({-8, 0.5f, 8});  // across the pacer's
      if (frame == 120) resetting.ResetPath();
      if (frame == 170) resetting.SetDestination({-15, 0, 15});
      if (frame % 100 == 60) pacer.SetDestination(pacer.Destination().z > 5 ? Vector3{-8, 0, 0} : Vector3{-8, 0, 12});
      if (frame == 200) moved.Warp({-18, 0, -2});
      if (frame == 230) moved.GetTransform().SetPosition({-16, 0, -2});
      if (frame == 260) rock.SetActive(false);
      // Kept off the ground it stands on for a while, then let walk again: its crowd filter changes.
      if (frame == 270) pacer.SetAreaMask(1 << kJumpArea);
      if (frame == 285) pacer.SetAreaMask(kAllAreas);
      if (frame == 300) locked.SetDestination({4, 0, -15});
      Step();
      for (const NavMeshAgent* agent : agents) {
        motion.Add(agent->GetTransform().Position());
        motion.Add(agent->GetTransform().Rotation());
        motion.Add(agent->Velocity());
        motion.Add(agent->DesiredVelocity());
      }
      if (!readsPath(frame)) continue;
      for (const NavMeshAgent* agent : agents) {
        paths.Add(static_cast<std::uint32_t>(agent->Path().Status()));
        for (const Vector3 corner : agent->Path().Corners()) paths.Add(corner);
        paths.Add(agent->RemainingDistance());
        paths.Add(agent->PathEndPosition());
      }
    }
    return {motion.Hash, paths.Hash};
  }

  TestIsland island{world};
};

// What the layer gave when it made every agent's corners at every update.
constexpr std::uint64_t kMotion = 4105936861867531532ull;
constexpr std::uint64_t kPathsEveryFrame = 623863996950201225ull;
constexpr std::uint64_t kPathsNowAndThen = 16431847325719168713ull;

TEST_F(NavAgentTrails, ReadingThePathsEveryFrameLeavesTheTrailsAndPathsAsBefore) {
  const Played run = Play([](int) { return true; });
  EXPECT_EQ(kMotion, run.Motion);
  EXPECT_EQ(kPathsEveryFrame, run.Paths);
}

TEST_F(NavAgentTrails, ReadingThePathsNowAndThenReadsTheSamePaths) {
  // Frames 7 apart fall on pending paths, on corners left due for several frames and on the
  // frames the obstacle carves the mesh.
  const Played run = Play([](int frame) { return frame % 7 == 3; });
  EXPECT_EQ(kMotion, run.Motion);
  EXPECT_EQ(kPathsNowAndThen, run.Paths);
}

TEST_F(NavAgentTrails, NeverReadingThePathsLeavesTheTrailsAsBefore) {
  EXPECT_EQ(kMotion, Play([](int) { return false; }).Motion);
}

}  // namespace
}  // namespace cairn::engine::test
