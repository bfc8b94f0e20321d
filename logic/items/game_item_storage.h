#pragma once
// A storage: a list of slots, one item stack each, with the capacity it is meant to have.
// Registered storages (boxes, chests, corpses, loot), the player inventory and the equipment
// are all GameItemStorage underneath.
//
// What the storage's own operations add and remove (item id and count) is reported to at most
// one owner, the module the storage belongs to, which binds two of its methods in its
// constructor with ReportTo; a storage no module has bound reports to nobody. The binding holds
// for as long as the owner's Lifetime (core/events/lifetime.h), as event subscriptions do, and it
// belongs to the storage, not to its content: a copy reports to nobody, a storage moved to a new
// place (a container of storages growing) takes its owner along and leaves none behind, and
// assigning content keeps the target's own owner. So a copy (a trial placement, a cloned state,
// the second core's state) can never call back into the module that owns the original, and a
// state that outlives its module calls into nothing.
//
// Invariant after creation and after FillForMaxCapacity: one slot per unit of MaxCapacity;
// Resize may leave fewer slots until the next fill.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/events/lifetime.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/storage.h"

namespace cairn {

// The owner a storage reports to: two handlers over the owner, while its lifetime lasts. Copying
// gives an empty slot, moving takes the owner along, and assigning keeps the target's own.
class StorageReports {
 public:
  using Handler = void (*)(void* owner, std::optional<std::string_view> itemId, int32_t count);

  StorageReports() = default;
  StorageReports(const StorageReports&) noexcept {}
  StorageReports(StorageReports&& other) noexcept
      : lifetime_(std::move(other.lifetime_)), owner_(other.owner_), onAdd_(other.onAdd_), onRemoved_(other.onRemoved_) {
    other.owner_ = nullptr;
    other.onAdd_ = other.onRemoved_ = nullptr;
  }
  StorageReports& operator=(const StorageReports&) noexcept { return *this; }
  StorageReports& operator=(StorageReports&&) noexcept { return *this; }

  // Binds the owner; refuses (std::logic_error) while another live owner is bound.
  void Bind(LifetimeObserver lifetime, void* owner, Handler onAdd, Handler onRemoved);
  bool IsBound() const { return lifetime_.IsAlive(); }

  void Added(std::optional<std::string_view> itemId, int32_t count) const { Call(onAdd_, itemId, count); }
  void Removed(std::optional<std::string_view> itemId, int32_t count) const { Call(onRemoved_, itemId, count); }

 private:
  void Call(Handler handler, std::optional<std::string_view> itemId, int32_t count) const {
    if (handler != nullptr && lifetime_.IsAlive()) handler(owner_, itemId, count);
  }

  LifetimeObserver lifetime_;
  void* owner_ = nullptr;
  Handler onAdd_ = nullptr;
  Handler onRemoved_ = nullptr;
};

namespace storage_detail {
template <auto Method, class Owner>
constexpr StorageReports::Handler ReportHandler() {
  if constexpr (std::is_null_pointer_v<decltype(Method)>) {
    return nullptr;
  } else {
    return [](void* owner, std::optional<std::string_view> itemId, int32_t count) {
      (static_cast<Owner*>(owner)->*Method)(itemId, count);
    };
  }
}
}  // namespace storage_detail

class GameItemStorage : public IStorage {
 public:
  List<GameItemsStack> Stacks;  // slot index = list index
  int32_t MaxCapacity = 0;

  // No storage of the game comes near this many slots; a command asking for more would make
  // every core allocate gigabytes, so it is refused like a negative count.
  static constexpr int32_t MaxSlots = 1 << 16;

  // capacity empty slots; a negative capacity, or one above MaxSlots, fails naming "capacity".
  static GameItemStorage CreateByCapacity(const IDefinitions* definitions, int32_t capacity);

  // The owner's methods OnAdd and OnRemoved, each taking (item id, none for an empty slot;
  // count), hear what this storage's own operations add and remove for as long as owner lives;
  // either may be nullptr. Owner is the module, whose constructor binds it:
  //   State().Items.ReportTo<&PlayerInventoryModule::OnItemAdd, &PlayerInventoryModule::OnItemRemoved>(*this);
  template <auto OnAdd, auto OnRemoved, HasLifetime Owner>
  void ReportTo(Owner& owner) {
    reports_.Bind(owner.GetLifetime().Observe(), &owner, storage_detail::ReportHandler<OnAdd, Owner>(),
                  storage_detail::ReportHandler<OnRemoved, Owner>());
  }
  // Whether a live owner hears this storage.
  bool ReportsToAnOwner() const { return reports_.IsBound(); }

  // Attaches the definitions to the storage and to every stack in it.
  void SetDefs(const IDefinitions* definitions);
  const IDefinitions* Defs() const { return definitions_; }

  // Appends empty slots until there are MaxCapacity.
  void FillForMaxCapacity();
  // Sets MaxCapacity and drops the slots from newSize on with their content; adds none. A
  // negative size or one above MaxSlots fails naming "newSize".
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
  // A copy for trial placements: the same slots, reporting to nobody.
  GameItemStorage PlacementCopy() const;

  const IDefinitions* definitions_ = nullptr;
  StorageReports reports_;
};

struct GameItemHashNameExtension {
  // The (id hash, count) list of a map of item ids to counts, in the map's order.
  static ItemCountList ConvertToHashNamesList(const Dictionary<std::string, int32_t>& items);
};

}  // namespace cairn
