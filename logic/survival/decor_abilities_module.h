#pragma once
// The lasting abilities of the decor placed on the home base: healing at home, slower hunger and
// thirst at home, more room for a kind of furniture, a higher energy maximum.
//
// DecorAbilitiesModule collects the abilities of every decor piece standing on the home location
// (once each, less those another present ability crowds out) and announces the set;
// DecorAbilitiesModuleBuffHandler sums the set into the modifiers the energy, the hunger and
// thirst and the building limits read. Neither saves anything: both rebuild from the buildings at
// construction and after every build change, within the same command, so every core replaying
// the same commands holds the same values.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/decor_abilities.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn {

class GlobalMapTravelModule;

enum class DecorAbilities : int32_t {
  RegenerationHomeType = 0,
  HungerThirstTimerHomeType = 1,
  FurnitureTypeLimitIncrease = 2,
  EnergyLimitType = 3
};
CAIRN_ENUM(DecorAbilities, "CommonModules.DecorAbilities", RegenerationHomeType, HungerThirstTimerHomeType,
           FurnitureTypeLimitIncrease, EnergyLimitType)

// The parameters of one kind of ability, parsed from the definition's data strings.
class IDecorAbilityData {
 public:
  virtual ~IDecorAbilityData() = default;
  virtual DecorAbilities Type() const = 0;
};

struct RegenerationDecorData final : IDecorAbilityData {
  float HpChange = 0;       // health healed per step
  float TickPerSecond = 0;  // seconds between steps
  DecorAbilities Type() const override { return DecorAbilities::RegenerationHomeType; }
};

struct HungerAndThirstModifierData final : IDecorAbilityData {
  // A data value of -1 is stored as half the largest float: the timer practically never ends.
  static constexpr float Endless = 1.7014117e38f;
  float HungerTimeModifier = 0;  // seconds added to the timers
  float ThirstTimeModifier = 0;
  DecorAbilities Type() const override { return DecorAbilities::HungerThirstTimerHomeType; }
};

struct FurnitureTypeModifier final : IDecorAbilityData {
  cairn::FurnitureType FurnitureType = cairn::FurnitureType::box;
  int32_t Modifier = 0;
  DecorAbilities Type() const override { return DecorAbilities::FurnitureTypeLimitIncrease; }
};

struct EnergyModifierData final : IDecorAbilityData {
  int32_t EnergyIncrease = 0;
  DecorAbilities Type() const override { return DecorAbilities::EnergyLimitType; }
};

// Reads the data strings of an ability kind: decimals with "." whatever the locale, plain
// decimal integers, furniture kinds by name without regard to case. Throws
// std::invalid_argument for too few strings, a number that does not parse (or is not finite),
// an unknown furniture name or an unknown kind (naming "effectType").
std::shared_ptr<const IDecorAbilityData> ParseDecorAbilityData(DecorAbilities type, const List<std::string>& data);

class DecorAbilitiesDef final : public WithIdItemDef {
 public:
  DecorAbilities EffectType = DecorAbilities::RegenerationHomeType;
  std::shared_ptr<const IDecorAbilityData> Data;
  std::string OverrideIcon;
  std::string SubstrateIcon;
  bool DisableIcon = false;
  std::string VFXID;
  List<std::string> CrowdingOut;  // ability ids switched off while this one is present

  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(DecorAbilitiesDef, "CommonModules.DecorAbilitiesDef", (id, Id), (effectType, EffectType),
                   (data, DataRaw), (overrideIcon, OverrideIcon), (substrateIcon, SubstrateIcon),
                   (disableIcon, DisableIcon), (vfxid, VFXID), (crowdingOut, CrowdingOutRaw))

 private:
  List<std::string> DataRaw;
  Nullable<List<std::string>> CrowdingOutRaw;
};

void RegisterDecorAbilityDefinitionTypes(DefinitionCatalogue& catalogue);
// Refuses a decor piece or an ability naming an ability id that is no DecorAbilitiesDef: the
// collection after the next build change would fail on it.
void CheckDecorAbilityDefinitions(const IDefinitions& definitions);

// The abilities now in force, in the order they were first added.
using DecorAbilitySet = List<const DecorAbilitiesDef*>;

// CurrentDefs is the module's live set, not a copy.
struct DecorAbilitiesChangedEvent {
  const DecorAbilitySet* CurrentDefs = nullptr;
  CAIRN_EVENT(DecorAbilitiesChangedEvent, "CommonModules");
};

class DecorAbilitiesModule final : public ISharedModule, public IDecorAbilities {
 public:
  CAIRN_MODULE(DecorAbilitiesModule, "CommonModules.DecorAbilitiesModule");
  using CairnInterfaces = di::Interfaces<IDecorAbilities>;
  using CairnInject = di::Inject<BuildingModule&, const IDefinitions&, EventManager&>;

  DecorAbilitiesModule(BuildingModule& building, const IDefinitions& definitions, EventManager& events);

  // Direct read: the live set.
  const DecorAbilitySet& GetAllAbilities() const { return _decorAbilities; }

  // Collects the abilities of the decor on the home location anew and announces them. Throws
  // DefinitionNotFoundError for an ability id that is no DecorAbilitiesDef.
  void FullRegen() override;
  bool HasActiveEffect(int32_t effectType) const override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnApply(const ApplyBuildEvent&) { FullRegen(); }
  void OnRemove(const RemoveBuildEvent&) { FullRegen(); }
  void OnUpgrade(const UpgradeBuildEvent&) { FullRegen(); }

  BuildingModule* building_;
  const IDefinitions* definitions_;
  EventManager* events_;
  DecorAbilitySet _decorAbilities;
  DecorAbilitySet _listToDelete;
  Lifetime lifetime_;  // last: it ends before the other members go
};

class DecorAbilitiesModuleBuffHandler final : public ISharedModule,
                                              public IEnergySettingsModifier,
                                              public IFurnitureTypeLimitModifier,
                                              public IHungerAndThirstTimeModifier {
 public:
  CAIRN_MODULE(DecorAbilitiesModuleBuffHandler, "CommonModules.DecorAbilitiesModuleBuffHandler");
  using CairnInterfaces =
      di::Interfaces<IEnergySettingsModifier, IFurnitureTypeLimitModifier, IHungerAndThirstTimeModifier>;
  using CairnInject = di::Inject<DecorAbilitiesModule&, EventManager&, di::IServiceProvider&>;

  DecorAbilitiesModuleBuffHandler(DecorAbilitiesModule& abilities, EventManager& events,
                                  di::IServiceProvider& services);

  int32_t MaxEnergyModifier() const override { return _maxEnergyModifier; }
  const Dictionary<FurnitureType, int32_t>& Modifiers() const override { return _furnitureModifiers; }
  // Only while the player's travel target is the home location; 0 anywhere else.
  float HungerTimeModifier() const override { return AtHome() ? _hungerTimeModifier : 0; }
  float ThirstTimeModifier() const override { return AtHome() ? _thirstTimeModifier : 0; }

  // Sums the abilities of the set; throws std::invalid_argument for an unknown kind.
  void Regen(const DecorAbilitySet& abilities);

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnChanged(const DecorAbilitiesChangedEvent& e) { Regen(*e.CurrentDefs); }
  bool AtHome() const;

  di::LazyDependency<GlobalMapTravelModule> travel_;
  int32_t _maxEnergyModifier = 0;
  Dictionary<FurnitureType, int32_t> _furnitureModifiers;
  float _hungerTimeModifier = 0;
  float _thirstTimeModifier = 0;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
