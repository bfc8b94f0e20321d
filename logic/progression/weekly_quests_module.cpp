/*
 * Pays and restarts the weekly quests once the saved period start is a week old.
 * ValidateTemporaryQuests drives this in a fixed order: rewards are collected while the old
 * progress still stands, then the quests are renewed and taken, and the new start is saved.
 */
#include "logic/progression/weekly_quests_module.h"

#include <algorithm>
#include <stdexcept>

#include "core/events/event_errors.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_state.h"

namespace cairn {

WeeklyQuestsModule::WeeklyQuestsModule(std::shared_ptr<WeeklyQuestsModuleState> state, const IDefinitions& definitions,
                                       SharedLogicTime& time, QuestModule& quests,
                                       di::LazyDependency<DailyQuestsModule> daily)
    : SerializableModuleBase(std::move(state)), time_(&time), quests_(&quests), daily_(std::move(daily)) {
  for (const QuestConfig* quest : AllQuestConfigs(definitions)) {
    if (quest->QuestType != QuestType::Weekly) continue;
    weekly_.push_back(quest);
    if (quest->IsMainQuest) mainQuest_ = quest->Id;
  }
  // Puts main quests behind the others, otherwise keeping the order, so the loops over weekly_
  // reach them last.
  std::stable_partition(weekly_.begin(), weekly_.end(), [](const QuestConfig* q) { return !q->IsMainQuest; });
}

SharedLogicTimeStamp WeeklyQuestsModule::GetRenewTime(QuestType type) const {
  switch (type) {
    case QuestType::Weekly: return State().StartWeeklyQuestTimeStamp.Value + kWeek;
    case QuestType::Daily: {
      const DailyQuestsModule* daily = daily_.Value();
      if (daily == nullptr) throw std::logic_error("no daily quests module is registered to answer its renew time");
      return daily->GetRenewTime();
    }
    default: throw NotImplementedError("no renew time for this quest type");
  }
}

SharedLogicTimeStamp WeeklyQuestsModule::GetTimeToRenew(QuestType type) const {
  const int64_t renew = GetRenewTime(type).Value;
  const int64_t now = time_->GetTimeStamp().Value;
  // Never negative: with renewal at 5,000, a time of 4,000 gives 1,000 and a time of 6,000 gives
  // 0.
  return now >= renew ? 0 : renew - now;
}

void WeeklyQuestsModule::ValidateTemporaryQuests() {
  // A saved start of 0 puts renewal at 604,800,000, so any later clock opens the first period at
  // once.
  if (time_->GetTimeStamp().Value < GetRenewTime(QuestType::Weekly).Value) return;
  CollectReward();
  RenewQuestsByType(QuestType::Weekly);
}

void WeeklyQuestsModule::CollectReward() {
  for (const QuestConfig* quest : weekly_) {
    if (!quests_->GetQuestState(QuestParameterType::IsTaken, quest->Id)) continue;
    // Completion is tried only for a quest not yet completed; if that fails, the quest goes
    // unpaid.
    if (!quests_->GetQuestState(QuestParameterType::IsCompleted, quest->Id) &&
        !quests_->TryCompleteActiveQuest(quest->Id)) {
      continue;
    }
    if (!quests_->GetQuestState(QuestParameterType::IsRewardTaken, quest->Id)) quests_->CollectReward(quest->Id, false);
  }
}

void WeeklyQuestsModule::RenewQuestsByType(QuestType type) {
  if (type != QuestType::Weekly) return;
  for (const QuestConfig* quest : weekly_) {
    quests_->RenewQuest(quest->Id);
    quests_->TakeQuest(quest->Id);
  }
  // The period counts from this check, not from the old end, so a check two days late shifts later
  // renewals by two days.
  State().StartWeeklyQuestTimeStamp = time_->GetTimeStamp();
}

CAIRN_STATE_TYPE_ENTRY(WeeklyQuestsModuleState);

}  // namespace cairn
