#pragma once
// The player character's settings: its base speed, the three camera setups and the top-down
// input setup. The values here are those of a new asset; the game's own asset is registered
// under kResourcePath (RegisterCharacterObject) and loaded by the player controller and the
// player input.

#include <string_view>

#include "engine/math/vector.h"
#include "engine/resources/asset.h"

namespace cairn {

namespace engine {
class Resources;
}

// The box that holds a camera, shared with the global-map camera. ClampPos (camera_inputs.h)
// says how each bound is applied.
struct CamBoundaries {
  float MinY = 0.0f;  // height range of the camera
  float MaxY = 0.0f;
  float UpZ = 0.0f;  // upper and lower z bound
  float DownZ = 0.0f;
  float LeftX = 0.0f;  // lower and upper x bound
  float RightX = 0.0f;
};

class CharacterObject final : public engine::Asset {
 public:
  static constexpr std::string_view kResourcePath = "CharacterObject";

  // For the drag camera and the cut-scene camera.
  struct DragCameraSettings {
    CamBoundaries CamBounds;
    // Each frame the camera covers min(1, max(0, MoveCamSpeed x frame time)) of the way left.
    float MoveCamSpeed = 1.0f;
    // Camera position relative to what it is aimed at.
    engine::Vector3 CamOffset{0.0f, 10.0f, -5.0f};
  };

  struct TopDownCameraSettings {
    engine::Vector3 CamOffsetDefault{0.0f, 14.0f, -8.5f};     // from the player on foot
    engine::Vector3 CamOffsetMotorcycle{0.0f, 18.0f, -10.0f};  // while riding
    engine::Vector3 CamOffsetFromPlayer{0.0f, 0.0f, 0.0f};     // of the looked-at point
    float CamSpeed = 7.0f;  // smoothing rate per second of offset, position and angles
  };

  // Read by the character mover.
  struct TopDownInputSettings {
    float TargetSpeed = 5.0f;      // smoothing rate per second of the aim point
    float TargetDistance = 15.0f;  // of the aim point ahead of the character
    float RotationSpeed = 5.0f;    // turn rate toward the aim point
  };

  CharacterObject() : Asset("CharacterObject") {}

  float DefaultSpeed = 5.0f;
  DragCameraSettings DragCamera;
  TopDownCameraSettings TopDownCamera;
  TopDownInputSettings TopDownInput;
  DragCameraSettings CutSceneCamera;
};

// Registers the game's character settings at CharacterObject::kResourcePath.
void RegisterCharacterObject(engine::Resources& resources);

}  // namespace cairn
