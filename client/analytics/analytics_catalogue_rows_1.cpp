// A part of the analytics catalogue's rows (see analytics_catalogue_rows.h for why it is split).
#include "client/analytics/analytics_catalogue_rows.h"
#include "logic/building/building_state.h"
#include "logic/items/equipment_events.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/heard_events.h"

namespace cairn::analytics_rows {

// Every row here sends the level list followed by a single id pair. A SomethingBrokenEvent with ID
// "axe", for instance, sends ITEM_BROKEN with the level pairs and then ("ItemID", "axe"). The
// field that supplies the id differs from event to event: for FastTravelStarted it is the location
// travelled to, not the one being left.
void AppendRows1(std::vector<AnalyticsCatalogueRow>& rows) {
  // The auto-harvest start row takes its location from CurrentLocation when the event is heard,
  // not from a field of the event. If no location is known the event is still sent, with a null
  // LocationID.
  rows.insert(rows.end(), {
      // Only a location id.
      CAIRN_LOCATION_ROW(NewLocationPopUpShowEvent, LocationId, "LOCATION_SHOW_WINDOW"),
      CAIRN_LOCATION_ROW(SeenLocationEvent, ID, "LOCATION_IS_WATCHED"),
      CAIRN_LOCATION_ROW(ShowRaidUI, LocationId, "CLICK_ON_CHIP"),
      CAIRN_LOCATION_ROW(LocationSpawnEvent, LocationId, "LOCATION_SPAWN"),
      CAIRN_LOCATION_ROW(StartDelayedLocationTimerEvent, LocationId, "DELAYED_LOCATION"),
      CAIRN_LOCATION_ROW(AllResourcesCollectedEvent, LocationId, "RESOURCES_COLLECTED"),
      CAIRN_LOCATION_ROW(AllMobsDeadEvent, LocationId, "KILLED_ALL_MOBS"),
      CAIRN_LOCATION_ROW(FastTravelStarted, TravelToLocationId, "MOVEMENT_ACCELERATION"),
      CAIRN_LOCATION_ROW(DeactivateEmptyLocationEvent, LocationId, "LOCATION_REMOVED"),
      CAIRN_ROW(auto_harvest_ui_events::AutoHarvestEnabledEvent, L, "GAMEPLAY_AUTOPLAY_START",
                Put(p, "LocationID", CurrentLocation(m));),
      // One id.
      CAIRN_ID_ROW(inventory_view_abstract_events::DeleteFromInventoryViewEvent, "ItemID", ItemId, "ITEM_DELETE"),
      CAIRN_ID_ROW(SomethingBrokenEvent, "ItemID", ID, "ITEM_BROKEN"),
      CAIRN_ID_ROW(ConsumableUseEvent, "ItemID", ConsumableId, "CONSUMABLE_USE"),
      CAIRN_ID_ROW(BoostExpAddEvent, "ItemID", BoostItemId, "EXP_BOOST_USE"),
      CAIRN_ID_ROW(ApplyBuildEvent, "BuildID", ItemID, "BUILDING_BUILD"),
      CAIRN_ID_ROW(UpgradeBuildEvent, "BuildID", ItemID, "BUILDING_UPGRADE"),
  });
}

}  // namespace cairn::analytics_rows
