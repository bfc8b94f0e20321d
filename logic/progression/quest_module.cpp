/*
 * Moves quests from taken to completed to reward taken, measuring them against the statistics'
 * counters. The constructor indexes the quests with their conditions and requirements; later
 * events lead to Rescan, which takes quests whose requirements hold and completes taken ones.
 * Taking, completing and collecting go through SetQuestState, which can set off further steps: a
 * completion may pay a reward, and a reward taken starts another search for quests to take. Flags,
 * time stamps and start counters live in the QuestContainer state, while definitions are only
 * read. CheckQuestDefinitions needs no module and tests the records on their own.
 */
#include "logic/progression/quest_module.h"

#include <algorithm>

#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "core/random/argument_errors.h"
#include "logic/building/building_state.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/reward_collect_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"

namespace cairn {

namespace {

// An enum value with no name is given as its number, so an error message can still show it.
template <class E>
std::string NameText(E value) {
  const auto name = EnumName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int64_t>(value));
}

// Every And entry must hold (the walk stops at the first that does not); when there is an Or
// entry, one of them must hold.
template <class Entries, class Eval>
bool Evaluate(const Entries& entries, Eval&& eval) {
  // An Or entry that holds doesn't end the walk, because a later And entry can still fail the
  // whole.
  bool hasOr = false;
  bool anyOr = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool holds = eval(i);
    switch (entries[i]->ComparerType) {
      case ComparerType::And:
        if (!holds) return false;
        break;
      case ComparerType::Or:
        hasOr = true;
        anyOr = anyOr || holds;
        break;
      default: {
        const std::string text = NameText(entries[i]->ComparerType);
        throw ArgumentOutOfRangeError(text, "no comparer type is " + text);
      }
    }
  }
  // An empty list holds, so a quest without requirements can be taken and one without conditions
  // completes once taken. And true with Or false gives false; And true with Or false and Or true
  // gives true.
  return !hasOr || anyOr;
}

// The types CheckRequiresByType answers from quest flags instead of statistics. Keep the two in
// step: CheckQuestDefinitions uses this to exempt them from the statistics' own test.
bool IsQuestStateType(ActionType type) {
  return type == ActionType::QuestCompleted || type == ActionType::QuestNotCompleted ||
         type == ActionType::QuestTaken || type == ActionType::QuestNotTaken;
}

}  // namespace

QuestModule::QuestModule(std::shared_ptr<QuestContainer> state, const IDefinitions& definitions, EventManager& events,
                         Logger<QuestModule> logger, Globals& globals, MoneyModule& money,
                         StatisticModule& statistics,
                         di::LazyDependency<IExperienceGain> experience,
                         RewardCollectModule& rewards, SharedLogicTime& time)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      logger_(std::move(logger)),
      globals_(&globals),
      money_(&money),
      statistics_(&statistics),
      experience_(std::move(experience)),
      rewards_(&rewards),
      time_(&time) {
  const auto all = AllQuestConfigs(definitions);
  quests_.assign(all.begin(), all.end());
  for (const QuestConfig* quest : quests_) {
    // Gives every quest an entry, even with no records, and refuses a second quest with the same
    // id, whose records could not be told apart.
    if (!requires_.emplace(quest->Id, std::vector<const QuestRequiresConfig*>{}).second) throw DuplicateKeyError();
    conditions_.emplace(quest->Id, std::vector<const QuestConditionsConfig*>{});
  }
  // A record naming an unknown quest is dropped here.
  for (const QuestRequiresConfig* r : AllDefinitionsOf<QuestRequiresConfig>(definitions)) {
    if (auto it = requires_.find(r->QuestId); it != requires_.end()) it->second.push_back(r);
  }
  // Document order must be kept: a condition's position in this list is the index under which its
  // start counter is stored, so reordering would pair conditions with the wrong baselines.
  for (const QuestConditionsConfig* c : AllDefinitionsOf<QuestConditionsConfig>(definitions)) {
    if (auto it = conditions_.find(c->QuestId); it != conditions_.end()) it->second.push_back(c);
  }
  // Subscribed after the indexes are filled, because the handlers walk them.
  events.SubscribeTo(BindEventHandler<&QuestModule::OnStatsChanged>(this));
  events.SubscribeTo(BindEventHandler<&QuestModule::OnEnergyChanged>(this));
  events.SubscribeTo(BindEventHandler<&QuestModule::OnFactoryRecovery>(this));
  events.SubscribeTo(BindEventHandler<&QuestModule::OnExperience>(this));
  events.SubscribeTo(BindEventHandler<&QuestModule::OnUpgradeBuild>(this));
}

