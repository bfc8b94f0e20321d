#pragma once
// The trackers of achievement stages: one per stage, chosen by the stage's task type. A tracker
// listens to the events of its task type, applies the stage's filter lists and advances the
// stage's saved counter; once the stage is reached it reports completion and stops listening.
// A tracker of a stage already complete when it is built listens to nothing. Some task types
// recount their counter when the tracker is built (kill-from-start, repair, level, build).
//
// A filter list lets every value pass when it is empty; otherwise the value must equal one of
// its entries.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "logic/building/building_defs.h"
#include "logic/items/item_types.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/achievement_state.h"
#include "logic/survival/experience_access.h"

namespace cairn {

class StatisticModule;
class WorkBenchesModule;
class BrokenFactoriesModule;
class BuildingModule;
class UniqueTradeModule;
struct OnMobDeathRegistrationEvent;
struct OnAddMobKilledEvent;
struct LevelUpEvent;
struct HarvestItemEvent;
struct IslandReachedEvent;
struct ApplyBuildEvent;
struct RemoveBuildEvent;
struct UpgradeBuildEvent;
struct FactoryRecoveryEvent;
namespace in_hand_craft_events { struct CraftCompleteEvent; }
namespace work_bench_events {
struct CraftCompleteEvent;
struct SpeedUpCraftEvent;
}  // namespace work_bench_events

// Where a tracker's stage lives: an entry of the module state, addressed by position, so the
// entries may move when the list grows.
struct AchievementStageRef {
  AchievementsModuleState* State = nullptr;
  std::size_t Entry = 0;
  std::size_t Stage = 0;
  AchievementStageData& Get() const { return State->AchievementsData[Entry].StageData[Stage]; }
};

// What the trackers are built with; each resolved on first use.
struct AchievementTrackerServices {
  const IDefinitions* Definitions = nullptr;
  EventManager* Events = nullptr;
  di::LazyDependency<StatisticModule> Statistics;
  di::LazyDependency<IExperienceModule> Experience;
  di::LazyDependency<WorkBenchesModule> WorkBenches;
  di::LazyDependency<BrokenFactoriesModule> BrokenFactories;
  di::LazyDependency<BuildingModule> Building;
  di::LazyDependency<UniqueTradeModule> UniqueTrades;
};

class AchievementTaskTracker {
 public:
  // Refuses a task of another type: ArgumentOutOfRangeError naming " def must be {type} Type".
  AchievementTaskTracker(const AchievementsTaskDef& def, AchievementStageRef stage, AchievementTaskTypes type);
  virtual ~AchievementTaskTracker() = default;
  AchievementTaskTracker(const AchievementTaskTracker&) = delete;
  AchievementTaskTracker& operator=(const AchievementTaskTracker&) = delete;

  virtual AchievementTaskTypes Type() const = 0;

  const AchievementsTaskDef& Def() const { return *def_; }
  AchievementStageData& StageData() const { return stage_.Get(); }
  // The reward is claimed, or the counter reached the target.
  bool CheckComplete() const;
  bool CanGetReward() const;
  void NotifyChange();
  void NotifyComplete();

  std::vector<std::function<void()>> OnChange;
  std::vector<std::function<void()>> OnComplete;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  const AchievementsTaskDef* def_;
  AchievementStageRef stage_;
  Lifetime lifetime_;
};

// Makes the tracker class of a task's type; "Tracker for {type} not configured"
// (NotImplementedError) for a type without one.
class AchievementTaskTrackerBuilder {
 public:
  explicit AchievementTaskTrackerBuilder(AchievementTrackerServices services) : services_(std::move(services)) {}
  std::unique_ptr<AchievementTaskTracker> Get(const AchievementsTaskDef& def, AchievementStageRef stage) const;

 private:
  AchievementTrackerServices services_;
};

// Whether the filter lets the value pass.
bool AchievementFilterPasses(const List<std::string>& filter, const std::string& value);

}  // namespace cairn
