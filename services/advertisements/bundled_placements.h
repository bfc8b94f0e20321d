#pragma once
// The game's advert placements and the advertisement service's settings entry: one placement
// per reward source (the client uses the source as the placement id) and the two defaults,
// with their pauses between two requests; and the phones' mediation entries over them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/service_settings.h"
#include "services/advertisements/mediation/mediation_sdk_key.h"

namespace cairn::ads {

class AdPlacementCollection;
class MediationAdsBehaviour;
class MediationSettingsCollection;

// The application identifier the game ships under on both phones.
inline constexpr std::string_view kGameIdentifier = "com.cairn.survival";

// A fresh collection each call: "DefaultPlacement", "DefaultInterstitial", "Energy", "AdsNpc",
// "ShopResource", "RevivalTraderNpc", "DailyQuests", "Keys", "SpeedUp".
std::shared_ptr<AdPlacementCollection> BundledAdPlacements();
// The entry's settings objects over those placements: AdsSettings and AdsDelaySettings.
std::vector<std::shared_ptr<IServiceSettings<>>> BundledAdvertisementSettings();
// An Android and an iOS entry for kGameIdentifier over placements (matched by identity): the
// rewarded unit serves every rewarded placement, the interstitial unit "DefaultInterstitial". A
// unit id that is not 16 hexadecimal digits (a build without an advert account) serves nothing.
std::shared_ptr<MediationSettingsCollection> BundledMediationSettings(const AdPlacementCollection& placements,
                                                                      const std::string& rewardedUnit = MediationSdkKey::RewardedUnit(),
                                                                      const std::string& interstitialUnit = MediationSdkKey::InterstitialUnit());
// The phones' advert back end: the mediation behaviour with the build's key over those entries.
std::shared_ptr<MediationAdsBehaviour> BundledMediationBehaviour(const AdPlacementCollection& placements);

}  // namespace cairn::ads
