/*
 * Pays each reward entry by the class of its item definition and offers a load check for the same
 * lists.
 */
#include "logic/progression/daily_payout.h"

#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/money_module.h"
#include "logic/items/items_init_module.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn {

void DailyPayout::Pay(const RewardItems& reward, const std::string& source, int64_t lifeTime) const {
  for (const auto& entry : reward) {
    // The lookup uses the common item base, and the casts below then pick the payout from the
    // concrete class.
    const GameItemDef* item = Definitions->Get<GameItemDef>(entry.Key);
    if (const auto* boost = dynamic_cast<const ExpBoostItem*>(item)) {
      Boosts->Activate(*boost);
    } else if (dynamic_cast<const CoinsDef*>(item) != nullptr) {
      Money->AddMoney(static_cast<uint32_t>(entry.Value));
    } else {
      ItemsInit->InitItemToMail(MailItemRequest{entry.Key, entry.Value}, source, false, lifeTime, false);
    }
  }
}

void CheckDailyRewardList(const IDefinitions& definitions, const RewardItems& reward, const std::string& record) {
  for (const auto& entry : reward) {
    const GameItemDef* item = nullptr;
    if (!definitions.TryGetValue<GameItemDef>(entry.Key, item))
      throw DefinitionsError(record + ": the reward " + entry.Key + " names no item");
    // A count of 0 passes. A negative one is refused because Pay converts coin counts to unsigned,
    // where -1 becomes 4294967295.
    if (entry.Value < 0)
      throw DefinitionsError(record + ": the reward " + entry.Key + " has the negative count " +
                             std::to_string(entry.Value));
  }
}

}  // namespace cairn
