#pragma once
// The item kind of food, drinks and other consumables. The items modules tell consumables
// apart from other items (the default stack order); what a consumable restores when used is
// read by the consumable and stat-tick modules, which add those members here.

#include "core/defs/item_defs.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

class Consumables : public GameItemDef, public IUsable {
 public:
  CAIRN_CLONE(Consumables)
  CAIRN_DEFINITION(Consumables, "CommonModules.Consumables", (id, Id), (rarity, Rarity), (stackSize, StackSize))
};

}  // namespace cairn
