#pragma once
// The base of a module that is a storage in its own right (the player inventory, the equipment,
// and any module the storages module resolves by id): a stateful module whose state holds one
// GameItemStorage, answering every IStorage operation by forwarding it to that storage.
//
//   class PlayerInventoryModule final
//       : public StorageModuleBase<PlayInventoryInfo, &PlayInventoryInfo::Items>, public IPlayerModule {
//    public:
//     PlayerInventoryModule(std::shared_ptr<PlayInventoryInfo> state, const IDefinitions& definitions, ...)
//         : StorageModuleBase(std::move(state), definitions) {
//       OwnStorage().ReportTo<&PlayerInventoryModule::OnItemAdd, &PlayerInventoryModule::OnItemRemoved>(*this);
//     }
//     // Only the operations the module adds rules or events to:
//     int32_t Add(const std::string& item, int32_t count, int32_t collectedCount, float multiplier) override;
//     ...
//     const Lifetime& GetLifetime() const { return lifetime_; }
//    private:
//     Lifetime lifetime_;  // last: it ends before the other members go
//   };
//
// The base attaches the definitions to the storage and its stacks and resolves the item of each
// non-empty stack. What the storage's own
// operations add and remove reaches the module through ReportTo, bound to the module's Lifetime
// (never by hand-set callbacks): nothing to chain and nothing to restore when the module goes.
// A command must be a method of the module's own class, so a module whose command is one of
// these operations overrides it (forwarding to the base) and lists it in CAIRN_COMMANDS.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/defs/definitions.h"
#include "core/events/event_manager.h"
#include "core/modules/shared_module.h"
#include "logic/items/game_item_storage.h"
#include "logic/items/storage.h"

namespace cairn {

// IStorage over a GameItemStorage that lives elsewhere (in the module's state): every operation
// forwarded unchanged.
class StorageForwarder : public virtual IStorage {
 public:
  void SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
             int32_t durability) override;
  int32_t Count(const std::string& id) const override;
  List<GameItemsStack>& GetAllElements() override;
  const List<GameItemsStack>& GetAllElements() const override;
  GameItemsStack& GetAt(int32_t index) override;
  const GameItemsStack& GetAt(int32_t index) const override;
  void RemoveAt(int32_t index, bool silence) override;
  void RemoveOneAt(int32_t index) override;
  int32_t GetFreeStacksCount() const override;
  int32_t Add(const std::string& item, int32_t count, int32_t collectedCount, float durabilityMultiplier) override;
  void Separate(int32_t index) override;
  void Remove(const std::string& id, int32_t count) override;
  int32_t GetMaxCapacity() const override;
  int32_t GetFreeStackIndex() const override;
  int32_t GetItemCountCanBeStoraged(const std::string& id) const override;
  // The same by the item's id hash.
  int32_t GetItemCountCanBeStoraged(int32_t idHash) const;
  bool CanPlaceInInventory(const ItemCountList& items) const override;
  bool CanPlaceSomethingInInventory(const ItemCountList& items) const override;
  int32_t TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                   int32_t durability) override;

 protected:
  // Attaches definitions to storage, which must outlive this object, and to every stack in it,
  // and resolves each non-empty stack's item.
  StorageForwarder(GameItemStorage& storage, const IDefinitions& definitions);
  ~StorageForwarder() override = default;
  StorageForwarder(const StorageForwarder&) = delete;
  StorageForwarder& operator=(const StorageForwarder&) = delete;

  GameItemStorage& OwnStorage() const { return *storage_; }

 private:
  GameItemStorage* storage_;
};

// IStorage over a storage in which every unit counts as collected (the player inventory, the
// equipment): a caller passes how many of the incoming units were already credited (0 for new
// items); the rest are credited once, with OnGetItemEvent naming the storage, and every unit is
// collected from then on. SetAt refuses more units than a stack holds ("item"); every placing
// operation refuses more collected units than units ("collectedCount").
class CollectingStorageForwarder : public StorageForwarder {
 public:
  void SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
             int32_t durability) override;
  int32_t TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                   int32_t durability) override;
  int32_t Add(const std::string& item, int32_t count, int32_t collectedCount, float durabilityMultiplier) override;

 protected:
  CollectingStorageForwarder(GameItemStorage& storage, const IDefinitions& definitions, EventManager& events,
                             int32_t storageId);

 private:
  void CheckCollected(int32_t count, int32_t collectedCount) const;
  static int32_t Collected(int32_t collectedCount);
  void Credit(const std::string& item, int32_t count);

  const IDefinitions* definitions_;
  EventManager* events_;
  int32_t storageId_;
};

// A stateful module over TState whose member Slots is the storage it is.
template <class TState, GameItemStorage TState::*Slots>
class StorageModuleBase : public SerializableModuleBase<TState>, public StorageForwarder {
 protected:
  StorageModuleBase(std::shared_ptr<TState> state, const IDefinitions& definitions)
      : SerializableModuleBase<TState>(std::move(state)), StorageForwarder(this->State().*Slots, definitions) {}
};

// The same with every unit collected (CollectingStorageForwarder), as storage storageId.
template <class TState, GameItemStorage TState::*Slots>
class CollectingStorageModuleBase : public SerializableModuleBase<TState>, public CollectingStorageForwarder {
 protected:
  CollectingStorageModuleBase(std::shared_ptr<TState> state, const IDefinitions& definitions, EventManager& events,
                              int32_t storageId)
      : SerializableModuleBase<TState>(std::move(state)),
        CollectingStorageForwarder(this->State().*Slots, definitions, events, storageId) {}
};

}  // namespace cairn
