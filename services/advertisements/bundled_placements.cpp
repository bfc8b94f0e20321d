#include "services/advertisements/bundled_placements.h"

#include <string>
#include <utility>

#include "services/advertisements/advertisement_service.h"

namespace cairn::ads {

namespace {

struct PlacementRow {
  const char* Id;
  float DelayBeforeShow;
  bool PreloadOnStart;
  bool LoadAfterShow;
  float SecondsBetween;  // least pause between two requests
  const char* Description;
};

// Rewarded adverts stay loaded (preloaded at start, loaded again after each show) and may come
// every 30 s; the interstitial on entering a location at most every 90 s.
constexpr PlacementRow kPlacements[] = {
    {"DefaultPlacement", 0.0f, false, true, 30.0f, "rewarded adverts without a source of their own"},
    {"DefaultInterstitial", 0.0f, true, true, 90.0f, "the interstitial on entering a location from the global map"},
    {"Energy", 0.0f, true, true, 30.0f, "energy from the energy dialog"},
    {"AdsNpc", 0.0f, true, true, 30.0f, "the advert NPC's reward"},
    {"ShopResource", 0.0f, true, true, 30.0f, "shop resources bought with an advert"},
    {"RevivalTraderNpc", 0.0f, true, true, 30.0f, "the revival trader"},
    {"DailyQuests", 0.0f, true, true, 30.0f, "daily quests"},
    {"Keys", 0.0f, true, true, 30.0f, "unlock for key"},
    {"SpeedUp", 0.0f, true, true, 30.0f, "the refinery's speed-up"},
};

}  // namespace

std::shared_ptr<AdPlacementCollection> BundledAdPlacements() {
  auto collection = std::make_shared<AdPlacementCollection>();
  collection->SetName("AdPlacementCollection");
  for (const PlacementRow& row : kPlacements) {
    collection->Add(std::make_shared<AdPlacement>(row.Id, row.DelayBeforeShow, row.PreloadOnStart, row.LoadAfterShow,
                                                  row.Description));
  }
  return collection;
}

std::vector<std::shared_ptr<IServiceSettings<>>> BundledAdvertisementSettings() {
  auto settings = std::make_shared<AdsSettings>();
  settings->_adPlacementCollection = BundledAdPlacements();
  auto delays = std::make_shared<AdsDelaySettings>();
  std::size_t index = 0;
  for (const auto& placement : *settings->_adPlacementCollection) {
    delays->delayBetweenSettings.Add({placement}, kPlacements[index++].SecondsBetween);
  }
  delays->delayBetweenSettings.OnAfterDeserialize();
  return {settings, delays};
}

}  // namespace cairn::ads
