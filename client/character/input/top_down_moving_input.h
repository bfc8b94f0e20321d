#pragma once
// The joystick as the player character reads it each frame: the movement input in the
// character's own frame, the aim point (smoothed), and the aiming target it picks.
//
// The aim point lies _targetDistance ahead along the stick, or along the character's forward
// while the stick rests within 0.1 on both axes. A target within _findTargetsRadius replaces it:
// walking the world's targets in list order, one is taken when it is no farther than the best so
// far and its priority no greater (lower is preferred), so of equals the later one wins.

#include <string>

#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Input;
class Transform;
}  // namespace engine

class AimingTarget;

class TopDownMovingInput {
 public:
  void SetBody(engine::Transform& bodyTrans) { _bodyTrans = &bodyTrans; }
  // Zero inputs and no target while the body is gone.
  void SetInputs(const engine::Input& input, float deltaTime, engine::Vector3& moveInput, engine::Vector3& targetPos,
                 AimingTarget*& aimingTarget);

  std::string _moveVertInput = "Vertical";
  std::string _moveHorInput = "Horizontal";
  float _targetSpeed = 5.0f;
  float _targetDistance = 15.0f;
  float _findTargetsRadius = 10.0f;

 private:
  engine::Ref<engine::Transform> _bodyTrans;
  engine::Vector3 _moveInput;
  engine::Vector3 _targetPos;
};

}  // namespace cairn
