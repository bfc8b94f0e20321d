/*
 * Builds the saved entries of achievements, wraps them in trackers, mails stage rewards and
 * refuses achievement definitions that could not be wrapped. Progress lives in the module state: a
 * wrapper addresses its entry by index, so entries may be appended but must not be removed or
 * reordered while wrappers exist. The constructor wraps what the state already holds, and
 * HandleDefsChange appends and wraps achievements that have no wrapper yet. Commands look a
 * wrapper up by id and act on one of its stages, and the outcome is told through events.
 */
#include "logic/progression/achievement_module.h"

#include <stdexcept>

#include "core/defs/definitions.h"

#include "logic/items/items_init_module.h"
#include "logic/progression/definition_lookup.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

namespace {

// The stage tasks of an achievement in order; the definitions load refuses an id that names
// no task.
std::vector<const AchievementsTaskDef*> TasksOf(const AchievementsDef& def, const IDefinitions& definitions) {
  std::vector<const AchievementsTaskDef*> tasks;
  for (const std::string& id : def.AchievementTasks) {
    const AchievementsTaskDef* task = FindDef<AchievementsTaskDef>(definitions, id);
    if (task == nullptr) throw std::out_of_range("achievement " + def.Id + " names no task " + id);
    tasks.push_back(task);
  }
  return tasks;
}

}  // namespace

AchievementData NewAchievementData(const AchievementsDef& def) {
  AchievementData data;
  data.AchievementId = WithIdItemHashName(def.Id);
  // One zeroed stage per task id, so stage i of the entry always pairs with the i-th task.
  data.StageData.resize(def.AchievementTasks.size());
  return data;
}

std::shared_ptr<AchievementsModuleState> AchievementsModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<AchievementsModuleState>();
  for (const AchievementsDef* def : AllDefinitionsOf<AchievementsDef>(GetDefinitions()))
    state->AchievementsData.push_back(NewAchievementData(*def));
  return state;
}

AchievementDataStateWrapper::AchievementDataStateWrapper(const AchievementsDef& def,
                                                         std::vector<const AchievementsTaskDef*> tasks,
                                                         AchievementStageRef entry,
                                                         const AchievementTaskTrackerBuilder& builder,
                                                         ItemsInitModule& itemsInit, EventManager& events)
    : def_(&def), tasks_(std::move(tasks)), itemsInit_(&itemsInit), events_(&events) {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    AchievementStageRef stage = entry;
    // The copy keeps the state and entry index and differs only in the stage, so each tracker
    // counts into its own slot.
    stage.Stage = i;
    trackers_.push_back(builder.Get(*tasks_[i], stage));
    const std::string taskId = tasks_[i]->Id;
    const int32_t stageId = static_cast<int32_t>(i) + 1;
    // The handler holds this, so a wrapper must stay at its address for as long as its trackers
    // live; the module keeps it behind a shared_ptr for that. The announced number starts at 1:
    // the stage at index 0 is sent as 1.
    trackers_.back()->OnComplete.push_back(
        [this, taskId, stageId] { events_->PushEvent(AchievementCompleteEvent{taskId, stageId}); });
  }
}

bool AchievementDataStateWrapper::CanGetAnyReward(int32_t& stage) const {
  for (std::size_t i = 0; i < trackers_.size(); ++i) {
    if (!trackers_[i]->CanGetReward()) continue;
    stage = static_cast<int32_t>(i);
    return true;
  }
  stage = -1;
  return false;
}

void AchievementDataStateWrapper::TryGetReward(int32_t stageId) {
  // Checked while still signed: a negative id cast to size_t would become a huge index.
  if (stageId < 0 || stageId >= TotalStages()) return;
  AchievementTaskTracker& tracker = *trackers_[static_cast<std::size_t>(stageId)];
  if (!tracker.CanGetReward()) return;
  for (const auto& [itemId, count] : tasks_[static_cast<std::size_t>(stageId)]->Rewards)
    itemsInit_->InitItemToMail(MailItemRequest{itemId, count}, "Achievement", false, kRewardLifeTime, false);
  // Set before the events are pushed, so no handler can see the stage as still unclaimed.
  tracker.StageData().RewardClaimed = true;
  events_->PushEvent<AchievementsUpdateEvent>();
  events_->PushEvent(AchievementRewardTakeEvent{tracker.Def().Id, stageId + 1});
}

bool AchievementDataStateWrapper::AnyProgress() const {
  for (const auto& tracker : trackers_)
    if (tracker->StageData().Counter >= 1) return true;
  return false;
}

std::pair<int32_t, AchievementTaskTracker*> AchievementDataStateWrapper::GetCurrStageData() const {
  // One pass tests both conditions, so the earliest stage meeting either wins. With stage 0
  // claimed, stage 1 reached but unclaimed and stage 2 unfinished, the result is stage 1; once
  // that is claimed it is stage 2. An unfinished stage 0 comes before a claimable stage 1.
  for (std::size_t i = 0; i < trackers_.size(); ++i)
    if (trackers_[i]->CanGetReward() || !trackers_[i]->CheckComplete()) return {static_cast<int32_t>(i), trackers_[i].get()};
  return {-1, trackers_.empty() ? nullptr : trackers_.back().get()};
}

int32_t AchievementDataStateWrapper::GetCompletedCount() const {
  int32_t count = 0;
  for (const auto& tracker : trackers_) count += tracker->CheckComplete() ? 1 : 0;
  return count;
}

