#pragma once
// A logic core over the game's modules for the tests. Commands go through the command processor
// with the logic serializer; events are recorded by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/commands/command_data.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/formats/shared_logic_serializer.h"
#include "core/hash_helper.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/time/system_timer.h"
#include "items_test_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/items/equipment_module.h"
#include "logic/items/game_item_storage.h"
#include "logic/game_library.h"
#include "logic/game_modules.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storage.h"
#include "logic/items/storage_events.h"
#include "logic/items/storage_module_base.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/items/storages_sorting_module.h"
#include "logic/survival/driver_modules.h"
#include "logic/survival/globals.h"
#include "logic/survival/module_drivers.h"

namespace cairn::testsupport {
std::shared_ptr<ILoggerFactory> MakeCapturingLoggerFactory(std::shared_ptr<std::vector<std::string>> entries);
}

namespace cairn::items_test {

// The game's modules, so the game's facade fronts this core.
CodeLibrary MakeLibrary();
// MakeLibrary(), made once.
const CodeLibrary& ItemsLibrary();

class ManualTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  int64_t Now = 1'000'000'000;
};

// Records pushed events by name, with the fields that tell them apart.
class EventRecorder {
 public:
  explicit EventRecorder(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }

  std::vector<std::string> Names;

 private:
  void On(const StorageChangeEvent& e) { Names.push_back("StorageChange " + std::to_string(e.InventoryId)); }
  void On(const OnGetItemEvent& e) {
    Names.push_back("OnGetItem " + e.ItemId + " " + std::to_string(e.Count) + " " + std::to_string(e.StorageId));
  }
  void On(const PlayerInventoryItemAddEvent& e) { Names.push_back("ItemAdd " + e.ID + " " + std::to_string(e.Count)); }
  void On(const PlayerInventoryItemRemovedEvent& e) {
    Names.push_back("ItemRemoved " + e.ID.value_or("<none>") + " " + std::to_string(e.Count));
  }
  void On(const PlayerStorageChangedEvent&) { Names.push_back("PlayerStorageChanged"); }
  void On(const OnAddToPlayerInventoryEvent& e) {
    Names.push_back("OnAddToPlayerInventory " + e.ItemId + " " + std::to_string(e.AddedCount));
  }
  void On(const StorageRemoveEvent& e) { Names.push_back("StorageRemove " + std::to_string(e.StorageId)); }
  void On(const RenameStorageEvent& e) { Names.push_back("RenameStorage " + std::to_string(e.StorageId) + " " + e.Name); }
  void On(const EquipmentChangeEvent&) { Names.push_back("EquipmentChange"); }
  void On(const FastUsageSlotChangeEvent&) { Names.push_back("FastUsageSlotChange"); }
  void On(const RegisterSessionStartEvent&) { Names.push_back("RegisterSessionStart"); }

  Lifetime lifetime_;
};

// One core over the test library and the test definitions, with its commands numbered and
// timed in order.
struct ItemsCore {
  explicit ItemsCore(std::optional<ModuleStateList> save = std::nullopt);
  // A core over another library and definitions (the library must outlive the core).
  ItemsCore(const CodeLibrary& library, std::shared_ptr<Definitions> defs,
            std::optional<ModuleStateList> save = std::nullopt);

  template <class TRet = TVoid, class... A>
  CommandResult<TRet> Run(std::string_view module, std::string_view method, const A&... args) {
    const int32_t id = HashHelper::ComputeMethodHash(module, method);
    ++number;
    time += 1000;
    CommandData data;
    if constexpr (sizeof...(A) == 0) {
      data = CommandData::Create(SharedLogicTimeStamp{time}, number, id);
    } else {
      data = CommandData::Create(SharedLogicTimeStamp{time}, number, id,
                                 CommandParams::value_type{Serializer->Serialize<A>(args)...});
    }
    return Core->ProcessCommand<CommandResult<TRet>, TRet>(data);
  }

  template <class T>
  std::shared_ptr<T> Get() const {
    return Core->Get<T>();
  }
  StoragesModule& Storages() const { return *Core->Get<StoragesModule>(); }
  PlayerInventoryModule& Inventory() const { return *Core->Get<PlayerInventoryModule>(); }
  EquipmentModule& Equipment() const { return *Core->Get<EquipmentModule>(); }
  EventManager& Events() const { return *Core->Get<EventManager>(); }

  std::shared_ptr<SharedLogicHashMaps> HashMaps;
  std::shared_ptr<SharedLogicSerializer> Serializer;
  std::shared_ptr<std::vector<std::string>> Log = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<ManualTimer> Timer = std::make_shared<ManualTimer>();
  std::unique_ptr<SharedLogicCore> Core;
  std::unique_ptr<EventRecorder> Recorder;
  int8_t number = 0;
  int64_t time = 1'000'000'000 - 500'000;
};

// The definitions of the items tests as a store the core can share.
std::shared_ptr<Definitions> SharedDefs();

}  // namespace cairn::items_test
