/*
 * Keeps items in a list of slots, each a stack, and moves units in and out by item id or by slot
 * index. Add and the Remove methods report the change to the bound owner through reports_, while
 * SetAt, TrySetAt, ClearAt, Resize and Separate change slots without a report. Definitions must be
 * attached before any call that looks an item up, or Definitions() throws. Placement questions are
 * answered by running Add on a copy, so they follow the same filling rules as a real add.
 */
#include "logic/items/game_item_storage.h"

#include <stdexcept>
#include <utility>

#include "core/random/argument_errors.h"

namespace cairn {
namespace {

constexpr const char* kIndexOutOfRange =
    "Index was out of range. Must be non-negative and less than the size of the collection.";

// Compares the id only: a stack left at 0 units with its id still matches, so callers that want
// units also test IsEmpty.
bool HoldsItem(const GameItemsStack& stack, std::string_view item) {
  const auto id = stack.ItemId();
  return id && *id == item;
}

// Sums of counts wrap modulo 2^32, as 32-bit integers do on every device: counts from a save
// are whatever it holds, and their sum must neither be undefined nor differ between cores.
int32_t WrappingAdd(int32_t a, int32_t b) {
  // The sum is made in unsigned arithmetic, where overflow is defined: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A slot about to take units: one that reads empty may still keep a count (its item has no
// definition any more, or the stack was left at 0 units with its id), which must not end up
// under the new item.
void ClearIfEmpty(GameItemsStack& stack) {
  if (stack.IsEmpty()) stack.Clear();
}

// A slot taken up for a new stack of item: cleared, the item set, a durable item at its full
// durability scaled by the multiplier.
void InitialiseForNewStack(GameItemsStack& stack, std::string_view item, const GameItemDef& definition,
                           float durabilityMultiplier) {
  stack.Clear();
  stack.SetItemId(item);
  stack.SetItem(&definition);
  // A full durability of 50 with a multiplier of 0.5 starts the stack at 25.
  if (const auto durability = DefinitionDurability(definition)) {
    stack.SetDurability(TruncateToInt32(static_cast<float>(*durability) * durabilityMultiplier));
  } else {
    stack.SetDurability(0);
  }
}

}  // namespace

// One owner at a time: a second owner is refused until the first one's lifetime has ended, while
// the same owner may bind again and replace its handlers. The check comes first, so a refused call
// changes nothing.
void StorageReports::Bind(LifetimeObserver lifetime, void* owner, Handler onAdd, Handler onRemoved) {
  if (lifetime_.IsAlive() && owner_ != owner) throw std::logic_error("the storage already reports to another owner");
  lifetime_ = std::move(lifetime);
  owner_ = owner;
  onAdd_ = onAdd;
  onRemoved_ = onRemoved;
}

// Both ends of the range are valid: 0 gives a storage without slots, 65536 the largest one.
GameItemStorage GameItemStorage::CreateByCapacity(const IDefinitions* definitions, int32_t capacity) {
  if (capacity < 0) throw ArgumentOutOfRangeError("capacity", "a storage cannot have fewer than 0 slots");
  if (capacity > MaxSlots) throw ArgumentOutOfRangeError("capacity", "a storage cannot have more than 65536 slots");
  GameItemStorage storage;
  storage.definitions_ = definitions;
  storage.MaxCapacity = capacity;
  for (int32_t i = 0; i < capacity; ++i) storage.Stacks.push_back(GameItemsStack::Create(definitions));
  return storage;
}

// The storage and each stack hold their own pointer, so both are set; otherwise existing slots and
// those created later would use different definitions.
void GameItemStorage::SetDefs(const IDefinitions* definitions) {
  definitions_ = definitions;
  for (GameItemsStack& stack : Stacks) stack.SetDefs(definitions);
}

// Only adds slots: a list already longer than MaxCapacity stays as it is. The size is compared as
// a signed number, so a negative MaxCapacity adds nothing.
void GameItemStorage::FillForMaxCapacity() {
  while (static_cast<int64_t>(Stacks.size()) < MaxCapacity) Stacks.push_back(GameItemsStack::Create(definitions_));
}

// Shrinking drops the slots past the end at once, with their items. Growing only raises
// MaxCapacity: after Resize(20) a storage of 16 slots still has 16 until FillForMaxCapacity adds
// 4.
void GameItemStorage::Resize(int32_t newSize) {
  if (newSize < 0) throw ArgumentOutOfRangeError("newSize", "a storage cannot have fewer than 0 slots");
  if (newSize > MaxSlots) throw ArgumentOutOfRangeError("newSize", "a storage cannot have more than 65536 slots");
  MaxCapacity = newSize;
  // Without this test a larger size would append default stacks that were not created with the
  // storage's definitions.
  if (Stacks.size() > static_cast<size_t>(newSize)) Stacks.resize(static_cast<size_t>(newSize));
}

// The limit is the number of existing slots, not MaxCapacity, so indices gained by Resize throw
// until FillForMaxCapacity has run.
void GameItemStorage::CheckIndex(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Stacks.size()) throw ArgumentOutOfRangeError("index", kIndexOutOfRange);
}

void GameItemStorage::ClearAt(int32_t index) {
  CheckIndex(index);
  Stacks[static_cast<size_t>(index)] = GameItemsStack::Create(definitions_);
}

const IDefinitions& GameItemStorage::Definitions() const {
  if (definitions_ == nullptr) throw std::logic_error("the storage has no definitions attached");
  return *definitions_;
}

// Throws for an unknown item, unlike SetAt and TrySetAt, which pass a null definition on to the
// stack.
const GameItemDef& GameItemStorage::ItemDefinition(const std::string& item) const {
  const GameItemDef* definition = Definitions().Get<GameItemDef>(item);
  if (definition == nullptr) throw ArgumentError("item", "item " + item);
  return *definition;
}

GameItemsStack& GameItemStorage::GetAt(int32_t index) {
  CheckIndex(index);
  return Stacks[static_cast<size_t>(index)];
}

const GameItemsStack& GameItemStorage::GetAt(int32_t index) const {
  CheckIndex(index);
  return Stacks[static_cast<size_t>(index)];
}

int32_t GameItemStorage::Count(const std::string& id) const {
  int32_t count = 0;
  for (const GameItemsStack& stack : Stacks)
    if (!stack.IsEmpty() && HoldsItem(stack, id)) count = WrappingAdd(count, stack.Count);
  return count;
}

// Indices in excludeStacks may repeat or lie outside the storage without effect. With stacks of 5,
// 3 and 2 units of the item, excluding slot 1 gives 7.
int32_t GameItemStorage::Count(const std::string& id, const List<int32_t>& excludeStacks) const {
  int32_t count = 0;
  for (size_t i = 0; i < Stacks.size(); ++i) {
    bool excluded = false;
    for (int32_t e : excludeStacks) excluded = excluded || static_cast<size_t>(e) == i;
    const GameItemsStack& stack = Stacks[i];
    if (!excluded && !stack.IsEmpty() && HoldsItem(stack, id)) count = WrappingAdd(count, stack.Count);
  }
  return count;
}

int32_t GameItemStorage::GetFreeStacksCount() const {
  int32_t free = 0;
  for (const GameItemsStack& stack : Stacks)
    if (stack.IsEmpty()) ++free;
  return free;
}

int32_t GameItemStorage::GetBusyStacksCount() const {
  return static_cast<int32_t>(Stacks.size()) - GetFreeStacksCount();
}

int32_t GameItemStorage::GetFreeStackIndex() const {
  for (size_t i = 0; i < Stacks.size(); ++i)
    if (Stacks[i].IsEmpty()) return static_cast<int32_t>(i);
  return -1;
}

// The count must match exactly: a search for 5 passes over a stack of 8. Gives the lowest such
// slot, or -1.
int32_t GameItemStorage::GetWithItemStackIndex(const std::string& id, int32_t count) const {
  for (size_t i = 0; i < Stacks.size(); ++i) {
    const GameItemsStack& stack = Stacks[i];
    if (!stack.IsEmpty() && HoldsItem(stack, id) && stack.Count == count) return static_cast<int32_t>(i);
  }
  return -1;
}

// Returns the units placed, which may be fewer than count. With stack size 10, one slot holding 7
// and one empty, adding 15 puts 3 in the first and 10 in the second and returns 13. An unknown
// item throws before any slot changes; a count of 0 or less places nothing.
int32_t GameItemStorage::Add(const std::string& item, int32_t count, int32_t collectedCount,
                             float durabilityMultiplier) {
  const GameItemDef& definition = ItemDefinition(item);
  int32_t toAdd = count;

  // Pushes into one slot while units are left; false when the slot is full. A collected mark is
  // used up only by a push that placed a unit, so every mark stays with a unit.
  auto fill = [&](GameItemsStack& stack) {
    if (stack.IsEmpty()) InitialiseForNewStack(stack, item, definition, durabilityMultiplier);
    while (toAdd > 0) {
      const bool collected = collectedCount > 0;
      if (!stack.Push(collected)) return;
      if (collected) --collectedCount;
      --toAdd;
    }
  };

  // Partial stacks first, lowest slot first; an item of stack size 1 never merges.
  if (definition.StackSize >= 2) {
    for (GameItemsStack& stack : Stacks) {
      if (toAdd <= 0) break;
      if (HoldsItem(stack, item) && !stack.IsFilled()) fill(stack);
    }
  }
  // Empty slots come into use only here, after the partial stacks have been topped up.
  for (GameItemsStack& stack : Stacks) {
    if (toAdd <= 0) break;
    if (stack.IsEmpty() || (HoldsItem(stack, item) && !stack.IsFilled())) fill(stack);
  }

  // One report covers the whole call, however many slots took units, and names only what was
  // placed.
  const int32_t added = count - toAdd;
  if (added != 0) reports_.Added(std::string_view(item), added);
  return added;
}

void GameItemStorage::SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                            int32_t durability) {
  GameItemsStack& stack = GetAt(index);
  const GameItemDef* definition = Definitions().Get<GameItemDef>(item);
  ClearIfEmpty(stack);
  stack.SetItem(definition);
  stack.SetItemId(std::string_view(item));
  stack.SetDurability(durability);
  stack.Add(count, collectedCount);
}

