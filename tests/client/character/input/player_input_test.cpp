// The player input on the component character, standing on the engine's test island: a scripted
// stick and buttons through the world's input steer it, and the target it picks goes by priority
// and distance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/main_character_controller.h"
#include "tests/support/client/component_character.h"
#include "client/character/components/player_input_flags.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/input/player_input.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;

class PlayerInputTest : public engine::test::EngineTest {
 protected:
  PlayerInputTest() {
    InstallSelectorTemplates(world);
    InstallComponentCharacterContent(world);
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    character = &world.Instantiate(*app.Resources().Load<engine::GameObject>(kComponentCharacterScenePath));
    character->GetTransform().SetPosition({-5, 0, -5});
    controller = character->GetComponent<MainCharacterController>();
    input = &character->AddComponent<PlayerInput>();
  }
  Mover& GetMover() { return controller->GetMover(); }
  engine::Transform& Body() { return character->GetTransform(); }
  void Stick(float h, float v) {
    engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", h).Axis(1, "Vertical", v));
  }
  AimingTarget& Target(const char* name, Vector3 offsetFromBody, float priority) {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(Body().Position() + offsetFromBody);
    AimingTarget::Setup setup;
    setup.Priority = priority;
    return object.AddComponent<AimingTarget>(setup);
  }

  engine::test::TestIsland island{world};
  engine::GameObject* character = nullptr;
  MainCharacterController* controller = nullptr;
  PlayerInput* input = nullptr;
};

TEST_F(PlayerInputTest, TheStickMovesTheCharacterInItsOwnFrameAndAimsAhead) {
  Step();
  EXPECT_EQ(PlayerInput::Instance(world), input);
  // The top-down camera was set up on the main camera: half its offset above the player.
  EXPECT_NEAR3(Body().Position() + Vector3(0, 7, -4.25f), engine::Camera::Main(world)->GetTransform().Position(), 0.5f);

  struct Case {
    float h, v;
    bool isInput;
  };
  for (const Case c : {Case{1, 0, true}, Case{0, -0.8f, true}, Case{0.6f, 0.6f, true}, Case{0.05f, 0.05f, false}}) {
    SCOPED_TRACE(std::to_string(c.h) + ", " + std::to_string(c.v));
    Stick(c.h, c.v);
    const float yaw = Body().EulerAngles().y * engine::kDeg2Rad;  // as the frame reads it
    Step();
    const Vector3 expected{c.h * std::cos(yaw) - c.v * std::sin(yaw), 0, c.v * std::cos(yaw) + c.h * std::sin(yaw)};
    EXPECT_NEAR3(expected, GetMover()._moveInput, 1e-5f);
    EXPECT_EQ(PlayerInputFlags::Of(world).IsInput, c.isInput);
  }

  // Held long enough, the aim point settles 15 ahead along the stick; within the dead zone it
  // lies ahead along the character's forward.
  Stick(0, 1);
  RunFor(3.0f);
  EXPECT_NEAR3(Body().Position() + Vector3(0, 0, 15), GetMover().GetTargetPos(), 0.5f);
  Stick(0.02f, -0.02f);
  RunFor(3.0f);
  EXPECT_NEAR3(Body().Position() + Body().Forward() * 15.0f, GetMover().GetTargetPos(), 0.5f);
}

TEST_F(PlayerInputTest, WhileItMayNotMoveTheInputsAreNotPassedOn) {
  Step();
  PlayerInputFlags::Of(world).IsCanMove = false;
  Stick(1, 0);
  engine::Input::Of(world).Play(InputScript().Press(1, "Fire1"));
  Step();
  EXPECT_EQ(GetMover()._moveInput, Vector3::Zero());
  // What the player does is still read.
  EXPECT_TRUE(PlayerInputFlags::Of(world).IsInput);
  EXPECT_TRUE(PlayerInputFlags::Of(world).IsAttack);

  PlayerInputFlags::Of(world).IsCanMove = true;
  Step();
  EXPECT_NEAR(GetMover()._moveInput.Magnitude(), 1.0f, 1e-5f);
  engine::Input::Of(world).Play(InputScript().Release(1, "Fire1"));
  Step();
  EXPECT_FALSE(PlayerInputFlags::Of(world).IsAttack);

  // Disabled, it stops the character: no movement, the aim 15 ahead.
  input->SetEnabled(false);
  EXPECT_EQ(GetMover()._moveInput, Vector3::Zero());
  EXPECT_NEAR3(Body().Position() + Body().Forward() * 15.0f, GetMover().GetTargetPos(), 1e-4f);
  bool logged = false;
  for (const auto& line : engine.log->Lines()) logged = logged || line.Text.find("Player input was disabled") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(PlayerInputTest, TheTargetGoesByPriorityThenDistanceAndIsShownSelected) {
  AimingTarget& first = Target("First", {4, 0, 0}, 1);
  AimingTarget& same = Target("Same", {0, 0, 4}, 1);       // as near, as preferred, later: wins
  AimingTarget& nearer = Target("Nearer", {0, 0, 2}, 2);   // nearer, but less preferred
  AimingTarget& farther = Target("Farther", {6, 0, 0}, 0);  // preferred, but farther
  AimingTarget& outside = Target("Outside", {0, 0, -10.5f}, 0);
  Step();
  EXPECT_EQ(input->_lastAimingTarget.Get(), &same);
  EXPECT_TRUE(same.IsSelected());
  for (const AimingTarget* other : {&first, &nearer, &farther, &outside}) EXPECT_FALSE(other->IsSelected());
  RunFor(3.0f);
  EXPECT_NEAR3(same.GetTransform().Position() + same.GetTargetOffset(), GetMover().GetTargetPos(), 0.05f);

  // Gone from the list, it is let go and the next best is picked.
  same.SetEnabled(false);
  Step();
  EXPECT_EQ(input->_lastAimingTarget.Get(), &first);
  EXPECT_FALSE(same.IsSelected());
  EXPECT_TRUE(first.IsSelected());

  // A target exactly at the radius still counts.
  first.SetEnabled(false);
  nearer.SetEnabled(false);
  farther.SetEnabled(false);
  outside.GetTransform().SetPosition(Body().Position() + Vector3(0, 0, -10));
  Step();
  EXPECT_EQ(input->_lastAimingTarget.Get(), &outside);
  outside.SetEnabled(false);
  Step();
  EXPECT_EQ(input->_lastAimingTarget.Get(), nullptr);
  EXPECT_FALSE(outside.IsSelected());
}

}  // namespace
}  // namespace cairn
