/*
 * Turns an attack or use flag into animator parameters for melee weapons, and into bullets, muzzle
 * effects and recoil for firearms. Attack keeps no combo progress of its own: it reads from an
 * animator float whether the later steps are open. Shoot moves the weapon body itself and needs
 * SetStartingParams first, which gives the pose the body springs back to and starts the firing
 * interval.
 */
#include "client/character/combat/weapon_behaviours.h"

#include <limits>

#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

void ReleaseHandIK(engine::Animator& anim) {
  anim.SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 0.0f);
  anim.SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 0.0f);
  anim.SetIKHintPositionWeight(engine::AvatarIKHint::RightElbow, 0.0f);
  anim.SetIKHintPositionWeight(engine::AvatarIKHint::LeftElbow, 0.0f);
}

// ---- Attack ----

void Attack::Attacking(engine::Animator& anim, bool isAttack) {
  anim.SetInteger(_inputParams.ComboID, _comboID);
  anim.SetFloat(_inputParams.AttackSpeedInput, _attackSpeed);
  // denorm_min is the smallest positive float, so zero keeps the later steps shut. With the attack
  // held, 0 sets only step 0 and 0.5 sets all four; releasing the attack clears all four whatever
  // the float says.
  const bool next = isAttack && anim.GetFloat(_inputParams.NextStepInput) > std::numeric_limits<float>::denorm_min();
  anim.SetBool(_inputParams.AttackInput_0, isAttack);
  anim.SetBool(_inputParams.AttackInput_1, next);
  anim.SetBool(_inputParams.AttackInput_2, next);
  anim.SetBool(_inputParams.AttackInput_3, next);
}

void Attack::Using(engine::Animator& anim, bool isUse) {
  anim.SetInteger(_inputParams.UseID, _useId);
  anim.SetBool(_inputParams.UseInput, isUse);
}

// ---- Shoot ----

void Shoot::ChangeHandIK(engine::Animator& anim) {
  using engine::AvatarIKGoal;
  using engine::AvatarIKHint;
  const auto grip = [&](AvatarIKGoal goal, const engine::Ref<engine::Transform>& point) {
    anim.SetIKPositionWeight(goal, 1.0f);
    anim.SetIKRotationWeight(goal, 1.0f);
    if (const engine::Transform* p = point.Get()) {
      anim.SetIKPosition(goal, p->Position());
      anim.SetIKRotation(goal, p->Rotation());
    }
  };
  grip(AvatarIKGoal::RightHand, _rightHandPoint);
  grip(AvatarIKGoal::LeftHand, _leftHandPoint);
  // A weapon without an elbow point writes weight 0 instead of skipping the hint, or the hint of
  // the weapon held before would go on bending the arm.
  const auto elbow = [&](AvatarIKHint hint, const engine::Ref<engine::Transform>& point) {
    if (const engine::Transform* p = point.Get()) {
      anim.SetIKHintPositionWeight(hint, 1.0f);
      anim.SetIKHintPosition(hint, p->Position());
    } else {
      anim.SetIKHintPositionWeight(hint, 0.0f);
    }
  };
  elbow(AvatarIKHint::RightElbow, _rightElbowPoint);
  elbow(AvatarIKHint::LeftElbow, _leftElbowPoint);
}

void Shoot::SetStartingParams(engine::World& world, engine::Vector3 startLocalPosition,
                              engine::Vector3 startLocalEulerAngle) {
  _startLocalPosition = startLocalPosition;
  _startLocalEulerAngle = startLocalEulerAngle;
  _oldShootTime = world.Time().Time();
}

void Shoot::Attacking(engine::Animator& anim, bool isAttack) {
  engine::Transform* body = _weaponBody.Get();
  if (body == nullptr) return;
  engine::World& world = anim.GetWorld();
  // The share of the way back covered this frame: 0.02 s at speed 7.5 gives 0.15. A long frame of
  // 0.2 s gives 1.5, clamped to 1, so the body lands on its rest pose and does not overshoot.
  const float t = engine::Clamp01(world.Time().DeltaTime() * _backForceSpeed);
  body->SetLocalPosition(engine::Vector3::Lerp(body->LocalPosition(), _startLocalPosition, t));
  body->SetLocalRotation(
      engine::Quaternion::Lerp(body->LocalRotation(), engine::Quaternion::Euler(_startLocalEulerAngle), t));
  // Tested only after the spring, so the body also recovers while the attack is released.
  if (!isAttack) return;
  const float now = world.Time().Time();
  // With _rate 1.5 and a shot at 10.0 s, a call at 11.4 s does nothing and one at 11.6 s fires.
  if (now - _oldShootTime < _rate) return;
  _oldShootTime = now;
  if (const engine::GameObject* effect = _shootEffect.Get()) {
    for (const auto& point : _shootPoints) {
      const engine::Transform* p = point.Get();
      if (p == nullptr) continue;
      // The effect's up axis is turned along the muzzle's forward, while bullets take the muzzle's
      // rotation unchanged.
      engine::GameObject& copy = world.Instantiate(
          *effect, p->Position(), engine::Quaternion::FromToRotation(engine::Vector3::Up(), p->Forward()));
      world.Destroy(copy, _shootEffectLifeTime);
    }
  }
  if (const engine::GameObject* bullet = _bulletPref.Get()) {
    for (const auto& point : _shootPoints) {
      if (const engine::Transform* p = point.Get()) world.Instantiate(*bullet, p->Position(), p->Rotation());
    }
  }
  // The kick comes after the bullets are placed, so it cannot shift this shot's muzzles. It adds
  // to the current pose, so shots that come faster than the spring recovers pile up.
  body->SetPosition(body->Position() + body->TransformDirection(_backForcePos));
  body->SetLocalRotation(body->LocalRotation() * engine::Quaternion::Euler(_backForceRot));
}

}  // namespace cairn
