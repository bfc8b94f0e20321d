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
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_module.h"

namespace cairn::analytics_test {

// Lists rows in which the provider calls depend on flags inside the event, besides rows that only
// map fields to text. An event may appear more than once, with its flag set each way, and the
// expected list may hold one call, two calls in order, or none. Most events are copied into their
// row by Push; the two location crossings are held by shared pointer and pushed through lambdas
// written in place. The lvl field is added row by row, because some calls are expected without it.
std::vector<RowCase> RowCases2() {
  using namespace start_scene_ui_events;
  // The row's lambda captures this pointer by value, so the event lives as long as the row's
  // function does, well after this function returns. The lambda dereferences it on each push, so
  // the bridge gets the shared object and not a copy stored in the closure.
  auto crossing = std::make_shared<CrossLocationTriggerEvent>();
  crossing->TriggerId = "gate";
  crossing->LocationId = "isle";
  // This flag lets the crossing be reported: with it set, the row expects one COLLIDER_CROSSED
  // call with ColliderID=gate and LocationID=isle.
  crossing->SendAnalytics = true;
  // Left exactly as constructed, with no ids and SendAnalytics not set here. Its row has an empty
  // expected list, which states that the push must produce no call at all.
  auto silentCrossing = std::make_shared<CrossLocationTriggerEvent>();
  // Appended only where the call carries the level. InitializeProgress, ConnectionInfo and the
  // calls marked (empty) are expected without it, so adding it everywhere would break those rows.
  std::string l = L;
  // Flags turn into words event by event. GameCorePauseEvent picks the call name: true gives
  // HIDE_APP, false gives OPEN_APP. UpdateAppPopUpShowEvent{"1.2", true} gives CanBeClosed=no, so
  // there true means the window cannot be closed. Decision values are literal provider text and
  // their spelling varies by row (argee, disagree, disargee), so keep them letter for letter.
  return {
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
