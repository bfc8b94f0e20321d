// The stand-alone arc flight: it takes the target's distance over its speed, peaks at a fifth of
// the distance, raises each of its callbacks once and goes on a hit when set to.

#include <gtest/gtest.h>

#include "client/ai/projectiles/base_projectile.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// Both helpers put a fresh object into the harness's world and return a reference into it. The
// world owns the object, so the reference is good only while that object lives.
class BaseProjectileTest : public engine::test::EngineTest {
 protected:
  BaseProjectile& Make(Vector3 at) {
    engine::GameObject& object = world.CreateObject("Stone");
    object.GetTransform().SetPosition(at);
    return object.AddComponent<BaseProjectile>();
  }
  engine::Transform& Target(Vector3 at) {
    engine::Transform& t = world.CreateObject("Target").GetTransform();
    t.SetPosition(at);
    return t;
  }
};

TEST_F(BaseProjectileTest, AnArcFlightReachesItsTargetOnceAndGoes) {
  BaseProjectile& stone = Make({1, 0, 2});
  stone.SetupProjectile(5.0f, 0.5f, &BaseProjectile::ArcPositionGetter, true);
  int finished = 0;
  int reached = 0;
  stone.OnFlyingFinished = [&] { ++finished; };
  stone.OnTargetReached = [&](BaseProjectile& p) {
    EXPECT_EQ(&p, &stone);
    ++reached;
  };
  engine::Transform& target = Target({1, 0, 12});
  stone.StartProjectile(&target, nullptr);
  EXPECT_FLOAT_EQ(stone.TargetTime(), 2.0f) << "10 units at 5 u/s, whatever was set up before the target was known";
  // The hit destroys the stone, after which its plain reference must not be used. The Ref can
  // still be asked and then reads null.
  const engine::Ref<BaseProjectile> alive(stone);

  RunFor(1.0f);
  EXPECT_NEAR(stone.GetTransform().Position().y, 2.0f, 0.05f) << "a fifth of the distance at mid-flight";
  // Halfway along z: the start at 2 plus 1 s at 5 u/s gives 7.
  EXPECT_NEAR(stone.GetTransform().Position().z, 7.0f, 0.2f);
  // Neither counter ever goes down, so a sum of 0 means that neither callback has come yet.
  EXPECT_EQ(finished + reached, 0);
  // 1.0 + 1.1 s runs past the 2 s flight time, so a finish raised after the hit would be counted
  // too.
  RunFor(1.1f);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(finished, 0) << "it went on the hit, half a unit short of its flight's end";
  EXPECT_EQ(alive.Get(), nullptr) << "destroyed on the hit";
}

TEST_F(BaseProjectileTest, AFlightKeptOnAMissFinishesOnceAndReachesNothing) {
  BaseProjectile& stone = Make({0, 0, 0});
  stone.SetupProjectile(10.0f, 0.5f, &BaseProjectile::ArcPositionGetter, false);
  int finished = 0;
  int reached = 0;
  stone.OnFlyingFinished = [&] { ++finished; };
  stone.OnTargetReached = [&](BaseProjectile&) { ++reached; };
  engine::Transform& target = Target({0, 0, 10});
  stone.StartProjectile(&target, nullptr);
  target.SetPosition({6, 0, 10});  // it steps aside
  // 10 units at 10 u/s take 1 s. The second after that would show a finish raised again by a stone
  // that is still flying.
  RunFor(2.0f);
  EXPECT_EQ(finished, 1);
  // A flight that followed the target's step aside would have ended on it and counted a hit.
  EXPECT_EQ(reached, 0);
  EXPECT_TRUE(stone.IsFlying()) << "kept: nothing stops it";
}

TEST_F(BaseProjectileTest, AFlightNeedsASpeedACurveAndATarget) {
  BaseProjectile& stone = Make({0, 0, 0});
  EXPECT_THROW(stone.SetupProjectile(0.0f, 1.0f, &BaseProjectile::ArcPositionGetter, false), std::invalid_argument);
  EXPECT_THROW(stone.SetupProjectile(1.0f, 1.0f, nullptr, false), std::invalid_argument);
  // Must stay ahead of the valid setup below: it shows that the two refused setups left nothing a
  // flight could start from.
  EXPECT_THROW(stone.StartProjectile(&Target({0, 0, 1}), nullptr), std::logic_error) << "not set up";
  stone.SetupProjectile(1.0f, 1.0f, &BaseProjectile::ArcPositionGetter, false);
  // Speed and curve are valid by now, which leaves the null target as the only reason to refuse.
  EXPECT_THROW(stone.StartProjectile(nullptr, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace cairn
