// A part of the analytics catalogue's cases (see analytics_row_cases.h).
#include "tests/client/analytics/analytics_row_cases.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/energy_dialog_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/rate_us_module.h"

namespace cairn::analytics_test {

// Covers events whose outcome turns on an enum, a flag, a null pointer or an absent optional, and
// states the provider text for each such case. Quest updates are the clearest example: the same
// event gives a completion call, a taken call or nothing, depending on the parameter and its
// value. Rows are plain data until a caller runs their stored push on a bridge. Where one event
// makes several calls, the list gives them in order.
std::vector<RowCase> RowCases3() {
  using namespace start_scene_ui_events;
  // Joined into the texts of calls that carry the level. The sign-in and licence rows leave it
  // out, and so does the bare AdWatched call that follows ADS_NPC_USED.
  std::string l = L;
  // ParameterQuestUpdatedEvent needs both a reported parameter and a true value: IsCompleted with
  // true gives QUEST_COMPLETE and IsTaken with true gives QUEST_TAKEN, but IsTracked with true, or
  // IsCompleted with false, gives no call. Null recipes are legal input and come out as
  // RecipeID=null CategoryID=0. An empty factory id or a missing reason leaves nothing after the
  // equals sign. The System_ connection names contain the escaped bytes \xD0\xA1, so retyping them
  // with a plain ASCII C would make a different string; the escape ends at the o, which is not a
  // hex digit.
  return {
      {"ParameterQuestUpdatedEvent", Push(ParameterQuestUpdatedEvent{QuestParameterType::IsCompleted, "q1", true, QuestType::Daily}),
       {"QUEST_COMPLETE" + l + " QuestID=q1 QuestType=Daily"}},
      {"ParameterQuestUpdatedEvent", Push(ParameterQuestUpdatedEvent{QuestParameterType::IsTaken, "q1", true, QuestType::Daily}),
       {"QUEST_TAKEN" + l + " QuestID=q1 QuestType=Daily"}},
      {"ParameterQuestUpdatedEvent", Push(ParameterQuestUpdatedEvent{QuestParameterType::IsTracked, "q1", true, QuestType::Daily}), {}},
      {"ParameterQuestUpdatedEvent", Push(ParameterQuestUpdatedEvent{QuestParameterType::IsCompleted, "q1", false, QuestType::Daily}), {}},
      {"GlobalMapUiHelper.FailTravelWithTransportEvent", Push(global_map_ui_helper_events::FailTravelWithTransportEvent{"a", "b"}),
       {"NOT_ENOUGH_TRANSPORT" + l + " FromLocationID=a ToLocationID=b"}},
      {"GameCoreErrorEvent", Push(GameCoreErrorEvent{CommandResultCode::HashMismatch}), {"GAME_LOGIC_ERROR" + l + " ErrorType=HashMismatch"}},
      {"RateUsEvent", Push(RateUsEvent{"rate", 5}), {"RATE_US" + l + " action=rate rating=5"}},
      {"StartSceneUI.AuthFailEvent", Push(AuthFailEvent{AuthFailEvent::Reason::NotEnoughSpace}), {"AuthFailEvent Reason=NotEnoughSpace"}},
      {"StartSceneUI.ClickAuthEvent", Push(ClickAuthEvent{true}), {"AuthStartEvent IsAuto=True"}},
      {"StartSceneUI.FirstTimeAuth", Push(FirstTimeAuth{auth::SocialType::GoogleMobile}),
       {"System_\xD0\xA1onnection_Social_Networks social=" + auth::SocialTypeName(auth::SocialType::GoogleMobile)}},
      {"TermsOfServiceDeclineEvent", Push(TermsOfServiceDeclineEvent{}), {"System_License_Agreement decision=0"}},
      {"TermsOfServiceAcceptedEvent", Push(TermsOfServiceAcceptedEvent{}),
       {"System_License_Agreement decision=1", "System_\xD0\xA1onnection_Social_Networks_Shown (empty)"}},
      {"ViewShopItemEvent", Push(ViewShopItemEvent{"axe", false}), {"VIEW_SHOP_ITEM" + l + " ShopItemID=axe IsOffer=False"}},
      {"CustomizationViewClosed", Push(CustomizationViewClosed{true}), {"WINDOW_CUSTOMIZATION_CLOSED" + l + " IsSaved=True"}},
      {"WorkBenchesModule.SpeedUpCraftEvent", Push(WorkBenchesModule::SpeedUpCraftEvent{nullptr, "oven", 9, true}),
       {"CRAFT_SPEED_UP" + l + " RecipeID=null FactoryID=oven Price=9 PriceType=GOLD Result=1 CategoryID=0"}},
      {"WorkBenchesModule.CraftStartEvent", Push(WorkBenchesModule::CraftStartEvent{"7", nullptr, "oven", 7}),
       {"CRAFT_WORK_BENCH_START" + l + " RecipeID=null FactoryID=oven CategoryID=0"}},
      {"WorkBenchesModule.CraftCompleteEvent", Push(WorkBenchesModule::CraftCompleteEvent{}),
       {"CRAFT_COMPLETE" + l + " RecipeID=null FactoryID= CategoryID=0"}},
      {"AdvertiserInteractionEvent", Push(AdvertiserInteractionEvent{false}), {"ADS_DIDAVU_WINDOW_SHOWN" + l + " DidavuIsSleeping=yes"}},
      {"FinishInteractEvent", Push(FinishInteractEvent{"tree", "isle", {{"wood", 3, 1}}, "v1"}),
       {"TAKE_RESOURCE" + l + " SourceId=tree LocationID=isle VariantId=v1 wood=3"}},
      {"AdsNpcWatchedEvent", Push(AdsNpcWatchedEvent{{{"coin", 2, 1}}}), {"ADS_NPC_USED" + l + " coin=2", "AdWatched"}},
      {"ShowNotEnoughEnergyDialogueEvent", Push(ShowNotEnoughEnergyDialogueEvent{false, "a", "b", 3, 9}),
       {"NOT_ENOUGH_ENERGY" + l + " FromLocationID=a ToLocationID=b EnergyPlayer=3 EnergyNeed=9"}},
      {"StartTravelEvent", Push(StartTravelEvent{"a", "b", true, 30, TravelType::Run}),
       {"MOVEMENT_FROM_TO" + l + " FromLocationID=a ToLocationID=b IsFastTravel=yes"}},
      {"SpecialOfferShownEvent", Push(SpecialOfferShownEvent{"o1", "inapp1"}), {"OFFER_SHOWN" + l + " OfferID=o1 inAppId=inapp1"}},
      {"ExternalOfferCheckEvent", Push(ExternalOfferCheckEvent{"o1", false, std::nullopt}),
       {"EXTERNAL_OFFER_CHECK" + l + " OfferId=o1 Result=0 Reason="}},
      {"ExternalOfferShownEvent", Push(ExternalOfferShownEvent{"o1", "ads"}), {"EXTERNAL_OFFER_SHOWN" + l + " OfferId=o1 PriceType=ads"}},
      {"ExternalOfferClaimClickEvent", Push(ExternalOfferClaimClickEvent{"o1", "ads"}),
       {"EXTERNAL_OFFER_CLAIM_CLICK" + l + " OfferId=o1 PriceType=ads"}},
      {"ExternalOfferReceivedEvent", Push(ExternalOfferReceivedEvent{"o1", "coin:5"}),
       {"EXTERNAL_OFFER_RECEIVED" + l + " OfferId=o1 Rewards=coin:5"}},
  };
}

}  // namespace cairn::analytics_test
