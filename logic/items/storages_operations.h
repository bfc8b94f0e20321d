#pragma once
// Moves between two slots of two storages (which may be one storage). Every change goes through
// the storages' own SetAt, TrySetAt and RemoveAt, so the player inventory and the equipment
// apply their rules and events to what arrives.

#include <cstdint>

#include "core/defs/definitions.h"
#include "logic/items/storage.h"

namespace cairn {

struct StoragesOperations {
  // Merges the from-slot into the to-slot when both hold the same stackable item (as much as
  // fits), otherwise exchanges the two stacks with their durability and properties.
  static void Swap(IStorage& storageFrom, int32_t from, IStorage& storageTo, int32_t to,
                   const IDefinitions& definitions);
  // Moves as much of the from-slot as fits into the to-slot (empty or holding the same item);
  // returns the units moved.
  static int32_t TryTakeFromTo(IStorage& storageFrom, int32_t from, IStorage& storageTo, int32_t to,
                               const IDefinitions& definitions);
};

}  // namespace cairn