const QuestConfig& QuestModule::Definition(const std::string& questId) const {
  // The id may name a record of another class, which the store answers with no record.
  const QuestConfig* quest = definitions_->Get<QuestConfig>(std::string_view(questId));
  if (quest == nullptr) throw DefinitionNotFoundError("the record " + questId + " is no quest");
  return *quest;
}

// Unlike Definition, which throws, an unknown id gives null here, so the caller must check the
// result.
const QuestConfig* QuestModule::GetQuestByID(const std::string& questId) const {
  const QuestConfig* quest = nullptr;
  return definitions_->TryGetValue<QuestConfig>(std::string_view(questId), quest) ? quest : nullptr;
}

const std::vector<const QuestConditionsConfig*>& QuestModule::GetConditions(const std::string& questId) const {
  auto it = conditions_.find(questId);
  // The empty member list lets an unknown quest be answered by reference too; a temporary would
  // dangle.
  return it == conditions_.end() ? noConditions_ : it->second;
}

const std::vector<const QuestRequiresConfig*>& QuestModule::GetRequires(const std::string& questId) const {
  auto it = requires_.find(questId);
  return it == requires_.end() ? noRequires_ : it->second;
}

// Adds the counters of the listed ids; no ids give 0, and an id listed twice counts twice. The sum
// is made in unsigned arithmetic because signed overflow is undefined, so 2147483647 plus 1 wraps
// to -2147483648.
int32_t QuestModule::StatisticSum(const QuestConditionsConfig& condition) const {
  int32_t sum = 0;
  for (const std::string& id : condition.ItemIds) {
    sum = static_cast<int32_t>(static_cast<uint32_t>(sum) +
                               static_cast<uint32_t>(statistics_->GetStatisticCount(condition.ActionType, id)));
  }
  return sum;
}

bool QuestModule::CheckCondition(const QuestConfig& quest, int32_t index,
                                 const QuestConditionsConfig& condition) const {
  // Here Counter and the start counter play no part: the listed quests must all be completed, and
  // an empty list holds.
  if (condition.ActionType == ActionType::QuestCompleted) {
    return std::all_of(condition.ItemIds.begin(), condition.ItemIds.end(), [&](const std::string& id) {
      return GetQuestState(QuestParameterType::IsCompleted, id);
    });
  }
  // Only what was gained beyond the start counter counts. With a baseline of 40 and Counter 5, a
  // sum of 44 gives 4 and fails, while 45 gives 5 and holds. The subtraction is done in 64 bits so
  // it can't overflow.
  const int64_t progress =
      static_cast<int64_t>(StatisticSum(condition)) - State().GetQuestStartCounters(quest.Id, index);
  return progress >= condition.Counter;
}

bool QuestModule::CheckQuestCompleted(const QuestConfig& quest) const {
  const auto& conditions = GetConditions(quest.Id);
  return Evaluate(conditions,
                  [&](size_t i) { return CheckCondition(quest, static_cast<int32_t>(i), *conditions[i]); });
}

// The four quest-state checks use only the requirement's id; compareType and counter matter just
// for the statistics checks in the default case.
bool QuestModule::CheckRequiresByType(ActionType conditionType, CompareType compareType,
                                      const std::string& reqirement, int32_t counter) const {
  switch (conditionType) {
    case ActionType::QuestCompleted: return GetQuestState(QuestParameterType::IsCompleted, reqirement);
    case ActionType::QuestNotCompleted: return !GetQuestState(QuestParameterType::IsCompleted, reqirement);
    case ActionType::QuestTaken: return GetQuestState(QuestParameterType::IsTaken, reqirement);
    case ActionType::QuestNotTaken: return !GetQuestState(QuestParameterType::IsTaken, reqirement);
    default: return statistics_->CheckConditionByType(compareType, reqirement, counter, conditionType);
  }
}

