#pragma once
// The effects of the abilities on equipped items, offered to the modules that apply them: extra
// damage by enemy or weapon tags, buffs put on the target, reflected damage and health gained
// on damage dealt (the attack and damage handling), rarer wear (the equipment), more experience,
// and stronger, longer or sooner consumables. The handler answers every interface of
// item_ability_sources.h and is registered under each.
//
// The results are derived data, worked out again from the active abilities at construction and
// at every ItemsAbilitiesChanged, so every core that replays the same commands holds the same
// ones. Lists are handed out by reference; consumers read them when they apply them.

#include <cstdint>
#include <utility>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/items/item_ability_sources.h"
#include "logic/items/items_abilities_module.h"

namespace cairn {

// Three of the interfaces name their value Modifier(); each is answered under its own name.
namespace abilities_handler_detail {
class ExperienceModifierAnswer : public IPlayerExperienceModifier {
 public:
  AbsPctModificator Modifier() const final { return ExperienceModifier(); }
  virtual AbsPctModificator ExperienceModifier() const = 0;
};
class ReflectModifierAnswer : public IReverseAttackSource {
 public:
  AbsPctModificator Modifier() const final { return ReflectModifier(); }
  virtual AbsPctModificator ReflectModifier() const = 0;
};
class HealthOnDamageModifierAnswer : public IHealthOnSentDamageModifierSource {
 public:
  AbsPctModificator Modifier() const final { return HealthOnDamageModifier(); }
  virtual AbsPctModificator HealthOnDamageModifier() const = 0;
};
}  // namespace abilities_handler_detail

class ItemsAbilitiesHandler final : public ISharedModule,
                                    public IAttackPotentialBuffSource,
                                    public IAttackByTagsSource,
                                    public abilities_handler_detail::ExperienceModifierAnswer,
                                    public abilities_handler_detail::ReflectModifierAnswer,
                                    public abilities_handler_detail::HealthOnDamageModifierAnswer,
                                    public IEquipmentDurabilityModifier,
                                    public IConsumablesModifier {
 public:
  CAIRN_MODULE(ItemsAbilitiesHandler, "CommonModules.ItemsAbilitiesHandler");
  using CairnInterfaces =
      di::Interfaces<IAttackPotentialBuffSource, IAttackByTagsSource, IPlayerExperienceModifier, IReverseAttackSource,
                     IHealthOnSentDamageModifierSource, IEquipmentDurabilityModifier, IConsumablesModifier>;
  using CairnInject = di::Inject<const IDefinitions&, EventManager&, ItemsAbilitiesModule&>;

  ItemsAbilitiesHandler(const IDefinitions& definitions, EventManager& events, ItemsAbilitiesModule& abilities);

  const List<std::pair<int32_t, float>>& Buffs() const override { return buffs_; }
  const List<ByTagsModifier>& ModifiersByEnemy() const override { return byEnemy_; }
  const List<ByTagsModifier>& ModifiersByWeapon() const override { return byWeapon_; }
  AbsPctModificator ExperienceModifier() const override { return experience_; }
  AbsPctModificator ReflectModifier() const override { return reflect_; }
  AbsPctModificator HealthOnDamageModifier() const override { return healthOnDamage_; }
  float OverModifier() const override { return overModifier_; }
  float ReduceArmorDurabilityChanceModifier() const override { return armorDurability_; }
  float ReduceWeaponDurabilityChanceModifier() const override { return weaponDurability_; }
  AbsPctModificator CooldownModifier() const override { return cooldown_; }
  const List<ByTagsModifier>& BuffsDurationModifiers() const override { return buffDuration_; }
  const List<ByTagsModifier>& HealthValueModifiers() const override { return consumableValue_; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnAbilitiesChanged(const ItemsAbilitiesChanged&) { Rebuild(); }
  void Rebuild();

  const IDefinitions* definitions_;
  ItemsAbilitiesModule* abilities_;
  List<std::pair<int32_t, float>> buffs_;
  List<ByTagsModifier> byEnemy_;
  List<ByTagsModifier> byWeapon_;
  List<ByTagsModifier> consumableValue_;
  List<ByTagsModifier> buffDuration_;
  AbsPctModificator healthOnDamage_;
  AbsPctModificator experience_;
  AbsPctModificator reflect_;
  AbsPctModificator cooldown_;
  float armorDurability_ = 0;
  float weaponDurability_ = 0;
  float overModifier_ = 0;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
