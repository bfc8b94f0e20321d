/*
 * Gives the value of a player stat on request and checks the definitions that the defaults rest
 * on. PlayerStatModule splits a read: a temporary stat goes to the holder registered for it, any
 * other to NoTemporaryStatsResolver, which joins DefaultStatsModule's default with
 * StatBonusModule's sum. The lookup maps are filled in the constructors and not changed
 * afterwards. They hold pointers, so the definition records and the holders must outlive the
 * modules.
 */
#include "logic/survival/player_stats.h"

#include <stdexcept>
#include <string>

#include "core/events/event_errors.h"
#include "core/logging/logger.h"
#include "logic/survival/experience_module.h"

namespace cairn {

bool PlayerStatsDef::TryGetValue(Stats stat, float& value) const {
  if (stat == Stats::MaxStamina) {
    value = MaxStamina;
    return true;
  }
  if (stat == Stats::MaxHealth) {
    value = MaxHealth;
    return true;
  }
  // A miss still overwrites the caller's variable, so a fallback kept in it beforehand is lost.
  value = 0;
  return false;
}

void CheckPlayerStatsDefinitions(const IDefinitions& definitions) {
  const auto levels = AllOrNone<PlayerStatsDef>(definitions);
  if (levels.empty()) {
    throw DefinitionsError("definitions document: PlayerStatsDef: no record; the player's maximum health and "
                           "stamina come from them");
  }
  CheckUniqueLevels(levels, "PlayerStatsDef");
  Dictionary<Stats, size_t> seen;
  const auto configs = AllOrNone<CharacterStatsConfig>(definitions);
  for (size_t i = 0; i < configs.size(); ++i) {
    // The map keeps each stat's first position so that the error can name both records: configs 2
    // and 5 for one stat stop at i = 5, with first pointing at 2.
    if (const size_t* first = seen.Find(configs[i]->StatType)) {
      throw DefinitionsError("definitions document: CharacterStatsConfig " + std::to_string(i) + " (stat " +
                             std::string(EnumName(configs[i]->StatType).value_or("?")) +
                             "), member 'statType': the stat is already given by CharacterStatsConfig " +
                             std::to_string(*first));
    }
    seen.Add(configs[i]->StatType, i);
  }
}

bool StatUtil::IsTemporary(Stats stat) {
  return stat == Stats::Hunger || stat == Stats::Thirst || stat == Stats::Health || stat == Stats::Stamina;
}

const std::vector<Stats>& StatUtil::AllStats() {
  // Built on the first call and shared from then on; the returned reference stays valid for later
  // calls.
  static const std::vector<Stats> all = [] {
    std::vector<Stats> stats;
    for (const auto& entry : EnumInfoOf<Stats>.Values) stats.push_back(entry.Value);
    return stats;
  }();
  return all;
}

DefaultStatsModule::DefaultStatsModule(const IDefinitions& definitions,
                                       di::LazyDependency<ExperienceModule> experience)
    : experience_(std::move(experience)) {
  for (const PlayerStatsDef* level : AllOrNone<PlayerStatsDef>(definitions)) _statsByLevelMap.Add(level->Lvl, level);
  for (const CharacterStatsConfig* config : AllOrNone<CharacterStatsConfig>(definitions))
    _statsConfigByStatMap.Add(config->StatType, config);
}

const PlayerStatsDef& DefaultStatsModule::GetStatByLvlDef() const {
  // Without an experience module (test cores that leave it out) the player is at a new game's level.
  const ExperienceModule* experience = experience_.Value();
  const int32_t lvl = experience != nullptr ? experience->GetLvl() : 1;
  if (const PlayerStatsDef* const* level = _statsByLevelMap.Find(lvl)) return **level;
  if (_statsByLevelMap.Count() == 0) throw std::out_of_range("the definitions hold no PlayerStatsDef");
  // Reached for a level without a record, be it past the table or in a gap. The last entry wins,
  // not the highest level: with records for 1, 3 and 2 in that order, a level 5 player gets the
  // record of level 2.
  const PlayerStatsDef* last = nullptr;
  for (const auto& entry : _statsByLevelMap) last = entry.Value;
  return *last;
}

float DefaultStatsModule::GetDefaultValue(Stats statType) const {
  float value = 0;
  // The level record is fetched for every stat, so with no PlayerStatsDef at all even a stat that
  // has its own config fails here.
  if (GetStatByLvlDef().TryGetValue(statType, value)) return value;
  return _statsConfigByStatMap.At(statType)->Default;
}

// Percentages add up and do not compound: sources with Pct 0.1 and 0.2 give 0.3, not 0.32.
AbsPctModificator StatBonusModule::GetTotalBonus(Stats stats) const {
  AbsPctModificator total;
  for (const IStatsModifierModule* source : sources_) {
    const AbsPctModificator& bonus = source->Bonuses().At(stats);
    total.Abs += bonus.Abs;
    total.Pct += bonus.Pct;
  }
  return total;
}

float NoTemporaryStatsResolver::GetStatValue(Stats stat) const {
  const float d = defaults_->GetDefaultValue(stat);
  const AbsPctModificator bonus = bonuses_->GetTotalBonus(stat);
  // Pct is a fraction of the default and Abs is added unscaled: d = 100, Pct = 0.2 and Abs = 5
  // give 20, then 120, then 125. The separate float steps fix the order of rounding, so regrouping
  // them can change the last digits.
  const float scaled = d * bonus.Pct;
  const float withPct = d + scaled;
  return bonus.Abs + withPct;
}

TemporaryStatsResolver::TemporaryStatsResolver(std::vector<ITemporaryStatHolder*> holders,
                                               Logger<TemporaryStatsResolver> logger)
    : logger_(std::move(logger)) {
  for (ITemporaryStatHolder* holder : holders)
    for (Stats stat : holder->StatTypes()) holders_.Add(stat, holder);
}

float TemporaryStatsResolver::GetTemporaryStatValue(Stats statType) const {
  return holders_.At(statType)->Value(statType);
}

void TemporaryStatsResolver::ChangeTemporaryStat(Stats stat, float amount) {
  // The test comes before the lookup so that a computed stat ends in a log line instead of a
  // failed At. A temporary stat that no holder registered still fails below.
  if (!StatUtil::IsTemporary(stat)) {
    LogError(logger_.Get(), "try to change no temporary stat " + std::string(EnumName(stat).value_or("?")));
    return;
  }
  holders_.At(stat)->ChangeStat(stat, amount);
}

void TemporaryStatsResolver::ResetAll() {
  // Only the constructor fills holders_, so a Reset whose events lead back into this class cannot
  // disturb the loop.
  for (const auto& entry : holders_) entry.Value->Reset();
}

float PlayerStatModule::GetStatValue(Stats statType) const {
  if (StatUtil::IsTemporary(statType)) return temporary_.Value()->GetTemporaryStatValue(statType);
  return computed_.Value()->GetStatValue(statType);
}

float PlayerStatModule::NormalizedSpeed() const {
  // A Movespeed of 80 gives 1, and 100 gives 1.25.
  return GetStatValue(Stats::Movespeed) / static_cast<float>(DefaultSpeed);
}

// None of these stats is temporary, so each field is a full computation of default plus bonuses at
// the moment of the call.
ArmorInfo PlayerStatModule::GetPlayerArmorInfo() const {
  ArmorInfo armor;
  armor.PhysArm = GetStatValue(Stats::PhysicalDefence);
  armor.ElemArm = GetStatValue(Stats::ElementalDefence);
  armor.PierceArm = GetStatValue(Stats::PierceDefence);
  armor.PoisonArm = GetStatValue(Stats::PoisonDefence);
  armor.BleedingArm = GetStatValue(Stats::BleedingDefence);
  armor.Evasion = GetStatValue(Stats::Evasion);
  armor.CritMultDefence = GetStatValue(Stats::CritDamageDefence);
  armor.PhysicalResist = GetStatValue(Stats::PhysicalResist);
  armor.ElementalResist = GetStatValue(Stats::ElementalResist);
  armor.PierceResist = GetStatValue(Stats::PierceResist);
  armor.PoisonResist = GetStatValue(Stats::PoisonResist);
  armor.BleedingResist = GetStatValue(Stats::BleedingResist);
  return armor;
}

// A stat not listed here falls to the default and stays out of attack records, so a new attack
// stat must be added by hand. Stamina is listed although its value is temporary, because only its
// bonus sum is used.
bool PlayerStatModule::IsAttackModifier(Stats stat) {
  switch (stat) {
    case Stats::AttackSpeed:
    case Stats::Accuracy:
    case Stats::PhysicalDamage:
    case Stats::ElementalDamage:
    case Stats::PierceDamage:
    case Stats::CritDamage:
    case Stats::CritChance:
    case Stats::Mastery:
    case Stats::CritDamageDefence:
    case Stats::Stamina:
    case Stats::MaxStamina:
    case Stats::PhysicalResist:
    case Stats::ElementalResist:
    case Stats::PierceResist:
    case Stats::PoisonDamage:
    case Stats::BleedingDamage:
    case Stats::PoisonResist:
    case Stats::BleedingResist:
    case Stats::InteractRadius:
    case Stats::FindNeutralRadius:
    case Stats::AutoMoveSpeed:
      return true;
    default:
      return false;
  }
}

// Raw means that Abs and Pct stay apart and no default is applied. Stats whose bonus sum is zero
// get an entry too.
AttackInfo PlayerStatModule::GetPlayerAttackStatsWithRawModifiers(AttackInfo currentWeapon) const {
  Dictionary<Stats, AbsPctModificator> modifiers;
  for (Stats stat : StatUtil::AllStats())
    if (IsAttackModifier(stat)) modifiers.Add(stat, bonuses_->GetTotalBonus(stat));
  // Replaces the modifiers the weapon came with instead of merging into them; the parameter is a
  // copy, so the caller's record keeps its own.
  currentWeapon.StatsModifiers = std::move(modifiers);
  return currentWeapon;
}

}  // namespace cairn
