#pragma once
// Achievements: multi-stage goals whose stages count through trackers (achievement_trackers.h).
// The module keeps one wrapper per achievement holding one tracker per stage; a stage that
// reaches its target is announced by AchievementCompleteEvent, and its reward, once claimed,
// goes to the mail with source "Achievement".
//
// Saved entries whose achievement no longer exists, and repeated entries, are kept unchanged
// but get no wrapper. An entry with fewer stages than its achievement (stages added by new
// definitions) is given zero stages up to the achievement's count, never shortened.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/achievement_state.h"
#include "logic/progression/achievement_trackers.h"

namespace cairn {

class ItemsInitModule;

// Both carry the stage's task id and the stage index + 1.
struct AchievementCompleteEvent {
  std::string AchievementId;
  int32_t StageId = 0;
  CAIRN_EVENT(AchievementCompleteEvent, "CommonModules");
};
struct AchievementRewardTakeEvent {
  std::string AchievementId;
  int32_t StageId = 0;
  CAIRN_EVENT(AchievementRewardTakeEvent, "CommonModules");
};

class AchievementDataStateWrapper {
 public:
  static constexpr int64_t kRewardLifeTime = 2592000;  // seconds: 30 days

  AchievementDataStateWrapper(const AchievementsDef& def, std::vector<const AchievementsTaskDef*> tasks,
                              AchievementStageRef entry, const AchievementTaskTrackerBuilder& builder,
                              ItemsInitModule& itemsInit, EventManager& events);

  const AchievementsDef& Def() const { return *def_; }
  const std::vector<const AchievementsTaskDef*>& Tasks() const { return tasks_; }
  const std::vector<std::unique_ptr<AchievementTaskTracker>>& TaskTracker() const { return trackers_; }

  int32_t TotalStages() const { return static_cast<int32_t>(trackers_.size()); }
  // The first stage whose reward can be claimed; -1 when none.
  bool CanGetAnyReward(int32_t& stage) const;
  // Mails the stage's reward once it is reached and not yet claimed; otherwise nothing.
  void TryGetReward(int32_t stageId);
  bool AnyProgress() const;
  // The first stage whose reward can be claimed, else the first not complete; with every stage
  // complete and claimed, -1 and the last stage's tracker.
  std::pair<int32_t, AchievementTaskTracker*> GetCurrStageData() const;
  int32_t GetCompletedCount() const;
  bool IsCompleted() const;
  int32_t GetRewardTakenCount() const;
  // The current stage's counter becomes its target; announces the update, not a completion.
  void CompleteCurrent();

 private:
  const AchievementsDef* def_;
  std::vector<const AchievementsTaskDef*> tasks_;
  std::vector<std::unique_ptr<AchievementTaskTracker>> trackers_;
  ItemsInitModule* itemsInit_;
  EventManager* events_;
};

class AchievementModule final : public SerializableModuleBase<AchievementsModuleState>,
                                public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(AchievementModule, "CommonModules.AchievementModule");
  using CairnStateBuilder = AchievementsModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<AchievementsModuleState>, const IDefinitions&, EventManager&,
                                 ItemsInitModule&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(CompleteCurrent), CAIRN_COMMAND(GetReward));

  using WrapperMap = Dictionary<std::string, std::shared_ptr<AchievementDataStateWrapper>>;

  AchievementModule(std::shared_ptr<AchievementsModuleState> state, const IDefinitions& definitions,
                    EventManager& events, ItemsInitModule& itemsInit, di::IServiceProvider& services);

  // Commands; an id without a wrapper changes nothing.
  void CompleteCurrent(const std::string& achievementId);
  // stageId counts from 0 here.
  void GetReward(const std::string& achievementId, int32_t stageId);

  // IDefinitionsChangeHandler: entries and wrappers for achievements new to the definitions.
  void HandleDefsChange() override;

  // Direct read: the module's own map of wrappers by achievement id.
  const WrapperMap& GetData() const { return _stateWrappers; }

 private:
  void Wrap(std::size_t entry, const AchievementsDef& def);
  AchievementDataStateWrapper* Find(const std::string& achievementId) const;

  const IDefinitions* definitions_;
  EventManager* events_;
  ItemsInitModule* itemsInit_;
  AchievementTaskTrackerBuilder builder_;  // before the wrappers: their trackers use its services
  WrapperMap _stateWrappers;
};

// The definitions load refuses an achievement whose stage id names no task record and a task of
// a type no tracker counts: either would fail the building of every core.
void CheckAchievementDefinitions(const IDefinitions& definitions);

}  // namespace cairn
