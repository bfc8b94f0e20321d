#pragma once
// The character's looks: one option per appearance slot and a gender. A new game takes the
// presets; options change for free, the gender once for free and afterwards for coins. The
// death logic copies the slots into the record of the corpse.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "logic/commerce/money_module.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_module.h"

namespace cairn {

enum class CustomizationType : int32_t {
  SkinColor = 0,
  TattooColor = 1,
  Tattoo = 2,
  Hair = 3,
  HairBeardColor = 4,
  Beard = 5,
};
CAIRN_ENUM(CustomizationType, "CommonModules.CustomizationType", SkinColor, TattooColor, Tattoo, Hair, HairBeardColor,
           Beard)

// One option of a slot. Not read as a record of its own.
class Customization : public WithIdItemDef {
 public:
  cairn::CustomizationType CustomizationType = cairn::CustomizationType::SkinColor;
};

class CustomizationColor final : public Customization {
 public:
  std::string ColorHash;      // the colour applied
  std::string IconColorHash;  // the colour of its button
  CAIRN_DEFINITION(CustomizationColor, "CommonModules.CustomizationColor", (id, Id),
                   (customizationType, CustomizationType), (colorHash, ColorHash), (iconColorHash, IconColorHash))
};

class CustomizationPrefab final : public Customization {
 public:
  std::string PrefabName;  // the model part shown
  CAIRN_DEFINITION(CustomizationPrefab, "CommonModules.CustomizationPrefab", (id, Id),
                   (customizationType, CustomizationType), (prefabName, PrefabName))
};

class CustomizationTexture final : public Customization {
 public:
  std::string TextureName;
  CAIRN_DEFINITION(CustomizationTexture, "CommonModules.CustomizationTexture", (id, Id),
                   (customizationType, CustomizationType), (textureName, TextureName))
};

// A new game's choice of a slot: the named option, or a random one of the slot.
class CustomizationPreset final : public IDefinition {
 public:
  CustomizationType Type = CustomizationType::SkinColor;
  std::string CustomizationId;
  bool IsRandom = false;
  CAIRN_DEFINITION(CustomizationPreset, "CommonModules.CustomizationPreset", (type, Type),
                   (customizationId, CustomizationId), (isRandom, IsRandom))
};

// Every option by id: the prefabs, then the colours, then the textures, each in definitions order.
using CustomizationCatalogue = Dictionary<std::string, const Customization*>;

struct CustomizationModuleState final : ModuleState<CustomizationModuleState> {
  Dictionary<CustomizationType, std::string> CustomizationStates;  // "" for none
  bool NeedShowOnStart = false;
  int32_t Gender = 0;  // 0 not chosen, 1 male, 2 female
  bool CanNotSetupGenderLater = false;
  bool NotNeedShowGenderSelectForOld = false;

  CAIRN_RECORD(CustomizationModuleState, "CommonModules.CustomizationModuleState", Class, (0, CustomizationStates),
               (1, NeedShowOnStart), (2, Gender), (3, CanNotSetupGenderLater), (4, NotNeedShowGenderSelectForOld));
};

// Every slot "", then the presets; the start screen shows in a game that never ran a command.
class CustomizationModuleStateBuilder final : public StateBuilder<CustomizationModuleState> {
 public:
  using CairnInject = di::Inject<CommandsHistoryModule&, SharedLogicRandom&, const IDefinitions&>;
  CustomizationModuleStateBuilder(CommandsHistoryModule& history, SharedLogicRandom& random,
                                  const IDefinitions& definitions);

 protected:
  std::shared_ptr<CustomizationModuleState> GetDefaultState() override;

