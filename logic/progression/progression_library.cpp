/*
 * Adds the progression modules to the game's module list in three steps: eight here, then those of
 * part 1, then those of part 2. The parts receive the same object by reference, so their modules
 * follow the ones added here.
 */
#include "logic/progression/progression_library.h"

#include "logic/commerce/money_module.h"
#include "logic/commerce/reward_collect_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/progression/fake_interaction_module.h"
#include "logic/progression/false_random_module.h"
#include "logic/progression/progression_library_parts.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/progression/tutorial_quest_module.h"
#include "logic/progression/weekly_quests_module.h"
#include "logic/survival/energy_module.h"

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
  // Part 1 must run before part 2, since the order of these calls is the order of the list.
  AddProgressionModulesPart1(modules);
  AddProgressionModulesPart2(modules);
}

}  // namespace cairn
