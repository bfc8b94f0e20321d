#pragma once
// The game's advert placements and the advertisement service's settings entry: one placement
// per reward source (the client uses the source as the placement id) and the two defaults,
// with their pauses between two requests.

#include <memory>
#include <vector>

#include "framework/services/service_settings.h"

namespace cairn::ads {

class AdPlacementCollection;

// A fresh collection each call: "DefaultPlacement", "DefaultInterstitial", "Energy", "AdsNpc",
// "ShopResource", "RevivalTraderNpc", "DailyQuests", "Keys", "SpeedUp".
std::shared_ptr<AdPlacementCollection> BundledAdPlacements();
// The entry's settings objects over those placements: AdsSettings and AdsDelaySettings.
std::vector<std::shared_ptr<IServiceSettings<>>> BundledAdvertisementSettings();

}  // namespace cairn::ads