bool QuestModule::CanTakeQuestByRequires(const std::string& questId) const {
  const auto& reqs = GetRequires(questId);
  return Evaluate(reqs, [&](size_t i) {
    const QuestRequiresConfig& r = *reqs[i];
    return CheckRequiresByType(r.QuestRequiresType, r.CompareType, r.Requirement, r.Count);
  });
}

// A quest without an entry in the state can't be taken. One whose reward was taken stays refused
// until RenewQuest or ResetQuest clears its flags.
bool QuestModule::CanTakeQuest(const std::string& questId) const {
  const QuestContainerObj* obj = State().Find(QuestHashName(questId));
  return obj != nullptr && !obj->IsRewardTaken && !obj->IsTaken && CanTakeQuestByRequires(questId);
}

// Leaves out tutorial, daily, diary and trader quests, which have to be taken by a direct call.
// TakeQuest can lead back into this walk through an automatic reward, so CanTakeQuest reads the
// flags afresh for each quest, and one taken by the inner walk is not taken again.
void QuestModule::CheckQuestsTakeRequirements() {
  for (const QuestConfig* quest : quests_) {
    if (quest->IsTutorialQuest || quest->QuestType == QuestType::Daily || quest->QuestType == QuestType::Diary ||
        quest->IsQuestTraderQuest) {
      continue;
    }
    if (CanTakeQuest(quest->Id)) TakeQuest(quest->Id);
  }
}

void QuestModule::TryTakeQuest(const QuestConfig& quest) {
  if (CanTakeQuest(quest.Id)) TakeQuest(quest.Id);
}

// Doesn't test the requirements; callers that need them use CanTakeQuest first. Taking a quest
// again leaves its start counters alone, so its progress isn't lost.
void QuestModule::TakeQuest(const std::string& questID) {
  const QuestConfig& quest = Definition(questID);
  if (!GetQuestState(QuestParameterType::IsTaken, questID)) {
    const auto& conditions = GetConditions(quest.Id);
    for (size_t i = 0; i < conditions.size(); ++i) {
      // Written before IsTaken is set, since completion checks of a taken quest read these
      // baselines. With a sum of 40 and Counter 5, FromStart stores 40 and the quest needs 45;
      // without it 0 is stored and the quest is already fulfilled.
      State().SetQuestStartCounters(quest.Id, static_cast<int32_t>(i), quest.FromStart ? StatisticSum(*conditions[i]) : 0);
    }
    SetQuestState(QuestParameterType::IsTaken, questID, true);
  }
  // Earlier progress may already meet the conditions, so the quest can complete in the same call.
  CheckActiveQuestsComplete();
}

// SetQuestState calls this again after a completion. The recursion ends because a quest already
// completed makes SetQuestState return at once. A completed quest stays so even if its conditions
// no longer hold, as the flag is only ever set here.
void QuestModule::CheckActiveQuestsComplete() {
  for (const QuestConfig* quest : quests_) {
    const QuestContainerObj* obj = State().Find(QuestHashName(quest->Id));
    if (obj == nullptr || !obj->IsTaken || obj->IsRewardTaken) continue;
    if (CheckQuestCompleted(*quest)) SetQuestState(QuestParameterType::IsCompleted, quest->Id, true);
  }
}

// Looks at the conditions alone, not at IsTaken. The result says whether they hold now, so it is
// true again for a quest completed earlier.
bool QuestModule::TryCompleteActiveQuest(const std::string& questId) {
  const bool done = CheckQuestCompleted(Definition(questId));
  if (done) SetQuestState(QuestParameterType::IsCompleted, questId, true);
  return done;
}

// Taking comes first so that a newly taken quest can complete in the same pass. The second call is
// still needed when nothing was taken.
void QuestModule::Rescan() {
  CheckQuestsTakeRequirements();
  CheckActiveQuestsComplete();
}

