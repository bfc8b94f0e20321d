/*
 * Builds the advert settings from one constant table, kPlacements. Each row becomes a placement,
 * the service settings pair those placements with their rows' pauses, and the mediation settings
 * find them again by name in the caller's collection and attach them to an advert unit. Nothing is
 * kept between calls, so each call builds new objects.
 */
#include "services/advertisements/bundled_placements.h"

#include <string>
#include <utility>

#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/mediation/mediation_behaviour.h"
#include "services/advertisements/mediation/mediation_settings.h"

namespace cairn::ads {

namespace {

struct PlacementRow {
  const char* Id;
  float DelayBeforeShow;
  bool PreloadOnStart;
  bool LoadAfterShow;
  float SecondsBetween;  // least pause between two requests
  const char* Description;
  // Chooses the unit that serves the row in BundledMediationSettings. A row that leaves the value
  // out is rewarded; only "DefaultInterstitial" sets it to false.
  bool Rewarded = true;
};

// Rewarded adverts stay loaded (preloaded at start, loaded again after each show) and may come
// every 30 s; the interstitial on entering a location at most every 90 s.
constexpr PlacementRow kPlacements[] = {
    {"DefaultPlacement", 0.0f, false, true, 30.0f, "rewarded adverts without a source of their own"},
    {"DefaultInterstitial", 0.0f, true, true, 90.0f, "the interstitial on entering a location from the global map", false},
    {"Energy", 0.0f, true, true, 30.0f, "energy from the energy dialog"},
    {"AdsNpc", 0.0f, true, true, 30.0f, "the advert NPC's reward"},
    {"ShopResource", 0.0f, true, true, 30.0f, "shop resources bought with an advert"},
    {"RevivalTraderNpc", 0.0f, true, true, 30.0f, "the revival trader"},
    {"DailyQuests", 0.0f, true, true, 30.0f, "daily quests"},
    {"Keys", 0.0f, true, true, 30.0f, "unlock for key"},
    {"SpeedUp", 0.0f, true, true, 30.0f, "the refinery's speed-up"},
};

std::shared_ptr<MediationAdsUnitSettings> UnitSettings(const std::string& name, const std::string& id, MediationAdsType type) {
  return std::make_shared<MediationAdsUnitSettings>(std::make_shared<MediationAdsUnit>(name, id, "", type));
}

}  // namespace

std::shared_ptr<AdPlacementCollection> BundledAdPlacements() {
  auto collection = std::make_shared<AdPlacementCollection>();
  collection->SetName("AdPlacementCollection");
  for (const PlacementRow& row : kPlacements) {
    // SecondsBetween and Rewarded are not handed to the placement; the functions below read them
    // from the table again.
    collection->Add(std::make_shared<AdPlacement>(row.Id, row.DelayBeforeShow, row.PreloadOnStart, row.LoadAfterShow,
                                                  row.Description));
  }
  return collection;
}

std::vector<std::shared_ptr<IServiceSettings<>>> BundledAdvertisementSettings() {
  auto settings = std::make_shared<AdsSettings>();
  settings->_adPlacementCollection = BundledAdPlacements();
  auto delays = std::make_shared<AdsDelaySettings>();
  // Pairs placements with rows by position, so the collection must iterate in table order with one
  // placement per row. For example, index 1 gives "DefaultInterstitial" 90 seconds and index 2
  // gives "Energy" 30; a different order would hand out the wrong pauses.
  std::size_t index = 0;
  for (const auto& placement : *settings->_adPlacementCollection) {
    delays->delayBetweenSettings.Add({placement}, kPlacements[index++].SecondsBetween);
  }
  delays->delayBetweenSettings.OnAfterDeserialize();
  return {settings, delays};
}

std::shared_ptr<MediationSettingsCollection> BundledMediationSettings(const AdPlacementCollection& placements,
                                                                      const std::string& rewardedUnit,
                                                                      const std::string& interstitialUnit) {
  auto collection = std::make_shared<MediationSettingsCollection>();
  collection->SetName("BundledMediationSettingsCollection");
  // Made once before the loop, so the Android and iOS entries share the same two unit objects.
  const auto rewarded = UnitSettings("Rewarded", rewardedUnit, MediationAdsType::Rewarded);
  const auto interstitial = UnitSettings("Interstitial", interstitialUnit, MediationAdsType::Interstitial);
  for (const auto& [name, target] : {std::pair{"Android", SupportedTarget::Android}, std::pair{"iOS", SupportedTarget::IOS}}) {
    auto entry = std::make_shared<MediationSettings>(name, std::string(kGameIdentifier), target);
    std::vector<std::shared_ptr<AdPlacement>> served[2];
    for (const PlacementRow& row : kPlacements) {
      std::shared_ptr<AdPlacement> placement;
      // The object stored is the caller's own, which is what matching by identity needs. A row
      // whose name is not in placements is skipped; with the full table, served[0] gets eight
      // placements and served[1] one.
      if (placements.TryGetByName(row.Id, placement)) served[row.Rewarded ? 0 : 1].push_back(placement);
    }
    // An unusable unit id or an empty group only leaves out its relation. The entry is still added
    // to the collection, even with no relations at all.
    if (MediationSdkKey::IsUnitId(rewardedUnit) && !served[0].empty()) entry->relations.Add(served[0], rewarded);
    if (MediationSdkKey::IsUnitId(interstitialUnit) && !served[1].empty()) entry->relations.Add(served[1], interstitial);
    entry->relations.OnAfterDeserialize();
    collection->Add(entry);
  }
  return collection;
}

std::shared_ptr<MediationAdsBehaviour> BundledMediationBehaviour(const AdPlacementCollection& placements) {
  auto behaviour = std::make_shared<MediationAdsBehaviour>();
  // The unit ids come from the default arguments, and placements should be the collection the
  // service settings hold, since a second one from BundledAdPlacements contains different objects.
  behaviour->settingsCollection = BundledMediationSettings(placements);
  return behaviour;
}

}  // namespace cairn::ads
