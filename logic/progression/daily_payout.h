#pragma once
// Pays a reward list of the daily loop (a marathon threshold, a calendar day): an experience
// boost starts once whatever its count, coins go to the wallet, everything else to the mail.

#include <cstdint>
#include <string>

#include "core/defs/definitions.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

class ExpBoostModule;
class ItemsInitModule;
class MoneyModule;

struct DailyPayout {
  const IDefinitions* Definitions = nullptr;
  ExpBoostModule* Boosts = nullptr;
  MoneyModule* Money = nullptr;
  ItemsInitModule* ItemsInit = nullptr;

  // lifeTime in seconds. An id without an item fails in the definitions' lookup.
  void Pay(const RewardItems& reward, const std::string& source, int64_t lifeTime) const;
};

// The load check of a reward list: an id without an item would fail every claim of it (the mail
// holds items only), and a negative count would pay coins by the billion.
void CheckDailyRewardList(const IDefinitions& definitions, const RewardItems& reward, const std::string& record);

}  // namespace cairn
