#include "logic/progression/progression_library.h"

#include "logic/commerce/reward_collect_module.h"
#include "logic/progression/progression_library_parts.h"

namespace cairn {

void RegisterProgressionModules(GameModules modules) {
  modules.Add<FakeInteractionModule>()
      .Add<FalseRandomModule>()
      .Add<HistoryDataProviderModule>()
      .Add<StatisticModule>()
      .Add<QuestModule>()
      .Add<QuestItemsModule>()
      .Add<TutorialQuestModule>()
      .Add<WeeklyQuestsModule>();
  AddProgressionModulesPart1(modules);
  AddProgressionModulesPart2(modules);
}

}  // namespace cairn
