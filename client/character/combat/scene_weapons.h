#pragma once
// The weapon pieces in a character's scene hierarchy:
//   - weapons::Weapon and its kinds Melee and Distance: on start they find the character's
//     MainCharacterController among their parents, attach the model (to a hand bone, or to the
//     aimer's weapon bone) and hand their behaviour to its attacker; WeaponGetter puts a copy of
//     a weapon model under itself;
//   - Bullet: a projectile that steps along its forward direction each frame, bending down by
//     its gravity, and hits the first damageable thing in its way (with a zero damage record),
//     or goes after its lifetime;
//   - ZombieType: a target that, while the player attacks it, walks the player's character up to
//     its attack radius (or backs it off) and swings only within reach;
//   - AnimatedWeapon: the weapon model's own animator, started with each attack of the player;
//   - WeaponVisualPresetSetter and the handlers: a weapon model's look for its preset.
// A scene weapon with no controller above it stays idle and says so on the log.

#include <cstdint>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/combat/weapon_behaviours.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"
#include "logic/items/equipment_defs.h"

namespace cairn {

class MainCharacterController;

namespace weapons {

class Weapon : public engine::Behaviour {
 public:
  using WeaponVisualPreset = cairn::Weapon::WeaponVisualPreset;

  struct WeaponLocalPosition {
    engine::Vector3 _localPos;
    engine::Vector3 _localRot;  // Euler degrees
    engine::Vector3 _localScale = engine::Vector3::One();
    void SetLocalParams(engine::Transform& node) const;
  };

  // Gives the character its bare hands back.
  void SetEmptyWeapon();
  // Bare hands, then the weapon's object goes.
  void DropWeapon();

  WeaponLocalPosition _weaponLocalPosition;

 protected:
  void Start() override;
  // The controller above, found at start (or by SetEmptyWeapon).
  MainCharacterController* FindController();

  engine::Ref<engine::Animator> _anim;
  Attacker* _attacker = nullptr;
  engine::Ref<MainCharacterController> _controller;
};

class Melee final : public Weapon {
 public:
  Attack _attack;
  engine::HumanBodyBones _boneForWeapon = engine::HumanBodyBones::RightHand;

 protected:
  void Start() override;
};

class Distance final : public Weapon {
 public:
  Shoot _shoot;

 protected:
  void Start() override;
};

class WeaponGetter final : public engine::Behaviour {
 public:
  void SetWeapon(engine::Transform& parent);
  engine::Ref<engine::GameObject> _weaponPref;

 protected:
  void Start() override;
};

class Bullet final : public engine::Behaviour {
 public:
  float _startingSpeed = 30.0f;
  float _startingGravity = 0.01f;
  engine::Ref<engine::GameObject> _impactEffectPref;
  float _impactEffectLifeTime = 5.0f;
  engine::LayerMask _damageableLayers = engine::LayerMask::Everything();
  float _bulletLifeTime = 5.0f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float _shootTime = 0.0f;
  engine::Vector3 _newPos;
  float _distance = 0.0f;
};

}  // namespace weapons

// Takes over the player's character while it is attacked and the stick is still: the player's
// inputs are held back (PlayerInputFlags::IsCanMove), the character steps toward 0.9 of the
// attack radius, aims at this target and swings while nearer than the radius. Any movement
// input, or letting go of the attack, hands the character back.
class ZombieType final : public engine::Behaviour, public Attacker::ITargetable {
 public:
  void Attacking(engine::Animator& anim, bool isAttack) override;
  void StopAttacking(engine::Animator& anim) override;

  float _attackRadius = 3.0f;
  engine::Vector3 _targetOffset{0.0f, 1.5f, 0.0f};
};

class AnimatedWeapon final : public engine::Behaviour {
 public:
  void SetPlayState(bool play);
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Transform> _projectileSpawnTransform;
  engine::Transform* ProjectileSpawnTransform() const { return _projectileSpawnTransform.Get(); }

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The model's attack runs at the speed of the character's.
  void OnAttackStart(const AttackStateBehaviour::AttackStart& e);
  void OnAttackEnd(const AttackStateBehaviour::AttackEnd&) {}

  Lifetime _lifetime;
};

class VisualPresetChangeHandler : public engine::Behaviour {
 public:
  virtual void ChangeVisualByPreset(weapons::Weapon::WeaponVisualPreset preset) = 0;
};

class ParticleWeaponVisualChangeHandler final : public VisualPresetChangeHandler {
 public:
  // std::out_of_range for a preset that is none of the three.
  void ChangeVisualByPreset(weapons::Weapon::WeaponVisualPreset preset) override;
  engine::Color StartColor;
  engine::Color StartColorPoison;
  engine::Color StartColorBleeding;
};

class WeaponVisualPresetSetter final : public engine::Behaviour {
 public:
  using Preset = weapons::Weapon::WeaponVisualPreset;
  // Every handler below (inactive ones too) takes the preset.
  void SetPreset(Preset preset);
  Preset _preset = Preset::Standard;
  Preset CurrentPreset() const { return _currentPreset; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Preset _currentPreset = Preset::Standard;
};

}  // namespace cairn
