// View cones and sense-blocking walls, as tables of the cases that decide a fight: what a cone of
// a given opening takes, which walls stop which sense, and the exact edge cases of the crossing
// test (points on a line, collinear segments).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/in_sense_block.h"
#include "client/ai/senses/senses_block.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A direction in the horizontal plane, `degrees` to the right of +z.
Vector3 Heading(float degrees) { return {std::sin(degrees * kDegToRad), 0.0f, std::cos(degrees * kDegToRad)}; }

// A wall with the contract of the scene's walls: its lines as set, listed while enabled.
class TestWall : public SensesBlock {
 public:
  SenseBlockLine Line{};
  SenseBlockLine Reversed{};
  bool Second = false;

  SenseBlockLine GetBlock() const override { return Line; }
  SenseBlockLine GetReversed() const override { return Reversed; }
  bool HasReversed() const override { return Second; }
};

class SensesTest : public engine::test::EngineTest {
 protected:
  engine::Transform& Put(const char* name, Vector3 position, Vector3 forward = Vector3::Forward()) {
    auto& t = world.CreateObject(name).GetTransform();
    t.SetPosition(position);
    t.SetRotation(engine::Quaternion::LookRotation(forward));
    return t;
  }
  TestWall& Wall(Vector3 from, Vector3 to, bool hearing, bool sight, bool aiming, Vector3 at = Vector3::Zero()) {
    auto& object = world.CreateObject("Wall");
    object.GetTransform().SetPosition(at);
    auto& wall = object.AddComponent<TestWall>();
    wall.Line = {from, to};
    wall.SetBlocks(hearing, sight, aiming);
    return wall;
  }
};

TEST_F(SensesTest, LinearAngleMeasureTakesSixtyDegreesEachSideForNinety) {
  auto& unit = Put("Unit", Vector3::Zero());
  auto& target = Put("Target", Vector3::Zero());
  struct Case {
    float OffDegrees;
    float Angle;
    bool In;
  };
  const Case cases[] = {
      {59.0f, 90.0f, true},   {61.0f, 90.0f, false}, {0.0f, 0.0f, true},      {1.0f, 0.0f, false},
      {89.0f, 180.0f, true},  {91.0f, 180.0f, false}, {180.0f, 360.0f, true}, {179.0f, 359.0f, false},
  };
  for (const Case& c : cases) {
    target.SetPosition(Heading(c.OffDegrees) * 5.0f);
    const std::string what = std::to_string(c.OffDegrees) + " degrees off, angle " + std::to_string(c.Angle);
    EXPECT_EQ(InFOV::IsInFOVInAngles(unit, target, c.Angle), c.In) << what;
    // The matching measure agrees with the test.
    EXPECT_EQ(InFOV::AngleBetween(unit, target) <= c.Angle, c.In) << what;
  }
  target.SetPosition({0.0f, 0.0f, -5.0f});
  EXPECT_FLOAT_EQ(InFOV::AngleBetween(unit, target), 360.0f);
  target.SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_NEAR(InFOV::AngleBetween(unit, target), 180.0f, 1e-4f);
  target.SetPosition({0.0f, 0.0f, 5.0f});
  EXPECT_FLOAT_EQ(InFOV::AngleBetween(unit, target), 0.0f);
}

TEST_F(SensesTest, CosineThresholdIsInThreeDimensions) {
  // Straight above a unit looking along +z: at right angles, cosine 0.
  EXPECT_TRUE(InFOV::IsInFOVWithMagic(Vector3::Zero(), Vector3::Forward(), {0.0f, 5.0f, 0.0f}, 0.0f));
  EXPECT_FALSE(InFOV::IsInFOVWithMagic(Vector3::Zero(), Vector3::Forward(), {0.0f, 5.0f, 0.0f}, 0.01f));
  // A target on the unit: the way to it is zero, so only a threshold of 0 or less takes it.
  EXPECT_TRUE(InFOV::IsInFOVWithMagic(Vector3::One(), Vector3::Forward(), Vector3::One(), 0.0f));
  EXPECT_FALSE(InFOV::IsInFOVWithMagic(Vector3::One(), Vector3::Forward(), Vector3::One(), 0.5f));
}

