#pragma once
// The weapon behaviours a character's attacker drives every frame (Attacker::IAttackable):
// a melee weapon that plays the attack and use animations by parameter names (Attack), a
// firearm that fires bullets from its muzzles at a fixed rate with recoil (Shoot), and bare
// hands (EmptyWeapon). Each is a plain object owned by its scene weapon.

#include <string>
#include <vector>

#include "client/character/components/character_components.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class GameObject;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn {

// Hands free: the inverse-kinematics goals off.
void ReleaseHandIK(engine::Animator& anim);

class Attack final : public Attacker::IAttackable {
 public:
  struct AttackInputParams {
    std::string AttackSpeedInput = "AttackSpeed";
    std::string AttackInput_0 = "isAttack_0";
    std::string AttackInput_1 = "isAttack_1";
    std::string AttackInput_2 = "isAttack_2";
    std::string AttackInput_3 = "isAttack_3";
    std::string NextStepInput = "NextStep";
    std::string ComboID = "ComboID";
    std::string UseInput = "isUse";
    std::string UseID = "UseID";
  };

  void ChangeHandIK(engine::Animator& anim) override { ReleaseHandIK(anim); }
  void SetState(Mover& mover) override { mover.SetState(_animState); }
  Attacker::WeaponType GetWeaponType() const override { return Attacker::WeaponType::Meele; }
  // The first attack step follows the input; the further steps of a combo follow it too once
  // the animation opened the next step ("NextStep" above zero).
  void Attacking(engine::Animator& anim, bool isAttack) override;
  void Hit(engine::GameObject*, IDamageable*) override {}
  void Using(engine::Animator& anim, bool isUse) override;
  void HitUse(engine::Animator&, engine::GameObject*) override {}

  AttackInputParams _inputParams;
  float _animState = 0.0f;
  float _attackSpeed = 1.0f;
  int _comboID = 0;
  int _useId = 0;
};

class Shoot final : public Attacker::IAttackable {
 public:
  // Hands on the grips, elbows toward their hints where the weapon has them.
  void ChangeHandIK(engine::Animator& anim) override;
  void SetState(Mover& mover) override { mover.SetState(_animState); }
  Attacker::WeaponType GetWeaponType() const override { return Attacker::WeaponType::Distance; }
  // Every frame: the body springs back from its recoil; with the attack held, a shot from every
  // muzzle once _rate seconds of game time have passed since the last.
  void Attacking(engine::Animator& anim, bool isAttack) override;
  void Hit(engine::GameObject*, IDamageable*) override {}
  void Using(engine::Animator&, bool) override {}
  void HitUse(engine::Animator&, engine::GameObject*) override {}

  // The body's rest pose; the time of the last shot becomes now.
  void SetStartingParams(engine::World& world, engine::Vector3 startLocalPosition, engine::Vector3 startLocalEulerAngle);
  float OldShootTime() const { return _oldShootTime; }

  float _animState = 0.0f;
  engine::Ref<engine::GameObject> _bulletPref;
  float _rate = 1.5f;
  engine::Vector3 _backForcePos;
  engine::Vector3 _backForceRot;
  float _backForceSpeed = 7.5f;
  std::vector<engine::Ref<engine::Transform>> _shootPoints;
  engine::Ref<engine::Transform> _weaponBody;
  engine::Ref<engine::Transform> _rightHandPoint;
  engine::Ref<engine::Transform> _leftHandPoint;
  engine::Ref<engine::Transform> _rightElbowPoint;
  engine::Ref<engine::Transform> _leftElbowPoint;
  engine::Ref<engine::GameObject> _shootEffect;
  float _shootEffectLifeTime = 5.0f;
  engine::Vector3 _startLocalPosition;
  engine::Vector3 _startLocalEulerAngle;

 private:
  float _oldShootTime = 0.0f;
};

class EmptyWeapon final : public Attacker::IAttackable {
 public:
  void ChangeHandIK(engine::Animator& anim) override { ReleaseHandIK(anim); }
  void SetState(Mover& mover) override { mover.SetState(_animState); }
  Attacker::WeaponType GetWeaponType() const override { return Attacker::WeaponType::None; }
  void Attacking(engine::Animator&, bool) override {}
  void Hit(engine::GameObject*, IDamageable*) override {}
  void Using(engine::Animator&, bool) override {}
  void HitUse(engine::Animator&, engine::GameObject*) override {}

  float _animState = 0.0f;
};

}  // namespace cairn
