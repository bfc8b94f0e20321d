#pragma once
// The one interface every slot container answers: the plain storage (GameItemStorage), the
// player inventory and the equipment. The last two forward to a plain storage underneath and
// add their own checks and events, so code that moves items between storages goes through this
// interface to let each storage apply its rules to what arrives.
//
// Errors are thrown (a failing command marks the core crashed): argument-out-of-range errors
// naming the argument for refused counts and indexes, and the definitions' missing-key error
// for an unknown item id.

#include <cstdint>
#include <string>

#include "core/defs/hashed_id.h"
#include "core/records/value_types.h"
#include "logic/items/game_items_stack.h"

namespace cairn {

// (item, count) entries of a trial placement, in the order they are placed.
using ItemCountList = List<KeyValuePair<GameItemHashName, int32_t>>;

class IStorage {
 public:
  virtual ~IStorage() = default;

  // Puts count units of item into the slot, on top of what it holds (up to the stack size).
  virtual void SetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                     int32_t durability) = 0;
  // Units of an item over all slots.
  virtual int32_t Count(const std::string& id) const = 0;
  // The slot list itself.
  virtual List<GameItemsStack>& GetAllElements() = 0;
  virtual const List<GameItemsStack>& GetAllElements() const = 0;
  virtual GameItemsStack& GetAt(int32_t index) = 0;
  virtual const GameItemsStack& GetAt(int32_t index) const = 0;
  // Empties a slot; unless silence, reports what it held as removed.
  virtual void RemoveAt(int32_t index, bool silence) = 0;
  virtual void RemoveOneAt(int32_t index) = 0;
  virtual int32_t GetFreeStacksCount() const = 0;
  // Adds units, topping up partial stacks first; returns the units added.
  virtual int32_t Add(const std::string& item, int32_t count, int32_t collectedCount,
                      float durabilityMultiplier) = 0;
  // Moves half of a stack into the first empty slot.
  virtual void Separate(int32_t index) = 0;
  // Removes units of an item from wherever they are.
  virtual void Remove(const std::string& id, int32_t count) = 0;
  virtual int32_t GetMaxCapacity() const = 0;
  // The lowest empty slot, -1 when none.
  virtual int32_t GetFreeStackIndex() const = 0;
  // How many more units of an item fit.
  virtual int32_t GetItemCountCanBeStoraged(const std::string& id) const = 0;
  // Whether every entry, placed in order into a copy, would fit in full.
  virtual bool CanPlaceInInventory(const ItemCountList& items) const = 0;
  // Whether any entry, placed in order into a copy, would fit at least in part.
  virtual bool CanPlaceSomethingInInventory(const ItemCountList& items) const = 0;
  // SetAt unless the slot is filled; returns the units added.
  virtual int32_t TrySetAt(int32_t index, const std::string& item, int32_t count, int32_t collectedCount,
                           int32_t durability) = 0;
};

// The player inventory (storage 0) and the equipment (storage 1) are resolved under these.
class IPlayerModule : public virtual IStorage {};
class IEquipmentModule : public virtual IStorage {};

}  // namespace cairn
