/*
 * Turns the decor standing on the home location into a set of abilities, and that set into summed
 * modifiers. Loading a definition parses its strings into typed data, and a separate check
 * confirms that ability ids named by decor or by other abilities exist. DecorAbilitiesModule
 * rebuilds its set from the buildings at construction and on each build event, then pushes a
 * change event. The buff handler answers that event by summing the whole set again, so nothing is
 * adjusted step by step and no old contribution can linger.
 */
#include "logic/survival/decor_abilities_module.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/defs/definition_registration.h"
#include "core/events/event_handler.h"
#include "logic/locations/global_map_travel_module.h"

namespace cairn {
namespace {

void Require(const List<std::string>& data, size_t count, DecorAbilities type) {
  if (data.size() >= count) return;
  throw std::invalid_argument("data: " + std::string(*EnumName(type)) + " needs " + std::to_string(count) +
                              " strings, the record gives " + std::to_string(data.size()));
}

float Decimal(const std::string& text, size_t index) {
  float value = 0;
  // from_chars reads "." as the decimal point whatever the locale.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole string has to be consumed: "1.5s" stops at the "s" and is refused. The finite test
  // is needed because from_chars also accepts "inf" and "nan".
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
    throw std::invalid_argument("data[" + std::to_string(index) + "]: '" + text + "' is no decimal number");
  return value;
}

int32_t Integer(const std::string& text, size_t index) {
  int32_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing the end pointer refuses "12.5", where parsing stops at the point with 12 already
  // read. A number too large for int32_t is reported through ec.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw std::invalid_argument("data[" + std::to_string(index) + "]: '" + text + "' is no integer");
  return value;
}

float TimerModifier(const std::string& text, size_t index) {
  const float value = Decimal(text, index);
  // Only exactly -1 is replaced; other negative values pass through and shorten the sum. Since
  // Endless is half the largest float, two such modifiers still add up to a finite value.
  return value == -1.0f ? HungerAndThirstModifierData::Endless : value;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // Folds only A to Z by hand, so the result does not depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

FurnitureType FurnitureKind(const std::string& text) {
  for (const auto& entry : EnumInfoOf<FurnitureType>.Values)
    if (SameLetters(entry.Name, text)) return entry.Value;
  throw std::invalid_argument("data[0]: '" + text + "' is no furniture kind");
}

}  // namespace

// Each case checks the number of strings before indexing them; extra strings are ignored. The
// class created must match the kind, because Regen picks its static_cast by EffectType alone.
std::shared_ptr<const IDecorAbilityData> ParseDecorAbilityData(DecorAbilities type, const List<std::string>& data) {
  switch (type) {
    case DecorAbilities::RegenerationHomeType: {
      Require(data, 2, type);
      auto out = std::make_shared<RegenerationDecorData>();
      out->HpChange = Decimal(data[0], 0);
      out->TickPerSecond = Decimal(data[1], 1);
      return out;
    }
    case DecorAbilities::HungerThirstTimerHomeType: {
      Require(data, 2, type);
      auto out = std::make_shared<HungerAndThirstModifierData>();
      out->HungerTimeModifier = TimerModifier(data[0], 0);
      out->ThirstTimeModifier = TimerModifier(data[1], 1);
      return out;
    }
    case DecorAbilities::FurnitureTypeLimitIncrease: {
      Require(data, 2, type);
      auto out = std::make_shared<FurnitureTypeModifier>();
      out->FurnitureType = FurnitureKind(data[0]);
      out->Modifier = Integer(data[1], 1);
      return out;
    }
    case DecorAbilities::EnergyLimitType: {
      Require(data, 1, type);
      auto out = std::make_shared<EnergyModifierData>();
      out->EnergyIncrease = Integer(data[0], 0);
      return out;
    }
  }
  // Reached only by a value outside the enum, since each listed kind returns from its case.
  throw std::invalid_argument("effectType: " + std::to_string(static_cast<int32_t>(type)) +
                              " is no kind of decor ability");
}

void DecorAbilitiesDef::CairnOnAfterDeserialize() {
  Data = ParseDecorAbilityData(EffectType, DataRaw);
  // An absent list becomes an empty one, so readers can loop over CrowdingOut without a null test.
  CrowdingOut = CrowdingOutRaw.has_value() ? *CrowdingOutRaw : List<std::string>{};
}

void RegisterDecorAbilityDefinitionTypes(DefinitionCatalogue& catalogue) { catalogue.Register<DecorAbilitiesDef>(); }

void CheckDecorAbilityDefinitions(const IDefinitions& definitions) {
  const auto check = [&](const std::string& where, const std::string& member, const List<std::string>& ids) {
    for (const std::string& id : ids) {
      const DecorAbilitiesDef* ability = nullptr;
      if (!definitions.TryGetValue<DecorAbilitiesDef>(id, ability))
        throw DefinitionsError("definitions document: " + where + ", member '" + member + "': \"" + id +
                               "\" is no DecorAbilitiesDef");
    }
  };
  for (const DecorDef* decor : AllOrNone<DecorDef>(definitions))
    check("DecorDef \"" + decor->Id + "\"", "specialBuffs", decor->SpecialBuffs);
  for (const DecorAbilitiesDef* ability : AllOrNone<DecorAbilitiesDef>(definitions))
    check("DecorAbilitiesDef \"" + ability->Id + "\"", "crowdingOut", ability->CrowdingOut);
}

DecorAbilitiesModule::DecorAbilitiesModule(BuildingModule& building, const IDefinitions& definitions,
                                           EventManager& events)
    : building_(&building), definitions_(&definitions), events_(&events) {
  events.SubscribeTo(BindEventHandler<&DecorAbilitiesModule::OnApply>(this));
  events.SubscribeTo(BindEventHandler<&DecorAbilitiesModule::OnRemove>(this));
  events.SubscribeTo(BindEventHandler<&DecorAbilitiesModule::OnUpgrade>(this));
  // Fills the set before the constructor ends, so a module that takes this one as a dependency can
  // read it straight away.
  FullRegen();
}

void DecorAbilitiesModule::FullRegen() {
  _decorAbilities.clear();
  _listToDelete.clear();
  const auto addOnce = [](DecorAbilitySet& set, const DecorAbilitiesDef* def) {
    if (std::ranges::find(set, def) == set.end()) set.push_back(def);
  };
  const auto lookUp = [&](const std::string& id) {
    const DecorAbilitiesDef* def = definitions_->Get<DecorAbilitiesDef>(id);
    if (def == nullptr) throw DefinitionNotFoundError("\"" + id + "\" is no DecorAbilitiesDef");
    return def;
  };
  for (const DecorDef* decor : building_->GetAllDecorsOnHomeLocation()) {
    for (const std::string& id : decor->SpecialBuffs) {
      const DecorAbilitiesDef* ability = lookUp(id);
      addOnce(_decorAbilities, ability);
      // Crowded-out abilities are only noted here and erased after the loop, so the order of the
      // decor does not matter. A removed ability still crowds out others: if A names B and B names
      // C, and all three are present, only A remains. If A and B name each other, both go.
      for (const std::string& out : ability->CrowdingOut) addOnce(_listToDelete, lookUp(out));
    }
  }
  std::erase_if(_decorAbilities,
                [&](const DecorAbilitiesDef* def) { return std::ranges::find(_listToDelete, def) != _listToDelete.end(); });
  // Pushed after the erase, because listeners read the live set through this pointer and would
  // otherwise sum crowded-out abilities.
  events_->PushEvent(DecorAbilitiesChangedEvent{&_decorAbilities});
}

bool DecorAbilitiesModule::HasActiveEffect(int32_t effectType) const {
  return std::ranges::any_of(_decorAbilities, [&](const DecorAbilitiesDef* def) {
    return static_cast<int32_t>(def->EffectType) == effectType;
  });
}

DecorAbilitiesModuleBuffHandler::DecorAbilitiesModuleBuffHandler(DecorAbilitiesModule& abilities, EventManager& events,
                                                                 di::IServiceProvider& services)
    : travel_(services) {
  events.SubscribeTo(BindEventHandler<&DecorAbilitiesModuleBuffHandler::OnChanged>(this));
  // The abilities module pushed its first event while it was being constructed, before this
  // handler could subscribe, so the starting set is read directly.
  Regen(abilities.GetAllAbilities());
}

void DecorAbilitiesModuleBuffHandler::Regen(const DecorAbilitySet& abilities) {
  // The sums start from zero on each call; without the reset, every build change would add the
  // whole set again.
  _maxEnergyModifier = 0;
  _hungerTimeModifier = 0;
  _thirstTimeModifier = 0;
  _furnitureModifiers.Clear();
  for (const DecorAbilitiesDef* ability : abilities) {
    switch (ability->EffectType) {
      case DecorAbilities::RegenerationHomeType:
        // Healing adds to no modifier here; the kind is listed so that it does not fall into the
        // throwing default.
        break;
      case DecorAbilities::HungerThirstTimerHomeType: {
        const auto& data = static_cast<const HungerAndThirstModifierData&>(*ability->Data);
        _hungerTimeModifier += data.HungerTimeModifier;
        _thirstTimeModifier += data.ThirstTimeModifier;
        break;
      }
      case DecorAbilities::FurnitureTypeLimitIncrease: {
        const auto& data = static_cast<const FurnitureTypeModifier&>(*ability->Data);
        // Abilities for the same furniture kind add up: +1 and +2 give one entry of 3.
        if (int32_t* sum = _furnitureModifiers.Find(data.FurnitureType))
          *sum += data.Modifier;
        else
          _furnitureModifiers.Add(data.FurnitureType, data.Modifier);
        break;
      }
      case DecorAbilities::EnergyLimitType:
        _maxEnergyModifier += static_cast<const EnergyModifierData&>(*ability->Data).EnergyIncrease;
        break;
      default:
        throw std::invalid_argument("effectType: " + std::to_string(static_cast<int32_t>(ability->EffectType)) +
                                    " is no kind of decor ability");
    }
  }
}

// Evaluated whenever a timer modifier is read, not when the set is summed, so travelling needs no
// new Regen. Without a travel module the answer is false and both timer modifiers read 0. The
// energy and furniture modifiers do not ask this and apply everywhere.
bool DecorAbilitiesModuleBuffHandler::AtHome() const {
  const GlobalMapTravelModule* travel = travel_.Value();
  return travel != nullptr && travel->GetToTravel() == "home_location";
}

}  // namespace cairn
