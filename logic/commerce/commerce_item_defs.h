#pragma once
// The item kinds of the commerce modules that other modules tell apart by class.

#include "core/defs/item_defs.h"

namespace cairn {

// Marks an item id as coins: a coin item is credited to the balance instead of being stored.
class CoinsDef : public GameItemDef {
 public:
  CAIRN_CLONE(CoinsDef)
  CAIRN_DEFINITION(CoinsDef, "CommonModules.CoinsDef", (id, Id), (rarity, Rarity), (stackSize, StackSize))
};

}  // namespace cairn
