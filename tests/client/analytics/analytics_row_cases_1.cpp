// A part of the analytics catalogue's cases (see analytics_row_cases.h).
#include "tests/client/analytics/analytics_row_cases.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/unpushed_logic_events.h"
#include "logic/building/building_state.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/equipment_events.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/add_mob_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/heard_events.h"

namespace cairn::analytics_test {

// Builds table rows that pair a ready-made event with the provider calls expected once it reaches
// the event bridge. Nothing is pushed while the table is built: Push stores a copy of the event in
// a closure, and the event goes out when a caller invokes the row's function with a bridge. Some
// events are made from the address of a config or reward object, so those objects are static and
// filled before the rows that point at them. Each row here expects exactly one call, and its text
// carries the lvl field.
std::vector<RowCase> RowCases1() {
  using namespace start_scene_ui_events;
  // A std::string copy is needed because L is a plain pointer: a string literal + L would add two
  // pointers and not compile, while a literal + l builds a std::string that later literals can be
  // appended to.
  std::string l = L;
  // Static because the row's closure copies the event, and with it only the address of reward. A
  // plain local would be gone once this function returned, and the later push would read a
  // dangling pointer. The same holds for category, marathon and quest below. The assignments run
  // again on a second call and store the same values.
  static RewardForOnline reward;
  reward.SlotOrder = 2;
  static RecipeCategory category;
  category.Id = "fish";
  // One object serves two rows, the take event and the achieved event, which differ only in the
  // call name. The points 30 come out as RewardLvl=30, and the two map entries are flattened into
  // one text, Rewards=coin:5:wood:2.
  static DailyQuestsReward marathon;
  marathon.MarathonProgressPoints = 30;
  marathon.Reward["coin"] = 5;
  marathon.Reward["wood"] = 2;
  static QuestConfig quest;
  quest.Id = "q2";
  quest.QuestType = QuestType::Daily;
  // Can be an ordinary local, since Push takes it by value; it must be complete before the return
  // statement. Number 1, count 4 and level 2 differ, so swapped fields would show in the expected
  // text. The payment map appears as {"wood":10}.
  ResourcesTraderDealSuccessEvent deal;
  deal.ResourcesTraderID = "trader";
  deal.RewardResourceID = "gem";
  deal.RewardResourceNumber = 1;
  deal.RewardResourceCount = 4;
  deal.ReputationLevel = 2;
  deal.PayResources["wood"] = 10;
  // Some constructor arguments do not appear in the expected text. ApplyBuildEvent{3, "wall"}
  // gives BuildID=wall without the 3, and the auto-harvest stop gives Source=FullInventory without
  // "bag". A value that is not available is written as null: the auto-harvest rows expect
  // LocationID=null, and OnMobDeathRegistrationEvent, which carries no mob, gives ENEMY_DEAD with
  // EnemyID=null, the call name it shares with OnAddMobKilledEvent.
  return {
      {"ResourcesTraderDealSuccessEvent", Push(deal),
       {"RESOURCES_TRADER_DEAL_SUCCESS" + l +
        " ResourcesTraderID=trader RewardResourceID=gem RewardResourceCount=4 RewardResourceNumber=1 ReputationLevel=2"
        " PayResources={\"wood\":10}"}},
      {"TakeRewardForOnlineEvent", Push(TakeRewardForOnlineEvent{&reward}), {"REWARD_FOR_ONLINE_TAKEN" + l + " RewardNumber=2"}},
      {"RecipeItemCategoryLevelUp", Push(RecipeItemCategoryLevelUp{&category, 3}), {"CATEGORY_LVL_UP" + l + " CategoryID=fish CategoryLVL=3"}},
      {"DailyQuestMarathonRewardTakeEvent", Push(DailyQuestMarathonRewardTakeEvent{&marathon}),
       {"QUEST_MARATHON_REWARD_TAKE" + l + " Rewards=coin:5:wood:2 RewardLvl=30"}},
      {"DailyQuestMarathonRewardAchievedEvent", Push(DailyQuestMarathonRewardAchievedEvent{&marathon}),
       {"QUEST_MARATHON_REWARD_GET" + l + " Rewards=coin:5:wood:2 RewardLvl=30"}},
      {"ResetDailyQuestEvent", Push(ResetDailyQuestEvent{&quest}), {"QUEST_RESET" + l + " QuestID=q2 QuestType=Daily"}},
      {"NewLocationPopUpShowEvent", Push(NewLocationPopUpShowEvent{"isle"}), {"LOCATION_SHOW_WINDOW" + l + " LocationID=isle"}},
      {"SeenLocationEvent", Push(SeenLocationEvent{"isle"}), {"LOCATION_IS_WATCHED" + l + " LocationID=isle"}},
      {"ShowRaidUI", Push(ShowRaidUI{"isle"}), {"CLICK_ON_CHIP" + l + " LocationID=isle"}},
      {"LocationSpawnEvent", Push(LocationSpawnEvent{"isle"}), {"LOCATION_SPAWN" + l + " LocationID=isle"}},
      {"StartDelayedLocationTimerEvent", Push(StartDelayedLocationTimerEvent{"isle"}), {"DELAYED_LOCATION" + l + " LocationID=isle"}},
      {"AllResourcesCollectedEvent", Push(AllResourcesCollectedEvent{"isle"}), {"RESOURCES_COLLECTED" + l + " LocationID=isle"}},
      {"AllMobsDeadEvent", Push(AllMobsDeadEvent{"isle"}), {"KILLED_ALL_MOBS" + l + " LocationID=isle"}},
      {"FastTravelStarted", Push(FastTravelStarted{"isle"}), {"MOVEMENT_ACCELERATION" + l + " LocationID=isle"}},
      {"DeactivateEmptyLocationEvent", Push(DeactivateEmptyLocationEvent{"isle"}), {"LOCATION_REMOVED" + l + " LocationID=isle"}},
      {"AutoHarvestUI.AutoHarvestDisableEvent",
       Push(auto_harvest_ui_events::AutoHarvestDisableEvent{auto_harvest_ui_events::DisableReason::FullInventory, "bag"}),
       {"GAMEPLAY_AUTOPLAY_FINISH" + l + " LocationID=null Source=FullInventory"}},
      {"AutoHarvestUI.AutoHarvestEnabledEvent", Push(auto_harvest_ui_events::AutoHarvestEnabledEvent{}),
       {"GAMEPLAY_AUTOPLAY_START" + l + " LocationID=null"}},
      {"InventoryViewAbstract.DeleteFromInventoryViewEvent", Push(inventory_view_abstract_events::DeleteFromInventoryViewEvent{"axe"}),
       {"ITEM_DELETE" + l + " ItemID=axe"}},
      {"SomethingBrokenEvent", Push(SomethingBrokenEvent{EquipType::None, "axe"}), {"ITEM_BROKEN" + l + " ItemID=axe"}},
      {"ConsumableUseEvent", Push(ConsumableUseEvent{"berry"}), {"CONSUMABLE_USE" + l + " ItemID=berry"}},
      {"BoostExpAddEvent", Push(BoostExpAddEvent{"boost", 1}), {"EXP_BOOST_USE" + l + " ItemID=boost"}},
      {"ApplyBuildEvent", Push(ApplyBuildEvent{3, "wall"}), {"BUILDING_BUILD" + l + " BuildID=wall"}},
      {"UpgrageBuildEvent", Push(UpgradeBuildEvent{3, "wall2"}), {"BUILDING_UPGRADE" + l + " BuildID=wall2"}},
      {"RemoveBuildEvent", Push(RemoveBuildEvent{3, "wall"}), {"BUILDING_REMOVE" + l + " BuildID=wall"}},
      {"OnCraftInBuildModeEvent", Push(OnCraftInBuildModeEvent{"bench"}), {"CRAFT_CONSTRUCTION_MODE" + l + " BuildID=bench"}},
      {"OnRecipeOpenEvent", Push(OnRecipeOpenEvent{"rope", false}), {"RECIPE_OPEN" + l + " RecipeID=rope"}},
      {"InHandCraftModule.CraftCompleteEvent", Push(InHandCraftModule::CraftCompleteEvent{"rope"}), {"CRAFT_HAND" + l + " RecipeID=rope"}},
      {"OnAddMobKilledEvent", Push(OnAddMobKilledEvent{"crab", ItemType::None, ""}), {"ENEMY_DEAD" + l + " EnemyID=crab"}},
      {"OnMobDeathRegistrationEvent", Push(OnMobDeathRegistrationEvent{}), {"ENEMY_DEAD" + l + " EnemyID=null"}},
      {"OnUseSingleFurniture", Push(OnUseSingleFurniture{"chair"}), {"OPEN_SINGLE_FURNITURE" + l + " FurnitureID=chair"}},
      {"FakeInteraction.InteractionWithFakeMechanicEvent", Push(fake_interaction_events::InteractionWithFakeMechanicEvent{"well"}),
       {"INTERACTION_WITH_FAKE_MECHANICS" + l + " mechanics=well"}},
      {"OnExitLocationEvent", Push(OnExitLocationEvent{"isle"}), {"LOCATION_EXIT" + l + " SceneName=isle"}},
  };
}

}  // namespace cairn::analytics_test
