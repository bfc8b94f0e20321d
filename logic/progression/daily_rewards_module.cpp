/*
 * Pays out a calendar of daily rewards, one claim at a time, and checks at the definitions level
 * that such a calendar can be walked. A claim goes from the due check to the payout, then moves
 * the saved state on to the next day and the next due time, and last announces itself with an
 * event. The constructor indexes the triggers and takes the calendar's length once from the
 * definitions; the queries only read that index, the saved state, the session statistic and the
 * command history.
 */
#include "logic/progression/daily_rewards_module.h"

#include "core/logging/logger.h"
#include "core/logic/commands_history_module.h"
#include "logic/progression/daily_payout.h"
#include "logic/progression/statistic_module.h"

namespace cairn {

DailyRewardsModule::DailyRewardsModule(std::shared_ptr<DailyRewardsState> state, const IDefinitions& definitions,
                                       EventManager& events, SharedLogicTime& time, ExpBoostModule& boosts,
                                       MoneyModule& money, ItemsInitModule& itemsInit, StatisticModule& statistics,
                                       CommandsHistoryModule& history, Logger<DailyRewardsModule> logger)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      time_(&time),
      boosts_(&boosts),
      money_(&money),
      itemsInit_(&itemsInit),
      statistics_(&statistics),
      history_(&history),
      logger_(std::move(logger)) {
  for (const DailyRewardTrigger* trigger : AllDefinitionsOf<DailyRewardTrigger>(definitions)) {
    // Triggers are grouped by type in definition order; the first of a type creates its list.
    if (auto* list = _triggers.Find(trigger->TriggerType)) {
      list->push_back(trigger);
    } else {
      _triggers.Add(trigger->TriggerType, {trigger});
    }
  }
  // The last record in definition order sets the length, not the highest day found.
  // CheckDailyDefinitions measures the calendar the same way.
  const auto rewards = AllDefinitionsOf<DailyReward>(definitions);
  if (!rewards.empty()) _maxRewardDay = rewards.back()->Day;
}

// The first multiple of kDay strictly after now. A quarter of kDay into a day gives a time three
// quarters of kDay later; exactly on a boundary gives a whole kDay later.
SharedLogicTimeStamp DailyRewardsModule::GetNextRewardTimestamp(SharedLogicTimeStamp now) {
  const int64_t tomorrow = now.Value + kDay;
  // C++ remainders keep the dividend's sign, so the second step brings a negative one into 0 to
  // kDay - 1.
  const int64_t intoDay = ((tomorrow % kDay) + kDay) % kDay;
  return tomorrow - intoDay;
}

// A claim that comes too early is logged and changes nothing; it does not fail.
void DailyRewardsModule::ApplyRewardForCurrentDay() {
  if (!CanGetReward()) {
    LogInformation(logger_.Get(), "no daily reward is due before " + std::to_string(State().NextRewardTimeStamp.Value));
    return;
  }
  ApplyReward(static_cast<uint8_t>(GetNextRewardDay()));
}

// Does not check whether a reward is due; ApplyRewardForCurrentDay does that first. If two records
// share a day, the first one pays.
void DailyRewardsModule::ApplyReward(uint8_t rewardDay) {
  const DailyReward* reward = nullptr;
  for (const DailyReward* candidate : AllDefinitionsOf<DailyReward>(*definitions_)) {
    if (candidate->Day == rewardDay) {
      reward = candidate;
      break;
    }
  }
  // Thrown before the payout and any state change, so a missing day leaves the claim where it was.
  if (reward == nullptr) throw DefinitionNotFoundError("no daily reward for the day " + std::to_string(rewardDay));
  DailyPayout{definitions_, boosts_, money_, itemsInit_}.Pay(reward->Reward, kMailSource, reward->RewardLifetime);
  DailyRewardsState& s = State();
  s.LastRewardDayGetted = rewardDay;
  s.LastTimeRewardGetted = Now();
  s.NextRewardTimeStamp = GetNextRewardTimestamp(Now());
  // Asked after the claimed day is stored. When the following day lies beyond the calendar, the
  // circle closes: the last day returns to 0 and the circle count rises.
  if (GetNextRewardDay() > _maxRewardDay) {
    s.LastRewardDayGetted = 0;
    ++s.RewardsCircleCount;
  }
  // Pushed last, so handlers find the state already moved on.
  events_->PushEvent(GetDailyRewardEvent{});
}

// Holds only during the first session and before the first claim; a session count of 0 or 2 ends
// it.
bool DailyRewardsModule::InDelayForFirstShow() const {
  return IsFirstCircle() && GetLastRewardDay() == 0 &&
         statistics_->GetStatisticCount(ActionType::SessionCount, "sessions") == 1;
}

bool DailyRewardsModule::IsPlayerInGameTimeEnough() const {
  return history_->Data().SharedLogicStartTime.Value + kDay < Now();
}

// A type without triggers gives nullopt, while a known type with no trigger for the item gives an
// empty list.
std::optional<std::vector<const DailyRewardTrigger*>> DailyRewardsModule::GetTriggers(
    DailyRewardTriggerType triggerType, const std::string& itemId) const {
  const auto* all = _triggers.Find(triggerType);
  if (all == nullptr) return std::nullopt;
  std::vector<const DailyRewardTrigger*> matching;
  for (const DailyRewardTrigger* trigger : *all)
    if (trigger->ItemId == itemId) matching.push_back(trigger);
  return matching;
}

// Points into the module's own index; null when the type has no triggers.
const std::vector<const DailyRewardTrigger*>* DailyRewardsModule::GetTriggers(DailyRewardTriggerType triggerType) const {
  return _triggers.Find(triggerType);
}

void CheckDailyDefinitions(const IDefinitions& definitions) {
  const auto calendar = AllDefinitionsOf<DailyReward>(definitions);
  for (const DailyReward* reward : calendar) {
    if (reward->Day > DailyRewardsModule::kMaxDay)
      throw DefinitionsError("DailyReward " + reward->Id + ": the day " + std::to_string(reward->Day) +
                             " is beyond the calendar's last possible day " +
                             std::to_string(DailyRewardsModule::kMaxDay));
    CheckDailyRewardList(definitions, reward->Reward, "DailyReward " + reward->Id);
  }
  // The claims walk the days from 1 to the last record's day: one without a record would stop
  // the calendar there, every later claim failing.
  if (!calendar.empty()) {
    const DailyReward& last = *calendar.back();
    // Records for days 1, 2 and 4 fail here at day 3. An empty calendar passes.
    for (int32_t day = 1; day <= last.Day; ++day) {
      bool given = false;
      for (const DailyReward* reward : calendar) given = given || reward->Day == day;
      if (!given)
        throw DefinitionsError("DailyReward calendar: no record gives the day " + std::to_string(day) +
                               "; the calendar runs to the day " + std::to_string(last.Day) + " of its last record " +
                               last.Id);
    }
  }
  for (const DailyQuestsReward* reward : AllDefinitionsOf<DailyQuestsReward>(definitions))
    CheckDailyRewardList(definitions, reward->Reward,
                           "DailyQuestsReward of " + std::to_string(reward->MarathonProgressPoints) + " points");
}

CAIRN_STATE_TYPE_ENTRY(DailyRewardsState);

}  // namespace cairn