void QuestModule::SetQuestState(QuestParameterType type, const std::string& questId, bool state) {
  // Setting a flag to the value it has does nothing and pushes no event, which is also what stops
  // the nested calls below from going round forever.
  if (GetQuestState(type, questId) == state) return;
  const QuestConfig& quest = Definition(questId);
  const QuestHashName id(questId);
  switch (type) {
    case QuestParameterType::IsCompleted:
      // Must precede CollectReward, which refuses a quest that isn't completed.
      State().Get(id).IsCompleted = state;
      if (state) {
        if (quest.AutoReward) {
          CollectReward(questId, true);
        } else {
          // The completed quest keeps its own tracking while the others lose theirs. These flags
          // are written directly, so no ParameterQuestUpdatedEvent is pushed for them.
          for (QuestContainerObj& other : State().AllQuests) {
            if (other.Id != id) other.IsTracked = false;
          }
        }
        statistics_->StoreStatitic(ActionType::CompleteQuestNTimes, questId, 1);
        events_->PushEvent(QuestCompletedEvent{&quest});
        // Other active quests may have this completion among their conditions.
        CheckActiveQuestsComplete();
      }
      break;
    case QuestParameterType::IsRewardTaken:
      if (state) {
        events_->PushEvent(QuestRewardTakenEvent{&quest});
        State().Get(id).IsRewardTaken = true;
        // A quest whose reward is taken is finished and must not stay tracked. CollectReward asks
        // for the same afterwards, which then has no effect.
        if (State().Get(id).IsTracked) SetQuestState(QuestParameterType::IsTracked, questId, false);
      } else {
        State().Get(id).IsRewardTaken = false;
      }
      // Runs for both values of the flag, because CanTakeQuest depends on it.
      CheckQuestsTakeRequirements();
      break;
    case QuestParameterType::IsTracked:
      // Clearing the flag everywhere first keeps at most one quest tracked.
      for (QuestContainerObj& other : State().AllQuests) other.IsTracked = false;
      State().Get(id).IsTracked = state;
      break;
    case QuestParameterType::IsTaken:
      if (state) {
        State().Get(id).LastTakeTimeStamp = time_->GetTimeStamp();
        events_->PushEvent(QuestTakenEvent{&quest});
      }
      State().Get(id).IsTaken = state;
      break;
    case QuestParameterType::IsSeen: State().Get(id).IsSeen = state; break;
    default: throw ArgumentOutOfRangeError("type", "no quest flag is named by " + NameText(type));
  }
  // Comes after the nested changes. For a quest with AutoReward, the updates for IsTaken's later
  // stages arrive as IsRewardTaken first and IsCompleted last, so a listener can't rely on
  // completion being reported before the reward.
  events_->PushEvent(ParameterQuestUpdatedEvent{type, questId, state, quest.QuestType});
}

bool QuestModule::RewardForQuestIsPremium(const std::string& questId) const {
  const QuestConfig& quest = Definition(questId);
  // A premium player gets the normal reward when none of the three premium parts is set.
  return globals_->IsPremium() && (quest.QuestRewardMoneyPremium != 0 || quest.QuestRewardExpPremium != 0 ||
                                   quest.QuestRewardItemPremium.Count() != 0);
}

void QuestModule::Pay(const QuestConfig& quest, bool collectAllToMail) {
  // One choice covers items, experience and money together. With 100 experience and 20 money
  // normally, and only 50 premium money set, a premium player gets 50 money and no experience.
  const bool premium = RewardForQuestIsPremium(quest.Id);
  const RewardItems& items = premium ? quest.QuestRewardItemPremium : quest.QuestRewardItem;
  const int32_t exp = premium ? quest.QuestRewardExpPremium : quest.QuestRewardExp;
  const int32_t money = premium ? quest.QuestRewardMoneyPremium : quest.QuestRewardMoney;
  const auto constants = AllDefinitionsOf<QuestConstants>(*definitions_);
  // Without a QuestConstants record the life time passed on is 0.
  const int64_t lifeTime = constants.empty() ? 0 : constants.front()->QuestRewardLifeTime;
  rewards_->Collect(items, "Quest", collectAllToMail, lifeTime);
  // With no experience receiver available, that part is skipped and the rest is still paid.
  if (auto* experience = experience_.Value()) experience->AddExp(exp, XPReason::Quest);
  // Relies on CheckQuestDefinitions having refused negative amounts: -1 would become 4294967295
  // here.
  money_->AddMoney(static_cast<uint32_t>(money));
}