// A filled slot is left untouched and gives 0; otherwise the result is the number of units the
// slot took.
int32_t GameItemStorage::TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                                  int32_t durability) {
  GameItemsStack& stack = GetAt(index);
  if (stack.IsFilled()) return 0;
  const GameItemDef* definition = Definitions().Get<GameItemDef>(item);
  ClearIfEmpty(stack);
  stack.SetItem(definition);
  stack.SetItemId(std::string_view(item));
  stack.SetDurability(durability);
  return stack.TryAdd(count, collectedCount);
}

// Both checks run before any unit is taken, so a refused call leaves the storage unchanged.
void GameItemStorage::Remove(const std::string& id, int32_t count) {
  if (count < 0) throw ArgumentOutOfRangeError("count", "cannot remove a negative number of units");
  const int32_t held = Count(id);
  if (held < count) throw ArgumentOutOfRangeError("id", "the storage holds fewer units of " + id);

  bool byDurability = false;
  // A single unit leaves nothing to choose between, so the definition is not looked up.
  if (held > 1) {
    const GameItemDef* definition = Definitions().Get<GameItemDef>(id);
    byDurability = definition != nullptr && DefinitionDurability(*definition).has_value();
  }
  // Each unit comes from the most worn stack (durable items) or the smallest one, the lowest
  // slot on a tie.
  for (int32_t i = 0; i < count; ++i) {
    // The choice is made afresh for each unit. Taking 3 from non-durable stacks of 5 and 2 first
    // uses up the smaller one, then takes 1 from the other, leaving 4.
    GameItemsStack* pick = nullptr;
    for (GameItemsStack& stack : Stacks) {
      if (stack.IsEmpty() || !HoldsItem(stack, id)) continue;
      if (pick == nullptr || (byDurability ? stack.DurabilityValue < pick->DurabilityValue : stack.Count < pick->Count))
        pick = &stack;
    }
    pick->RemoveOne();
  }
  reports_.Removed(std::string_view(id), count);
}

