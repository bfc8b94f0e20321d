#pragma once
// Stand-in for the item kinds and modules the mail hands rewards to that are not built yet:
// shop resources (they stay in the mail for their own screen to open) and premium
// (PremiumModule.Activate). When those land, the mail tells the kinds apart by their classes and
// calls the modules directly, as it does for experience boosts and loot boxes (which stay in the
// mail for the loot-box window). Until then the game registers no implementer, so every such
// item is of another kind; tests register a fake.

#include <string>

#include "core/defs/item_defs.h"

namespace cairn::mail_standin {

enum class RewardKind { Other, LootBox, ShopResource, ExpBoost, Premium };

class IRewardKinds {
 public:
  virtual ~IRewardKinds() = default;
  virtual RewardKind KindOf(const GameItemDef& item) const = 0;
  // Starts (or extends) the premium of a premium item.
  virtual void ActivatePremium(const std::string& id) = 0;
};

}  // namespace cairn::mail_standin
