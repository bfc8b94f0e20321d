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
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "logic/items/equipment_events.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/storage.h"
#include "logic/items/storage_events.h"

namespace cairn {

struct PlayInventoryInfo final : ModuleState<PlayInventoryInfo> {
  GameItemStorage Items;
  CAIRN_RECORD(PlayInventoryInfo, "CommonModules.PlayInventoryInfo", Class, (0, Items));
};

// A new game's inventory: the ten empty pockets.
class PlayInventoryInfoBuilder final : public StateBuilder<PlayInventoryInfo> {
 public:
  using CairnInject = di::Inject<const IDefinitions&>;
  explicit PlayInventoryInfoBuilder(const IDefinitions& definitions) : definitions_(&definitions) {}

 protected:
  std::shared_ptr<PlayInventoryInfo> GetDefaultState() override;

 private:
  const IDefinitions* definitions_;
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

// Something in the inventory changed: follows every StorageChangeEvent of storage 0.
struct PlayerStorageChangedEvent {
  CAIRN_EVENT(PlayerStorageChangedEvent, "CommonModules");
};

// An Add into the inventory finished, also when nothing fitted.
struct OnAddToPlayerInventoryEvent {
  std::string ItemId;
  int32_t AddedCount = 0;
  CAIRN_EVENT(OnAddToPlayerInventoryEvent, "CommonModules");
};

class PlayerInventoryModule final : public SerializableModuleBase<PlayInventoryInfo>, public IPlayerModule {
 public:
  static constexpr int32_t PlayerInventoryId = 0;
  static constexpr int32_t PocketSize = 10;

  CAIRN_MODULE(PlayerInventoryModule, "CommonModules.PlayerInventoryModule");
  using CairnInterfaces = di::Interfaces<IStorage, IPlayerModule>;
  using CairnInject = di::Inject<std::shared_ptr<PlayInventoryInfo>, const IDefinitions&, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Remove));

  PlayerInventoryModule(std::shared_ptr<PlayInventoryInfo> state, const IDefinitions& definitions,
                        EventManager& events);
  ~PlayerInventoryModule() override;

  // IStorage: the checking and crediting operations.
  void SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
             int32_t durability) override;
  int32_t TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                   int32_t durability) override;
  int32_t Add(const std::string& item, int32_t count, int32_t collectedCount, float durabilityMultiplier) override;

  // IStorage: forwarded to the storage.
  void RemoveAt(int32_t index, bool silence) override { Items().RemoveAt(index, silence); }
  void RemoveOneAt(int32_t index) override { Items().RemoveOneAt(index); }
  void Separate(int32_t index) override { Items().Separate(index); }
  // The facade's one command of this module.
  void Remove(const std::string& id, int32_t count) override { Items().Remove(id, count); }
  int32_t Count(const std::string& id) const override { return Items().Count(id); }
  List<GameItemsStack>& GetAllElements() override { return Items().GetAllElements(); }
  const List<GameItemsStack>& GetAllElements() const override { return Items().Stacks; }
  GameItemsStack& GetAt(int32_t index) override { return Items().GetAt(index); }
  const GameItemsStack& GetAt(int32_t index) const override {
    return static_cast<const GameItemStorage&>(Items()).GetAt(index);
  }
  int32_t GetFreeStacksCount() const override { return Items().GetFreeStacksCount(); }
  int32_t GetMaxCapacity() const override { return Items().GetMaxCapacity(); }
  int32_t GetFreeStackIndex() const override { return Items().GetFreeStackIndex(); }
  int32_t GetItemCountCanBeStoraged(const std::string& id) const override {
    return Items().GetItemCountCanBeStoraged(id);
  }
  int32_t GetItemCountCanBeStoraged(int32_t idHash) const { return Items().GetItemCountCanBeStoraged(idHash); }
  bool CanPlaceInInventory(const ItemCountList& items) const override { return Items().CanPlaceInInventory(items); }
  bool CanPlaceSomethingInInventory(const ItemCountList& items) const override {
    return Items().CanPlaceSomethingInInventory(items);
  }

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
  GameItemStorage& Items() const { return State().Items; }
  void CheckCollected(int32_t count, int32_t collectedCount) const;
  void Credit(const std::string& item, int32_t count);
  void OnStorageChange(const StorageChangeEvent& e);
  void OnBugChange(const BugChangeEvent& e);

  const IDefinitions* definitions_;
  EventManager* events_;
  GameItemStorage::ItemCallback previousOnItemRemoved_;
  GameItemStorage::ItemCallback previousOnItemAdd_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
