/*
 * Runs the daily marathon: it starts a new day, keeps quest slots filled by random draws, adds
 * points for finished quests and pays threshold rewards. Validate, completion, resets, the removal
 * of the ad mark and premium changes all lead into RefreshQuests, the one place that takes new
 * quests. The progress of each quest is kept by the quest module, while the state here holds
 * points, claim marks, reset points and the ad mark. The block checker works on that same state,
 * and its mark decides whether one slot is held empty.
 */
#include "logic/progression/daily_quests_module.h"

#include <algorithm>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/dice_table.h"
#include "logic/progression/daily_payout.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/globals.h"

namespace cairn {

namespace {

class DailyQuestsDiceTable final : public AbstractDiceTable<WithIdDiceUnit> {};

// The block checker is built with this reference and goes on using it, so the fallback is static.
const PremiumConstants& PremiumConstantsOf(const IDefinitions& definitions) {
  static const PremiumConstants none;
  const auto all = AllOrNone<PremiumConstants>(definitions);
  return all.empty() ? none : *all.front();
}

// Removes one occurrence at most, so equal point values count as separate slots.
void RemoveFirst(std::vector<uint32_t>& values, uint32_t value) {
  const auto it = std::find(values.begin(), values.end(), value);
  if (it != values.end()) values.erase(it);
}

bool Contains(const std::vector<uint32_t>& values, uint32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

bool AdditionalQuestBlockChecker::ReleasedByPremium() const { return _globals->IsPremium() && _constants->DailyAdsOff; }

// Covers definitions where premium does not lift the adverts: the mark then counts for every
// player, premium or not.
bool AdditionalQuestBlockChecker::NeedToShowWithoutPremium() const {
  return _state->NeedShopQuestAds && !_constants->DailyAdsOff;
}

// Covers the opposite setting, where the mark counts just for players without premium. The two
// cases exclude each other.
bool AdditionalQuestBlockChecker::NeedToShowWithPremium() const {
  return _state->NeedShopQuestAds && _constants->DailyAdsOff && !_globals->IsPremium();
}

DailyQuestsModule::DailyQuestsModule(std::shared_ptr<DailyQuestsModuleState> state, EventManager& events,
                                     SharedLogicTime& time, const IDefinitions& definitions, SharedLogicRandom& random,
                                     Globals& globals, ItemsInitModule& itemsInit, ExpBoostModule& boosts,
                                     di::LazyDependency<IExperienceModule> experience,
                                     MoneyModule& money, QuestModule& quests, Logger<DailyQuestsModule> logger)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      definitions_(&definitions),
      random_(&random),
      globals_(&globals),
      itemsInit_(&itemsInit),
      boosts_(&boosts),
      experience_(std::move(experience)),
      money_(&money),
      quests_(&quests),
      logger_(std::move(logger)),
      _questBlockChecker(State(), globals, PremiumConstantsOf(definitions)) {
  // A list is created together with its first reward, so the calls of front() on these lists
  // elsewhere do not meet an empty one.
  for (const DailyQuestsReward* reward : AllDefinitionsOf<DailyQuestsReward>(definitions)) {
    if (auto* list = _rewardsByPoint.Find(reward->MarathonProgressPoints)) {
      list->push_back(reward);
    } else {
      _rewardsByPoint.Add(reward->MarathonProgressPoints, {reward});
    }
  }
  for (const QuestConfig* quest : AllDefinitionsOf<QuestConfig>(definitions))
    if (quest->QuestType == QuestType::Daily) _quests.push_back(quest);
  events.SubscribeTo(BindEventHandler<&DailyQuestsModule::OnQuestCompleted>(this));
  events.SubscribeTo(BindEventHandler<&DailyQuestsModule::OnPremiumActivate>(this));
  events.SubscribeTo(BindEventHandler<&DailyQuestsModule::OnPremiumDeactivate>(this));
}

// Looked up on every call and not kept, unlike the premium constants given to the block checker.
const QuestConstants& DailyQuestsModule::Constants() const {
  static const QuestConstants none;
  const auto all = AllDefinitionsOf<QuestConstants>(*definitions_);
  return all.empty() ? none : *all.front();
}

// Gives the latest one o'clock strictly before now, in the time stamps' own day count. 15:00 gives
// 01:00 today, while 00:30 and exactly 01:00 give 01:00 yesterday. The double remainder keeps t
// within the day for negative stamps too.
SharedLogicTimeStamp DailyQuestsModule::GridAnchor(SharedLogicTimeStamp now) {
  const int64_t t = ((now.Value % kDay) + kDay) % kDay;
  return t > kHour ? now.Value - t + kHour : now.Value - t + kHour - kDay;
}

// The experience module is resolved lazily; while it is absent the level counts as 0.
int32_t DailyQuestsModule::Level() const {
  const auto* experience = experience_.Value();
  return experience ? experience->GetLvl() : 0;
}

bool DailyQuestsModule::IsCorrectPlayerLvl() const {
  return static_cast<int64_t>(Level()) >= static_cast<int64_t>(Constants().DailyMarathonMinLevel);
}

uint32_t DailyQuestsModule::GetInitialResetPoints() const {
  return globals_->IsPremium() ? Constants().DailyQuestResetPointsPremium : Constants().DailyQuestResetPoints;
}

bool DailyQuestsModule::NeedRenew() const {
  return IsCorrectPlayerLvl() && time_->GetTimeStamp().Value >= GetRenewTime().Value;
}

// The larger of the two maxima applies to all players, so gaining or losing premium does not move
// the end of the marathon.
uint32_t DailyQuestsModule::GetMaxDailyMarathonProgress() const {
  return std::max(Constants().MaxDailyMarathonPoints, Constants().MaxDailyMarathonPointsPremium);
}

float DailyQuestsModule::GetMarathonProgress() const {
  return static_cast<float>(State().CurrentMarathonPoints) / static_cast<float>(GetMaxDailyMarathonProgress());
}

// Where the regular maximum lies on the whole progress scale: 20 regular points against 25 premium
// ones give 0.8.
float DailyQuestsModule::GetDailyMaxPointsRatio() const {
  return static_cast<float>(Constants().MaxDailyMarathonPoints) / static_cast<float>(GetMaxDailyMarathonProgress());
}

// Goes negative once the renewal time has passed and Validate has not run yet.
int32_t DailyQuestsModule::GetMarathonRemainingTime() const {
  return static_cast<int32_t>(GetRenewTime().Value - time_->GetTimeStamp().Value);
}

std::vector<const DailyQuestsReward*> DailyQuestsModule::GetRewards() const {
  std::vector<const DailyQuestsReward*> rewards;
  for (const auto& entry : _rewardsByPoint) rewards.push_back(entry.Value.front());
  return rewards;
}

// Premium and ordinary rewards have separate claim marks. A mark holds the highest points claimed,
// so claiming one threshold closes the lower ones of its kind as well.
bool DailyQuestsModule::CanTake(const DailyQuestsReward& reward) const {
  const uint32_t points = reward.MarathonProgressPoints;
  if (State().CurrentMarathonPoints < points) return false;
  if (reward.IsPremium) return globals_->IsPremium() && State().LastPremiumPointsTakeReward < points;
  return State().LastPointsTakeReward < points;
}

bool DailyQuestsModule::CanTakeReward(uint32_t progressPoints) const {
  return CanTake(*_rewardsByPoint.At(progressPoints).front());
}

bool DailyQuestsModule::HasLock(uint32_t points) const {
  const auto* rewards = _rewardsByPoint.Find(points);
  return rewards != nullptr && rewards->front()->IsPremium && !globals_->IsPremium();
}

// Tells whether the threshold is still unclaimed. Unlike CanTake, it looks neither at the current
// points nor at the premium status.
bool DailyQuestsModule::CanBeShown(uint32_t points) const {
  const auto* rewards = _rewardsByPoint.Find(points);
  if (rewards != nullptr && rewards->front()->IsPremium) return State().LastPremiumPointsTakeReward < points;
  return State().LastPointsTakeReward < points;
}

bool DailyQuestsModule::IsActive(const QuestConfig& quest) const { return quests_->IsQuestActive(quest.Id); }

std::vector<const QuestConfig*> DailyQuestsModule::GetActiveQuests() const {
  std::vector<const QuestConfig*> active;
  for (const QuestConfig* quest : _quests)
    if (IsActive(*quest)) active.push_back(quest);
  // The stable sort keeps quests with equal points in the order of their definitions.
  std::stable_sort(active.begin(), active.end(), [](const QuestConfig* a, const QuestConfig* b) {
    return a->MarathonProgressPoints < b->MarathonProgressPoints;
  });
  return active;
}

bool DailyQuestsModule::AnyQuestActive() const {
  return std::any_of(_quests.begin(), _quests.end(), [&](const QuestConfig* q) { return IsActive(*q); });
}

// Active quests or points already earned keep the marathon going even for a player below the
// minimum level.
bool DailyQuestsModule::IsMarathonActive() const {
  return IsCorrectPlayerLvl() || AnyQuestActive() || State().CurrentMarathonPoints != 0;
}

bool DailyQuestsModule::IsPremiumQuest(const std::string& questId) const {
  if (!_questBlockChecker.ReleasedByPremium()) return false;
  const QuestConfig* quest = DailyQuest(questId);
  return quest != nullptr && AdditionalQuestBlockChecker::IsSuitableQuest(*quest) && IsActive(*quest);
}

const QuestConfig* DailyQuestsModule::DailyQuest(const std::string& questId) const {
  for (const QuestConfig* quest : _quests)
    if (quest->Id == questId) return quest;
  return nullptr;
}

// Between renewals this just checks the ad slot. On a new day the points, claim marks and renewal
// time must be reset before RefreshQuests, which reads the points and the renewal time to choose
// quests.
void DailyQuestsModule::Validate() {
  LogInformation(logger_.Get(), " validate daily quests");
  if (!NeedRenew()) {
    CheckBlockQuest();
    return;
  }
  LogInformation(logger_.Get(), "renew daily quests");
  DailyQuestsModuleState& s = State();
  s.CurrentMarathonPoints = 0;
  s.CurrentQuestResetPoints = GetInitialResetPoints();
  s.LastPointsTakeReward = 0;
  s.LastPremiumPointsTakeReward = 0;
  const int64_t now = time_->GetTimeStamp().Value;
  // The anchor is set once, and later renewals step from it in whole days. A player back 3.4 days
  // after the anchor gets a renewal time of anchor plus 3 days, so missed days are skipped and the
  // hour does not drift.
  if (s.StartMarathonTimeStamp.Value == 0) s.StartMarathonTimeStamp = GridAnchor(now);
  const int64_t days = (now - s.StartMarathonTimeStamp.Value) / kDay;
  s.LastRenewTimestamp = s.StartMarathonTimeStamp.Value + days * kDay;
  for (const QuestConfig* quest : _quests) quests_->RenewQuest(quest->Id);
  _questBlockChecker.MarkAsNeedWatchedAds();
  RefreshQuests(nullptr, false);
  events_->PushEvent<RenewDailyQuestsModuleEvent>();
}

// Refills when no ad mark holds the slot and no quest suited to it is active.
void DailyQuestsModule::CheckBlockQuest() {
  if (_questBlockChecker.NeedToShow()) return;
  const bool threeActive = std::any_of(_quests.begin(), _quests.end(), [&](const QuestConfig* q) {
    return AdditionalQuestBlockChecker::IsSuitableQuest(*q) && IsActive(*q);
  });
  if (!threeActive) RefreshQuests(nullptr, false);
}

// Fills the open slots with randomly drawn quests. With resetQuest, just a slot of that quest's
// points is refilled and the quest itself is not drawn; without it, or if it is worth 0 points,
// all configured slots are considered. afterRemoveMark lets the ad slot fall back to quests
// already used this day.
void DailyQuestsModule::RefreshQuests(const QuestConfig* resetQuest, bool afterRemoveMark) {
  LogInformation(logger_.Get(), "refresh daily quests");
  // A finished marathon draws nothing more: the mark is cleared and the quests still active are
  // renewed.
  if (IsMaxMarathonPoints()) {
    _questBlockChecker.ClearAdsMark();
    for (const QuestConfig* quest : _quests)
      if (IsActive(*quest)) quests_->RenewQuest(quest->Id);
    return;
  }
  uint32_t active = 0;
  std::vector<uint32_t> needed;
  if (resetQuest != nullptr && resetQuest->MarathonProgressPoints != 0) {
    needed.push_back(resetQuest->MarathonProgressPoints);
  } else {
    needed = NeededPointsInQuests;
  }
  int32_t taken = 0;
  bool adsQuestActive = false;
  for (const QuestConfig* quest : _quests) {
    if (!IsActive(*quest)) continue;
    LogInformation(logger_.Get(), "can not add " + quest->Id + " to dice table : already active");
    active += quest->MarathonProgressPoints;
    ++taken;
    // An active quest occupies a slot of its own value. If slots of 1, 1, 2 and 3 were needed and
    // quests worth 1 and 3 were active, 1 and 2 would stay open.
    RemoveFirst(needed, quest->MarathonProgressPoints);
    if (AdditionalQuestBlockChecker::IsSuitableQuest(*quest)) adsQuestActive = true;
  }
  LogInformation(logger_.Get(), std::string("Active quest eith ads exist ") + (adsQuestActive ? "True" : "False"));
  const bool slot3Free = Contains(needed, AdditionalQuestBlockChecker::MarathonPointsForShowing);
  if (adsQuestActive && !slot3Free) _questBlockChecker.ClearAdsMark();
  // Holds the slot empty until the mark is gone. Its points still count as active, so the other
  // slots are not filled beyond what the marathon needs.
  if (slot3Free && _questBlockChecker.NeedToShow()) {
    active += AdditionalQuestBlockChecker::MarathonPointsForShowing;
    RemoveFirst(needed, AdditionalQuestBlockChecker::MarathonPointsForShowing);
  }
  const uint32_t max = GetMaxDailyMarathonProgress();
  // Clearing the mark here does not reopen a slot held back just above; that slot has already left
  // the needed list for this pass.
  if (max - State().CurrentMarathonPoints <= 2 && !adsQuestActive) _questBlockChecker.ClearAdsMark();

  const int64_t lastRenew = State().LastRenewTimestamp.Value;
  // Runs over a reversed copy because needed is changed inside the loop.
  const std::vector<uint32_t> slots(needed.rbegin(), needed.rend());
  for (const uint32_t f : slots) {
    // With a maximum of 20, 15 points earned and 5 in active quests, nothing more is drawn. The
    // sum is taken in 64 bits so that it cannot wrap, and with no active points the loop goes on.
    if (active != 0 && static_cast<uint64_t>(active) + State().CurrentMarathonPoints >= max) {
      LogInformation(logger_.Get(), "enough points in active quests to complete the marathon");
      _questBlockChecker.ClearAdsMark();
      return;
    }
    DailyQuestsDiceTable table;
    for (const QuestConfig* quest : _quests) {
      if (quest == resetQuest || quest->MarathonProgressPoints != f || !quests_->CanTakeQuest(quest->Id) ||
          IsActive(*quest))
        continue;
      // The first choice is quests neither taken nor renewed since the day began, so a quest does
      // not come back while unused ones of the same value are left.
      if (quests_->GetLastQuestTakeTime(quest->Id).Value < lastRenew &&
          quests_->GetLastRenewTimeStamp(quest->Id).Value < lastRenew)
        table.AddUnit({quest->Id, 1.0f});
    }
    // The fallback reopens used quests, but just for a replacement, for a player with no quest at
    // all, or for the ad slot after its mark was removed. Other slots stay empty until a later
    // refresh.
    if (table.Units().empty() &&
        (resetQuest != nullptr || taken == 0 ||
         (f == AdditionalQuestBlockChecker::MarathonPointsForShowing && afterRemoveMark))) {
      LogInformation(logger_.Get(), "all daily quests completed");
      for (const QuestConfig* quest : _quests) {
        if (quest == resetQuest || IsActive(*quest)) continue;
        // The reset covers quests of every value, while just those matching this slot enter the
        // table.
        if (quests_->GetQuestState(QuestParameterType::IsRewardTaken, quest->Id) ||
            quests_->GetLastQuestTakeTime(quest->Id).Value < lastRenew)
          quests_->ResetQuest(quest->Id);
        if (quests_->CanTakeQuest(quest->Id) && quest->MarathonProgressPoints == f) table.AddUnit({quest->Id, 1.0f});
      }
    }
    // Ends the whole refresh and not just this slot, so the slots after it are not tried.
    if (table.Units().empty()) return;
    const std::string id = table.Dice(*random_).Id;
    quests_->RenewQuest(id);
    quests_->TakeQuest(id);
    events_->PushEvent(DailyQuestTakenEvent{});
    // Later slots see the new quest in the points check above, and the raised taken count closes
    // the fallback for a player without quests.
    active += f;
    RemoveFirst(needed, f);
    ++taken;
  }
}

void DailyQuestsModule::CompleteQuest(const std::string& questId) {
  const QuestConfig* quest = definitions_->Get<QuestConfig>(questId);
  if (quest == nullptr || quest->QuestType != QuestType::Daily) {
    LogWarning(logger_.Get(), "can not complete " + questId + " : not a daily quest");
    return;
  }
  // An unfinished quest, or one whose reward is already taken, adds no points and pushes no event.
  if (!quests_->GetQuestState(QuestParameterType::IsCompleted, questId) ||
      quests_->GetQuestState(QuestParameterType::IsRewardTaken, questId))
    return;
  // Marked before the refresh at the end, so that the refresh can hold the slot back instead of
  // drawing a new quest at once.
  if (AdditionalQuestBlockChecker::IsSuitableQuest(*quest)) _questBlockChecker.MarkAsNeedWatchedAds();
  DailyQuestsModuleState& s = State();
  const uint32_t before = s.CurrentMarathonPoints;
  const uint32_t max = GetMaxDailyMarathonProgress();
  // Added in 64 bits and capped. From 18 points with a maximum of 20, a quest worth 3 ends at 20,
  // while the event below still carries 3. The finish event is sent on reaching the maximum and
  // not again at it.
  const uint64_t sum = static_cast<uint64_t>(before) + quest->MarathonProgressPoints;
  s.CurrentMarathonPoints = static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
  if (sum >= max) {
    s.CurrentMarathonPoints = max;
    if (before != max) events_->PushEvent(FinishDailyQuestsMarathonEvent{});
  }
  events_->PushEvent(SetDailyMarathonPointsEvent{false, quest->MarathonProgressPoints, questId, s.CurrentMarathonPoints});
  quests_->CollectReward(questId, false);
  // Reports the thresholds crossed by this quest: going from 4 to 7 reports 5 and 7 but not 4.
  for (const auto& entry : _rewardsByPoint)
    if (before < entry.Key && entry.Key <= s.CurrentMarathonPoints)
      events_->PushEvent(DailyQuestMarathonRewardAchievedEvent{entry.Value.front()});
  RefreshQuests(quest, false);
  events_->PushEvent<RenewDailyQuestsModuleEvent>();
}

// Picks the reward variant for the player's level: the last one whose level is below it, or else
// the first. With variants for 1, 10 and 20, level 15 gets the one for 10 and level 10 the one for
// 1. A level under the lowest variant gets null.
const DailyQuestsReward* DailyQuestsModule::GetRewardToTake(const List<const DailyQuestsReward*>& rewards) const {
  std::vector<const DailyQuestsReward*> sorted(rewards.begin(), rewards.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const DailyQuestsReward* a, const DailyQuestsReward* b) { return a->PlayerLvl < b->PlayerLvl; });
  const int64_t level = Level();
  if (sorted.empty() || level < static_cast<int64_t>(sorted.front()->PlayerLvl)) return nullptr;
  const DailyQuestsReward* chosen = sorted.front();
  for (const DailyQuestsReward* reward : sorted) {
    if (static_cast<int64_t>(reward->PlayerLvl) >= level) break;
    chosen = reward;
  }
  return chosen;
}

void DailyQuestsModule::TakeReward(const DailyQuestsReward& questsReward) {
  DailyPayout{definitions_, boosts_, money_, itemsInit_}.Pay(questsReward.Reward, kMailSource,
                                                             questsReward.RewardLifetime);
}

// Pays one reward per call, the first one that can be taken. This counts on entries in rising
// order of points: were 10 claimed before 5, the claim mark would close 5.
void DailyQuestsModule::TryTakeRewards() {
  for (const auto& entry : _rewardsByPoint) {
    const uint32_t k = entry.Key;
    if (k > State().CurrentMarathonPoints) return;
    const DailyQuestsReward* reward = GetRewardToTake(entry.Value);
    if (reward == nullptr) continue;
    // Skips instead of stopping, so a premium reward the player cannot take does not block
    // ordinary ones further on.
    if (!CanTake(*reward)) {
      LogInformation(logger_.Get(), "can not take daily quest marathon reward " + std::to_string(k));
      continue;
    }
    if (reward->IsPremium) {
      State().LastPremiumPointsTakeReward = k;
    } else {
      State().LastPointsTakeReward = k;
    }
    TakeReward(*reward);
    events_->PushEvent(DailyQuestMarathonRewardTakeEvent{reward});
    LogInformation(logger_.Get(), "take daily quest marathon reward " + std::to_string(k));
    events_->PushEvent(TakeDailyQuestMarathonRewardEvent{});
    return;
  }
}

void DailyQuestsModule::TryResetQuest(const std::string& questId) {
  if (!CanResetQuest(questId)) return;
  const QuestConfig* quest = definitions_->Get<QuestConfig>(questId);
  if (quest == nullptr || quest->QuestType != QuestType::Daily || !IsActive(*quest)) {
    LogWarning(logger_.Get(), "can not reset " + questId + " : not an active daily quest");
    return;
  }
  // The reset point is spent after the quest is known to be an active daily one, so a refused
  // reset costs nothing.
  --State().CurrentQuestResetPoints;
  quests_->RenewQuest(questId);
  events_->PushEvent(ResetDailyQuestEvent{quest});
  RefreshQuests(quest, false);
  events_->PushEvent<RenewDailyQuestsModuleEvent>();
}

void DailyQuestsModule::ClearAdsMark() {
  _questBlockChecker.ClearAdsMark();
  RefreshQuests(nullptr, true);
  events_->PushEvent<DailyQuestRemoveMarkEvent>();
}

// Just tells listeners that the quest is finished; the marathon points are added by CompleteQuest.
void DailyQuestsModule::OnQuestCompleted(const QuestCompletedEvent& e) {
  if (e.Quest != nullptr && e.Quest->QuestType == QuestType::Daily) events_->PushEvent<RenewDailyQuestsModuleEvent>();
}

void DailyQuestsModule::OnPremiumActivate(const PremiumActivateEvent& e) {
  RefreshQuests(nullptr, false);
  const QuestConstants& constants = Constants();
  // Adds the difference and not the full premium amount, so spent points stay spent: with 1
  // regular and 3 premium points, a player at 0 goes to 2. StateChanged keeps an activation that
  // changes nothing from adding it again.
  if (constants.DailyQuestResetPoints < constants.DailyQuestResetPointsPremium && e.StateChanged)
    State().CurrentQuestResetPoints += constants.DailyQuestResetPointsPremium - constants.DailyQuestResetPoints;
  events_->PushEvent<DailyQuestRemoveMarkEvent>();
}

// Reset points added on activation are not taken back here; the next renewal sets the count
// afresh.
void DailyQuestsModule::OnPremiumDeactivate(const PremiumDeactivateEvent&) {
  RefreshQuests(nullptr, false);
  events_->PushEvent<DailyQuestRemoveMarkEvent>();
}

CAIRN_STATE_TYPE_ENTRY(DailyQuestsModuleState);

}  // namespace cairn
