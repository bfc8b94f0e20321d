#pragma once
// What the abilities on equipped items offer to the modules that apply them. The abilities
// handler answers every interface here and is registered under each, so a consumer that gathers
// all services of one interface finds it among them (pets add a second experience source).
// Consumers read the values when they apply them and keep no list across commands.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/records/value_types.h"
#include "logic/survival/abs_pct_modificator.h"

namespace cairn {

// A bonus limited to targets by tag: it applies when Tags is empty or shares a tag (exact
// text) with the target's; a target without tags gets only the untagged bonuses.
struct ByTagsModifier {
  List<std::string> Tags;
  AbsPctModificator Modifier;

  bool AppliesTo(const std::optional<List<std::string>>& targetTags) const {
    if (Tags.empty()) return true;
    if (!targetTags) return false;
    for (const std::string& tag : Tags)
      for (const std::string& target : *targetTags)
        if (tag == target) return true;
    return false;
  }
};

// Buffs put on the target of a hit: (buff id hash, chance).
class IAttackPotentialBuffSource {
 public:
  virtual ~IAttackPotentialBuffSource() = default;
  virtual const List<std::pair<int32_t, float>>& Buffs() const = 0;
};

// Extra physical damage by the enemy's tags and by the weapon's own tags.
class IAttackByTagsSource {
 public:
  virtual ~IAttackByTagsSource() = default;
  virtual const List<ByTagsModifier>& ModifiersByEnemy() const = 0;
  virtual const List<ByTagsModifier>& ModifiersByWeapon() const = 0;
};

class IPlayerExperienceModifier {
 public:
  virtual ~IPlayerExperienceModifier() = default;
  virtual AbsPctModificator Modifier() const = 0;
};

// Damage reflected onto the attacker.
class IReverseAttackSource {
 public:
  virtual ~IReverseAttackSource() = default;
  virtual AbsPctModificator Modifier() const = 0;
};

// Health gained on damage dealt.
class IHealthOnSentDamageModifierSource {
 public:
  virtual ~IHealthOnSentDamageModifierSource() = default;
  virtual AbsPctModificator Modifier() const = 0;
  virtual float OverModifier() const = 0;
};

// Zero or negative: wear becomes rarer by that fraction.
class IEquipmentDurabilityModifier {
 public:
  virtual ~IEquipmentDurabilityModifier() = default;
  virtual float ReduceArmorDurabilityChanceModifier() const = 0;
  virtual float ReduceWeaponDurabilityChanceModifier() const = 0;
};

class IConsumablesModifier {
 public:
  virtual ~IConsumablesModifier() = default;
  virtual AbsPctModificator CooldownModifier() const = 0;
  virtual const List<ByTagsModifier>& BuffsDurationModifiers() const = 0;
  virtual const List<ByTagsModifier>& HealthValueModifiers() const = 0;
};

}  // namespace cairn