TEST_F(SensesTest, HorizontalConeTakesItsFullOpening) {
  struct Case {
    Vector3 Forward;
    Vector3 Target;
    float Angle;
    bool In;
    const char* What;
  };
  const Case cases[] = {
      {Vector3::Forward(), Heading(44.0f) * 3.0f, 90.0f, true, "44 degrees in a 90-degree cone"},
      {Vector3::Forward(), Heading(46.0f) * 3.0f, 90.0f, false, "46 degrees in a 90-degree cone"},
      {Vector3::Forward(), Heading(-44.0f) * 3.0f, 90.0f, true, "to the left"},
      {Vector3::Forward(), {0.0f, 0.0f, -3.0f}, 360.0f, true, "straight behind, full circle"},
      {Vector3::Forward(), {0.0f, 0.0f, -3.0f}, 359.0f, false, "straight behind, almost full"},
      {Vector3::Forward(), {0.0f, 40.0f, 3.0f}, 1.0f, true, "height does not count"},
      {Vector3::Forward(), Vector3::Zero(), 180.0f, true, "on the origin: 90 degrees"},
      {Vector3::Forward(), {0.0f, 7.0f, 0.0f}, 179.0f, false, "above the origin: 90 degrees"},
      // The forward is used as given: tilted up, its dot with a level way ahead is 0.8.
      {{0.0f, 0.6f, 0.8f}, {0.0f, 0.0f, 3.0f}, 74.0f, true, "tilted forward, 36.87 degrees"},
      {{0.0f, 0.6f, 0.8f}, {0.0f, 0.0f, 3.0f}, 73.0f, false, "tilted forward, under the opening"},
      // A forward longer than 1 gives a dot of 1 or more: in view.
      {{0.0f, 0.0f, 2.0f}, Heading(20.0f) * 3.0f, 0.0f, true, "a long forward"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InFOV::IsInFOV(Vector3::Zero(), c.Forward, c.Target, c.Angle), c.In) << c.What;
  }
  auto& unit = Put("Unit", {1.0f, 0.0f, 1.0f}, Heading(90.0f));
  auto& target = Put("Target", {5.0f, 0.0f, 2.0f});
  EXPECT_TRUE(InFOV::IsInFOV(unit, target, 30.0f));
  EXPECT_FALSE(InFOV::IsInFOV(unit, target, 20.0f));
}

TEST_F(SensesTest, ConeWithDistanceMeasuresOnTheGround) {
  const Vector3 origin{1.0f, 2.0f, 1.0f};
  // 3-4-5 away horizontally, far up: exactly at the distance passes.
  EXPECT_TRUE(InFOV::IsInFOV(origin, Vector3::Forward(), {4.0f, 50.0f, 5.0f}, 90.0f, 5.0f));
  EXPECT_FALSE(InFOV::IsInFOV(origin, Vector3::Forward(), {4.0f, 50.0f, 5.0f}, 90.0f, 4.99f));
  // The target is brought to the origin's height: far below, straight ahead is in a narrow cone.
  EXPECT_TRUE(InFOV::IsInFOV(origin, Vector3::Forward(), {1.0f, -30.0f, 4.0f}, 2.0f, 10.0f));
  EXPECT_FALSE(InFOV::IsInFOV(origin, Vector3::Forward(), {1.0f, 0.0f, -4.0f}, 90.0f, 10.0f));
}

TEST_F(SensesTest, SegmentCrossingOnTheGround) {
  const Vector3 a{-1.0f, 0.0f, 0.0f};
  const Vector3 b{1.0f, 0.0f, 0.0f};
  struct Case {
    Vector3 Origin, Target;
    bool Crosses;
    const char* What;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, true, "straight through"},
      {{0.0f, 5.0f, -1.0f}, {0.0f, -5.0f, 1.0f}, true, "heights are ignored"},
      {{2.0f, 0.0f, -1.0f}, {2.0f, 0.0f, 1.0f}, false, "past the end"},
      {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -0.5f}, false, "short of the line"},
      // a-b runs along +x: a point with z > 0 is counter-clockwise of it, by the test's sum.
      {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, true, "target on the line, origin counter-clockwise"},
      {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, false, "target on the line, origin clockwise"},
      {{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, false, "collinear and overlapping"},
      {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, false, "collinear, inside"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InSenseBlock::IsDirectionCrossBlockLine(c.Origin, c.Target, a, b), c.Crosses) << c.What;
  }
  EXPECT_FLOAT_EQ(InSenseBlock::XZSqrDistance({1.0f, 9.0f, 2.0f}, {4.0f, -9.0f, 6.0f}), 25.0f);
}

