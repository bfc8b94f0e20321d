#pragma once
// Weekly quests run in periods of seven days from the moment a period was started. At every
// session start (and when the client asks, near the end of a period) the check pays the weekly
// quests that were done, then renews and takes every weekly quest again and starts a new
// period. It also answers how long the current weekly or daily period still runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class QuestModule;

struct WeeklyQuestsModuleState final : ModuleState<WeeklyQuestsModuleState> {
  SharedLogicTimeStamp StartWeeklyQuestTimeStamp;  // the current period's start; 0 before the first
  CAIRN_RECORD(WeeklyQuestsModuleState, "CommonModules.WeeklyQuestsModuleState", Class,
               (0, StartWeeklyQuestTimeStamp));
};

class WeeklyQuestsModule final : public SerializableModuleBase<WeeklyQuestsModuleState>,
                                 public ISessionStartHandler {
 public:
  CAIRN_MODULE(WeeklyQuestsModule, "CommonModules.WeeklyQuestsModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<std::shared_ptr<WeeklyQuestsModuleState>, const IDefinitions&, SharedLogicTime&,
                                 QuestModule&, di::LazyDependency<DailyQuestsModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ValidateTemporaryQuests));

  static constexpr int64_t kWeek = 604800000;

  WeeklyQuestsModule(std::shared_ptr<WeeklyQuestsModuleState> state, const IDefinitions& definitions,
                     SharedLogicTime& time, QuestModule& quests,
                     di::LazyDependency<DailyQuestsModule> daily);

  // Command: when the period is over, pays what was done and starts the next period.
  void ValidateTemporaryQuests();
  void HandleSessionStart() override { ValidateTemporaryQuests(); }

  // Direct reads. A type other than Daily and Weekly throws NotImplementedError.
  SharedLogicTimeStamp GetTimeToRenew(QuestType type) const;
  const std::string* GetMainWeeklyQuestId() const { return mainQuest_.empty() ? nullptr : &mainQuest_; }
  static bool IsTemporaryQuestType(QuestType questType) {
    return questType == QuestType::Daily || questType == QuestType::Weekly;
  }
  SharedLogicTimeStamp GetRenewTime(QuestType type) const;

 private:
  void CollectReward();
  void RenewQuestsByType(QuestType type);

  SharedLogicTime* time_;
  QuestModule* quests_;
  di::LazyDependency<DailyQuestsModule> daily_;
  std::vector<const QuestConfig*> weekly_;  // main quests last
  std::string mainQuest_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(WeeklyQuestsModuleState);

}  // namespace cairn
