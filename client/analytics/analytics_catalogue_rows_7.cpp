// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/pets/pets_state.h"
#include "logic/progression/quest_items_module.h"
#include "logic/survival/death_events.h"
#include "net/auth/social_manager.h"

namespace cairn::analytics_rows {

using auth::SocialAuthCanceledEvent;
using auth::SocialAuthFailEvent;
using auth::SocialSignOutEvent;

// The two purchase rows make two provider calls each: BUY_RESOURCE_RESULT first, then
// ProcessInAppPurchase, which may push an event of its own. Their pairs sit in a list built on the
// spot, so no "lvl" is in it and the level travels as an argument of the second call. A bought
// resource "pack" holding 5 of "wood" gives the pairs resource_id=pack and wood=5.
void AppendRows7(std::vector<AnalyticsCatalogueRow>& rows) {
  // A level change leaves with false before any pair is put when the pet is not found or its level
  // is 0; the null test has to stay first, as the level is read through that pointer.
  // PREBUILD_CHANGE leaves the same way when PutTradeChange returns false. A premium purchase has
  // no type in its event, so IsFree picks Free or Real. On the phones a free one at level 7 then
  // also sends BUY_FREE with lvl=7, while a Real one adds nothing at this point, since BUY_REAL is
  // pushed from TrackPayment there.
  rows.insert(rows.end(), {
      CAIRN_ROW(PetLevelChangeEvent, L, "PET_LVL_UP", const PetState* pet = Pet(m, e.PetId);
                if (pet == nullptr || pet->Level == 0) return false;
                Put(p, "pet_lvl", Text(pet->Level)); Put(p, "sex", Name(pet->Gender));),
      CAIRN_ROW(ReleasePetEvent, L, "PET_DELETE", Put(p, "pet_lvl", Text(e.Level)); Put(p, "sex", Name(e.Sex));),
      CAIRN_ROW(PetStorageElementsMoveEvent, L, "PET_MOVE_FROM_TO",
                Put(p, "sex", PetSex(m, e.PetId)); Put(p, "from", Name(e.From)); Put(p, "to", Name(e.To));),
      CAIRN_ROW(PetGrowthSpeedUpEvent, L, "PET_GROWTH_SPEED_UP", Put(p, "result", std::string(e.Result ? "success" : "fail"));),
      CAIRN_ROW(quest_item_events::QuestItemFound, L, "QUEST_ITEM_RECEIVED",
                Put(p, "ItemID", e.ItemId); Put(p, "LocationID", CurrentLocation(m));),
      CAIRN_ROW(ShowRewardedEnergy, L, "VIEWING_ADS_ENERGY",
                Put(p, "IsTravel", YesNo(e.IsTravel));
                Put(p, "FromLocationID", e.FromLocationID);
                Put(p, "ToLocationID", e.ToLocationID);),
      CAIRN_ROW(OnPhraseCompleted, L, "DIALOGUE_PHRASE", Put(p, "PhraseID", e.PhraseId); Put(p, "Skipped", YesNo(e.IsSkipped));),
      CAIRN_CALLS(PurchaseElementEvent, "BUY_RESOURCE_RESULT, ProcessInAppPurchase",
                  AnalyticsParams pairs{{"resource_id", e.Resource.Id}};
                  for (const auto& [id, count] : e.Items) Put(pairs, id, std::to_string(count));
                  m.Provider().PushEvent("BUY_RESOURCE_RESULT", pairs);
                  m.Provider().ProcessInAppPurchase(e.Resource, e.Type, m.Level());),
      CAIRN_CALLS(PremiumPurchaseEvent, "BUY_RESOURCE_RESULT, ProcessInAppPurchase",
                  m.Provider().PushEvent("BUY_RESOURCE_RESULT", AnalyticsParams{{"resource_id", e.PremiumResource.Id}});
                  m.Provider().ProcessInAppPurchase(e.PremiumResource, e.PremiumResource.IsFree() ? PurchaseType::Free : PurchaseType::Real,
                                                    m.Level());),
      CAIRN_ROW(ItemsTradeChangeEvent, L, "PREBUILD_CHANGE", if (!PutTradeChange(m, e.TradeID, p)) return false;),
      CAIRN_ROW(FactoryRecoveryEvent, L, "PREBUILD_COMPLETE", Put(p, "prebuildID", WorkBenchDefId(m, e.FabriqueID));),
      CAIRN_ROW(ui::SettingsController::SettingsChangeEvent, L, "SETTINGS_CHANGE",
                Put(p, "SettingName", Name(e.Type));
                Put(p, "Before", FloatText(e.Before));
                Put(p, "After", FloatText(e.After));),
      CAIRN_ROW(OnDeathRegistrationEvent, L, "PLAYER_DEATH", Put(p, "reason", e.DeathReason); Put(p, "LocationID", e.LocationID);),
      CAIRN_ROW(SocialSignOutEvent, F, "AUTH_EXIT", Put(p, "SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthFailEvent, F, "AUTH_ENTER_FAIL", Put(p, "SocialType", Name(e.SocialType));),
      CAIRN_ROW(SocialAuthCanceledEvent, F, "AUTH_ENTER_CANCELED", Put(p, "SocialType", Name(e.SocialType));),
  });
}

}  // namespace cairn::analytics_rows