void GameItemStorage::RemoveAt(int32_t index, bool silence) {
  // A copy, because ClearAt overwrites the slot and the report still needs its id and count.
  const GameItemsStack removed = GetAt(index);
  ClearAt(index);
  if (!silence) reports_.Removed(removed.ItemId(), removed.Count);
}

void GameItemStorage::RemoveOneAt(int32_t index) {
  GameItemsStack& stack = GetAt(index);
  // Tests the count instead of IsEmpty, so a unit whose item has no definition can still be
  // removed.
  if (stack.Count <= 0) throw ArgumentOutOfRangeError("index", "the slot holds no unit");
  const auto id = stack.ItemId();
  stack.RemoveOne();
  reports_.Removed(id, 1);
}

// Each unit is reported separately, and the slot must hold at least count units: with 2 units and
// a count of 3, two are gone and reported before the third throws.
void GameItemStorage::RemoveCountAt(int32_t index, int32_t count) {
  for (int32_t i = 0; i < count; ++i) RemoveOneAt(index);
}

void GameItemStorage::Separate(int32_t index) {
  GameItemsStack& source = GetAt(index);
  if (GetFreeStackIndex() == -1 || source.Count < 2)
    throw ArgumentOutOfRangeError("index", "the stack cannot be split");

  // Half the units (the full count, not its low byte) move with as many of the collected marks.
  const int32_t moved = source.Count / 2;
  // Of 5 units 2 move: with 1 mark that mark goes along, with 4 marks 2 do.
  const int32_t movedCollected = source.CollectedCount < moved ? source.CollectedCount : moved;

  GameItemsStack* target = nullptr;
  for (size_t i = 0; i < Stacks.size(); ++i) {
    // The source is skipped because it can itself read empty when its item has no definition.
    if (static_cast<int32_t>(i) != index && Stacks[i].IsEmpty()) {
      target = &Stacks[i];
      break;
    }
  }
  // Reached when the only free slot found by the first check was the source itself; nothing has
  // changed yet.
  if (target == nullptr) throw ArgumentOutOfRangeError("index", "the stack cannot be split");
  target->Clear();  // it reads empty, but may keep a count
  target->SetItemId(source.ItemId());
  target->SetItem(source.Item());
  target->SetDurability(source.DurabilityValue);
  // Only what the slot took leaves the source.
  const int32_t placed = target->TryAdd(moved, movedCollected);
  source.RemoveCount(placed);
}

