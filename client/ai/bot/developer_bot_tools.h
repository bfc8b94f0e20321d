#pragma once
// Developer components for trying mobs out by hand, live only in developer builds (elsewhere
// they switch themselves off and their calls do nothing):
// - TestScript: where a mob would run to, ahead of an object;
// - DamageTester: hits its own object with an attack record or a weapon's, against the
//   object's own armour and without an attacker.
// Main thread only.

#include <optional>

#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class IDamageable;

class TestScript final : public engine::Behaviour {
 public:
  float _runRaduis = 10;
  // Its own position + its forward direction x (_runRaduis + 10).
  engine::Vector3 FindPositionToRun() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::Transform> _playerTrans;
};

class DamageTester final : public engine::Behaviour {
 public:
  void SetGetAttackInfoFromWeapon(const Weapon& weapon);
  void DoDamageByAttackInfo();
  void DoDamageByWeapon(const Weapon& weapon);

 protected:
  void Awake() override;

 private:
  bool Live() const;
  void DoDamage(const AttackInfo& attack);

  std::optional<AttackInfo> _attackInfo;
  IDamageable* _damageable = nullptr;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage{};
};

}  // namespace cairn
