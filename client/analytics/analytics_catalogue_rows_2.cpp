// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "logic/building/building_state.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/add_mob_module.h"

namespace cairn::analytics_rows {

// ENEMY_DEAD is sent by two rows, one for OnAddMobKilledEvent and one for
// OnMobDeathRegistrationEvent, so an analytics name does not identify a single row; the event type
// does. The second row reads the id through Config, and a null Config still sends the event, with
// a null EnemyID.
void AppendRows2(std::vector<AnalyticsCatalogueRow>& rows) {
  // Rows that end in a bare comma have an empty body: the macro then adds only its return true,
  // and the level list goes out with nothing after it. The same key can be fed from differently
  // named fields, as BuildID is from ItemID on removal and from ProductId when crafting in build
  // mode.
  rows.insert(rows.end(), {
      CAIRN_ID_ROW(RemoveBuildEvent, "BuildID", ItemID, "BUILDING_REMOVE"),
      CAIRN_ID_ROW(OnCraftInBuildModeEvent, "BuildID", ProductId, "CRAFT_CONSTRUCTION_MODE"),
      CAIRN_ID_ROW(OnRecipeOpenEvent, "RecipeID", Id, "RECIPE_OPEN"),
      CAIRN_ID_ROW(InHandCraftModule::CraftCompleteEvent, "RecipeID", RecipeId, "CRAFT_HAND"),
      CAIRN_ID_ROW(OnAddMobKilledEvent, "EnemyID", Id, "ENEMY_DEAD"),
      CAIRN_ROW(OnMobDeathRegistrationEvent, L, "ENEMY_DEAD",
                Put(p, "EnemyID", e.Config != nullptr ? std::optional<std::string>(e.Config->Id) : std::nullopt);),
      CAIRN_ID_ROW(OnUseSingleFurniture, "FurnitureID", ConfigId, "OPEN_SINGLE_FURNITURE"),
      CAIRN_ID_ROW(fake_interaction_events::InteractionWithFakeMechanicEvent, "mechanics", InteractionName,
                   "INTERACTION_WITH_FAKE_MECHANICS"),
      CAIRN_ID_ROW(OnExitLocationEvent, "SceneName", ID, "LOCATION_EXIT"),
      CAIRN_ROW(ViewPremiumWindowEvent, L, "VIEW_PREMIUM_WINDOW",
                Put(p, "PremiumShopItemID", e.PremiumShopResId); Put(p, "Source", e.Source);),
      CAIRN_ROW(PremiumBoughtFromWindow, L, "PREMIUM_PURCHASE",
                Put(p, "PremiumShopItemID", e.PremiumShopResId); Put(p, "Source", e.Source);),
      // No pairs of their own.
      CAIRN_ROW(FinishDailyQuestsMarathonEvent, L, "QUEST_MARATHON_FINISH", ),
      CAIRN_ROW(write_developers_pop_up_events::EmailToDevelopersSendEvent, L, "RATE_HATE", ),
      CAIRN_ROW(CustomizationViewOpen, L, "WINDOW_CUSTOMIZATION_SHOWN", ),
      CAIRN_ROW(ActivateBuildMode, L, "CONSTRUCTION_MODE", ),
      CAIRN_ROW(StartLoaderEvent, L, "LOADING_START", ),
  });
}

}  // namespace cairn::analytics_rows
