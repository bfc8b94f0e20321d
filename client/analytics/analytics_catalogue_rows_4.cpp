// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "client/core/game_core.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/daily_quests_module.h"

namespace cairn::analytics_rows {

// A body that returns false sends nothing, and SendRow then leaves before it fetches the level
// list. CrossLocationTriggerEvent does so when SendAnalytics is false, and the two marathon reward
// rows and the quest reset row do so on a null pointer, which must be tested before the Put calls
// that read through it. CATEGORY_LVL_UP treats null differently: it is still sent, with a null
// CategoryID. RewardText uses one colon for everything, so 2 of "wood" and 5 of "gold" become
// "wood:2:gold:5".
void AppendRows4(std::vector<AnalyticsCatalogueRow>& rows) {
  // IsOddId is the parity of the shared logic's start time: 1001 % 2 is 1, giving "True".
  // Comparing with != 0 also covers negative odd values, whose remainder is -1. Without a facade
  // both pairs are null, but PlayerHistoryData is still sent. CanBeClosed is the inverse of
  // IsForceUpdate, so a forced update sends "no". The Decision texts belong to each row (show or
  // close, argee or disagree, argee or disargee), so sharing one helper between them would change
  // what is sent.
  rows.insert(rows.end(), {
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
