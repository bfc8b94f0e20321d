#pragma once
// The mediation settings of the advert tests: an entry for the Android player of kIdentifier
// (and one for iOS, which an Android world must pass over), with fake unit ids. One rewarded
// unit serves every rewarded placement of the bundled placements, one interstitial unit
// "DefaultInterstitial", and one banner unit the placement "Banner" of its own.
//
//   test::TestMediationSettings content;
//   behaviour->settingsCollection = content.Collection;
//   behaviour->UseSdkKey(test::TestMediationSettings::SdkKey());

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/advertisements/advertisement_common.h"
#include "services/advertisements/bundled_placements.h"
#include "services/advertisements/mediation/mediation_settings.h"

namespace cairn::test {

struct TestMediationSettings {
  static constexpr const char* kIdentifier = "com.cairn.tests";
  // A key of the SDK key's form; a build's real one is deployment configuration.
  static std::string SdkKey() { return std::string(80, 'k') + "_test0"; }

  // Over the placements of the service's settings, where a test has them: placements are
  // matched by identity.
  explicit TestMediationSettings(std::shared_ptr<ads::AdPlacementCollection> placements = ads::BundledAdPlacements())
      : Placements(std::move(placements)) {
    Collection->SetName("TestMediationSettingsCollection");
    auto ios = std::make_shared<ads::MediationSettings>("iOS", kIdentifier, ads::SupportedTarget::IOS);
    ios->relations.Add({Placement("Energy")}, Unit("ios-rewarded", "00000000000000f1", ads::MediationAdsType::Rewarded));
    Collection->Add(ios);
    Android = std::make_shared<ads::MediationSettings>("Android", kIdentifier, ads::SupportedTarget::Android);
    std::vector<std::shared_ptr<ads::AdPlacement>> rewardedPlacements;
    for (const char* id : {"DefaultPlacement", "Energy", "AdsNpc", "ShopResource", "RevivalTraderNpc", "DailyQuests", "Keys",
                           "SpeedUp"}) {
      rewardedPlacements.push_back(Placement(id));
    }
    Android->relations.Add(rewardedPlacements, Rewarded);
    Android->relations.Add({Placement("DefaultInterstitial")}, Interstitial);
    Android->relations.Add({Banner}, BannerUnit);
    Android->relations.OnAfterDeserialize();
    Collection->Add(Android);
  }

  std::shared_ptr<ads::AdPlacement> Placement(const std::string& id) const {
    if (id == Banner->Id()) return Banner;
    std::shared_ptr<ads::AdPlacement> placement;
    Placements->TryGetByName(id, placement);
    return placement;
  }
  static ads::MediationAdsUnitSettingsPtr Unit(const std::string& name, const std::string& id, ads::MediationAdsType type) {
    return std::make_shared<ads::MediationAdsUnitSettings>(std::make_shared<ads::MediationAdsUnit>(name, id, "", type));
  }

  std::shared_ptr<ads::AdPlacementCollection> Placements;
  std::shared_ptr<ads::AdPlacement> Banner = std::make_shared<ads::AdPlacement>("Banner", 0.0f, false, false);
  ads::MediationAdsUnitSettingsPtr Rewarded = Unit("Rewarded", "00000000000000a1", ads::MediationAdsType::Rewarded);
  ads::MediationAdsUnitSettingsPtr Interstitial = Unit("Interstitial", "00000000000000b1", ads::MediationAdsType::Interstitial);
  ads::MediationAdsUnitSettingsPtr BannerUnit = Unit("Banner", "00000000000000c1", ads::MediationAdsType::Banner);
  std::shared_ptr<ads::MediationSettings> Android;
  std::shared_ptr<ads::MediationSettingsCollection> Collection = std::make_shared<ads::MediationSettingsCollection>();
};

}  // namespace cairn::test