// Counts claimed rewards, not reached targets: three reached stages with two claimed are not
// completed. An achievement without stages is completed from the start, as 0 >= 0.
bool AchievementDataStateWrapper::IsCompleted() const {
  return GetRewardTakenCount() >= static_cast<int32_t>(def_->AchievementTasks.size());
}

int32_t AchievementDataStateWrapper::GetRewardTakenCount() const {
  int32_t count = 0;
  for (const auto& tracker : trackers_) count += tracker->StageData().RewardClaimed ? 1 : 0;
  return count;
}

void AchievementDataStateWrapper::CompleteCurrent() {
  // A reached stage stays current until its reward is claimed, so repeated calls do not run ahead
  // to later stages.
  AchievementTaskTracker* current = GetCurrStageData().second;
  if (current == nullptr) return;  // an achievement without stages has nothing to complete
  current->StageData().Counter = current->Def().Count;
  events_->PushEvent<AchievementsUpdateEvent>();
}

AchievementModule::AchievementModule(std::shared_ptr<AchievementsModuleState> state, const IDefinitions& definitions,
                                     EventManager& events, ItemsInitModule& itemsInit, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      itemsInit_(&itemsInit),
      builder_(AchievementTrackerServices{
          .Definitions = &definitions,
          .Events = &events,
          .Statistics = di::LazyDependency<StatisticModule>(services),
          .Experience = di::LazyDependency<IExperienceModule>(services),
          .WorkBenches = di::LazyDependency<WorkBenchesModule>(services),
          .BrokenFactories = di::LazyDependency<BrokenFactoriesModule>(services),
          .Building = di::LazyDependency<BuildingModule>(services),
          .UniqueTrades = di::LazyDependency<UniqueTradeModule>(services)}) {
  // The index i also counts the entries skipped below, because Wrap needs the position in the
  // state and not the number of wrappers made.
  for (std::size_t i = 0; i < State().AchievementsData.size(); ++i) {
    std::optional<std::string_view> id;
    if (!definitions.TryGetStringFromHash(State().AchievementsData[i].AchievementId.Value, id) || !id) continue;
    const AchievementsDef* def = FindDef<AchievementsDef>(definitions, *id);
    // Of repeated entries the first one gets the wrapper, and its progress is the one that counts.
    if (def == nullptr || _stateWrappers.ContainsKey(def->Id)) continue;
    Wrap(i, *def);
  }
}

// The caller makes sure that def has no wrapper yet and that entry is the index of its saved data.
void AchievementModule::Wrap(std::size_t entry, const AchievementsDef& def) {
  std::vector<const AchievementsTaskDef*> tasks = TasksOf(def, *definitions_);
  List<AchievementStageData>& stages = State().AchievementsData[entry].StageData;
  // Must come before the trackers are built, since they address stages by index. A save with 2
  // stages for 4 tasks gains two zeroed ones; one with 5 keeps its fifth, which gets no tracker.
  if (stages.size() < tasks.size()) stages.resize(tasks.size());
  _stateWrappers.Add(def.Id, std::make_shared<AchievementDataStateWrapper>(
                                 def, std::move(tasks), AchievementStageRef{&State(), entry, 0}, builder_,
                                 *itemsInit_, *events_));
}

AchievementDataStateWrapper* AchievementModule::Find(const std::string& achievementId) const {
  std::shared_ptr<AchievementDataStateWrapper> found;
  // The pointer is borrowed: the map's own shared_ptr keeps the wrapper alive after the local one
  // is gone.
  return _stateWrappers.TryGetValue(achievementId, found) ? found.get() : nullptr;
}

void AchievementModule::CompleteCurrent(const std::string& achievementId) {
  if (AchievementDataStateWrapper* wrapper = Find(achievementId)) wrapper->CompleteCurrent();
}

void AchievementModule::GetReward(const std::string& achievementId, int32_t stageId) {
  if (AchievementDataStateWrapper* wrapper = Find(achievementId)) wrapper->TryGetReward(stageId);
}

void AchievementModule::HandleDefsChange() {
  for (const AchievementsDef* def : AllDefinitionsOf<AchievementsDef>(*definitions_)) {
    if (_stateWrappers.ContainsKey(def->Id)) continue;
    State().AchievementsData.push_back(NewAchievementData(*def));
    // The new entry is the last one: with 7 entries before the push it is wrapped at index 7, and
    // the indexes held by earlier trackers stay right.
    Wrap(State().AchievementsData.size() - 1, *def);
  }
}

void CheckAchievementDefinitions(const IDefinitions& definitions) {
  for (const AchievementsTaskDef* task : AllDefinitionsOf<AchievementsTaskDef>(definitions)) {
    // A number outside the declared task types has no name: 11 is the last accepted, 12 is
    // refused. Tasks that no achievement lists are checked too.
    if (!EnumName(task->TaskType)) {
      throw DefinitionsError("definitions document: AchievementsTaskDef '" + task->Id + "': taskType " +
                             std::to_string(static_cast<int32_t>(task->TaskType)) + " has no tracker");
    }
  }
  for (const AchievementsDef* def : AllDefinitionsOf<AchievementsDef>(definitions)) {
    for (const std::string& id : def->AchievementTasks) {
      // The same lookup as in TasksOf, made at load so that a missing task is reported with its
      // achievement before any wrapper is built.
      if (FindDef<AchievementsTaskDef>(definitions, id) == nullptr) {
        throw DefinitionsError("definitions document: AchievementsDef '" + def->Id + "': stage '" + id +
                               "' names no AchievementsTaskDef");
      }
    }
  }
}

CAIRN_STATE_TYPE_ENTRY(AchievementsModuleState);

}  // namespace cairn