void QuestModule::CollectReward(const std::string& questId, bool collectAllToMail) {
  const QuestConfig& quest = Definition(questId);
  // Both refusals push an event with a false result, but only this one carries an error type. The
  // repeated collect reports None, so listeners must read the result flag and not the error alone.
  if (!GetQuestState(QuestParameterType::IsCompleted, questId)) {
    events_->PushEvent(
        CollectQuestRewardEvent{questId, false, QuestTakeRewardErrorType::QuestNotCompleted, quest.QuestType});
    LogWarning(logger_.Get(), "Try to get reward from not completed quest");
    return;
  }
  // A reward is paid once: a repeated collect would pay again.
  if (GetQuestState(QuestParameterType::IsRewardTaken, questId)) {
    events_->PushEvent(CollectQuestRewardEvent{questId, false, QuestTakeRewardErrorType::None, quest.QuestType});
    LogWarning(logger_.Get(), "Try to get reward again from quest " + questId);
    return;
  }
  // Payment comes before the flag, whose change starts a new search for quests to take.
  Pay(quest, collectAllToMail);
  SetQuestState(QuestParameterType::IsRewardTaken, questId, true);
  SetQuestState(QuestParameterType::IsTracked, questId, false);
  events_->PushEvent(CollectQuestRewardEvent{questId, true, QuestTakeRewardErrorType::None, quest.QuestType});
}

bool QuestModule::CanCollectReward(const std::string& questId) const {
  return GetQuestState(QuestParameterType::IsCompleted, questId) &&
         !GetQuestState(QuestParameterType::IsRewardTaken, questId) &&
         rewards_->CanCollect(Definition(questId).QuestRewardItem);
}

// Clears the flags directly, so OnRenewQuestEvent is the only event pushed. LastTakeTimeStamp is
// kept, and dropping the start counters lets the next take set new baselines.
void QuestModule::RenewQuest(const std::string& questId) {
  QuestContainerObj& obj = State().Get(QuestHashName(questId));
  obj.IsCompleted = obj.IsRewardTaken = obj.IsTracked = obj.IsTaken = obj.IsSeen = false;
  obj.StartCounters = {};
  obj.LastRenewTimeStamp = time_->GetTimeStamp();
  events_->PushEvent(OnRenewQuestEvent{questId});
}

// Goes further than RenewQuest: both time stamps return to their default value, and no renewal
// time is recorded.
void QuestModule::ResetQuest(const std::string& questId) {
  QuestContainerObj& obj = State().Get(QuestHashName(questId));
  obj.IsCompleted = obj.IsRewardTaken = obj.IsTracked = obj.IsTaken = obj.IsSeen = false;
  obj.StartCounters = {};
  obj.LastRenewTimeStamp = SharedLogicTimeStamp{};
  obj.LastTakeTimeStamp = SharedLogicTimeStamp{};
  events_->PushEvent(OnRenewQuestEvent{questId});
}

void QuestModule::HandleDefsChange() {
  // The state is filled before the walk because CanTakeQuest refuses a quest that has no entry
  // there.
  State().FillAllQuests(*definitions_);
  CheckQuestsTakeRequirements();
}

int32_t QuestModule::GetConditionProgressCount(const QuestConfig& quest, int32_t condID,
                                               const QuestConditionsConfig& cond) const {
  // Counts the completed quests in the list, so two done out of three give 2.
  if (cond.ActionType == ActionType::QuestCompleted) {
    return static_cast<int32_t>(std::count_if(cond.ItemIds.begin(), cond.ItemIds.end(), [&](const std::string& id) {
      return GetQuestState(QuestParameterType::IsCompleted, id);
    }));
  }
  return StatisticSum(cond) - State().GetQuestStartCounters(quest.Id, condID);
}

