#pragma once
// The player's stats. Four are temporary amounts owned by the module that saves them (hunger
// and thirst, health, stamina); every other stat is computed on each read from its default (by
// player level or by stat) plus the summed bonuses of every bonus source (equipment, pets,
// permanent buffs, premium). Nothing here is saved or cached: a change of a source shows at the
// next read.
//
//   PlayerStatModule         the entry point: picks the resolver, builds the armour record and
//                            the attack-stat modifiers
//   NoTemporaryStatsResolver a computed stat: Abs + (d + d * Pct), single precision
//   TemporaryStatsResolver   routes reads, changes and resets to each temporary stat's owner
//   StatBonusModule          the plain sum of every source's bonus
//   DefaultStatsModule       the defaults

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/abs_pct_modificator.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/stats.h"

namespace cairn {

// The default of one stat that the level table does not cover.
class ExperienceModule;

class CharacterStatsConfig : public IDefinition {
 public:
  Stats StatType = Stats::None;
  float Default = 0;
  CAIRN_DEFINITION(CharacterStatsConfig, "CommonModules.CharacterStatsConfig", (statType, StatType),
                   (default, Default))
};

// The maximum health and stamina of one player level.
class PlayerStatsDef : public IDefinition {
 public:
  int32_t Lvl = 0;
  float MaxHealth = 0;
  float MaxStamina = 0;

  // MaxHealth and MaxStamina with true; 0 and false for every other stat.
  bool TryGetValue(Stats stat, float& value) const;

  CAIRN_DEFINITION(PlayerStatsDef, "CommonModules.PlayerStatsDef", (lvl, Lvl), (maxHealth, MaxHealth),
                   (maxStamina, MaxStamina))
};

// The first record of each level by its position; a second one is refused with both named.
template <class T>
void CheckUniqueLevels(std::span<const T* const> records, std::string_view type) {
  Dictionary<int32_t, size_t> seen;
  for (size_t i = 0; i < records.size(); ++i) {
    const int32_t level = records[i]->Lvl;
    if (const size_t* first = seen.Find(level)) {
      throw DefinitionsError("definitions document: " + std::string(type) + " " + std::to_string(i) + " (level " +
                             std::to_string(level) + "), member 'lvl': the level is already given by " +
                             std::string(type) + " " + std::to_string(*first));
    }
    seen.Add(level, i);
  }
}

// Refuses what would fail the default stats later: no level record (a new game's health is the
// first level's maximum), two level records of one level, two configs of one stat.
void CheckPlayerStatsDefinitions(const IDefinitions& definitions);

struct StatUtil {
  // Hunger, Thirst, Health and Stamina.
  static bool IsTemporary(Stats stat);
  // Every stat in ascending unsigned order: 0 to 36 without 18 and 20, then None.
  static const std::vector<Stats>& AllStats();
};

using StatBonusMap = Dictionary<Stats, AbsPctModificator>;

// A source of stat bonuses: an entry for every stat at all times, zero where it adds nothing.
class IStatsModifierModule {
 public:
  virtual ~IStatsModifierModule() = default;
  virtual const StatBonusMap& Bonuses() const = 0;
};

// The owner of temporary stats; each temporary stat has exactly one.
class ITemporaryStatHolder {
 public:
  virtual ~ITemporaryStatHolder() = default;
  virtual const List<Stats>& StatTypes() const = 0;
  virtual float Value(Stats stat) const = 0;
  // Adds the signed amount within the owner's limits, with its events.
  virtual void ChangeStat(Stats stat, float amount) = 0;
  // Back to the full value.
  virtual void Reset() = 0;
};

class DefaultStatsModule final : public ISharedModule {
 public:
  CAIRN_MODULE(DefaultStatsModule, "CommonModules.DefaultStatsModule");
  using CairnInject = di::Inject<const IDefinitions&, di::LazyDependency<ExperienceModule>>;

  // Two level records of one level or two configs of one stat fail the construction.
  DefaultStatsModule(const IDefinitions& definitions, di::LazyDependency<ExperienceModule> experience);

