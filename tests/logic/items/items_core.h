#pragma once
// A logic core over the game's modules for the tests. Commands go through the command processor
// with the logic serializer; events are recorded by name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/command_data.h"
#include "core/events/lifetime.h"
#include "core/formats/shared_logic_serializer.h"
#include "core/hash_helper.h"
#include "core/logic/shared_logic_core.h"
#include "core/time/system_timer.h"

namespace cairn {
class EquipmentModule;
class EventManager;
class PlayerInventoryModule;
class StoragesModule;
struct EquipmentChangeEvent;
struct FastUsageSlotChangeEvent;
struct OnAddToPlayerInventoryEvent;
struct OnGetItemEvent;
struct PlayerInventoryItemAddEvent;
struct PlayerInventoryItemRemovedEvent;
struct PlayerStorageChangedEvent;
struct RegisterSessionStartEvent;
struct RenameStorageEvent;
struct StorageChangeEvent;
struct StorageRemoveEvent;
}  // namespace cairn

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
  void On(const StorageChangeEvent& e);
  void On(const OnGetItemEvent& e);
  void On(const PlayerInventoryItemAddEvent& e);
  void On(const PlayerInventoryItemRemovedEvent& e);
  void On(const PlayerStorageChangedEvent&);
  void On(const OnAddToPlayerInventoryEvent& e);
  void On(const StorageRemoveEvent& e);
  void On(const RenameStorageEvent& e);
  void On(const EquipmentChangeEvent&);
  void On(const FastUsageSlotChangeEvent&);
  void On(const RegisterSessionStartEvent&);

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
  StoragesModule& Storages() const;
  PlayerInventoryModule& Inventory() const;
  EquipmentModule& Equipment() const;
  EventManager& Events() const;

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