int32_t GameItemStorage::GetItemCountCanBeStoraged(const std::string& id) const {
  return GetItemCountCanBeStoraged(GameItemHashName(std::string_view(id)).Value);
}

// With stack size 10, an empty slot and a stack of 7 give room for 13.
int32_t GameItemStorage::GetItemCountCanBeStoraged(int32_t idHash) const {
  const GameItemDef* definition = Definitions().Get<GameItemDef>(idHash);
  if (definition == nullptr) throw ArgumentError("idHash", "no item has the id hash " + std::to_string(idHash));
  int32_t room = 0;
  for (const GameItemsStack& stack : Stacks) {
    if (stack.IsEmpty()) {
      room = WrappingAdd(room, definition->StackSize);
    } else if (stack.ItemHash.Value == idHash) {
      room = WrappingAdd(room, WrappingSubtract(definition->StackSize, stack.Count));
    }
  }
  return room;
}

GameItemStorage GameItemStorage::PlacementCopy() const {
  GameItemStorage copy(*this);
  copy.SetDefs(definitions_);
  return copy;
}

namespace {
// Item lists are keyed by hash while Add takes the id, so the definitions must know the hash; an
// unknown one throws.
std::string ItemIdOfHash(const IDefinitions& definitions, GameItemHashName hash) {
  std::optional<std::string_view> id;
  if (!definitions.TryGetStringFromHash(hash.Value, id) || !id)
    throw DefinitionNotFoundError("no definition has the id hash " + std::to_string(hash.Value));
  return std::string(*id);
}
}  // namespace

// All entries go into the same copy and compete for its slots: two different items with one empty
// slot left give false, though either would fit alone.
bool GameItemStorage::CanPlaceInInventory(const ItemCountList& items) const {
  if (items.empty()) return true;
  GameItemStorage copy = PlacementCopy();
  for (const auto& entry : items) {
    const int32_t added = copy.Add(ItemIdOfHash(Definitions(), entry.Key), entry.Value, entry.Value, 1.0f);
    if (added != entry.Value) return false;
  }
  return true;
}

// True at the first entry that places a unit. Entries before it placed none, so each is tried
// against the storage's real contents. An empty list gives false here, but true in
// CanPlaceInInventory.
bool GameItemStorage::CanPlaceSomethingInInventory(const ItemCountList& items) const {
  if (items.empty()) return false;
  GameItemStorage copy = PlacementCopy();
  for (const auto& entry : items) {
    if (copy.Add(ItemIdOfHash(Definitions(), entry.Key), entry.Value, entry.Value, 1.0f) > 0) return true;
  }
  return false;
}

ItemCountList GameItemHashNameExtension::ConvertToHashNamesList(const Dictionary<std::string, int32_t>& items) {
  ItemCountList out;
  for (const auto& entry : items) out.push_back({GameItemHashName(std::string_view(entry.Key)), entry.Value});
  return out;
}

}  // namespace cairn