  // The level record's value for MaxHealth and MaxStamina, else the stat's config default; a
  // stat without either fails.
  float GetDefaultValue(Stats statType) const;
  // The record of the current level; the last record of the document when none has it.
  const PlayerStatsDef& GetStatByLvlDef() const;

 private:
  di::LazyDependency<ExperienceModule> experience_;
  Dictionary<int32_t, const PlayerStatsDef*> _statsByLevelMap;
  Dictionary<Stats, const CharacterStatsConfig*> _statsConfigByStatMap;
};

class StatBonusModule final : public ISharedModule {
 public:
  CAIRN_MODULE(StatBonusModule, "CommonModules.StatBonusModule");
  using CairnInject = di::Inject<std::vector<IStatsModifierModule*>>;
  explicit StatBonusModule(std::vector<IStatsModifierModule*> sources) : sources_(std::move(sources)) {}

  // The plain sum over the sources in module order; a source without the stat fails.
  AbsPctModificator GetTotalBonus(Stats stats) const;

 private:
  std::vector<IStatsModifierModule*> sources_;
};

class NoTemporaryStatsResolver final : public ISharedModule {
 public:
  CAIRN_MODULE(NoTemporaryStatsResolver, "CommonModules.NoTemporaryStatsResolver");
  using CairnInject = di::Inject<DefaultStatsModule&, StatBonusModule&>;
  NoTemporaryStatsResolver(DefaultStatsModule& defaults, StatBonusModule& bonuses)
      : defaults_(&defaults), bonuses_(&bonuses) {}

  // Abs + (d + d * Pct) in single precision, for any stat (the owners use it for the maxima).
  float GetStatValue(Stats stat) const;

 private:
  DefaultStatsModule* defaults_;
  StatBonusModule* bonuses_;
};

class TemporaryStatsResolver final : public ISharedModule {
 public:
  CAIRN_MODULE(TemporaryStatsResolver, "CommonModules.TemporaryStatsResolver");
  using CairnInject = di::Inject<std::vector<ITemporaryStatHolder*>, Logger<TemporaryStatsResolver>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ChangeTemporaryStat));

  // A stat claimed by two holders fails the construction.
  TemporaryStatsResolver(std::vector<ITemporaryStatHolder*> holders, Logger<TemporaryStatsResolver> logger);

  // The owner's current amount; a stat without an owner fails.
  float GetTemporaryStatValue(Stats statType) const;
  // Command: the owner's change; a stat that is not temporary is logged and changes nothing.
  void ChangeTemporaryStat(Stats stat, float amount);
  // Every entry's owner is reset, in map order (an owner of two stats twice).
  void ResetAll();

 private:
  Dictionary<Stats, ITemporaryStatHolder*> holders_;
  Logger<TemporaryStatsResolver> logger_;
};

class PlayerStatModule final : public ISharedModule {
 public:
  static constexpr int32_t DefaultSpeed = 80;
  static constexpr const char* BottleItem = "food_water";

  CAIRN_MODULE(PlayerStatModule, "CommonModules.PlayerStatModule");
  using CairnInject = di::Inject<StatBonusModule&, di::LazyDependency<NoTemporaryStatsResolver>,
                                 di::LazyDependency<TemporaryStatsResolver>>;
  PlayerStatModule(StatBonusModule& bonuses, di::LazyDependency<NoTemporaryStatsResolver> computed,
                   di::LazyDependency<TemporaryStatsResolver> temporary)
      : bonuses_(&bonuses), computed_(std::move(computed)), temporary_(std::move(temporary)) {}

  float GetStatValue(Stats statType) const;
  // Movespeed over DefaultSpeed.
  float NormalizedSpeed() const;
  // A fresh record of the armour stats; no tags.
  ArmorInfo GetPlayerArmorInfo() const;
  // A copy of the attack with the raw bonus sums of the attack stats as its modifiers.
  AttackInfo GetPlayerAttackStatsWithRawModifiers(AttackInfo currentWeapon) const;
  // Whether the stat's bonus goes into an attack record.
  static bool IsAttackModifier(Stats stat);

 private:
  StatBonusModule* bonuses_;
  di::LazyDependency<NoTemporaryStatsResolver> computed_;
  di::LazyDependency<TemporaryStatsResolver> temporary_;
};

}  // namespace cairn
