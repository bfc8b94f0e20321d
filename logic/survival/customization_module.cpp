/*
 * Fills the appearance slots from presets, which either name an option or have one drawn at
 * random, and then lets single slots and the gender be changed. The builder makes the first state,
 * SetDefault applies the presets over an existing one, and RefreshState fills just the slots that
 * have no entry. They share the helpers below and a catalogue of options gathered from three kinds
 * of definition. Draws use a generator shared with other logic, so adding or reordering a draw can
 * change later results elsewhere.
 */
#include "logic/survival/customization_module.h"

#include <string>
#include <utility>

#include "core/random/argument_errors.h"
#include "logic/survival/game_constants_def.h"

namespace cairn {
namespace {

// The catalogue stores pointers to the definitions and owns none of them, so it must not outlive
// them.
template <class T>
void AddKind(CustomizationCatalogue& catalogue, const IDefinitions& definitions) {
  for (const T* option : AllOrNone<T>(definitions)) catalogue.Add(option->Id, option);
}

// Collects the options of the slot, then draws an index: with three options it has to be 0, 1 or
// 2. An empty slot throws before the draw, as there would be nothing to index.
std::string RandomOf(const CustomizationCatalogue& catalogue, CustomizationType type, SharedLogicRandom& random) {
  List<const Customization*> options;
  for (const auto& [id, option] : catalogue)
    if (option->CustomizationType == type) options.push_back(option);
  if (options.empty())
    throw ArgumentOutOfRangeError("type", "the appearance slot " + std::to_string(static_cast<int32_t>(type)) +
                                              " has no option to draw");
  return options[static_cast<size_t>(random.Next(0, static_cast<int32_t>(options.size())))]->Id;
}

// A preset that names its option takes no draw and its id is used as it stands.
std::string PresetValue(const CustomizationPreset& preset, const CustomizationCatalogue& catalogue,
                        SharedLogicRandom& random) {
  return preset.IsRandom ? RandomOf(catalogue, preset.Type, random) : preset.CustomizationId;
}

// Slots without a preset keep what they had. Set replaces the value, so if two presets share a
// slot the later one stands.
void ApplyPresets(CustomizationModuleState& state, const IDefinitions& definitions,
                  const CustomizationCatalogue& catalogue, SharedLogicRandom& random) {
  for (const CustomizationPreset* preset : AllOrNone<CustomizationPreset>(definitions))
    state.CustomizationStates.Set(preset->Type, PresetValue(*preset, catalogue, random));
}

}  // namespace

// The builder and the module both call this, so they offer the same options for the same
// definitions.
CustomizationCatalogue BuildCustomizationCatalogue(const IDefinitions& definitions) {
  CustomizationCatalogue catalogue;
  AddKind<CustomizationPrefab>(catalogue, definitions);
  AddKind<CustomizationColor>(catalogue, definitions);
  AddKind<CustomizationTexture>(catalogue, definitions);
  return catalogue;
}

CustomizationModuleStateBuilder::CustomizationModuleStateBuilder(CommandsHistoryModule& history,
                                                                 SharedLogicRandom& random,
                                                                 const IDefinitions& definitions)
    : history_(&history),
      random_(&random),
      definitions_(&definitions),
      catalogue_(BuildCustomizationCatalogue(definitions)) {}

std::shared_ptr<CustomizationModuleState> CustomizationModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<CustomizationModuleState>();
  // Each slot gets an empty entry before the presets are applied; the other order would wipe them.
  // A slot without a preset thus still has an entry, and RefreshState will leave it alone.
  for (CustomizationType type : CustomizationModule::CustomizationKeys) state->CustomizationStates.Set(type, "");
  state->NeedShowOnStart = history_->Data().LastCommandTimeStamp.Value == 0;
  ApplyPresets(*state, *definitions_, catalogue_, *random_);
  // Zero means no gender chosen yet, which makes the first ChangeGender free.
  state->Gender = 0;
  state->CanNotSetupGenderLater = true;
  state->NotNeedShowGenderSelectForOld = true;
  return state;
}

CustomizationModule::CustomizationModule(std::shared_ptr<CustomizationModuleState> state,
                                         const IDefinitions& definitions, EventManager& events,
                                         SharedLogicRandom& random, EquipmentModule& equipment, MoneyModule& money)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      random_(&random),
      equipment_(&equipment),
      money_(&money),
      catalogue_(BuildCustomizationCatalogue(definitions)) {}

// Overwrites the player's own choices in slots that have a preset and draws the random ones anew.
// Gender is untouched and no event is pushed.
void CustomizationModule::SetDefault() { ApplyPresets(State(), *definitions_, catalogue_, *random_); }

// The id is copied into the state first and moved into the event last; moving it earlier would
// leave the state with an emptied string.
void CustomizationModule::SetCustomization(CustomizationType type, std::string id) {
  State().CustomizationStates.Set(type, id);
  events_->PushEvent(SetCustomizationValueEvent{type, std::move(id)});
}

// Accepts 1 or 2 and rejects anything else before money is involved.
bool CustomizationModule::ChangeGender(int32_t val) {
  if (val != 1 && val != 2) return false;
  // The && skips the payment while the gender is still 0. Going from 1 to 2 costs the price, and
  // if it can't be paid the state stays as it was and no event is pushed.
  if (State().Gender != 0 && !money_->SpendMoney(definitions_->Get<GameConstantsDef>().ChangeGenderPrice)) return false;
  State().Gender = val;
  State().CanNotSetupGenderLater = true;
  events_->PushEvent(ChangeGenderEvent{val});
  return true;
}

// Gives slots missing from a stored state a value, for example after a new slot was added to the
// keys. If none is missing, nothing is drawn.
void CustomizationModule::RefreshState() {
  const auto presets = AllOrNone<CustomizationPreset>(*definitions_);
  for (CustomizationType type : CustomizationKeys) {
    // An empty string counts as an entry, so a slot left blank on purpose is not filled.
    if (State().CustomizationStates.Find(type) != nullptr) continue;
    std::string value;
    for (const CustomizationPreset* preset : presets) {
      if (preset->Type != type) continue;
      value = PresetValue(*preset, catalogue_, *random_);
      break;
    }
    // With no matching preset the empty string is stored, so the slot is not looked up again next
    // time.
    State().CustomizationStates.Set(type, std::move(value));
  }
}

// One piece that hides hair is enough; with nothing equipped the hair shows. The pointers must not
// be null.
bool CustomizationModule::IsHairVisibleInEquip(const List<const ArmorDef*>& currentEquipped) {
  for (const ArmorDef* armor : currentEquipped)
    if (armor->HideHair) return false;
  return true;
}

bool CustomizationModule::IsBeardVisibleInEquip(const List<const ArmorDef*>& currentEquipped) {
  for (const ArmorDef* armor : currentEquipped)
    if (armor->HideBeard) return false;
  return true;
}

// Uses the same filter as RandomOf, so an empty list here means GetRandomCustomization would throw
// for that slot.
List<const Customization*> CustomizationModule::GetByType(CustomizationType type) const {
  List<const Customization*> options;
  for (const auto& [id, option] : catalogue_)
    if (option->CustomizationType == type) options.push_back(option);
  return options;
}

// Returns an id without storing it, yet still takes a draw from the shared generator despite being
// const.
std::string CustomizationModule::GetRandomCustomization(CustomizationType type) const {
  return RandomOf(catalogue_, type, *random_);
}

CAIRN_STATE_TYPE_ENTRY(CustomizationModuleState);

}  // namespace cairn
