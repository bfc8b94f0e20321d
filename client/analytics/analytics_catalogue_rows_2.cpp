// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/daily_quests_module.h"

namespace cairn::analytics_rows {

void AppendRows2(std::vector<AnalyticsCatalogueRow>& rows) {
  using namespace start_scene_ui_events;
  using auth::ChangeNickNameEvent;
  using auth::SocialAuthCanceledEvent;
  using auth::SocialAuthEvent;
  using auth::SocialAuthFailEvent;
  using auth::SocialAuthPartialEvent;
  using auth::SocialSignOutEvent;
  rows.insert(rows.end(), {
      CAIRN_ROW(EndLoaderEvent, L, "LOADING_END", ),
      CAIRN_ROW(ShowSpendMoneyFalseDialogueEvent, L, "GO_TO_SHOP_WINDOW", ),
      CAIRN_ROW(TutorialAnalyticsFullCompletedEvent, L, "TUTORIAL_FULL_COMPLETE", ),
      CAIRN_CALLS(AddEnergyByAd, "ADS_GOT_ENERDGY",
                  m.Provider().PushEvent("ADS_GOT_ENERDGY", m.GetDefaultWithLvlParamList());
                  m.Provider().AdWatched();),
      CAIRN_CALLS(GameCorePauseEvent, "HIDE_APP / OPEN_APP",
                  m.Provider().PushEvent(e.IsPause ? "HIDE_APP" : "OPEN_APP", m.GetDefaultWithLvlParamList());),
      // The empty list.
      CAIRN_ROW(LongShowingWaitView, E, "WAITVIEW_NR", ),
      CAIRN_ROW(AuthSuccessEvent, E, "AuthSuccessEvent", ),
      CAIRN_ROW(terms_of_service_accept_window_events::TermsOfServiceAcceptWindowShowEvent, E,
                "System_License_Agreement_Shown", ),
      // Others.
      CAIRN_ROW(OnUseTargetWithProgressBar, L, "RESOURCE_PROGRESSBAR_USING",
                Put(p, "BoxID", e.BoxId); Put(p, "LocationID", e.LocationId);),
      CAIRN_ROW(OnUseBox, L, "OPEN_CHEST", Put(p, "BoxID", e.BoxId); Put(p, "LocationID", e.LocationId);),
      CAIRN_ROW(OnUseFactory, L, "OPEN_FACTORY", Put(p, "FactoryID", e.ConfigId); Put(p, "IsBroken", YesNo(e.IsBroken));),
      CAIRN_ROW(ResourcesTraderDealSuccessEvent, L, "RESOURCES_TRADER_DEAL_SUCCESS",
                Put(p, "ResourcesTraderID", e.ResourcesTraderID);
                Put(p, "RewardResourceID", e.RewardResourceID);
                Put(p, "RewardResourceCount", Text(e.RewardResourceCount));
                Put(p, "RewardResourceNumber", Text(e.RewardResourceNumber));
                Put(p, "ReputationLevel", Text(e.ReputationLevel));
                nlohmann::json pay = nlohmann::json::object();
                for (const auto& [id, count] : e.PayResources) pay[id] = count;
                Put(p, "PayResources", pay.dump());),
      CAIRN_ROW(InitializeProgressEvent, F, "InitializeProgress", Put(p, "Step", e.Step);),
      CAIRN_ROW(SendConnectionInfoEvent, F, "ConnectionInfo", Put(p, "Info", e.ConnectionInfo);),
      CAIRN_CALLS(ShowAdsCompleteEvent, "af_watched, AdWatched",
                  m.Provider().PushEvent("af_watched", AnalyticsManager::EmptyParams);
                  AnalyticsParams& list = m.GetDefaultWithLvlParamList();
                  Put(list, "Source", e.Source);
                  Put(list, "Result", std::string(e.ShowResult ? "1" : "0"));
                  m.Provider().PushEvent("AdWatched", list);),
      CAIRN_ROW(TakeRewardForOnlineEvent, L, "REWARD_FOR_ONLINE_TAKEN",
                Put(p, "RewardNumber", e.Reward != nullptr ? Text(e.Reward->SlotOrder) : std::nullopt);),
      CAIRN_ROW(CategoryRerollEvent, L, "CATEGORY_REROLL",
                Put(p, "CategoryID", e.RerolledCategory); Put(p, "Cost", Text(e.Cost));),
      CAIRN_ROW(RecipeItemCategoryLevelUp, L, "CATEGORY_LVL_UP",
                Put(p, "CategoryID", e.RecipeCategory != nullptr ? std::optional<std::string>(e.RecipeCategory->Id) : std::nullopt);
                Put(p, "CategoryLVL", Text(e.NewLevel));),
      CAIRN_ROW(RegisterSessionStartEvent, F, "PlayerHistoryData",
                const std::optional<std::int64_t> start = SharedLogicStartTime(m);
                Put(p, "IsOddId", start ? Flag(*start % 2 != 0) : std::nullopt);
                Put(p, "StartTime", start ? Text(*start) : std::nullopt);),
      CAIRN_ROW(CrossLocationTriggerEvent, L, "COLLIDER_CROSSED", if (!e.SendAnalytics) return false;
                Put(p, "ColliderID", e.TriggerId); Put(p, "LocationID", e.LocationId);),
      CAIRN_ROW(AchievementRewardTakeEvent, L, "ACHIEVMENT_REWARD_TAKE",
                Put(p, "AchievementId", e.AchievementId); Put(p, "StageId", Text(e.StageId));),
      CAIRN_ROW(AchievementCompleteEvent, L, "ACHIEVEMENT_COMPLETE",
                Put(p, "AchievementId", e.AchievementId); Put(p, "StageId", Text(e.StageId));),
      CAIRN_ROW(NewLocationPopUpClosedEvent, L, "LOCATION_SHOW_WINDOW_DECISION",
                Put(p, "LocationID", e.LocationId); Put(p, "Decision", std::string(e.IsAgree ? "show" : "close"));),
      CAIRN_ROW(PushesOnPopUpShow, L, "PUSH_ON_WINDOW",
                Put(p, "Count", Text(e.ShownCount));
                Put(p, "Event_ID", Name(e.TriggerId));
                Put(p, "ItemId", e.ItemId);),
      CAIRN_ROW(PushesOnPopUpClose, L, "PUSH_ON_DECISION",
                Put(p, "Count", Text(e.ShownCount));
                Put(p, "Decision", std::string(e.IsAgree ? "argee" : "disagree"));
                Put(p, "Event_ID", Name(e.TriggerId));
                Put(p, "ItemId", e.ItemId);),
      CAIRN_ROW(UpdateAppPopUpShowEvent, L, "UPDATE_GAME_WINDOW",
                Put(p, "CanBeClosed", std::string(e.IsForceUpdate ? "no" : "yes"));
                Put(p, "Version", e.LastAvailableGameVersion);),
      CAIRN_ROW(UpdateAppPopUpCloseEvent, L, "UPDATE_GAME_DECISION",
                Put(p, "CanBeClosed", std::string(e.IsForceUpdate ? "no" : "yes"));
                Put(p, "Version", e.LastAvailableGameVersion);
                Put(p, "Decision", std::string(e.IsAgree ? "argee" : "disargee"));),
      CAIRN_ROW(DailyQuestMarathonRewardTakeEvent, L, "QUEST_MARATHON_REWARD_TAKE",
                if (e.DailyQuestsReward == nullptr) return false;
                Put(p, "Rewards", RewardText(e.DailyQuestsReward->Reward));
                Put(p, "RewardLvl", Text(e.DailyQuestsReward->MarathonProgressPoints));),
      CAIRN_ROW(DailyQuestMarathonRewardAchievedEvent, L, "QUEST_MARATHON_REWARD_GET",
                if (e.DailyQuestsReward == nullptr) return false;
                Put(p, "Rewards", RewardText(e.DailyQuestsReward->Reward));
                Put(p, "RewardLvl", Text(e.DailyQuestsReward->MarathonProgressPoints));),
      CAIRN_ROW(SetDailyMarathonPointsEvent, L, "QUEST_MARATHON_POINTS",
                Put(p, "Premium", std::string(e.IsPremium ? "Premium" : "Normal"));
                Put(p, "PointsGet", Text(e.PointsGet));
                Put(p, "QuestID", e.QuestID);
                Put(p, "PointsAll", Text(e.PointsAll));),
      CAIRN_ROW(HowCompleteQuestBtnClickedEvent, L, "QUEST_HOW_TO",
                Put(p, "QuestID", e.QuestId); Put(p, "QuestType", e.QuestType);),
      CAIRN_ROW(ResetDailyQuestEvent, L, "QUEST_RESET", if (e.QuestConfig == nullptr) return false;
                Put(p, "QuestID", e.QuestConfig->Id); Put(p, "QuestType", Name(e.QuestConfig->QuestType));),
  });
}

}  // namespace cairn::analytics_rows
