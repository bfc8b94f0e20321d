// A part of the analytics catalogue's cases (see analytics_row_cases.h).
#include "tests/client/analytics/analytics_row_cases.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ads/advertisement_events.h"
#include "client/boot/startup_events.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/shell_links.h"
#include "core/commands/command_data.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "core/events/unpushed_logic_events.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/items/equipment_events.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pets_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/action_types.h"
#include "logic/progression/add_mob_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/heard_events.h"

namespace cairn::analytics_test {

std::vector<RowCase> RowCases1() {
  using namespace start_scene_ui_events;
  auto crossing = std::make_shared<CrossLocationTriggerEvent>();
  crossing->TriggerId = "gate";
  crossing->LocationId = "isle";
  crossing->SendAnalytics = true;
  auto silentCrossing = std::make_shared<CrossLocationTriggerEvent>();
  std::string l = L;
  static RewardForOnline reward;
  reward.SlotOrder = 2;
  static RecipeCategory category;
  category.Id = "fish";
  static DailyQuestsReward marathon;
  marathon.MarathonProgressPoints = 30;
  marathon.Reward["coin"] = 5;
  marathon.Reward["wood"] = 2;
  static QuestConfig quest;
  quest.Id = "q2";
  quest.QuestType = QuestType::Daily;
  ResourcesTraderDealSuccessEvent deal;
  deal.ResourcesTraderID = "trader";
  deal.RewardResourceID = "gem";
  deal.RewardResourceNumber = 1;
  deal.RewardResourceCount = 4;
  deal.ReputationLevel = 2;
  deal.PayResources["wood"] = 10;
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
      {"UpgrageBuildEvent", Push(UpgrageBuildEvent{3, "wall2"}), {"BUILDING_UPGRADE" + l + " BuildID=wall2"}},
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
      {"ViewPremiumWindowEvent", Push(ViewPremiumWindowEvent{"prem", "hud"}),
       {"VIEW_PREMIUM_WINDOW" + l + " PremiumShopItemID=prem Source=hud"}},
      {"PremiumBoughtFromWindow", Push(PremiumBoughtFromWindow{"prem", "hud"}),
       {"PREMIUM_PURCHASE" + l + " PremiumShopItemID=prem Source=hud"}},
      {"FinishDailyQuestsMarathonEvent", Push(FinishDailyQuestsMarathonEvent{}), {"QUEST_MARATHON_FINISH" + l}},
      {"WriteDevelopersPopUp.EmailToDevelopersSendEvent", Push(write_developers_pop_up_events::EmailToDevelopersSendEvent{}),
       {"RATE_HATE" + l}},
      {"CustomizationViewOpen", Push(CustomizationViewOpen{}), {"WINDOW_CUSTOMIZATION_SHOWN" + l}},
      {"ActivateBuildMode", Push(ActivateBuildMode{}), {"CONSTRUCTION_MODE" + l}},
      {"StartLoaderEvent", Push(StartLoaderEvent{}), {"LOADING_START" + l}},
      {"EndLoaderEvent", Push(EndLoaderEvent{}), {"LOADING_END" + l}},
      {"ShowSpendMoneyFalseDialogueEvent", Push(ShowSpendMoneyFalseDialogueEvent{}), {"GO_TO_SHOP_WINDOW" + l}},
      {"TutorialAnalyticsFullCompletedEvent", Push(TutorialAnalyticsFullCompletedEvent{}), {"TUTORIAL_FULL_COMPLETE" + l}},
      {"AddEnergyByAd", Push(AddEnergyByAd{}), {"ADS_GOT_ENERDGY" + l, "AdWatched"}},
      {"GameCorePauseEvent", Push(GameCorePauseEvent{true}), {"HIDE_APP" + l}},
      {"GameCorePauseEvent", Push(GameCorePauseEvent{false}), {"OPEN_APP" + l}},
      {"LongShowingWaitView", Push(LongShowingWaitView{}), {"WAITVIEW_NR (empty)"}},
      {"StartSceneUI.AuthSuccessEvent", Push(AuthSuccessEvent{}), {"AuthSuccessEvent (empty)"}},
      {"TermsOfServiceAcceptWindow.TermsOfServiceAcceptWindowShowEvent",
       Push(terms_of_service_accept_window_events::TermsOfServiceAcceptWindowShowEvent{}), {"System_License_Agreement_Shown (empty)"}},
      {"OnUseTargetWithProgressBar", Push(OnUseTargetWithProgressBar{"rock", "isle"}),
       {"RESOURCE_PROGRESSBAR_USING" + l + " BoxID=rock LocationID=isle"}},
      {"OnUseBox", Push(OnUseBox{"chest", "isle"}), {"OPEN_CHEST" + l + " BoxID=chest LocationID=isle"}},
      {"OnUseFactory", Push(OnUseFactory{"oven", true}), {"OPEN_FACTORY" + l + " FactoryID=oven IsBroken=yes"}},
      {"InitializeProgressEvent", Push(InitializeProgressEvent{"ServerAuth"}), {"InitializeProgress Step=ServerAuth"}},
      {"SendConnectionInfoEvent", Push(SendConnectionInfoEvent{"wifi"}), {"ConnectionInfo Info=wifi"}},
      {"ShowAdsCompleteEvent", Push(ShowAdsCompleteEvent{"shop", true}), {"af_watched (empty)", "AdWatched" + l + " Source=shop Result=1"}},
      {"CategoryRerollEvent", Push(CategoryRerollEvent{"fish", 20}), {"CATEGORY_REROLL" + l + " CategoryID=fish Cost=20"}},
      {"CrossLocationTriggerEvent", [crossing](InGameEventManager& b) { b.PushEvent(*crossing); },
       {"COLLIDER_CROSSED" + l + " ColliderID=gate LocationID=isle"}},
      {"CrossLocationTriggerEvent", [silentCrossing](InGameEventManager& b) { b.PushEvent(*silentCrossing); }, {}},
      {"AchievementRewardTakeEvent", Push(AchievementRewardTakeEvent{"hunter", 2}),
       {"ACHIEVMENT_REWARD_TAKE" + l + " AchievementId=hunter StageId=2"}},
      {"AchievementCompleteEvent", Push(AchievementCompleteEvent{"hunter", 2}),
       {"ACHIEVEMENT_COMPLETE" + l + " AchievementId=hunter StageId=2"}},
      {"NewLocationPopUpClosedEvent", Push(NewLocationPopUpClosedEvent{"isle", true}),
       {"LOCATION_SHOW_WINDOW_DECISION" + l + " LocationID=isle Decision=show"}},
      {"PushesOnPopUpShow", Push(PushesOnPopUpShow{2, TriggerType::ExitLocation, "isle"}),
       {"PUSH_ON_WINDOW" + l + " Count=2 Event_ID=ExitLocation ItemId=isle"}},
      {"PushesOnPopUpClose", Push(PushesOnPopUpClose{true, 2, TriggerType::CompleteQuest, "q1"}),
       {"PUSH_ON_DECISION" + l + " Count=2 Decision=argee Event_ID=CompleteQuest ItemId=q1"}},
      {"PushesOnPopUpClose", Push(PushesOnPopUpClose{false, 3, TriggerType::LootItem, ""}),
       {"PUSH_ON_DECISION" + l + " Count=3 Decision=disagree Event_ID=LootItem ItemId="}},
      {"UpdateAppPopUpShowEvent", Push(UpdateAppPopUpShowEvent{"1.2", true}), {"UPDATE_GAME_WINDOW" + l + " CanBeClosed=no Version=1.2"}},
      {"UpdateAppPopUpCloseEvent", Push(UpdateAppPopUpCloseEvent{true, "1.2", false}),
       {"UPDATE_GAME_DECISION" + l + " CanBeClosed=yes Version=1.2 Decision=argee"}},
      {"UpdateAppPopUpCloseEvent", Push(UpdateAppPopUpCloseEvent{false, "1.2", true}),
       {"UPDATE_GAME_DECISION" + l + " CanBeClosed=no Version=1.2 Decision=disargee"}},
      {"SetDailyMarathonPointsEvent", Push(SetDailyMarathonPointsEvent{true, 5, "q1", 40}),
       {"QUEST_MARATHON_POINTS" + l + " Premium=Premium PointsGet=5 QuestID=q1 PointsAll=40"}},
      {"HowCompleteQuestBtnClickedEvent", Push(HowCompleteQuestBtnClickedEvent{"q1", "Daily"}),
       {"QUEST_HOW_TO" + l + " QuestID=q1 QuestType=Daily"}},
      {"CollectQuestRewardEvent", Push(CollectQuestRewardEvent{"q1", true, QuestTakeRewardErrorType::None, QuestType::Weekly}),
       {"QUEST_TAKEN_REWARD" + l + " QuestID=q1 Result=True ErrorType=None QuestType=Weekly"}},
  };
}

}  // namespace cairn::analytics_test
