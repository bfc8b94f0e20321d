// The phone's bundled advertisement service: its back end is the mediation SDK's behaviour over
// the game's placements, with the build's key and units (here a test's). With the SDK bound it
// starts and serves a rewarded advert of the shop; without the SDK, or without an advert
// account, its start fails and says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_mediation_sdk.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/advertisements/mediation/mediation_behaviour.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/services/services_fixture.h"
#include "tests/support/services/test_advert_account.h"

namespace cairn::ads {
namespace {

using Kind = sdk::FakeMediationSdk::Kind;

// Handed to the base fixture to adjust the application settings. The identifier has to be the
// game's own, since the bundled mediation entries carry it as their AppIdentifier, and the
// platform decides the target the behaviour reports.
void OnTheGamesAndroidPhone(engine::ApplicationSettings& settings) {
  settings.Info.Platform = engine::RuntimePlatform::Android;
  settings.Info.Identifier = std::string(kGameIdentifier);
}

// Looks for the text anywhere within a line, so whatever surrounds the message does not matter. An
// empty log gives false.
bool Logged(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The steps of a start have a fixed order: bind the SDK or leave it unbound, put the advertisement
// entry into entries, give that entry an account if the case has one, then Start. The answers
// object is declared before the fake that is built from it.
class PhoneAdvertsTest : public test::ServicesTest {
 protected:
  PhoneAdvertsTest() : ServicesTest(OnTheGamesAndroidPhone) {}
  void TearDown() override {
    // Errors a test has not taken are drained before the base tears down.
    engine.TakeErrors();
    ServicesTest::TearDown();
  }
  // The phone list's advertisement entry alone, the others needing SDKs of their own.
  std::shared_ptr<AdvertisementManager> TheAdvertEntry() {
    const auto phone = BundledServiceSettings(engine::RuntimePlatform::Android, {}, world.LogPtr());
    for (const ServiceSettings& entry : phone->ServiceSettingsList()) {
      // The entry is found by the type of its service, and the first match is taken. The entry
      // itself goes into entries, where the test account is added to it afterwards.
      if (auto service = std::dynamic_pointer_cast<AdvertisementManager>(entry.ReferenceService())) {
        entries.push_back(entry);
        return service;
      }
    }
    // The failure is recorded without leaving the function, which must return a value. The null
    // result lets the caller's ASSERT stop the test.
    ADD_FAILURE() << "the phone's services list no advertisement service";
    return nullptr;
  }
  // Loads the services and then waits for this one to initialise, so entries must be complete
  // before the call. Returns whether the start succeeded.
  bool Start(AdvertisementManager& service) {
    Load();
    return Finish(service.Initialize());
  }

  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeMediationSdk> mediation = std::make_shared<sdk::FakeMediationSdk>(answers, test::FailTheTest());
};

TEST_F(PhoneAdvertsTest, WithTheSdkBoundItStartsOverMediationAndTheShopsRewardedAdvertFinishes) {
  ServiceSdks::Of(world).Mediation = mediation;
  mediation->ScriptInitialize({});
  // The half second delay keeps the adverts from being ready the moment the start ends, so the
  // test has to run frames until the preload arrives.
  mediation->ScriptLoad(Kind::Rewarded, {.After = sdk::Latency::Seconds(0.5)});
  mediation->ScriptLoad(Kind::Interstitial, {.After = sdk::Latency::Seconds(0.5)});
  mediation->ScriptShow(Kind::Rewarded, {});
  const auto service = TheAdvertEntry();
  ASSERT_NE(service, nullptr);
  // Null if the entry does not hold the mediation behaviour itself, so this also checks how the
  // bundled list is put together.
  const auto behaviour = test::GiveTestAdvertAccount(entries);
  ASSERT_NE(behaviour, nullptr) << "the mediation behaviour, not a resolved composite";
  ASSERT_TRUE(Start(*service));
  EXPECT_EQ(service->State(), ServiceState::Success);
  // Shows that the key given with the account travelled through the behaviour's settings to the
  // SDK.
  EXPECT_EQ(mediation->SdkKey(), test::TestMediationSettings::SdkKey());
  EXPECT_EQ(behaviour->Settings().Target(), SupportedTarget::Android);
  ASSERT_TRUE(engine.driver.RunUntil([&] { return service->IsLoaded("ShopResource"); }, 600)) << "preloaded at start";

  const Callback<AdsData> watched = Finish(service->Request("ShopResource"));
  ASSERT_TRUE(watched.IsSuccess()) << watched.Error();
  EXPECT_EQ(watched.Data().AdsResult, AdsResult::Finished);
  EXPECT_EQ(mediation->CallCount("ShowRewarded"), 1u);
  // The show used up the preloaded advert, so being loaded now means the service asked for another
  // without being told to.
  EXPECT_TRUE(engine.driver.RunUntil([&] { return service->IsLoaded("ShopResource"); }, 600)) << "loaded again for the next";
  EXPECT_FALSE(Logged(engine.TakeErrors(), "Failed Initialization"));
}

// A device without the SDK, and a build without an advert account (the build's own, in a test
// build): the service does not start, and the log says so.
TEST_F(PhoneAdvertsTest, WithoutTheSdkOrTheAccountItsStartFailsAndSaysWhy) {
  struct Case {
    const char* name;
    bool sdkBound;
    bool account;
    const char* said;
  };
  // Each row takes away one of the two requirements and keeps the other, so the logged text can be
  // traced to the one that is absent.
  for (const Case& c : {Case{"no SDK", false, true, "[Mediation] Failed Initialization."},
                        Case{"no account", true, false, "[Mediation] this build has no advert account: no adverts"}}) {
    SCOPED_TRACE(c.name);
    // Both rounds share one fixture, so the entry of the round before must go before a new one is
    // looked up.
    entries.clear();
    ServiceSdks::Of(world).Mediation = c.sdkBound ? mediation : nullptr;
    // Initialisation is scripted in both rounds, so a failed start cannot be put down to the SDK
    // refusing.
    mediation->ScriptInitialize({});
    const auto service = TheAdvertEntry();
    ASSERT_NE(service, nullptr);
    if (c.account) {
      ASSERT_NE(test::GiveTestAdvertAccount(entries), nullptr);
    }
    EXPECT_FALSE(Start(*service));
    EXPECT_EQ(service->State(), ServiceState::Failed);
    // Taking the errors also empties the log, which keeps the first round's message out of the
    // second round's check.
    EXPECT_TRUE(Logged(engine.TakeErrors(), c.said));
    // A request to a service that failed to start ends with a failure instead of waiting for an
    // advert.
    const Callback<AdsData> refused = Finish(service->Request("ShopResource"));
    EXPECT_FALSE(refused.IsSuccess());
    // Drops this round's manager before the next round loads its services.
    manager.reset();
  }
  // The same fake serves both rounds, so this covers the two refused requests together.
  EXPECT_EQ(mediation->CallCount("ShowRewarded"), 0u);
}

// The build's units serve the game's placements on both phones; a build without them, none.
TEST_F(PhoneAdvertsTest, TheBuildsUnitsServeTheRewardedPlacementsAndTheInterstitial) {
  const auto placements = BundledAdPlacements();
  const auto served = BundledMediationSettings(*placements, test::TestAdvertAccount::kRewardedUnit,
                                               test::TestAdvertAccount::kInterstitialUnit);
  // There is one entry for each phone, and each must relate every placement to a unit.
  ASSERT_EQ(std::distance(served->begin(), served->end()), 2) << "Android and iOS";
  for (const auto& entry : *served) {
    EXPECT_EQ(entry->AppIdentifier(), std::string(kGameIdentifier));
    for (const auto& placement : *placements) {
      SCOPED_TRACE(placement->Id());
      MediationAdsUnitSettingsPtr unit;
      // The lookup is by the placement object itself, so the settings must be built from the same
      // placements that are looped over here.
      ASSERT_TRUE(entry->Relations().TryGetValue(placement, unit));
      // One placement is the interstitial; the others all share the rewarded unit.
      const bool interstitial = placement->Id() == "DefaultInterstitial";
      EXPECT_EQ(unit->Id(), interstitial ? test::TestAdvertAccount::kInterstitialUnit : test::TestAdvertAccount::kRewardedUnit);
      EXPECT_EQ(unit->Type(), interstitial ? MediationAdsType::Interstitial : MediationAdsType::Rewarded);
    }
  }
  // A missing id and one that is not in the form of a unit are treated alike: the entries are
  // still made, but the placement looked up has no unit.
  const auto none = BundledMediationSettings(*placements, "", "not-a-unit");
  for (const auto& entry : *none) {
    MediationAdsUnitSettingsPtr unit;
    EXPECT_FALSE(entry->Relations().TryGetValue(*placements->begin(), unit));
  }
}

}  // namespace
}  // namespace cairn::ads