float QuestModule::GetNormalizedProgress(const QuestConfig& quest) const {
  const auto& conditions = GetConditions(quest.Id);
  // Nothing to do counts as full progress, and the division of zero by zero is avoided.
  if (conditions.empty()) return 1.0f;
  int64_t progress = 0;
  int64_t needed = 0;
  for (size_t i = 0; i < conditions.size(); ++i) {
    progress += GetConditionProgressCount(quest, static_cast<int32_t>(i), *conditions[i]);
    needed += conditions[i]->Counter;
  }
  // Conditions are pooled and not averaged: 3 of 5 and 1 of 15 give 4 / 20 = 0.2. Progress beyond
  // a condition's Counter is not cut off, so the result can exceed 1.
  return static_cast<float>(progress) / static_cast<float>(needed);
}

int32_t QuestModule::ComputeQuestStatisticConditionCounter(const QuestConditionsConfig& cond) const {
  // The raw sum, with no start counter subtracted, unlike GetConditionProgressCount.
  return StatisticSum(cond);
}

// A completed quest still counts as active until its reward is taken.
bool QuestModule::IsQuestActive(const std::string& questId) const {
  return GetQuestState(QuestParameterType::IsTaken, questId) &&
         !GetQuestState(QuestParameterType::IsRewardTaken, questId);
}

const std::vector<const QuestConfig*>& QuestModule::GetActiveQuests() {
  // The result is a reference to a member list that the next call rewrites, so a caller that keeps
  // it longer must copy it.
  activeQuests_.clear();
  for (const QuestConfig* quest : quests_) {
    const QuestContainerObj* obj = State().Find(QuestHashName(quest->Id));
    if (obj != nullptr && obj->IsTaken && !obj->IsRewardTaken) activeQuests_.push_back(quest);
  }
  return activeQuests_;
}

int32_t QuestModule::GetActiveQuestCount() const {
  return static_cast<int32_t>(std::count_if(quests_.begin(), quests_.end(),
                                            [&](const QuestConfig* quest) { return IsQuestActive(quest->Id); }));
}

int32_t QuestModule::GetActiveQuestCountByType(QuestType type) const {
  return static_cast<int32_t>(std::count_if(quests_.begin(), quests_.end(), [&](const QuestConfig* quest) {
    return quest->QuestType == type && IsQuestActive(quest->Id);
  }));
}

std::vector<const QuestConfig*> QuestModule::GetAllTakenAndRewardGettedQuestsOfType(QuestType type) const {
  std::vector<const QuestConfig*> out;
  for (const QuestConfig* quest : quests_) {
    const QuestContainerObj* obj = State().Find(QuestHashName(quest->Id));
    // Either flag is enough, so finished quests stay in the list until a renewal or reset clears
    // them.
    if (obj != nullptr && quest->QuestType == type && (obj->IsTaken || obj->IsRewardTaken)) out.push_back(quest);
  }
  return out;
}

std::vector<const QuestConfig*> QuestModule::GetAllTakenAndRewardGettedQuests() const {
  std::vector<const QuestConfig*> out;
  for (const QuestConfig* quest : quests_) {
    const QuestContainerObj* obj = State().Find(QuestHashName(quest->Id));
    if (obj != nullptr && (obj->IsTaken || obj->IsRewardTaken)) out.push_back(quest);
  }
  return out;
}

const QuestConfig* QuestModule::GetTrackedQuest() const {
  for (const QuestContainerObj& obj : State().AllQuests) {
    if (!obj.IsTracked) continue;
    const QuestConfig* quest = nullptr;
    // The walk ends at the first tracked entry, and the result is null if its definition can't be
    // found.
    return definitions_->TryGetValue<QuestConfig>(obj.Id.Value, quest) ? quest : nullptr;
  }
  return nullptr;
}

bool QuestModule::HasAnyNotSeenQuest() const {
  return std::any_of(State().AllQuests.begin(), State().AllQuests.end(),
                     [](const QuestContainerObj& obj) { return obj.IsTaken && !obj.IsSeen; });
}

bool QuestModule::HasAnyNotSeenQuest(QuestType type) const {
  for (const QuestContainerObj& obj : State().AllQuests) {
    if (!obj.IsTaken || obj.IsSeen) continue;
    const QuestConfig* quest = nullptr;
    // The type is known only from the definition, so an entry without one is passed over, though
    // the overload without a type counts it.
    if (definitions_->TryGetValue<QuestConfig>(obj.Id.Value, quest) && quest->QuestType == type) return true;
  }
  return false;
}

