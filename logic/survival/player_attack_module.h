#pragma once
// Every hit the player deals is worked out inside the logic, so that it replays: the client asks
// CreateAttack for the hit against the target's armour, applies it in the scene, then submits
// ApplyAfterAttackEffect with it. The pipeline of one attack:
//
//   the weapon's record + the player's raw stat bonuses
//   -> attack pre-processors (tag bonuses by the enemy's and the weapon's tags)
//   -> the stat bonuses applied to the record's fields
//   -> the damage calculation, with the streak state this module saves
//   -> weapon wear on a hit
//   -> attack post-processors (buffs the hit may put on the target; one draw per chance)
//
// The random draws of the calculation and of the buff chances come from the command's seeded
// generator in this order, so the order of the steps is part of what replays.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/di/inject.h"
#include "core/di/service_collection.h"
#include "core/di/service_provider.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "logic/common/module_lists.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/item_ability_sources.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"

namespace cairn {

struct PlayerAttackModuleState final : ModuleState<PlayerAttackModuleState> {
  DamageRandomObject DamageRandomStatObject;
  CAIRN_RECORD(PlayerAttackModuleState, "CommonModules.PlayerAttackModuleState", Class, (0, DamageRandomStatObject));
};

// A new game: no rolls yet, the hit accumulator full.
class PlayerAttackModuleStateBuilder final : public StateBuilder<PlayerAttackModuleState> {
 protected:
  std::shared_ptr<PlayerAttackModuleState> GetDefaultState() override {
    return std::make_shared<PlayerAttackModuleState>();
  }
};

class IAttackPreProcessor {
 public:
  virtual ~IAttackPreProcessor() = default;
  virtual void PreProcessAttack(AttackInfo& attackInfo, ArmorInfo& enemyArmorInfo, DamageRandomObject currRnd) = 0;
};

class IAttackPostProcessor {
 public:
  virtual ~IAttackPostProcessor() = default;
  virtual void PostProcess(Damage& damage) = 0;
};

class IAfterAttackProcessor {
 public:
  virtual ~IAfterAttackProcessor() = default;
  virtual void ApplyEffect(Damage damage) = 0;
};

class AttackPreProcessModule final : public ProcessorChainModule<IAttackPreProcessor> {
 public:
  CAIRN_MODULE(AttackPreProcessModule, "CommonModules.AttackPreProcessModule");
  using CairnInject = di::Inject<std::vector<IAttackPreProcessor*>>;
  using ProcessorChainModule::ProcessorChainModule;
  // Each processor gets its own copy of the streaks.
  void PreProcessAttack(AttackInfo& attackInfo, ArmorInfo& enemyArmorInfo, const DamageRandomObject& currRnd) const {
    Each(&IAttackPreProcessor::PreProcessAttack, attackInfo, enemyArmorInfo, currRnd);
  }
};

class AttackPostProcessModule final : public ProcessorChainModule<IAttackPostProcessor> {
 public:
  CAIRN_MODULE(AttackPostProcessModule, "CommonModules.AttackPostProcessModule");
  using CairnInject = di::Inject<std::vector<IAttackPostProcessor*>>;
  using ProcessorChainModule::ProcessorChainModule;
  void PostProcessAttack(Damage& damage) const { Each(&IAttackPostProcessor::PostProcess, damage); }
};

class AfterAttackProcessModule final : public ProcessorChainModule<IAfterAttackProcessor> {
 public:
  CAIRN_MODULE(AfterAttackProcessModule, "CommonModules.AfterAttackProcessModule");
  using CairnInject = di::Inject<std::vector<IAfterAttackProcessor*>>;
  using ProcessorChainModule::ProcessorChainModule;
  // Each effect gets its own copy of the hit.
  void ApplyEffects(const Damage& damage) const { Each(&IAfterAttackProcessor::ApplyEffect, damage); }
};

// Extra physical damage by the enemy's tags, then by the weapon's own tags.
class TagsAttackPreProcessor final : public IAttackPreProcessor {
 public:
  using CairnInterfaces = di::Interfaces<IAttackPreProcessor>;
  using CairnInject = di::Inject<di::IServiceProvider&>;
  explicit TagsAttackPreProcessor(di::IServiceProvider& services) : sources_(services) {}
  // Needs the record's PhysicalDamage modifier once a bonus applies (the raw-modifier step gives
  // it); without it the lookup fails.
  void PreProcessAttack(AttackInfo& attackInfo, ArmorInfo& enemyArmorInfo, DamageRandomObject currRnd) override;

