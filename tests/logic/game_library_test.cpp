// The game's code library as a whole: every stateful module reaches the save in both forms, a new
// game of the bundled definitions goes through both and back to the same hash, and the game's
// event types each have one declaration that agrees with the event catalogue.

#include "logic/game_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <set>
#include <string>

#include "core/formats/formats.h"
#include "core/defs/definition_catalogue.h"
#include "core/events/event_catalogue.h"
#include "core/events/logic_events.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/building/building_state.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/items/equipment_events.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/items/storages_sorting_module.h"
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/driver_modules.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

std::shared_ptr<Definitions> BundledDefinitions() {
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return std::make_shared<Definitions>(Definitions::FromDocument(text, catalogue, 0));
}

// The hash of every state as it is now (a core checks its states only after a command).
int32_t ModulesHash(SharedLogicCore& core) {
  auto tracker = core.GetRequiredService<IModulesChangesTracker>();
  tracker->CheckChangesAndComputeHash();
  return tracker->ModulesHash();
}

// A module registered without one of its formats would fail here, not at a player's first save.
TEST(GameLibrary, EveryStatefulModuleHasItsBuilderAndBothStateForms) {
  const SharedLogicHashMaps maps(GameCodeLibrary());
  size_t stateful = 0;
  for (const SharedModuleTypeInfo& module : maps.ModulesInfo) {
    if (!module.IsSerializable()) continue;
    ++stateful;
    const StateTypeEntry& state = *module.ModuleDataType;
    SCOPED_TRACE(std::string(module.ModuleType.FullName) + " / " + std::string(state.FullName));
    EXPECT_TRUE(module.StateBuilderType.has_value());
    EXPECT_NE(state.WriteBinary, nullptr);
    EXPECT_NE(state.ReadBinary, nullptr);
    EXPECT_NE(state.WriteJson, nullptr);
    EXPECT_NE(state.ReadJson, nullptr);
  }
  EXPECT_GE(stateful, 4u);
}

TEST(GameLibrary, ANewGameGoesThroughBothSaveFormsToTheSameHash) {
  testsupport::CoreKit kit(GameCodeLibrary());
  auto settings = [&](std::optional<ModuleStateList> save) {
    return std::make_shared<SharedLogicSettings>(CompositeResolverSerializer::Shared(), kit.Loggers,
                                                 BundledDefinitions(), kit.HashMaps, kit.Analytics, std::move(save),
                                                 kit.Timer);
  };
  SharedLogicCore game(settings(std::nullopt));
  const int32_t hash = ModulesHash(game);

  const std::string json = json::JsonSaveFileUtility::WriteModuleStates(game.ModulesStates());
  SharedLogicCore fromJson(settings(json::JsonSaveFileUtility::ReadModuleStates(json)));
  EXPECT_EQ(ModulesHash(fromJson), hash);
  EXPECT_EQ(json::JsonSaveFileUtility::WriteModuleStates(fromJson.ModulesStates()), json);

  const Bytes binary = game.SerializedState();
  SharedLogicCore fromBinary(settings(CompositeResolverSerializer::Shared()->Deserialize<ModuleStateList>(binary)));
  EXPECT_EQ(ModulesHash(fromBinary), hash);
  EXPECT_EQ(fromBinary.SerializedState(), binary);

  // The other option set of MessagePack, the wire's, loads back to the same game as well.
  const msgpack::Options wire = msgpack::Options::Network();
  SharedLogicCore fromWire(
      settings(formats::Read<ModuleStateList>(formats::Write<ModuleStateList>(game.ModulesStates(), wire), wire)));
  EXPECT_EQ(ModulesHash(fromWire), hash);
  EXPECT_EQ(fromWire.SerializedState(), binary);
}

template <class... Events>
struct EventList {};

// The event types the game's logic declares (the data-less ones live with the bus, in
// core/events/logic_events.h). Including every declaring header in this one file refuses a
// second declaration of a type at compile time; the names must also differ between types.
using GameEvents = EventList<StorageChangeEvent, OnGetItemEvent, StorageRemoveEvent, RenameStorageEvent,
                             BagChangeEvent, PlayerInventoryItemAddEvent, PlayerInventoryItemRemovedEvent,
                             OnAddToPlayerInventoryEvent, PlayerStorageChangedEvent, EquipmentChangeEvent,
                             FastUsageSlotChangeEvent, RegisterSessionStartEvent, MoneyChangeEvent,
                             SpendMoneyFalseEvent, ItemsTradeChangeEvent, ItemsTradeCompleteEvent,
                             OnFakeInteractionEvent>;

template <class... Events>
std::set<std::string> NamesOf(EventList<Events...>) {
  static_assert((AgreesWithEventCatalogue<Events>() && ...));
  return {(std::string(Events::EventNamespace) + "." + std::string(Events::EventName))...};
}

TEST(GameLibrary, EachEventTypeIsDeclaredOnceUnderItsOwnName) {
  EXPECT_EQ(NamesOf(GameEvents{}).size(), 17u);
}

// Six event types carry a name a reader searches for while saves, logs, analytics and peers hold
// the catalogue's older spelling; the expected spellings are the catalogue's, as the game's design
// lists them letter for letter.
TEST(GameLibrary, EventTypesRenamedForReadersKeepTheirStoredNames) {
  struct Case {
    std::string_view stored;
    std::string_view declared;
  };
  const Case cases[] = {
      {"BugChangeEvent", BagChangeEvent::EventName},
      {"UpgrageBuildEvent", UpgradeBuildEvent::EventName},
      {"UpgrageFactoryEvent", UpgradeFactoryEvent::EventName},
      {"QuestTakedEvent", QuestTakenEvent::EventName},
      {"RemoveBuffWhithConsumableEvent", RemoveBuffWithConsumableEvent::EventName},
      {"ChangeBuildContainerCofigIDEvent", ChangeBuildContainerConfigIDEvent::EventName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.declared, c.stored);
    EXPECT_NE(FindEventCatalogueRow("CommonModules", c.stored), nullptr) << c.stored;
  }
  static_assert(AgreesWithEventCatalogue<BagChangeEvent>() && AgreesWithEventCatalogue<UpgradeBuildEvent>() &&
                AgreesWithEventCatalogue<UpgradeFactoryEvent>() && AgreesWithEventCatalogue<QuestTakenEvent>() &&
                AgreesWithEventCatalogue<RemoveBuffWithConsumableEvent>() &&
                AgreesWithEventCatalogue<ChangeBuildContainerConfigIDEvent>());
}

}  // namespace
}  // namespace cairn