 private:
  CommandsHistoryModule* history_;
  SharedLogicRandom* random_;
  const IDefinitions* definitions_;
  CustomizationCatalogue catalogue_;
};

struct SetCustomizationValueEvent {
  cairn::CustomizationType CustomizationType = cairn::CustomizationType::SkinColor;
  std::string Id;
  CAIRN_EVENT(SetCustomizationValueEvent, "CommonModules");
};

struct ChangeGenderEvent {
  int32_t NewGender = 0;
  CAIRN_EVENT(ChangeGenderEvent, "CommonModules");
};

class CustomizationModule final : public SerializableModuleBase<CustomizationModuleState>,
                                  public IDefinitionsChangeHandler {
 public:
  static constexpr CustomizationType CustomizationKeys[] = {
      CustomizationType::SkinColor, CustomizationType::TattooColor,    CustomizationType::Tattoo,
      CustomizationType::Hair,      CustomizationType::HairBeardColor, CustomizationType::Beard};

  CAIRN_MODULE(CustomizationModule, "CommonModules.CustomizationModule");
  using CairnStateBuilder = CustomizationModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<CustomizationModuleState>, const IDefinitions&, EventManager&,
                                 SharedLogicRandom&, EquipmentModule&, MoneyModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SetAsSeenGenderForOld), CAIRN_COMMAND(SetAsSeenOnStart), CAIRN_COMMAND(SetDefault),
                 CAIRN_COMMAND(SetCustomization), CAIRN_COMMAND(ChangeGender));

  // Throws DuplicateKeyError for an option id used twice across the three kinds.
  CustomizationModule(std::shared_ptr<CustomizationModuleState> state, const IDefinitions& definitions,
                      EventManager& events, SharedLogicRandom& random, EquipmentModule& equipment, MoneyModule& money);

  // Commands.
  void SetAsSeenGenderForOld() { State().NotNeedShowGenderSelectForOld = true; }
  void SetAsSeenOnStart() { State().NeedShowOnStart = false; }
  // Every preset again, in order; no event.
  void SetDefault();
  // Stores the id as it is (no check, no cost) and announces it.
  void SetCustomization(CustomizationType type, std::string id);
  // 1 or 2; the first choice is free, every later one costs the constants' price.
  bool ChangeGender(int32_t val);

  // IDefinitionsChangeHandler: slots the state lacks get their first preset (or "").
  void HandleDefsChange() override { RefreshState(); }
  void RefreshState();

  // Direct reads.
  bool IsHairVisible() const { return IsHairVisibleInEquip(equipment_->GetAllEquippedArmor()); }
  bool IsBeardVisible() const { return IsBeardVisibleInEquip(equipment_->GetAllEquippedArmor()); }
  static bool IsHairVisibleInEquip(const List<const ArmorDef*>& currentEquipped);
  static bool IsBeardVisibleInEquip(const List<const ArmorDef*>& currentEquipped);
  const CustomizationCatalogue& GetAll() const { return catalogue_; }
  List<const Customization*> GetByType(CustomizationType type) const;
  bool CanSetupGenderLater() const { return !State().CanNotSetupGenderLater; }
  // Throws KeyNotFoundError for a slot the state lacks.
  const std::string& GetCustomization(CustomizationType type) const { return State().CustomizationStates.At(type); }
  int32_t GetGender() const { return State().Gender; }
  bool FirstTimeGenderSets() const { return State().Gender != 0; }
  bool NeedShowOnStart() const { return State().NeedShowOnStart; }
  bool NeedShowGenderForOld() const { return !State().NotNeedShowGenderSelectForOld; }
  const Dictionary<CustomizationType, std::string>& GetCustomizationState() const {
    return State().CustomizationStates;
  }
  // Throws ArgumentOutOfRangeError for a slot without options.
  std::string GetRandomCustomization(CustomizationType type) const;

 private:
  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicRandom* random_;
  EquipmentModule* equipment_;
  MoneyModule* money_;
  CustomizationCatalogue catalogue_;
};

// The catalogue of a store, as the module and its builder build it.
CustomizationCatalogue BuildCustomizationCatalogue(const IDefinitions& definitions);

CAIRN_EXTERN_STATE_TYPE_ENTRY(CustomizationModuleState);

}  // namespace cairn
