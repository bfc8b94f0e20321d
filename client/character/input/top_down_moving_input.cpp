/*
 * Turns the two stick axes into a movement vector, an aim point and at most one target. A raw aim
 * point is chosen from the stick, replaced if the target search finds something, and then smoothed
 * into _targetPos, which lives on between frames. SetBody has to come first, since positions and
 * yaw are read from the body.
 */
#include "client/character/input/top_down_moving_input.h"

#include <cmath>
#include <limits>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cairn {

using engine::Vector3;

void TopDownMovingInput::SetInputs(const engine::Input& input, float deltaTime, Vector3& moveInput, Vector3& targetPos,
                                   AimingTarget*& aimingTarget) {
  aimingTarget = nullptr;
  engine::Transform* body = _bodyTrans.Get();
  if (body == nullptr) {
    moveInput = Vector3::Zero();
    targetPos = _targetPos;
    return;
  }
  const float yaw = body->EulerAngles().y * engine::kDeg2Rad;
  const float h = input.GetAxis(_moveHorInput);
  const float v = input.GetAxis(_moveVertInput);
  // Turns the world-aligned stick into the character's frame. At yaw 90, stick up (h 0, v 1) gives
  // (-1, 0, 0), the character's own left.
  _moveInput = {h * std::cos(yaw) - v * std::sin(yaw), 0.0f, v * std::cos(yaw) + h * std::sin(yaw)};

  const Vector3 position = body->Position();
  // The stick's length is kept, so half a tilt (v 0.5) aims 7.5 ahead at the default distance of
  // 15.
  const Vector3 direction = std::fabs(h) > 0.1f || std::fabs(v) > 0.1f ? Vector3(h, 0.0f, v) : body->Forward();
  Vector3 aimPoint = position + direction * _targetDistance;

  float bestDistance = std::numeric_limits<float>::infinity();
  float bestPriority = std::numeric_limits<float>::infinity();
  const float radius = _findTargetsRadius * _findTargetsRadius;
  AimingTargets::Of(body->GetWorld()).All.ForEach([&](AimingTarget& target) {
    const Vector3 at = target.GetTransform().Position();
    const float distance = (at - position).SqrMagnitude();
    // Both sides are squared, so a radius of 10 compares as 100. After a target at distance 5 with
    // priority 1, one at 4 with priority 2 is refused.
    if (distance <= radius && distance <= bestDistance && target.GetPriority() <= bestPriority) {
      aimPoint = at + target.GetTargetOffset();
      bestDistance = distance;
      bestPriority = target.GetPriority();
      aimingTarget = &target;
    }
    return true;
  });

  _targetPos += (aimPoint - _targetPos) * engine::Clamp01(_targetSpeed * deltaTime);
  moveInput = _moveInput;
  targetPos = _targetPos;
}

}  // namespace cairn