 private:
  LazyServices<IAttackByTagsSource> sources_;
};

// Buffs the hit may put on its target: one draw per (buff, chance) pair, taken or not.
class PotentialBuffAttackPostProcessor final : public IAttackPostProcessor {
 public:
  using CairnInterfaces = di::Interfaces<IAttackPostProcessor>;
  using CairnInject = di::Inject<di::IServiceProvider&, SharedLogicRandom&>;
  PotentialBuffAttackPostProcessor(di::IServiceProvider& services, SharedLogicRandom& random)
      : sources_(services), random_(&random) {}
  void PostProcess(Damage& damage) override;

 private:
  LazyServices<IAttackPotentialBuffSource> sources_;
  SharedLogicRandom* random_;
};

// Life steal: health for the physical damage dealt.
class HealthOnSentDamageAfterAttackEffect final : public IAfterAttackProcessor {
 public:
  using CairnInterfaces = di::Interfaces<IAfterAttackProcessor>;
  using CairnInject = di::Inject<di::IServiceProvider&, PlayerHealthModule&>;
  HealthOnSentDamageAfterAttackEffect(di::IServiceProvider& services, PlayerHealthModule& health)
      : sources_(services), health_(&health) {}
  void ApplyEffect(Damage damage) override;

 private:
  LazyServices<IHealthOnSentDamageModifierSource> sources_;
  PlayerHealthModule* health_;
};

class AttackPreProcessorsInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};
class AttackPostProcessorsInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};
class AfterAttackEffectsInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

class PlayerAttackModule final : public SerializableModuleBase<PlayerAttackModuleState> {
 public:
  CAIRN_MODULE(PlayerAttackModule, "CommonModules.PlayerAttackModule");
  using CairnStateBuilder = PlayerAttackModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<PlayerAttackModuleState>, PlayerStatModule&, EquipmentModule&,
                                 AttackPostProcessModule&, AttackPreProcessModule&, AfterAttackProcessModule&,
                                 SharedLogicRandom&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(CreateAttackForAttackInfo), CAIRN_COMMAND(ApplyAfterAttackEffect),
                 CAIRN_COMMAND(CreateAttack), CAIRN_COMMAND(CreateReverseAttack));

  PlayerAttackModule(std::shared_ptr<PlayerAttackModuleState> state, PlayerStatModule& stats,
                     EquipmentModule& equipment, AttackPostProcessModule& post, AttackPreProcessModule& pre,
                     AfterAttackProcessModule& after, SharedLogicRandom& random, di::IServiceProvider& services);

  // Commands.
  // The given record against the armour: pre-processors, stat bonuses, the calculation with the
  // saved streaks, weapon wear on a hit, post-processors (also after a miss).
  Damage CreateAttackForAttackInfo(ArmorInfo enemyArmor, AttackInfo attackInfo, bool isOffHandWeapon);
  // Every after-attack effect (life steal) with a copy of the hit.
  void ApplyAfterAttackEffect(Damage damage);
  // The main-hand (or off-hand) weapon's record with the player's raw bonuses.
  Damage CreateAttack(ArmorInfo enemyArmor, bool isOffHandWeapon);
  // The counter-hit for a received one: physical only, from the reflection sources.
  Damage CreateReverseAttack(Damage damage);

  // Direct reads.
  bool CanReverseAttack() const;
  AttackInfo GetMainHandAttackInfo() const;
  // All zero while the off hand holds the bare-hand placeholder.
  AttackInfo GetOffHandAttackInfo() const;
  AttackInfo GetMainHandAttackInfoWithSkills() const { return GetPlayerAttackStats(GetMainHandAttackInfo()); }
  AttackInfo GetOffHandAttackInfoWithSkills() const { return GetPlayerAttackStats(GetOffHandAttackInfo()); }
  AttackInfo GetCurrentWeaponAttackInfoWithSkills() const;
  float GetSumDamage() const { return GetMainHandAttackInfo().GetSumDamage(); }

  // field = (field + field * Pct) + Abs for every modifier whose stat has a field of the record.
  static void ApplyModifiers(AttackInfo& record);

 private:
  AttackInfo GetPlayerAttackStats(AttackInfo record) const;
  AbsPctModificator ReverseModifier() const;

  PlayerStatModule* stats_;
  EquipmentModule* equipment_;
  AttackPostProcessModule* post_;
  AttackPreProcessModule* pre_;
  AfterAttackProcessModule* after_;
  SharedLogicRandom* random_;
  LazyServices<IReverseAttackSource> reverseSources_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PlayerAttackModuleState);

}  // namespace cairn
