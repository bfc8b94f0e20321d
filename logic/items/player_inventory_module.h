#pragma once
// The player's own inventory: storage 0 of the storages module. A plain storage underneath, with
// three additions: every unit that enters counts as collected, the player is credited for units
// that were not collected before (OnGetItemEvent), and every change is announced.
//
// The first PocketSize slots are the pockets; an equipped bag adds its capacity as further slots
// after them, and the inventory grows and shrinks when the equipment reports a bag change
// (whatever lay in dropped bag slots is gone: screens check CanRemoveBug first).
//
// The credit rule: a caller passes how many of the incoming units were already credited (the
// collected marks of the storage they come from, 0 for new items); only the rest is reported,
// and inside the inventory every unit is collected from then on, so moving items out and back
// in reports nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "logic/items/equipment_events.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/storage.h"
#include "logic/items/storage_events.h"
#include "logic/items/storage_module_base.h"

namespace cairn {

struct PlayInventoryInfo final : ModuleState<PlayInventoryInfo> {
  GameItemStorage Items;
  CAIRN_RECORD(PlayInventoryInfo, "CommonModules.PlayInventoryInfo", Class, (0, Items));
};

// A new game's inventory: the ten empty pockets.
class PlayInventoryInfoBuilder final : public DefinitionsStateBuilder<PlayInventoryInfo> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<PlayInventoryInfo> GetDefaultState() override;
};

// Units were added by Add.
struct PlayerInventoryItemAddEvent {
  std::string ID;
  int32_t Count = 0;
  CAIRN_EVENT(PlayerInventoryItemAddEvent, "CommonModules");
};

// Units were removed (Remove, a slot emptied unless silently, one unit taken). ID is absent for
// an empty slot.
struct PlayerInventoryItemRemovedEvent {
  Nullable<std::string> ID;
  int32_t Count = 0;
  CAIRN_EVENT(PlayerInventoryItemRemovedEvent, "CommonModules");
};

// An Add into the inventory finished, also when nothing fitted.
struct OnAddToPlayerInventoryEvent {
  std::string ItemId;
  int32_t AddedCount = 0;
  CAIRN_EVENT(OnAddToPlayerInventoryEvent, "CommonModules");
};

// Besides its own events, PlayerStorageChangedEvent (core/events/logic_events.h) follows every
// StorageChangeEvent of storage 0.
class PlayerInventoryModule final
    : public CollectingStorageModuleBase<PlayInventoryInfo, &PlayInventoryInfo::Items>,
      public IPlayerModule {
 public:
  static constexpr int32_t PlayerInventoryId = 0;
  static constexpr int32_t PocketSize = 10;

  CAIRN_MODULE(PlayerInventoryModule, "CommonModules.PlayerInventoryModule");
  using CairnStateBuilder = PlayInventoryInfoBuilder;
  using CairnInterfaces = di::Interfaces<IStorage, IPlayerModule>;
  using CairnInject = di::Inject<std::shared_ptr<PlayInventoryInfo>, const IDefinitions&, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Remove));

  PlayerInventoryModule(std::shared_ptr<PlayInventoryInfo> state, const IDefinitions& definitions,
                        EventManager& events);

  // IStorage: the crediting operations of the base, and Add announces what it placed.
  int32_t Add(const std::string& item, int32_t count, int32_t collectedCount, float durabilityMultiplier) override;
  // The facade's one command of this module.
  void Remove(const std::string& id, int32_t count) override { StorageForwarder::Remove(id, count); }

  // Direct reads.
  // A new list of the pocket slots.
  List<GameItemsStack> GetPocketElements() const;
  // A new list of the bag slots; none without a bag.
  Nullable<List<GameItemsStack>> GetBagElements() const;
  // There are bag slots and all of them are empty.
  bool CanRemoveBug() const;
  // The lowest slot holding the item, -1 when none.
  int32_t GetIndexOf(const std::string& id) const;
  // Some non-empty slot holds the item with at most productValue units.
  bool AnyStackLessOrEqual(const std::string& itemId, int32_t productValue) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  GameItemStorage& Items() const { return OwnStorage(); }
  // What the storage's own operations report.
  void OnItemAdd(std::optional<std::string_view> id, int32_t count);
  void OnItemRemoved(std::optional<std::string_view> id, int32_t count);
  void OnStorageChange(const StorageChangeEvent& e);
  void OnBugChange(const BagChangeEvent& e);

  EventManager* events_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(PlayInventoryInfo);

}  // namespace cairn
