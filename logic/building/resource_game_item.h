#pragma once
// A plain resource item (wood, stone, fibre) with the id of its rarity record.

#include <string>

#include "core/defs/item_defs.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

class ResourceGameItem : public GameItemDef, public IWithRarityItem {
 public:
  std::string RarityId;

  const std::string& GetRarityId() const override { return RarityId; }

  CAIRN_CLONE(ResourceGameItem)
  CAIRN_DEFINITION(ResourceGameItem, "CommonModules.ResourceGameItem", (id, Id), (rarity, Rarity),
                   (stackSize, StackSize), (rarityId, RarityId))
};

}  // namespace cairn