bool QuestModule::HasActiveQuestForLocation(const std::string& locationId) const {
  for (const QuestConfig* quest : quests_) {
    if (!IsQuestActive(quest->Id)) continue;
    const auto& tips = quest->TipsShownOnLocations;
    if (std::find(tips.begin(), tips.end(), locationId) != tips.end()) return true;
  }
  return false;
}

// The event's content isn't used; the handler rescans the quests whatever changed.
void QuestModule::OnStatsChanged(const statistic_events::StatsChangedEvent&) { Rescan(); }
void QuestModule::OnEnergyChanged(const ChangeCurrentEnergyEvent&) { Rescan(); }
void QuestModule::OnFactoryRecovery(const FactoryRecoveryEvent&) { Rescan(); }
void QuestModule::OnExperience(const XPUpdateEvent& e) {
  // An update that reports the maximum level starts no rescan.
  if (!e.IsMaxLvl) Rescan();
}
void QuestModule::OnUpgradeBuild(const UpgradeBuildEvent&) { Rescan(); }

// Throws at the first bad record, so the message names one problem at a time. Zero amounts and
// counts pass.
void CheckQuestDefinitions(const IDefinitions& definitions) {
  // Used as a set of known ids: records of other quests are skipped below, as the constructor
  // drops them too.
  std::unordered_map<std::string, bool> quests;
  for (const QuestConfig* quest : AllQuestConfigs(definitions)) {
    quests.emplace(quest->Id, true);
    // Coins are paid as an unsigned amount: a negative one would pay billions.
    const std::string where = "definitions document: QuestConfig '" + quest->Id + "': ";
    for (const auto& [member, money] : {std::pair{"questRewardMoney", quest->QuestRewardMoney},
                                        std::pair{"questRewardMoneyPremium", quest->QuestRewardMoneyPremium}}) {
      if (money < 0) throw DefinitionsError(where + member + " " + std::to_string(money) + " is negative");
    }
    for (const auto& [member, items] : {std::pair{"questRewardItem", &quest->QuestRewardItem},
                                        std::pair{"questRewardItemPremium", &quest->QuestRewardItemPremium}}) {
      for (const auto& [id, count] : *items) {
        if (count < 0)
          throw DefinitionsError(where + member + " " + id + " has the negative count " + std::to_string(count));
      }
    }
  }
  // Evaluate throws on any other value, so testing here reports a bad record before a quest check
  // meets it.
  auto comparerOk = [](ComparerType t) { return t == ComparerType::And || t == ComparerType::Or; };
  for (const QuestRequiresConfig* r : AllDefinitionsOf<QuestRequiresConfig>(definitions)) {
    if (!quests.contains(r->QuestId)) continue;
    const std::string where = "definitions document: QuestRequiresConfig of quest '" + r->QuestId + "' (requirement '" +
                              r->Requirement + "')";
    if (!comparerOk(r->ComparerType)) {
      throw DefinitionsError(where + ": comparerType " + std::to_string(static_cast<int32_t>(r->ComparerType)) +
                             " is neither And (0) nor Or (1)");
    }
    // Quest-state types never reach the statistics, so their compareType isn't tested.
    if (!IsQuestStateType(r->QuestRequiresType) &&
        !StatisticModule::IsValidCondition(r->QuestRequiresType, r->CompareType)) {
      throw DefinitionsError(where + ": questRequiresType " + NameText(r->QuestRequiresType) +
                             " cannot be checked with compareType " + NameText(r->CompareType));
    }
  }
  // Conditions have no compareType to test, since they compare progress with Counter in one fixed
  // way.
  for (const QuestConditionsConfig* c : AllDefinitionsOf<QuestConditionsConfig>(definitions)) {
    if (!quests.contains(c->QuestId)) continue;
    if (!comparerOk(c->ComparerType)) {
      throw DefinitionsError("definitions document: QuestConditionsConfig of quest '" + c->QuestId +
                             "': comparerType " + std::to_string(static_cast<int32_t>(c->ComparerType)) +
                             " is neither And (0) nor Or (1)");
    }
  }
}

}  // namespace cairn
