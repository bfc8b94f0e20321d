/*
 * Registers the survival record classes with the catalogue and, in two separate checks, walks the
 * loaded definitions for references and values that cannot work. The checks keep no state and stop
 * at the first problem they find, so a document with several bad records reports them one at a
 * time. The helpers in the unnamed namespace hold the rules shared between record classes: a
 * required settings record, an id that must name a buff, and the limits on both buff classes.
 * Messages name the record class and, where a list is walked, the record's position or id.
 */
#include "logic/survival/survival_definition_types.h"

#include "core/defs/definition_registration.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/consumables.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/game_constants_def.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/player_stats.h"
#include "platform/text/quoted.h"

#include <cmath>
#include <string>
#include <string_view>

namespace cairn {
namespace {

// Get is called only for its exception; the record itself is dropped. A DefinitionNotFoundError
// becomes a DefinitionsError with the class name, so a missing record is reported in the same form
// as the other findings. Other exceptions pass through unchanged.
template <class T>
void RequireSingle(const IDefinitions& definitions) {
  try {
    (void)definitions.Get<T>();
  } catch (const DefinitionNotFoundError&) {
    throw DefinitionsError("definitions document: no " + std::string(T::CairnDefinitionName) +
                           " record; the survival modules need it");
  }
}

// Only the answer of the lookup counts; the pointer exists because TryGetValue needs somewhere to
// put its result.
bool IsBuff(const IDefinitions& definitions, const std::string& id) {
  const Buff* buff = nullptr;
  return definitions.TryGetValue<Buff>(std::string_view(id), buff);
}

template <class T>
void CheckBuffs(const IDefinitions& definitions) {
  const auto buffs = AllOrNone<T>(definitions);
  for (size_t i = 0; i < buffs.size(); ++i) {
    const T& buff = *buffs[i];
    const std::string where =
        "definitions document: " + std::string(T::CairnDefinitionName) + " " + std::to_string(i) + " (buff " + Quoted(buff.Id) + ")";
    // The ids are looked up in the whole definitions, not in the list being walked, so the order
    // of the records does not matter.
    for (const std::string& other : buff.CrowdingOut)
      if (!IsBuff(definitions, other))
        throw DefinitionsError(where + ", member 'crowdingOut': " + Quoted(other) + " is no buff");
    // Chosen at compile time: the branch not taken is not instantiated, so each one may use
    // members that only its own buff class has.
    if constexpr (std::is_same_v<T, PeriodBuff>) {
      // Written as "not greater than 0" so that NaN is refused too, because NaN > 0 is false. 0
      // and -1 fail the same way; positive infinity passes the first half and is caught by
      // isfinite.
      if (!(buff.SecondsPerTick > 0) || !std::isfinite(buff.SecondsPerTick))
        throw DefinitionsError(where + ", member 'secondsPerTick': " + std::to_string(buff.SecondsPerTick) +
                               " is no positive tick length");
    } else {
      if (buff.ImpactType != ImpactType::Abs && buff.ImpactType != ImpactType::Pct)
        throw DefinitionsError(where + ", member 'impactType': a permanent buff's impact is Abs or Pct");
    }
  }
}

}  // namespace


void RegisterSurvivalDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<GameConstantsDef>();
  catalogue.Register<RarityConfig>();
  catalogue.Register<Consumables>();
  catalogue.Register<CharacterStatsConfig>();
  catalogue.Register<PlayerStatsDef>();
  catalogue.Register<ExpBoostItem>();
  catalogue.Register<EnergyModuleSettings>();
  catalogue.Register<HungerAndThirstDefinition>();
  catalogue.Register<PeriodBuff>();
  catalogue.Register<PermanentBuff>();
  catalogue.Register<ExperienceDef>();
  RegisterDecorAbilityDefinitionTypes(catalogue);
  catalogue.Register<CustomizationColor>();
  catalogue.Register<CustomizationPrefab>();
  catalogue.Register<CustomizationTexture>();
  catalogue.Register<CustomizationPreset>();
  catalogue.Register<DeathWindow>();
  catalogue.Register<Dialogue>();
}

void CheckDeathAndLooksDefinitions(const IDefinitions& definitions) {
  const CustomizationCatalogue options = BuildCustomizationCatalogue(definitions);
  const auto presets = AllOrNone<CustomizationPreset>(definitions);
  for (size_t i = 0; i < presets.size(); ++i) {
    const CustomizationPreset& preset = *presets[i];
    if (!preset.IsRandom) continue;
    // With no options at all the loop does not run and the flag stays false, so a random preset is
    // then refused as well.
    bool any = false;
    for (const auto& [id, option] : options) any = any || option->CustomizationType == preset.Type;
    if (!any)
      throw DefinitionsError("definitions document: CustomizationPreset " + std::to_string(i) +
                             ", member 'isRandom': the slot " + std::to_string(static_cast<int32_t>(preset.Type)) +
                             " has no option to draw");
  }
  for (const DeathWindow* window : AllOrNone<DeathWindow>(definitions)) {
    if (!window->GiftToStash) continue;
    for (const auto& [item, count] : *window->GiftToStash) {
      (void)count;
      const GameItemDef* def = nullptr;
      if (!definitions.TryGetValue<GameItemDef>(std::string_view(item), def) || def == nullptr)
        throw DefinitionsError("definitions document: DeathWindow " + Quoted(window->DeathWindowId) +
                               ", member 'giftToStash': " + Quoted(item) + " is no item");
    }
  }
}

void CheckSurvivalDefinitions(const IDefinitions& definitions) {
  RequireSingle<EnergyModuleSettings>(definitions);
  RequireSingle<HungerAndThirstDefinition>(definitions);
  bool maxHunger = false;
  bool maxThirst = false;
  for (const CharacterStatsConfig* config : AllOrNone<CharacterStatsConfig>(definitions)) {
    maxHunger = maxHunger || config->StatType == Stats::MaxHunger;
    maxThirst = maxThirst || config->StatType == Stats::MaxThirst;
  }
  // The message names one stat only. With just MaxThirst missing it says MaxThirst; with both
  // missing maxHunger is false, so it says MaxHunger, and MaxThirst comes up on the next load.
  if (!maxHunger || !maxThirst)
    throw DefinitionsError("definitions document: no CommonModules.CharacterStatsConfig of " +
                           std::string(maxHunger ? "MaxThirst" : "MaxHunger") + "; hunger and thirst need their maxima");
  CheckBuffs<PeriodBuff>(definitions);
  CheckBuffs<PermanentBuff>(definitions);
  CheckDecorAbilityDefinitions(definitions);
  const auto consumables = AllOrNone<Consumables>(definitions);
  for (size_t i = 0; i < consumables.size(); ++i) {
    const Consumables& c = *consumables[i];
    const std::string where = "definitions document: CommonModules.Consumables " + std::to_string(i) + " (item " + Quoted(c.Id) + ")";
    // Empty lists pass. A record with bad ids in both lists is reported for 'effectsToRemove',
    // since that list is walked first.
    for (const std::string& id : c.EffectsToRemove)
      if (!IsBuff(definitions, id)) throw DefinitionsError(where + ", member 'effectsToRemove': " + Quoted(id) + " is no buff");
    for (const std::string& id : c.Buffs)
      if (!IsBuff(definitions, id)) throw DefinitionsError(where + ", member 'buffs': " + Quoted(id) + " is no buff");
  }
}

}  // namespace cairn
