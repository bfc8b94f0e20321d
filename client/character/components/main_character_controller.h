#pragma once
// The component character: one scene component holding the plain components of
// character_components.h, and the stats component that passes damage to the logic core.
//
// When it wakes it binds them to its object's animator, capsule, navigation agent and ragdoll
// bodies (made kinematic: the animation carries the body until Die). Each frame, in its
// animator's inverse-kinematics pass (once per layer with the pass on), the mover and then the
// attacker run; in the late update the aimer turns the aiming bones. The controller whose object
// is tagged "Player" is the world's PlayerMainCharacterController.

#include <string>

#include "client/character/combat/damageable.h"
#include "client/character/components/character_components.h"
#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class Commands;

class PlayerStats : public engine::Behaviour {
 public:
  // Refused (false, no command) while immortal or at zero health; otherwise the player damage
  // command runs and Health follows the logic's, within 0..MaxHealth.
  bool Damage(const cairn::Damage& damage);
  float GetInhHealth() const { return Health / MaxHealth; }
  void SetImmortal(bool immortal) { _isImmortal = immortal; }

  float MaxHealth = 100.0f;
  float Health = 100.0f;
  float AnimSens = 7.0f;
  float RotationLuft = 60.0f;
  float MoveSpeed = 2.0f;

 protected:
  void OnEnable() override;

 private:
  Commands* _commands = nullptr;
  bool _isImmortal = false;
};

class MainCharacterController : public engine::Behaviour, public IDamageable, public engine::AnimatorIkReceiver {
 public:
  // The controller of the object tagged "Player"; set when that controller wakes, never
  // cleared (it reads empty once the controller is destroyed).
  static MainCharacterController* PlayerMainCharacterController(engine::World& world);

  MainCharacterController() = default;
  MainCharacterController(const MainCharacterController&) = default;

  // The stats component of the same character (a scene reference), set before it wakes.
  void SetStats(PlayerStats* stats) { _stats = stats; }

  bool Damage(const cairn::Damage& attackStats, engine::Transform* attacker) override;
  bool Damage(const cairn::Damage& weaponStats);
  // Not supported: throws std::logic_error.
  ArmorInfo GetArmorInfo() override;

  // Entry points the scene binds by name (animation events, say).
  void SendEvent();
  void SendUseEvent();
  void SendUseEventNoTool() {}

  Attacker& GetAttacker() { return _attacker; }
  Mover& GetMover() { return _mover; }
  Aimer& GetAimer() { return _aimer; }
  User& GetUser() { return _user; }
  Dier& GetDier() { return _dier; }
  PlayerStats* GetStats() const { return _stats.Get(); }

  void OnAnimatorIK(int layerIndex) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<PlayerStats> _stats;
  Mover _mover;
  Dier _dier;
  Attacker _attacker;
  Aimer _aimer;
  User _user;
};


}  // namespace cairn
