// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/travel_events.h"
#include "logic/pets/pets_state.h"
#include "logic/progression/ads_npc_module.h"

namespace cairn::analytics_rows {

// Everything goes in at the end of the caller's vector, so rows already there keep their places,
// and the manager's SetupAnalytics subscribes rows in catalogue order. Two names here serve two
// event types each. STORE_OPEN comes from OpenShopEvent with the name of its shop type, and from
// the global map button with the fixed text "GlobalMapLocationOffer". PET_TRY_USE comes from
// NewPetEvent as "success" and from TakePetFailEvent as "fail". Only those values tell the sources
// apart, so keep them distinct.
void AppendRows6(std::vector<AnalyticsCatalogueRow>& rows) {
  // The AdsNpcWatchedEvent row takes the manager's shared level list by reference, adds the drop
  // to it and pushes it before calling AdWatched. Another GetDefaultWithLvlParamList call between
  // those steps would clear the list and lose the drop. DidavuIsSleeping is the inverse of its
  // source flag: IsAdsAvailable true is sent as "no", false as "yes". An external offer check
  // sends its result as "1" or "0", and an absent reason as an empty text, so Reason is not null
  // there.
  rows.insert(rows.end(), {
      CAIRN_ROW(WorkBenchesModule::CraftCompleteEvent, L, "CRAFT_COMPLETE",
                Put(p, "RecipeID", RecipeId(e.Recipe));
                Put(p, "FactoryID", e.FactoryId);
                Put(p, "CategoryID", Category(m, e.Recipe));),
      CAIRN_ROW(AdvertiserInteractionEvent, L, "ADS_DIDAVU_WINDOW_SHOWN",
                Put(p, "DidavuIsSleeping", std::string(e.IsAdsAvailable ? "no" : "yes"));),
      CAIRN_ROW(FinishInteractEvent, L, "TAKE_RESOURCE",
                Put(p, "SourceId", e.ID);
                Put(p, "LocationID", e.LocationID);
                Put(p, "VariantId", e.VariantId);
                DropPairs(e.Drop, p);),
      CAIRN_CALLS(AdsNpcWatchedEvent, "ADS_NPC_USED, AdWatched",
                  AnalyticsParams& list = m.GetDefaultWithLvlParamList();
                  DropPairs(e.Drop, list);
                  m.Provider().PushEvent("ADS_NPC_USED", list);
                  m.Provider().AdWatched();),
      CAIRN_ROW(ShowNotEnoughEnergyDialogueEvent, L, "NOT_ENOUGH_ENERGY",
                Put(p, "FromLocationID", e.FromLocationID);
                Put(p, "ToLocationID", e.ToLocationID);
                Put(p, "EnergyPlayer", Text(e.EnergyPlayer));
                Put(p, "EnergyNeed", Text(e.EnergyNeed));),
      CAIRN_ROW(StartTravelEvent, L, "MOVEMENT_FROM_TO",
                Put(p, "FromLocationID", e.From);
                Put(p, "ToLocationID", e.To);
                Put(p, "IsFastTravel", YesNo(e.IsRun()));),
      CAIRN_ROW(SpecialOfferShownEvent, L, "OFFER_SHOWN", Put(p, "OfferID", e.OfferId); Put(p, "inAppId", e.InappId);),
      CAIRN_ROW(ExternalOfferCheckEvent, L, "EXTERNAL_OFFER_CHECK",
                Put(p, "OfferId", e.OfferId);
                Put(p, "Result", std::string(e.Result ? "1" : "0"));
                Put(p, "Reason", e.Reason.value_or(std::string()));),
      CAIRN_ROW(ExternalOfferShownEvent, L, "EXTERNAL_OFFER_SHOWN",
                Put(p, "OfferId", e.OfferId); Put(p, "PriceType", e.PriceType);),
      CAIRN_ROW(ExternalOfferClaimClickEvent, L, "EXTERNAL_OFFER_CLAIM_CLICK",
                Put(p, "OfferId", e.OfferId); Put(p, "PriceType", e.PriceType);),
      CAIRN_ROW(ExternalOfferReceivedEvent, L, "EXTERNAL_OFFER_RECEIVED",
                Put(p, "OfferId", e.OfferId); Put(p, "Rewards", e.Rewards);),
      CAIRN_ROW(OpenShopEvent, L, "STORE_OPEN", Put(p, "ShopType", Name(e.ShopType));),
      CAIRN_ROW(ClickGlobalMapLocationOfferButtonEvent, L, "STORE_OPEN", Put(p, "ShopType", std::string("GlobalMapLocationOffer"));),
      CAIRN_ROW(FinishInteractWithPetEvent, L, "GET_PET_FROM_LOCATION",
                Put(p, "result", std::string(e.IsSuccessful ? "success" : "fail"));
                Put(p, "location", e.LocationId);
                Put(p, "template", e.PetTemplateId);),
      CAIRN_ROW(NewPetEvent, L, "PET_TRY_USE", Put(p, "result", std::string("success"));),
      CAIRN_ROW(TakePetFailEvent, L, "PET_TRY_USE", Put(p, "result", std::string("fail"));),
      CAIRN_ROW(PetStageChanged, L, "PET_GROW_UP", Put(p, "sex", PetSex(m, e.PetId));),
  });
}

}  // namespace cairn::analytics_rows
