#pragma once
// A test's advert account for the phones' advertisement entry of the bundled services, in place
// of the build's (a test build has none): the fake SDK key and two fake unit ids, over the
// entry's own placements.
//
//   auto mediation = test::GiveTestAdvertAccount(entries);
//   mediation->Sdk();   // after injection: the world's bound SDK

#include <memory>
#include <string>
#include <vector>

#include "framework/services/service_settings.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/advertisements/mediation/mediation_behaviour.h"
#include "tests/support/services/test_mediation_settings.h"

namespace cairn::test {

struct TestAdvertAccount {
  static constexpr const char* kRewardedUnit = "00000000000000a1";
  static constexpr const char* kInterstitialUnit = "00000000000000b1";
};

// The mediation behaviour of the advertisement entry among entries, given the test's account;
// null when no entry holds one.
inline std::shared_ptr<ads::MediationAdsBehaviour> GiveTestAdvertAccount(const std::vector<ServiceSettings>& entries) {
  for (const ServiceSettings& entry : entries) {
    const auto service = std::dynamic_pointer_cast<ads::AdvertisementManager>(entry.ReferenceService());
    const auto settings = entry.GetSetting<ads::AdsSettings>();
    if (!service || !settings) continue;
    auto mediation = std::dynamic_pointer_cast<ads::MediationAdsBehaviour>(service->Behaviour());
    if (!mediation) continue;
    mediation->UseSdkKey(TestMediationSettings::SdkKey());
    mediation->settingsCollection = ads::BundledMediationSettings(*settings->AdsPlacementCollection(),
                                                                  TestAdvertAccount::kRewardedUnit,
                                                                  TestAdvertAccount::kInterstitialUnit);
    return mediation;
  }
  return nullptr;
}

}  // namespace cairn::test
