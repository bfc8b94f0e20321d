// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "client/core/game_core.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/survival/energy_module.h"

namespace cairn::analytics_rows {

// ParameterQuestUpdatedEvent is sent only when StateValue is true and the parameter is IsCompleted
// or IsTaken. Both checks return before the level list is fetched, so other updates leave no
// trace. Accepting the terms pushes two events in order: System_License_Agreement with decision
// "1", then the social networks one with the empty list. Declining is a separate row that sends
// the same agreement event with "0", so the two rows must keep the same name and key.
void AppendRows5(std::vector<AnalyticsCatalogueRow>& rows) {
  // For the two craft rows a null Recipe gives a null RecipeID but a CategoryID of "0", because
  // Category answers "0" before it looks at the definitions. Their FactoryID comes from different
  // fields, FactoryId on speed-up and FactoryName on start. ENERGY_BUY_IMPERIALS gets its three
  // travel pairs from PutTravel, ahead of Cost, and they are null without a facade. Flag sends
  // "True" or "False" while the speed-up Result sends "1" or "0", so the two forms are not
  // interchangeable.
  rows.insert(rows.end(), {
      CAIRN_ROW(CollectQuestRewardEvent, L, "QUEST_TAKEN_REWARD",
                Put(p, "QuestID", e.QuestId);
                Put(p, "Result", Flag(e.IsSuccess));
                Put(p, "ErrorType", Name(e.ErrorType));
                Put(p, "QuestType", Name(e.QuestType));),
      CAIRN_CALLS(ParameterQuestUpdatedEvent, "QUEST_COMPLETE / QUEST_TAKEN",
                  if (!e.StateValue) return;
                  const char* name = e.QuestParameterType == QuestParameterType::IsCompleted ? "QUEST_COMPLETE"
                                     : e.QuestParameterType == QuestParameterType::IsTaken   ? "QUEST_TAKEN"
                                                                                             : nullptr;
                  if (name == nullptr) return;
                  AnalyticsParams& list = m.GetDefaultWithLvlParamList();
                  Put(list, "QuestID", e.QuestID);
                  Put(list, "QuestType", Name(e.QuestType));
                  m.Provider().PushEvent(name, list);),
      CAIRN_ROW(global_map_ui_helper_events::FailTravelWithTransportEvent, L, "NOT_ENOUGH_TRANSPORT",
                Put(p, "FromLocationID", e.FromLocationId); Put(p, "ToLocationID", e.ToLocationId);),
      CAIRN_ROW(GameCoreErrorEvent, L, "GAME_LOGIC_ERROR", Put(p, "ErrorType", Name(e.ResultCode));),
      CAIRN_ROW(auto_harvest_ui_events::AutoHarvestDisableEvent, L, "GAMEPLAY_AUTOPLAY_FINISH",
                Put(p, "LocationID", CurrentLocation(m)); Put(p, "Source", Name(e.Reason));),
      CAIRN_ROW(RateUsEvent, L, "RATE_US", Put(p, "action", e.Action); Put(p, "rating", Text(e.Value));),
      CAIRN_ROW(AuthFailEvent, F, "AuthFailEvent", Put(p, "Reason", Name(e.ReasonOfFail));),
      CAIRN_ROW(ClickAuthEvent, F, "AuthStartEvent", Put(p, "IsAuto", Flag(e.IsAuto));),
      CAIRN_ROW(FirstTimeAuth, F, "System_Сonnection_Social_Networks", Put(p, "social", Name(e.SocialType));),
      CAIRN_ROW(TermsOfServiceDeclineEvent, F, "System_License_Agreement", Put(p, "decision", std::string("0"));),
      CAIRN_CALLS(TermsOfServiceAcceptedEvent, "System_License_Agreement, System_Сonnection_Social_Networks_Shown",
                  m.Provider().PushEvent("System_License_Agreement", AnalyticsParams{{"decision", std::string("1")}});
                  m.Provider().PushEvent("System_Сonnection_Social_Networks_Shown", AnalyticsManager::EmptyParams);),
      CAIRN_ROW(ViewShopItemEvent, L, "VIEW_SHOP_ITEM", Put(p, "ShopItemID", e.ShopItemID); Put(p, "IsOffer", Flag(e.IsByOffer));),
      CAIRN_ROW(CustomizationViewClosed, L, "WINDOW_CUSTOMIZATION_CLOSED", Put(p, "IsSaved", Flag(e.IsSaved));),
      CAIRN_ROW(EnergyRecoveryByImperialsEvent, L, "ENERGY_BUY_IMPERIALS",
                PutTravel(m, p);
                Put(p, "Cost", Text(e.Cost));),
      CAIRN_ROW(WorkBenchesModule::SpeedUpCraftEvent, L, "CRAFT_SPEED_UP",
                Put(p, "RecipeID", RecipeId(e.Recipe));
                Put(p, "FactoryID", e.FactoryId);
                Put(p, "Price", Text(e.Price));
                Put(p, "PriceType", std::string("GOLD"));
                Put(p, "Result", std::string(e.IsSuccess ? "1" : "0"));
                Put(p, "CategoryID", Category(m, e.Recipe));),
      CAIRN_ROW(WorkBenchesModule::CraftStartEvent, L, "CRAFT_WORK_BENCH_START",
                Put(p, "RecipeID", RecipeId(e.Recipe));
                Put(p, "FactoryID", e.FactoryName);
                Put(p, "CategoryID", Category(m, e.Recipe));),
  });
}

}  // namespace cairn::analytics_rows