TEST_F(SensesTest, WallsStopTheSensesTheyAreMadeFor) {
  const Vector3 origin{0.0f, 0.0f, -2.0f};
  const Vector3 target{0.0f, 0.0f, 2.0f};
  EXPECT_FALSE(InSenseBlock::IsInSightBlock(world, origin, target)) << "no wall registered";

  auto& hearingOnly = Wall({-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, false, false);
  EXPECT_TRUE(InSenseBlock::IsInHearingBlock(world, origin, target));
  EXPECT_FALSE(InSenseBlock::IsInSightBlock(world, origin, target));
  EXPECT_FALSE(InSenseBlock::IsInAimingBlock(world, origin, target));
  EXPECT_FALSE(hearingOnly.HasBlock(static_cast<SenseBlockType>(3)));

  // Aiming only: the player's aim stops, the creatures still see.
  auto& aiming = Wall({-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, false, false, true);
  EXPECT_TRUE(InSenseBlock::IsInAimingBlock(world, origin, target));
  EXPECT_FALSE(InSenseBlock::IsInSightBlock(world, origin, target));

  // Only enabled walls count.
  aiming.SetEnabled(false);
  EXPECT_FALSE(InSenseBlock::IsInAimingBlock(world, origin, target));
  aiming.SetEnabled(true);
  EXPECT_TRUE(InSenseBlock::IsInAimingBlock(world, origin, target));
  world.DestroyImmediate(aiming.GetGameObject());
  EXPECT_FALSE(InSenseBlock::IsInAimingBlock(world, origin, target));
  EXPECT_EQ(SensesBlock::Blocks(world).Count(), 1u);
}

TEST_F(SensesTest, SecondLineBlocksWhereTheFirstMisses) {
  auto& wall = Wall({5.0f, 0.0f, -1.0f}, {5.0f, 0.0f, 1.0f}, false, true, false);
  wall.Reversed = {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  const Vector3 origin{0.0f, 0.0f, -2.0f};
  const Vector3 target{0.0f, 0.0f, 2.0f};
  EXPECT_FALSE(InSenseBlock::IsInSightBlock(world, origin, target)) << "without a second line";
  wall.Second = true;
  EXPECT_TRUE(InSenseBlock::IsInSightBlock(world, origin, target));
  EXPECT_TRUE(InSenseBlock::IsDirectionInBlock(origin, target, wall));
}

TEST_F(SensesTest, DistanceLimitMeasuresFromTheOriginToTheWall) {
  // The wall stands 4 away from the origin horizontally (its own position, not its line).
  auto& wall = Wall({-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, true, true, {0.0f, 30.0f, 2.0f});
  const Vector3 origin{0.0f, 0.0f, -2.0f};
  const Vector3 target{0.0f, 0.0f, 2.0f};
  struct Case {
    float Distance;
    bool Blocked;
  };
  for (const Case c : {Case{0.0f, true}, Case{4.0f, true}, Case{3.99f, false}, Case{100.0f, true}}) {
    EXPECT_EQ(InSenseBlock::IsInSightBlock(world, origin, target, c.Distance), c.Blocked) << c.Distance;
    EXPECT_EQ(InSenseBlock::IsInSightBlock(origin, target, wall, c.Distance), c.Blocked) << c.Distance;
  }
  // The one-wall form of the general test takes the squared distance.
  EXPECT_TRUE(InSenseBlock::IsInSenseBlock(origin, target, wall, SenseBlockType::Hearing, 16.0f));
  EXPECT_FALSE(InSenseBlock::IsInSenseBlock(origin, target, wall, SenseBlockType::Hearing, 15.9f));
}

TEST_F(SensesTest, WallsAreWalkedInTheOrderTheyWereEnabled) {
  auto& first = Wall({-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, true, true);
  auto& second = Wall({-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, true, true, true);
  first.SetEnabled(false);
  first.SetEnabled(true);
  const auto items = SensesBlock::Blocks(world).Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], &second);
  EXPECT_EQ(items[1], &first);
}

}  // namespace
}  // namespace cairn
