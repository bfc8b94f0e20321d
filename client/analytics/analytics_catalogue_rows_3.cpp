// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"

#include <nlohmann/json.hpp>

#include "client/core/game_core.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/reward_for_online_module.h"

namespace cairn::analytics_rows {

// The CAIRN_CALLS rows push for themselves, because SendRow does not run for them; their quoted
// text only labels the row, so a changed name must be changed in the body too. GameCorePauseEvent
// picks HIDE_APP or OPEN_APP from IsPause. ShowAdsCompleteEvent pushes af_watched with the empty
// list, then adds Source and Result to the level list through the returned reference and pushes
// AdWatched.
void AppendRows3(std::vector<AnalyticsCatalogueRow>& rows) {
  // PayResources is one JSON text inside a pair: 5 of "wood" and 2 of "iron" give
  // {"iron":2,"wood":5}, since the library sorts object keys. Starting from object() makes an
  // empty payment "{}", where a default value would dump as "null". A repeated id keeps the last
  // count. The rows marked E or F never ask the manager for the level list. A null Reward does not
  // hold back REWARD_FOR_ONLINE_TAKEN; it only makes RewardNumber null.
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
  });
}

}  // namespace cairn::analytics_rows
