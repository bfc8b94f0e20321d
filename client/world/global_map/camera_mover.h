#pragma once
// The global map's camera: it keeps its height and angle and slides so that its view's ground
// point comes over a position (at once, or smoothly frame by frame at its move speed). An offset
// moves the camera's goal as a whole, e.g. down towards the sea for a closer look.
//
//   CameraMover::Of(world)->SetPositionToMove(raft.Position(), true);
//
// Main thread only; one per global-map scene, on its main camera.

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::global_map {

class CameraMover final : public engine::Behaviour {
 public:
  static constexpr float kDefaultMoveSpeed = 4.0f;  // the share of the way left covered a second, as a rate

  CameraMover() = default;
  CameraMover(const CameraMover& original) : engine::Behaviour(original), _cameraMoveSpeed(original._cameraMoveSpeed) {}

  // The mover of the world's main camera, or none.
  static CameraMover* Of(engine::World& world);

  float _cameraMoveSpeed = kDefaultMoveSpeed;

  engine::Vector3 GetCameraPosition() const;
  // The camera's place from which its view's ground point lies over position (plus offset).
  engine::Vector3 LookAtGoal(engine::Vector3 position, engine::Vector3 offset = {}) const;
  void SetPositionToMove(engine::Vector3 position, bool immediate, engine::Vector3 offset = {});
  void SetDefaultMoveSpeed() { _cameraMoveSpeed = kDefaultMoveSpeed; }
  bool IsMovingToPos() const { return _isMovingToPos; }

 protected:
  void LateUpdate() override;

 private:
  engine::Vector3 goal_;
  bool _isMovingToPos = false;
};

}  // namespace cairn::global_map
