#pragma once
// Properties that travel with an item stack (and with a mail), such as the abilities an item
// rolled when it was made. Saved as a union with a single case.

#include "core/defs/hashed_id.h"
#include "core/records/poly.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

struct ItemPropertyInfo {
  virtual ~ItemPropertyInfo() = default;
  CAIRN_RECORD(ItemPropertyInfo, "CommonModules.ItemPropertyInfo", Class)
};

// One rolled ability of an item: the ability definition and its power.
struct ItemAbility {
  WithIdItemHashName AbilityId;
  float Power = 0;
  CAIRN_RECORD(ItemAbility, "CommonModules.ItemAbility", Class, (0, AbilityId), (1, Power))
};

struct ItemAbilitiesProperty : ItemPropertyInfo {
  Nullable<List<ItemAbility>> Abilities;
  CAIRN_RECORD_DERIVED(ItemAbilitiesProperty, ItemPropertyInfo, "CommonModules.ItemAbilitiesProperty", Class,
                       (0, Abilities))
};

CAIRN_UNION(ItemPropertyInfo, (0, ItemAbilitiesProperty))

// A stack's property list; absent for most items.
using ItemPropertyList = Nullable<List<Poly<ItemPropertyInfo>>>;

}  // namespace cairn
