/*
 * Keeps a set of online-time rewards, one per slot, and mails those the player's online time has
 * reached. The constructor indexes reward and condition definitions; Validate, gated by the renew
 * helper, rolls the set from those indexes into the saved state. TryTakeRewards walks that set in
 * slot order and lets TryTakeReward mail the items and flip the taken flag. The flags also decide,
 * through HadTakenAll, whether a tick may renew the set.
 */
#include "logic/commerce/reward_for_online_module.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"
#include "logic/items/dice_table.h"

namespace cairn {
namespace {

// Zero passes. The finite test is needed beside the sign test because NaN < 0 is false, so NaN
// would slip through the comparison alone.
void CheckOnlineTime(float onlineTime) {
  if (!std::isfinite(onlineTime) || onlineTime < 0)
    throw std::invalid_argument("onlineTime: " + std::to_string(onlineTime) + " is no count of seconds");
}

}  // namespace

RewardForOnlineModule::RewardForOnlineModule(std::shared_ptr<RewardForOnlineModuleState> state, EventManager& events,
                                             const IDefinitions& definitions, Logger<RewardForOnlineModule> logger,
                                             SharedLogicTime& time, TriggerCheckModule& triggers,
                                             SharedLogicRandom& random, ItemsInitModule& items)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      definitions_(&definitions),
      logger_(std::move(logger)),
      time_(&time),
      triggers_(&triggers),
      random_(&random),
      items_(&items),
      renew_(time, State()) {
  // Both indexes keep plain pointers into the definitions, so the definitions must outlive this
  // module. A slot key exists only once a reward was pushed under it, so no list in bySlot_ is
  // empty.
  for (const RewardForOnlineConditions* condition : AllOrNone<RewardForOnlineConditions>(definitions))
    conditions_[condition->RewardId].push_back(condition);
  for (const RewardForOnline* reward : AllOrNone<RewardForOnline>(definitions))
    bySlot_[reward->SlotOrder].push_back(reward);
}

// Turns a stored key back into its definition; an id without one throws, and so do the reads that
// call this.
const RewardForOnline& RewardForOnlineModule::RewardOf(WithIdItemHashName id) const {
  const RewardForOnline* reward = definitions_->Get<RewardForOnline>(id.Value);
  if (reward == nullptr) throw std::invalid_argument("reward for online " + id.ToString() + " not exists");
  return *reward;
}

// A reward without conditions is eligible; otherwise its whole condition list goes to the trigger
// module in one call.
bool RewardForOnlineModule::CheckConditions(const std::string& rewardId) const {
  const auto it = conditions_.find(rewardId);
  if (it == conditions_.end() || it->second.empty()) return true;
  return triggers_->IsAllTriggersActive(it->second);
}

void RewardForOnlineModule::Validate(bool regenRewards) {
  // Nothing below runs until the helper grants the renewal, so calling this at each session start
  // does not reroll a set that is not due.
  if (!renew_.TryRenew()) return;
  if (regenRewards) {
    RewardForOnlineModuleState& s = State();
    // The timers count from the start of the period, so the seconds go back to zero together with
    // the old set, whose untaken rewards are dropped here.
    s.OnlineTime = 0;
    s.CurrentRewards.Clear();
    // The map iterates by ascending slot, which fixes the order in which the slots draw from the
    // shared random source.
    for (const auto& [slot, rewards] : bySlot_) {
      AbstractDiceTable<WithIdDiceUnit> table;
      // Only eligible rewards enter the table. With weights 1 and 3 where the second one's
      // conditions fail, the first is the only unit left.
      for (const RewardForOnline* reward : rewards)
        if (CheckConditions(reward->Id)) table.AddUnit({reward->Id, reward->Weight});
      std::string id;
      if (!table.Units().empty()) {
        id = table.Dice(*random_).Id;
      } else {
        LogError(logger_.Get(), "can not roll reward for slot " + std::to_string(slot) +
                                    " cause all reward conditions false. check configs. first reward in config will "
                                    "taken");
        // front() is valid because each list holds at least one reward; the slot is filled even
        // though no conditions hold.
        id = rewards.front()->Id;
      }
      s.CurrentRewards[WithIdItemHashName(id)] = false;
      LogInformation(logger_.Get(), "roll reward " + id + " for slot " + std::to_string(slot));
    }
  }
  events_->PushEvent(RenewRewardsForOnlineEvent{});
}

bool RewardForOnlineModule::HadTakenAll() const {
  for (const auto& entry : State().CurrentRewards)
    if (!entry.Value) return false;
  return true;
}

// Untaken rewards hold back a tick even when the renewal is due; a session start calls Validate
// without this test.
bool RewardForOnlineModule::NeedTick() const { return renew_.NeedRenew() && HadTakenAll(); }

std::vector<const RewardForOnline*> RewardForOnlineModule::GetCurrentRewards() const {
  std::vector<const RewardForOnline*> rewards;
  for (const auto& entry : State().CurrentRewards) rewards.push_back(&RewardOf(entry.Key));
  std::stable_sort(rewards.begin(), rewards.end(),
                   [](const RewardForOnline* a, const RewardForOnline* b) { return a->SlotOrder < b->SlotOrder; });
  return rewards;
}

// The argument is not checked here: NaN fails the comparison and gives false.
bool RewardForOnlineModule::HasAnyNotTakenAvailableReward(float onlineTime) const {
  for (const auto& entry : State().CurrentRewards)
    if (!entry.Value && onlineTime >= static_cast<float>(RewardOf(entry.Key).RewardTimer)) return true;
  return false;
}

// An id outside the current set counts as not taken.
bool RewardForOnlineModule::IsRewardTaken(const std::string& rewardId) const {
  const bool* taken = State().CurrentRewards.Find(WithIdItemHashName(rewardId));
  return taken != nullptr && *taken;
}

int64_t RewardForOnlineModule::GetRemainingTimeToUpdate() const {
  return renew_.GetRenewTime().Value - time_->GetTimeStamp().Value;
}

void RewardForOnlineModule::SaveOnlineTime(float onlineTime) {
  CheckOnlineTime(onlineTime);
  State().OnlineTime = onlineTime;
}

void RewardForOnlineModule::TryTakeRewards(float onlineTime) {
  // This must come before the loop: with NaN the timer test below would be false for each reward,
  // and all of them would be claimed.
  CheckOnlineTime(onlineTime);
  for (const RewardForOnline* reward : GetCurrentRewards()) {
    // With timers 60 and 300 and an online time of 120, the first is claimed and the second
    // skipped; a time equal to the timer is enough.
    if (IsRewardTaken(reward->Id) || static_cast<float>(reward->RewardTimer) > onlineTime) continue;
    TryTakeReward(*reward);
  }
  State().OnlineTime = onlineTime;
  if (NeedTick()) Validate(false);
}

void RewardForOnlineModule::TryTakeReward(const RewardForOnline& reward) {
  // Points into the saved dictionary, so the write through it below changes the state itself.
  bool* taken = State().CurrentRewards.Find(WithIdItemHashName(reward.Id));
  if (taken == nullptr) {
    LogError(logger_.Get(), "can not take reward " + reward.Id + " cause reward not exists in current rewards list");
    return;
  }
  if (*taken) {
    LogError(logger_.Get(), "can not take reward " + reward.Id + " cause already taken");
    return;
  }
  // The flag is set only after the loop, so an exception while mailing leaves the reward untaken.
  for (const auto& item : reward.Reward)
    items_->InitItemToMail({item.Key, item.Value}, kMailSource, false, reward.LifeTimeInMail, false);
  *taken = true;
  events_->PushEvent(TakeRewardForOnlineEvent{&reward});
}

CAIRN_STATE_TYPE_ENTRY(RewardForOnlineModuleState);

}  // namespace cairn
