/*
 * Stores the movement inputs as they come and applies them in OnUpdate, which writes the
 * animator's floats and the body's rotation but not its position. Init has to run first, as it
 * supplies the references and the sensitivity that OnUpdate divides by.
 */
#include "client/ai/body/simple_mover.h"

#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/transform.h"

namespace cairn {

void SimpleMover::Init(engine::Transform& selfTrans, engine::Animator& anim, Move moveStats) {
  _selfTrans = &selfTrans;
  _anim = &anim;
  _moveStats = moveStats;
  _sens = moveStats.AnimSens;
  _targetPos = selfTrans.Position() + selfTrans.Forward();
  anim.SetFloat(InputParams.State, State);
}

void SimpleMover::SetInputs(float moveInput, engine::Vector3 targetPos, float moveInputHor) {
  _moveInput = moveInput;
  _targetPos = targetPos;
  _moveInputHor = moveInputHor;
}

void SimpleMover::UpdateMoveSpeedAddition(float currSpeed) {
  // A body without a base speed has no ratio to follow: its clips play at their own speed.
  if (!(_moveStats.MoveSpeed > 0.0f)) {
    _speedAddition = 0.0f;
    return;
  }
  // With a base speed of 4 and a current speed of 6 this is 0.05 * (1.5 - 1) = 0.025, and the
  // clips play at 1.025.
  _speedAddition = MoveSpeedAnimAdditionCoeff * (currSpeed / _moveStats.MoveSpeed - 1.0f);
}

void SimpleMover::OnUpdate(float deltaTime) {
  engine::Animator* anim = _anim.Get();
  engine::Transform* self = _selfTrans.Get();
  if (anim == nullptr || self == nullptr) return;
  const float dampTime = 1.0f / _sens;
  anim->SetFloat(InputParams.Vert, _moveInput, dampTime, deltaTime);
  if (InputParams.UseHorInput) anim->SetFloat(InputParams.Hor, _moveInputHor, dampTime, deltaTime);

  const engine::Vector3 toTarget = _targetPos - self->Position();
  const engine::Vector3 direction = toTarget.Magnitude() > 0.00001f ? toTarget.Normalized() : engine::Vector3{};
  const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
  // Each frame covers a share of the angle that is left, 6% at 0.02 s, so the turn slows as the
  // body comes to face the target.
  self->SetRotation(engine::Quaternion::Lerp(self->Rotation(), look, deltaTime * 3.0f));

  anim->SetFloat(InputParams.MoveSpeed, 1.0f + _speedAddition);
}

}  // namespace cairn
