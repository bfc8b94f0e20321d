/*
 * Checks the trader, trade and reward definitions against each other and against the items and
 * drops they name, so that a bad document is rejected as a whole instead of failing later in a
 * draw or a lookup. The checks run one kind after another, and the first violation throws a
 * DefinitionsError that names the kind and member at fault.
 */
#include "logic/commerce/trader_defs.h"

#include <string>
#include <unordered_set>

#include "core/defs/definitions.h"
#include "logic/items/drop_defs.h"
#include "platform/text/quoted.h"

namespace cairn {

void CheckTraderDefinitions(const IDefinitions& definitions) {
  const std::string doc = "definitions document: ";
  for (const ResourcesTrader* trader : AllOrNone<ResourcesTrader>(definitions)) {
    const std::string where = doc + "ResourcesTrader " + Quoted(trader->Id);
    // The renewal grid is a modulo by the life time: it must be a positive count of milliseconds.
    const auto check = [&](int64_t seconds, const char* member) {
      // Both bounds matter: 0 fails, kMaxSeconds itself passes and kMaxSeconds + 1 fails.
      if (seconds <= 0 || seconds > ResourcesTrader::kMaxSeconds) {
        throw DefinitionsError(where + ", member '" + member + "': " + std::to_string(seconds) +
                               " is no positive life time in seconds");
      }
    };
    check(trader->LifeTimeInSeconds(), "lifeTime");
    // The premium life time is held to the same range as the ordinary one.
    check(trader->LifeTimePremiumInSeconds(), "lifeTimePremium");
    const ResourcesTraderType* type = nullptr;
    if (!definitions.TryGetValue(trader->TraderType, type))
      throw DefinitionsError(where + ", member 'traderType': " + Quoted(trader->TraderType) + " names no trader type");
  }
  for (const ResourcesTradersGoods* goods : AllOrNone<ResourcesTradersGoods>(definitions)) {
    const std::string where = doc + "ResourcesTradersGoods " + Quoted(goods->Id);
    // Goods and prices are drawn from these lists, and a draw needs at least one element.
    if (goods->Goods.empty()) throw DefinitionsError(where + ", member 'goods': no variant to draw");
    if (goods->Prices.empty()) throw DefinitionsError(where + ", member 'prices': no price to draw");
    // Only the existence of the variant is tested here; the item behind it is covered by the next
    // loop, which also reaches variants that no goods list.
    for (const std::string& id : goods->Goods) {
      const ResourcesTraderGoodVariant* variant = nullptr;
      if (!definitions.TryGetValue(id, variant))
        throw DefinitionsError(where + ", member 'goods': " + Quoted(id) + " names no ResourcesTraderGoodVariant");
    }
  }
  for (const ResourcesTraderGoodVariant* variant : AllOrNone<ResourcesTraderGoodVariant>(definitions)) {
    const GameItemDef* item = nullptr;
    if (!definitions.TryGetValue(variant->ResourceID, item)) {
      throw DefinitionsError(doc + "ResourcesTraderGoodVariant " + Quoted(variant->Id) + ", member 'resourceID': " +
                             Quoted(variant->ResourceID) + " names no item");
    }
  }
  // A drop is known here by the DropId of its root dice, not by a definition of its own. Several
  // roots may share one DropId; the set folds them together and gives each trade a single lookup.
  std::unordered_set<std::string> drops;
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(definitions)) drops.insert(root->DropId);
  for (const UniqueTrade* trade : AllOrNone<UniqueTrade>(definitions)) {
    if (!drops.contains(trade->DropID)) {
      throw DefinitionsError(doc + "UniqueTrade " + Quoted(trade->Id) + ", member 'dropId': " + Quoted(trade->DropID) +
                             " names no drop");
    }
  }
  for (const FirstPurchaseRewardDefinition* gift : AllOrNone<FirstPurchaseRewardDefinition>(definitions)) {
    // The keys are item ids. The amounts stored with them are not checked.
    for (const auto& item : gift->Rewards) {
      const GameItemDef* def = nullptr;
      if (!definitions.TryGetValue(item.Key, def)) {
        throw DefinitionsError(doc + "FirstPurchaseRewardDefinition, member 'rewards': " + Quoted(item.Key) +
                               " names no item");
      }
    }
  }
  std::unordered_set<std::string> rated;
  for (const ResourcesTraderConversionRate* rate : AllOrNone<ResourcesTraderConversionRate>(definitions)) {
    // The insert fails on a resource seen before, so each resource has at most one rate: two rates
    // for the same ResourceId throw at the second.
    if (!rated.insert(rate->ResourceId).second) {
      throw DefinitionsError(doc + "ResourcesTraderConversionRate of " + Quoted(rate->ResourceId) +
                             ": a second rate of the same resource");
    }
  }
  // The same test as for the first purchase rewards: every key must name an item, while an empty
  // reward passes.
  for (const RewardForOnline* reward : AllOrNone<RewardForOnline>(definitions)) {
    for (const auto& item : reward->Reward) {
      const GameItemDef* def = nullptr;
      if (!definitions.TryGetValue(item.Key, def)) {
        throw DefinitionsError("definitions document: RewardForOnline " + Quoted(reward->Id) + ", member 'reward': " +
                               Quoted(item.Key) + " names no item");
      }
    }
  }
}

}  // namespace cairn
