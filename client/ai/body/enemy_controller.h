#pragma once
// Two plain enemy components without enemy logic: EnemyController, a target that takes every
// hit (and does nothing with it) behind no armour, and EnemyTokenMover, which does nothing.

#include "client/character/combat/damageable.h"
#include "engine/scene/component.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class EnemyController final : public engine::Behaviour, public IDamageable {
 public:
  bool Damage(const cairn::Damage&, engine::Transform*) override { return true; }
  ArmorInfo GetArmorInfo() override { return {}; }
};

class EnemyTokenMover final : public engine::Behaviour {};

}  // namespace cairn
