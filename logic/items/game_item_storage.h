#pragma once
// A storage: a list of slots, one item stack each, with the capacity it is meant to have.
// Registered storages (boxes, chests, corpses, loot), the player inventory and the equipment
// are all GameItemStorage underneath.
//
// Two callbacks report what was added and removed through the storage's own operations
// (OnItemAdd, OnItemRemoved: item id and count); a new storage's do nothing and the player
// inventory attaches its own. Callbacks belong to the storage object, not to its content: a
// copy or a moved-to storage starts without them, and assigning content keeps the target's own.
// So a copy (a trial placement, the second core's copy of a state) can never call back into the
// module that owns the original.
//
// Invariant after creation and after FillForMaxCapacity: one slot per unit of MaxCapacity;
// Resize may leave fewer slots until the next fill.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/storage.h"

namespace cairn {

class GameItemStorage : public IStorage {
 public:
  // Item id (none for an empty slot) and count.
  using ItemCallback = std::function<void(std::optional<std::string_view> itemId, int32_t count)>;

  List<GameItemsStack> Stacks;  // slot index = list index
  int32_t MaxCapacity = 0;

  ItemCallback OnItemRemoved;
  ItemCallback OnItemAdd;

  GameItemStorage() = default;
  GameItemStorage(const GameItemStorage& other);
  GameItemStorage(GameItemStorage&& other) noexcept;
  GameItemStorage& operator=(const GameItemStorage& other);
  GameItemStorage& operator=(GameItemStorage&& other) noexcept;
  ~GameItemStorage() override = default;

  static GameItemStorage CreateByCapacity(const IDefinitions* definitions, int32_t capacity);

  // Attaches the definitions to the storage and to every stack in it.
  void SetDefs(const IDefinitions* definitions);
  const IDefinitions* Defs() const { return definitions_; }

  // Appends empty slots until there are MaxCapacity.
  void FillForMaxCapacity();
  // Sets MaxCapacity and drops the slots from newSize on with their content; adds none.
  void Resize(int32_t newSize);
  // Puts a new empty stack into the slot.
  void ClearAt(int32_t index);

  int32_t GetBusyStacksCount() const;
  // The first non-empty slot holding exactly count units of id, -1 when none.
  int32_t GetWithItemStackIndex(const std::string& id, int32_t count) const;
  // RemoveOneAt count times.
  void RemoveCountAt(int32_t index, int32_t count);
  // Count(id) leaving out the listed slots.
  int32_t Count(const std::string& id, const List<int32_t>& excludeStacks) const;
  int32_t GetItemCountCanBeStoraged(int32_t idHash) const;


  // IStorage
  void SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
             int32_t durability) override;
  int32_t Count(const std::string& id) const override;
  List<GameItemsStack>& GetAllElements() override { return Stacks; }
  const List<GameItemsStack>& GetAllElements() const override { return Stacks; }
  GameItemsStack& GetAt(int32_t index) override;
  const GameItemsStack& GetAt(int32_t index) const override;
  void RemoveAt(int32_t index, bool silence) override;
  void RemoveOneAt(int32_t index) override;
  int32_t GetFreeStacksCount() const override;
  int32_t Add(const std::string& item, int32_t count, int32_t collectedCount, float durabilityMultiplier) override;
  void Separate(int32_t index) override;
  void Remove(const std::string& id, int32_t count) override;
  int32_t GetMaxCapacity() const override { return MaxCapacity; }
  int32_t GetFreeStackIndex() const override;
  int32_t GetItemCountCanBeStoraged(const std::string& id) const override;
  bool CanPlaceInInventory(const ItemCountList& items) const override;
  bool CanPlaceSomethingInInventory(const ItemCountList& items) const override;
  int32_t TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                   int32_t durability) override;

  CAIRN_RECORD(GameItemStorage, "CommonModules.GameItemStorage", Class, (0, Stacks), (1, MaxCapacity))

 private:
  const IDefinitions& Definitions() const;
  const GameItemDef& ItemDefinition(const std::string& item) const;
  void CheckIndex(int32_t index) const;
  // A copy for trial placements: the same slots, no callbacks.
  GameItemStorage PlacementCopy() const;
  void Report(const ItemCallback& callback, std::optional<std::string_view> itemId, int32_t count) const {
    if (callback) callback(itemId, count);
  }

  const IDefinitions* definitions_ = nullptr;
};

struct GameItemHashNameExtension {
  // The (id hash, count) list of a map of item ids to counts, in the map's order.
  static ItemCountList ConvertToHashNamesList(const Dictionary<std::string, int32_t>& items);
};

}  // namespace cairn
