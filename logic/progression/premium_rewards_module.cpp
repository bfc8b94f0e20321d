/*
 * Pays premium rewards by comparing the periods due since StartTimeStamp with the periods already
 * paid, which the saved state holds per regular reward. The tick and the deactivation event both
 * fill _availableRewards with the difference and then pay it out, one up to the present and the
 * other up to the end of premium. Activation moves the start and zeroes the counts when the
 * premium state changed, and pays the immediate rewards in either case.
 */
#include "logic/progression/premium_rewards_module.h"

#include <algorithm>

#include "core/events/event_handler.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/items_init_module.h"
#include "logic/progression/definition_lookup.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/globals.h"

namespace cairn {

namespace {

// PeriodsDue divides by Timer, so a reward must pass this test before it gets there.
bool IsRegular(const PremiumReward& reward) { return reward.Timer >= 1; }
// Both ends belong to the range: with 5 to 10, levels 5 and 10 are paid.
bool InLevelRange(const PremiumReward& reward, int32_t level) { return reward.MinLvl <= level && level <= reward.MaxLvl; }

}  // namespace

std::shared_ptr<PremiumRewardsState> PremiumRewardsStateBuilder::GetDefaultState() {
  auto state = std::make_shared<PremiumRewardsState>();
  for (const PremiumReward* reward : AllDefinitionsOf<PremiumReward>(GetDefinitions()))
    if (IsRegular(*reward)) state->Rewards.push_back({WithIdItemHashName(reward->Id), 0});
  return state;
}

PremiumRewardsModule::PremiumRewardsModule(std::shared_ptr<PremiumRewardsState> state, EventManager& events,
                                           const IDefinitions& definitions, SharedLogicTime& time, Globals& globals,
                                           PremiumModule& premium, ItemsInitModule& itemsInit,
                                           di::LazyDependency<IExperienceModule> experience)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      definitions_(&definitions),
      time_(&time),
      globals_(&globals),
      premium_(&premium),
      itemsInit_(&itemsInit),
      experience_(std::move(experience)) {
  events.SubscribeTo(BindEventHandler<&PremiumRewardsModule::OnPremiumActivation>(this));
  events.SubscribeTo(BindEventHandler<&PremiumRewardsModule::OnPremiumDeactivation>(this));
}

SharedLogicTimeStamp PremiumRewardsModule::GetRewardStartTimeStamp(SharedLogicTimeStamp initial) {
  // The second modulo keeps the result in 0 to kDay - 1 for times before 1970 too: for -1 the
  // remainder is -1, intoDay becomes 86399999 and the start -86400000.
  const int64_t intoDay = ((initial.Value % kDay) + kDay) % kDay;
  return SharedLogicTimeStamp{initial.Value - intoDay};
}

int64_t PremiumRewardsModule::PeriodsDue(const PremiumReward& reward, int64_t toTime) const {
  const int64_t elapsed = toTime - State().StartTimeStamp.Value;
  // A time at or before the start gives no periods rather than a negative count.
  if (elapsed <= 0) return 0;
  // Integer division drops the unfinished period: with a Timer of 2 and five days elapsed, 2
  // periods are due.
  return elapsed / (kDay * reward.Timer);
}

bool PremiumRewardsModule::NeedTick() const {
  if (!globals_->IsPremium()) return false;
  const int64_t now = time_->GetTimeStamp().Value;
  for (const PremiumRewardCount& entry : State().Rewards) {
    const PremiumReward* reward = FindDef<PremiumReward>(*definitions_, entry.Key.Value);
    // This must stay the same test as in UpdateAvailableRewards, or ticks would be requested that
    // find nothing to pay. An entry whose definition is gone is passed over.
    if (reward != nullptr && IsRegular(*reward) && PeriodsDue(*reward, now) > entry.Value) return true;
  }
  return false;
}

void PremiumRewardsModule::UpdateAvailableRewards(int64_t toTime) {
  // The list is scratch data between this method and ProcessRegularRewards, so it is rebuilt from
  // the saved counts and not saved itself.
  _availableRewards.clear();
  for (const PremiumRewardCount& entry : State().Rewards) {
    const PremiumReward* reward = FindDef<PremiumReward>(*definitions_, entry.Key.Value);
    if (reward == nullptr || !IsRegular(*reward)) continue;
    const int64_t due = PeriodsDue(*reward, toTime);
    // With 5 periods due and 3 paid, 2 are entered, so ticks that were missed are made up in one
    // payment.
    if (entry.Value < due) _availableRewards.push_back({entry.Key.Value, static_cast<int32_t>(due - entry.Value)});
  }
}

void PremiumRewardsModule::Tick() {
  if (!globals_->IsPremium()) return;
  UpdateAvailableRewards(time_->GetTimeStamp().Value);
  ProcessRegularRewards();
}

void PremiumRewardsModule::ProcessRegularRewards() {
  // With nothing due, no event is pushed.
  if (_availableRewards.empty()) return;
  const int32_t level = Level();
  PremiumRewardsTakenEvent taken;
  for (PremiumRewardCount& entry : State().Rewards) {
    const auto available = std::find_if(_availableRewards.begin(), _availableRewards.end(),
                                        [&](const Available& a) { return a.Id == entry.Key.Value; });
    if (available == _availableRewards.end()) continue;
    entry.Value += available->Periods;  // paid or not: periods outside the level range are not paid later
    const PremiumReward* reward = FindDef<PremiumReward>(*definitions_, entry.Key.Value);
    if (reward == nullptr || !InLevelRange(*reward, level)) continue;
    // Count times periods: a Count of 5 over 3 periods is reported as 15, the same amount that
    // ProcessReward mails.
    taken.Rewards.push_back({entry.Key, reward->Count * available->Periods});
    ProcessReward(*reward, available->Periods);
  }
  _availableRewards.clear();
  events_->PushEvent(taken);
}

void PremiumRewardsModule::ProcessImmediatelyRewards() {
  const int32_t level = Level();
  PremiumRewardsTakenEvent taken;
  for (const PremiumReward* reward : AllDefinitionsOf<PremiumReward>(*definitions_)) {
    // Timer plays no part here, so a reward can be both immediate and regular. These payments
    // leave the saved counts untouched.
    if (!reward->RewardImmediately || !InLevelRange(*reward, level)) continue;
    taken.Rewards.push_back({WithIdItemHashName(reward->Id), reward->Count});
    ProcessReward(*reward, 1);
  }
  events_->PushEvent(taken);
}

void PremiumRewardsModule::UpdateTakeTimes() {
  // The counts are relative to StartTimeStamp, so they go back to zero whenever it moves.
  for (PremiumRewardCount& entry : State().Rewards) entry.Value = 0;
}

void PremiumRewardsModule::ProcessReward(const PremiumReward& reward, int32_t times) {
  itemsInit_->InitItemToMail(MailItemRequest{reward.DropId, reward.Count * times}, "PremiumReward", false,
                             reward.StashTime, false);
}

int32_t PremiumRewardsModule::Level() const {
  const auto* experience = experience_.Value();
  // Without an experience module the level is 0, which leaves only rewards whose range includes 0.
  return experience ? experience->GetLvl() : 0;
}

void PremiumRewardsModule::OnPremiumActivation(const PremiumActivateEvent& e) {
  // An activation that leaves the state unchanged keeps the start and the counts, so periods
  // already paid in this run are not paid again.
  if (e.StateChanged) {
    State().StartTimeStamp = GetRewardStartTimeStamp(premium_->GetStartTimeStamp());
    UpdateTakeTimes();
  }
  ProcessImmediatelyRewards();
}

void PremiumRewardsModule::OnPremiumDeactivation(const PremiumDeactivateEvent&) {
  // Counts up to the end of premium instead of the present, so time after the end earns nothing.
  // It does not go through Tick, which returns early once premium is off.
  UpdateAvailableRewards(premium_->GetEndTimeStamp().Value);
  ProcessRegularRewards();
}

void PremiumRewardsModule::HandleDefsChange() {
  auto& rewards = State().Rewards;
  const auto rewardsDefs = AllDefinitionsOf<PremiumReward>(*definitions_);
  for (const PremiumReward* reward : rewardsDefs) {
    const WithIdItemHashName id(reward->Id);
    const bool present =
        std::any_of(rewards.begin(), rewards.end(), [&](const PremiumRewardCount& r) { return r.Key == id; });
    // A present entry keeps its paid count. A new one starts at 0, so its periods count from the
    // current StartTimeStamp.
    if (!present && IsRegular(*reward)) rewards.push_back({id, 0});
  }
  // Drops entries whose definition is gone or whose Timer fell below 1.
  std::erase_if(rewards, [&](const PremiumRewardCount& r) {
    return std::none_of(rewardsDefs.begin(), rewardsDefs.end(), [&](const PremiumReward* reward) {
      return IsRegular(*reward) && WithIdItemHashName(reward->Id) == r.Key;
    });
  });
}

CAIRN_STATE_TYPE_ENTRY(PremiumRewardsState);

}  // namespace cairn
