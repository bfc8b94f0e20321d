#pragma once
// The daily login calendar: reward days 1, 2, ... N, one per UTC calendar day. A claim pays the
// next day at once and locks the one after until the next UTC midnight; after the last day the
// calendar starts again at day 1 and the circle count grows. Days never expire. The triggers
// tell the client when to offer the window in the player's first play.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

class CommandsHistoryModule;
class ExpBoostModule;
class ItemsInitModule;
class MoneyModule;
class StatisticModule;

// One day of the calendar.
class DailyReward final : public LocalizableBaseItemDef {
 public:
  std::string IconName;
  int32_t Day = 0;  // from 1
  RewardItems Reward;
  int64_t RewardLifetime = 0;  // seconds, of the mailed items

  CAIRN_DEFINITION(DailyReward, "CommonModules.DailyReward", (id, Id), (iconName, IconName), (day, Day),
                   (reward, Reward), (rewardLifetime, RewardLifetime))
};

enum class DailyRewardTriggerType : int32_t { ExitLocation = 0, EnterGlobalMap = 1 };
CAIRN_ENUM(DailyRewardTriggerType, "CommonModules.DailyRewardTriggerType", ExitLocation, EnterGlobalMap)

// When the window is first offered: at the Count-th exit from the location ItemId, or at the
// Count-th entry to the global map (ItemId empty).
class DailyRewardTrigger final : public IDefinition {
 public:
  DailyRewardTriggerType TriggerType = DailyRewardTriggerType::ExitLocation;
  std::string ItemId;
  int32_t Count = 0;

  int32_t GetCount() const { return Count; }

  CAIRN_DEFINITION(DailyRewardTrigger, "CommonModules.DailyRewardTrigger", (triggerType, TriggerType),
                   (itemId, ItemId), (count, Count))
};

struct DailyRewardsState final : ModuleState<DailyRewardsState> {
  uint8_t LastRewardDayGetted = 0;  // the last day taken in this circle; 0 before its first
  SharedLogicTimeStamp LastTimeRewardGetted;
  SharedLogicTimeStamp NextRewardTimeStamp;  // the UTC midnight after the last claim
  int32_t RewardsCircleCount = 0;
  bool IsChanged = false;  // not saved

  CAIRN_RECORD(DailyRewardsState, "CommonModules.DailyRewardsState", Class, (0, LastRewardDayGetted),
               (1, LastTimeRewardGetted), (2, NextRewardTimeStamp), (3, RewardsCircleCount));
};

class DailyRewardsModule final : public SerializableModuleBase<DailyRewardsState> {
 public:
  static constexpr int64_t kDay = 86'400'000;  // ms
  static constexpr int32_t kMaxDay = 255;      // the saved day is one byte
  static constexpr const char* kMailSource = "DailyReward";

  CAIRN_MODULE(DailyRewardsModule, "CommonModules.DailyRewardsModule");
  using CairnInject = di::Inject<std::shared_ptr<DailyRewardsState>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, ExpBoostModule&, MoneyModule&, ItemsInitModule&, StatisticModule&,
                                 CommandsHistoryModule&, Logger<DailyRewardsModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ApplyRewardForCurrentDay));

  DailyRewardsModule(std::shared_ptr<DailyRewardsState> state, const IDefinitions& definitions, EventManager& events,
                     SharedLogicTime& time, ExpBoostModule& boosts, MoneyModule& money, ItemsInitModule& itemsInit,
                     StatisticModule& statistics, CommandsHistoryModule& history, Logger<DailyRewardsModule> logger);

  // Command: pays the next day when its lock has passed; before that it only logs, so a repeat
  // cannot pay the day after early. A day without a record fails the command.
  void ApplyRewardForCurrentDay();

  // Direct reads.
  bool CanGetReward() const { return State().NextRewardTimeStamp.Value < Now(); }
  double GetTimeToRenew() const { return static_cast<double>(State().NextRewardTimeStamp.Value - Now()); }
  bool HasTimeToRenew() const { return GetTimeToRenew() > 0; }
  int32_t GetLastRewardDay() const { return State().LastRewardDayGetted; }
  int32_t GetNextRewardDay() const { return State().LastRewardDayGetted + 1; }
  int32_t GetActualDay() const { return CanGetReward() ? GetNextRewardDay() : GetLastRewardDay(); }
  bool IsCurrentDay(int32_t rewardDay) const { return rewardDay == GetActualDay(); }
  bool IsFirstCircle() const { return State().RewardsCircleCount == 0; }
  bool InDelayForFirstShow() const;
  bool IsPlayerInGameTimeEnough() const;
  // None when the type has no trigger; else a new list of those naming the item.
  std::optional<std::vector<const DailyRewardTrigger*>> GetTriggers(DailyRewardTriggerType triggerType,
                                                                    const std::string& itemId) const;
  // None when the type has no trigger; else the module's own list.
  const std::vector<const DailyRewardTrigger*>* GetTriggers(DailyRewardTriggerType triggerType) const;

  // The first UTC midnight strictly after the time.
  static SharedLogicTimeStamp GetNextRewardTimestamp(SharedLogicTimeStamp now);

 private:
  int64_t Now() const { return time_->GetTimeStamp().Value; }
  void ApplyReward(uint8_t rewardDay);

  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicTime* time_;
  ExpBoostModule* boosts_;
  MoneyModule* money_;
  ItemsInitModule* itemsInit_;
  StatisticModule* statistics_;
  CommandsHistoryModule* history_;
  Logger<DailyRewardsModule> logger_;
  Dictionary<DailyRewardTriggerType, std::vector<const DailyRewardTrigger*>> _triggers;
  int32_t _maxRewardDay = 0;
};

// The definitions load check: a calendar day beyond what the saved byte holds, a reward id of no
// item and a negative reward count are refused naming the record.
void CheckDailyDefinitions(const IDefinitions& definitions);

CAIRN_EXTERN_STATE_TYPE_ENTRY(DailyRewardsState);

}  // namespace cairn
