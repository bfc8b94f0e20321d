// The character settings the player controller and the player input load by their path.

#include <gtest/gtest.h>

#include "client/character/input/character_object.h"
#include "engine/resources/resources.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::Vector3;

// Registers the character settings with the resources, loads them back by their path and compares
// the speeds, camera offsets and input distances with the values a new asset carries.
class CharacterObjectTest : public engine::test::EngineTest {};

TEST_F(CharacterObjectTest, TheRegisteredSettingsHoldTheDefaultsOfANewAsset) {
  engine::Resources& resources = app.Resources();
  // Registration has to come before the load, which finds the settings by path.
  RegisterCharacterObject(resources);
  const auto settings = resources.Load<CharacterObject>(CharacterObject::kResourcePath);
  // An assertion that ends the test, because the lines below dereference the pointer.
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->DefaultSpeed, 5.0f);
  // Both cameras share one settings type and must start out with equal values.
  for (const CharacterObject::DragCameraSettings* camera : {&settings->DragCamera, &settings->CutSceneCamera}) {
    EXPECT_EQ(camera->MoveCamSpeed, 1.0f);
    EXPECT_EQ(camera->CamOffset, Vector3(0, 10, -5));
    EXPECT_EQ(camera->CamBounds.MinY, 0.0f);
    EXPECT_EQ(camera->CamBounds.RightX, 0.0f);
  }
  EXPECT_EQ(settings->TopDownCamera.CamOffsetDefault, Vector3(0, 14, -8.5f));
  // Riding puts the camera 4 higher and 1.5 farther back than the default offset.
  EXPECT_EQ(settings->TopDownCamera.CamOffsetMotorcycle, Vector3(0, 18, -10));
  EXPECT_EQ(settings->TopDownCamera.CamOffsetFromPlayer, Vector3::Zero());
  EXPECT_EQ(settings->TopDownCamera.CamSpeed, 7.0f);
  EXPECT_EQ(settings->TopDownInput.TargetSpeed, 5.0f);
  EXPECT_EQ(settings->TopDownInput.TargetDistance, 15.0f);
  EXPECT_EQ(settings->TopDownInput.RotationSpeed, 5.0f);
}

}  // namespace
}  // namespace cairn
