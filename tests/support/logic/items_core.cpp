// The items tests' core, compiled once for every test that uses it.

#include "tests/logic/items/items_core.h"

#include <chrono>
#include <utility>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/shared_logic_settings.h"
#include "logic/game_library.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::items_test {

namespace {

// Fills the analytics place in the settings and drops what it is given, so the tests need no
// analytics backend.
class NullAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

}  // namespace

// Returns a new library by value on each call, so a caller such as UseLibrary can add modules
// without changing anyone else's.
CodeLibrary MakeLibrary() {
  CodeLibrary library("Cairn.Items.Tests");
  RegisterGameModules(library);
  return library;
}

// Parsed once and then shared by each core built with the default constructor. Nothing a test does
// may alter it, or later tests in the same process would see the change.
std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}

// On is overloaded, so its plain address is ambiguous as a template argument; each static_cast
// picks the overload for one event type. A new event needs both an overload and a subscription
// here, since an overload alone is never called. The bindings hold this object's address, so it
// must not move.
EventRecorder::EventRecorder(EventManager& events) {
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const StorageChangeEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const OnGetItemEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const PlayerInventoryItemAddEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(BindEventHandler<static_cast<void (EventRecorder::*)(const PlayerInventoryItemRemovedEvent&)>(
                         &EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const PlayerStorageChangedEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const OnAddToPlayerInventoryEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const StorageRemoveEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const RenameStorageEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const EquipmentChangeEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const FastUsageSlotChangeEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const RegisterSessionStartEvent&)>(&EventRecorder::On)>(
          this));
}

// The overloads append to one list, so Names keeps the order in which events of different kinds
// arrived. Tests compare these texts, which makes their wording and spacing part of the contract.
void EventRecorder::On(const StorageChangeEvent& e) { Names.push_back("StorageChange " + std::to_string(e.InventoryId)); }
void EventRecorder::On(const OnGetItemEvent& e) {
  Names.push_back("OnGetItem " + e.ItemId + " " + std::to_string(e.Count) + " " + std::to_string(e.StorageId));
}
void EventRecorder::On(const PlayerInventoryItemAddEvent& e) {
  Names.push_back("ItemAdd " + e.ID + " " + std::to_string(e.Count));
}
void EventRecorder::On(const PlayerInventoryItemRemovedEvent& e) {
  Names.push_back("ItemRemoved " + e.ID.value_or("<none>") + " " + std::to_string(e.Count));
}
void EventRecorder::On(const PlayerStorageChangedEvent&) { Names.push_back("PlayerStorageChanged"); }
void EventRecorder::On(const OnAddToPlayerInventoryEvent& e) {
  Names.push_back("OnAddToPlayerInventory " + e.ItemId + " " + std::to_string(e.AddedCount));
}
void EventRecorder::On(const StorageRemoveEvent& e) { Names.push_back("StorageRemove " + std::to_string(e.StorageId)); }
void EventRecorder::On(const RenameStorageEvent& e) {
  Names.push_back("RenameStorage " + std::to_string(e.StorageId) + " " + e.Name);
}
void EventRecorder::On(const EquipmentChangeEvent&) { Names.push_back("EquipmentChange"); }
void EventRecorder::On(const FastUsageSlotChangeEvent&) { Names.push_back("FastUsageSlotChange"); }
void EventRecorder::On(const RegisterSessionStartEvent&) { Names.push_back("RegisterSessionStart"); }

// Built on the first call and kept until the program ends, so cores may refer to it freely and
// tests pay for the registration once.
const CodeLibrary& ItemsLibrary() {
  static const CodeLibrary library = MakeLibrary();
  return library;
}

StoragesModule& ItemsCore::Storages() const { return *Core->Get<StoragesModule>(); }
PlayerInventoryModule& ItemsCore::Inventory() const { return *Core->Get<PlayerInventoryModule>(); }
EquipmentModule& ItemsCore::Equipment() const { return *Core->Get<EquipmentModule>(); }
EventManager& ItemsCore::Events() const { return *Core->Get<EventManager>(); }

// The default set-up: the plain game library and the shared definitions, with only the save left
// to the caller.
ItemsCore::ItemsCore(std::optional<ModuleStateList> save) : ItemsCore(ItemsLibrary(), SharedDefs(), std::move(save)) {}

// The order of the steps matters: the serializer is built from the hash maps, the settings take
// both, the core takes the settings, and the recorder needs the core's event manager.
ItemsCore::ItemsCore(const CodeLibrary& library, std::shared_ptr<Definitions> defs,
                     std::optional<ModuleStateList> save) {
  HashMaps = std::make_shared<SharedLogicHashMaps>(library);
  Serializer = std::make_shared<SharedLogicSerializer>(*HashMaps);
  // defs and save are moved from here and must not be used further down. Log goes to the logger
  // factory, so captured lines can be read from the member afterwards.
  auto settings =
      std::make_shared<SharedLogicSettings>(Serializer, testsupport::MakeCapturingLoggerFactory(Log), std::move(defs),
                                            HashMaps, std::make_shared<NullAnalytics>(), std::move(save), Timer);
  Core = std::make_unique<SharedLogicCore>(settings);
  // Events() dereferences Core, so this must come last. Events sent while the core is being
  // constructed are therefore missing from Names.
  Recorder = std::make_unique<EventRecorder>(Events());
}

}  // namespace cairn::items_test
