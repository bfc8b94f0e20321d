// The character controller's move: it falls onto the ground, stops at walls, slides along them,
// says where it touched, and stands still while it is switched off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::engine::test {
namespace {

class CharacterMoves : public EngineTest {
 protected:
  TestIsland island{world};

  // A capsule 2 high with radius 0.5 (the defaults), its centre at position.
  CharacterController& Character(Vector3 position) {
    GameObject& player = world.CreateObject("Player");
    player.SetLayer(TestIsland::kPlayerLayer);
    player.GetTransform().SetPosition(position);
    return player.AddComponent<CharacterController>();
  }

  // Frames of one move each, as a mover would make them: motion per frame plus a fall.
  CollisionFlags Walk(CharacterController& c, Vector3 perFrame, int frames) {
    CollisionFlags all = CollisionFlags::None;
    for (int i = 0; i < frames; ++i) {
      all |= c.Move(perFrame + Vector3(0, -9.81f * kFrameSeconds, 0));
      Step();
    }
    return all;
  }
};

TEST_F(CharacterMoves, ItFallsOntoTheGroundAndStandsThere) {
  CharacterController& c = Character({0, 4, -3});
  Walk(c, Vector3::Zero(), 60);
  EXPECT_TRUE(c.IsGrounded());
  EXPECT_EQ(CollisionFlags::Below, c.Flags());
  // The capsule's bottom a skin above the ground.
  EXPECT_NEAR(1.0f + c.SkinWidth(), c.GetTransform().Position().y, 2e-3f);
  EXPECT_NEAR(0.0f, c.Velocity().Magnitude(), 1e-3f);
}

TEST_F(CharacterMoves, ItSlidesAlongAWallItWalksIntoAtAnAngle) {
  // Toward the wall (its face at z 4.5) and along it, 0.05 of each per frame.
  CharacterController& c = Character({0, 1.01f, 3});
  const CollisionFlags touched = Walk(c, {0.05f, 0, 0.05f}, 60);
  const Vector3 at = c.GetTransform().Position();
  EXPECT_NEAR(3.0f, at.x, 0.02f) << "the sideways part of the motion is kept in full";
  EXPECT_NEAR(4.5f - 0.5f - c.SkinWidth(), at.z, 2e-3f) << "stopped a skin short of the wall";
  EXPECT_NEAR(1.01f, at.y, 2e-3f);
  EXPECT_TRUE(HasFlag(touched, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(touched, CollisionFlags::Below));
  EXPECT_TRUE(c.IsGrounded());
  // The last move went on along the wall at the sideways speed.
  EXPECT_NEAR(0.05f / kFrameSeconds, c.Velocity().x, 0.1f);
  EXPECT_NEAR(0.0f, c.Velocity().z, 1e-3f);
}

TEST_F(CharacterMoves, HeadOnItStopsAtTheWallAndUnderALowCeilingItStopsRising) {
  CharacterController& c = Character({0, 1.01f, 3});
  EXPECT_TRUE(HasFlag(c.Move({0, 0, 5}), CollisionFlags::Sides));
  EXPECT_NEAR(4.5f - 0.5f - c.SkinWidth(), c.GetTransform().Position().z, 2e-3f);
  EXPECT_NEAR(0.0f, c.GetTransform().Position().x, 1e-3f);

  TestIsland::AddBox(world, "Ceiling", {0, 3.5f, -8}, {4, 1, 4}, TestIsland::kWallsLayer);
  CharacterController& low = Character({0, 1.01f, -8});
  EXPECT_EQ(CollisionFlags::Above, low.Move({0, 2, 0}));
  EXPECT_NEAR(3.0f - 1.0f - low.SkinWidth(), low.GetTransform().Position().y, 2e-3f);
}

TEST_F(CharacterMoves, ItPassesThroughTriggersAndIgnoresItsOwnShape) {
  CharacterController& c = Character({-19, 1.01f, -15});
  EXPECT_EQ(CollisionFlags::None, c.Move({8, 0, 0}));  // across the zone-leave trigger
  EXPECT_NEAR(-11.0f, c.GetTransform().Position().x, 1e-3f);
}

TEST_F(CharacterMoves, SwitchedOffItDoesNotMoveAndOthersNoLongerMeetIt) {
  CharacterController& c = Character({0, 1.01f, -3});
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  ASSERT_TRUE(physics.Raycast({0, 1, -6}, Vector3::Forward(), 5.0f).has_value());
  c.SetEnabled(false);
  EXPECT_EQ(CollisionFlags::None, c.Move({1, 0, 0}));
  EXPECT_TRUE(c.GetTransform().Position().Exactly({0, 1.01f, -3}));
  EXPECT_FALSE(physics.Raycast({0, 1, -6}, Vector3::Forward(), 5.0f).has_value());
}

}  // namespace
}  // namespace cairn::engine::test
