// The back end over the mediation SDK's fake: the start with the build's account (fake values
// here), the delayed loads, the rewarded and interstitial answers, revenue to analytics.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ads/obsolete_advertisement.h"
#include "client/analytics/analytics_manager.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_mediation_sdk.h"
#include "services/firebase/service_sdks.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn {
namespace {

using Kind = sdk::FakeMediationSdk::Kind;
using Outcome = sdk::FakeMediationSdk::Outcome;

// Obviously fake values of the account's forms.
client::MediationKeys FakeKeys() {
  // The key is 86 copies of one letter, so a search of the log for it can only hit the key itself,
  // not some ordinary word.
  return {std::string(86, 'k'), "00000000000000aa", "00000000000000bb"};
}

class ObsoleteAdvertisementTest : public ::testing::Test {
 protected:
  // The memory size is written through the application settings callback that the harness takes in
  // its constructor, so it is in place before the back end is made. A test can't change it later,
  // which is why the low-memory case has its own fixture.
  explicit ObsoleteAdvertisementTest(int systemMemoryMb = 4096)
      : engine([systemMemoryMb](engine::ApplicationSettings& app) { app.Device.SystemMemoryMb = systemMemoryMb; }) {}
  // The fake goes into the world's service SDKs before the test body runs, so Started() finds it
  // there. A test that wants no SDK sets the slot to null afterwards.
  void SetUp() override { ServiceSdks::Of(world).Mediation = mediation; }
  // The world's objects are destroyed here, while the fake, the answers and the main loop are
  // still alive. The members themselves go later, in reverse order of declaration.
  void TearDown() override { world.DestroyAllObjects(); }
  // Script the initialise answer before calling this: Initialize() runs inside, and the two frames
  // let the fake's answer arrive through the main loop. They are far too short for a delayed load
  // to fall due.
  std::shared_ptr<client::ObsoleteAdvertisement> Started(client::MediationKeys keys = FakeKeys()) {
    auto adverts = std::make_shared<client::ObsoleteAdvertisement>(world, std::move(keys));
    adverts->Initialize();
    StepFrames(2);
    return adverts;
  }
  void StepFrames(int frames) { engine.driver.StepFrames(frames); }
  void RunFor(float seconds) { engine.driver.RunFor(seconds); }
  std::size_t Count(const std::string& name) const { return mediation->CallCount(name); }
  // Looks for the text anywhere in any line logged so far, so a match shows that it was logged at
  // some time, not when or how often.
  bool Logged(const std::string& text) const {
    const auto lines = engine.log->Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Text.find(text) != std::string::npos; });
  }

  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  engine::MainLoopAnswers answers{engine.mainLoop};
  // Stays below answers, which it takes in its constructor. The fixture keeps its own pointer, so
  // the recorded calls can still be read after the world's slot is cleared.
  std::shared_ptr<sdk::FakeMediationSdk> mediation = std::make_shared<sdk::FakeMediationSdk>(answers, test::FailTheTest());
};

class LowMemoryObsoleteAdvertisementTest : public ObsoleteAdvertisementTest {
 protected:
  // 3999 MB counts as low and the default 4096 MB does not, so the limit lies between the two.
  LowMemoryObsoleteAdvertisementTest() : ObsoleteAdvertisementTest(3999) {}
};

TEST_F(ObsoleteAdvertisementTest, StartsTheSdkWithTheKeyAndLoadsBothUnitsAfterTheReloadDelay) {
  mediation->ScriptInitialize({});
  mediation->ScriptLoad(Kind::Rewarded, {});
  mediation->ScriptLoad(Kind::Interstitial, {});
  auto adverts = Started();
  EXPECT_TRUE(adverts->IsAdsInitialized());
  EXPECT_EQ(mediation->SdkKey(), FakeKeys().APP_KEY);
  EXPECT_TRUE(mediation->ExtraParameters().empty()) << "4096 MB is not low";
  EXPECT_EQ(Count("LoadRewarded"), 0u) << "the first loads wait 1.5 s too";
  // 1.6 s is just past the 1.5 s delay, so exactly one load of each kind has fallen due.
  RunFor(1.6f);
  EXPECT_EQ(Count("LoadRewarded"), 1u);
  EXPECT_EQ(Count("LoadInterstitial"), 1u);
  EXPECT_TRUE(adverts->IsDefaultRewardedPlacementReady());
  EXPECT_TRUE(adverts->IsDefaultInterstitialPlacementReady());
  EXPECT_EQ(adverts->GetAdUnitId("Keys"), "Keys");
  // The key never reaches a log line.
  for (const auto& line : engine.log->Lines()) EXPECT_EQ(line.Text.find(FakeKeys().APP_KEY), std::string::npos);
  // The fake's record of calls is searched apart from the log, since a call's detail could carry
  // the key without any line being written.
  for (const auto& call : mediation->Calls()) EXPECT_EQ(call.Detail.find(FakeKeys().APP_KEY), std::string::npos);
}

TEST_F(ObsoleteAdvertisementTest, WithoutTheBuildsAccountOrTheSdkNothingStarts) {
  // Two cases run in turn: an empty account with the SDK present, then a full account with no SDK.
  // The empty call list below covers both, while the log line belongs to the first.
  Started(client::MediationKeys{});
  ServiceSdks::Of(world).Mediation = nullptr;
  Started();
  EXPECT_TRUE(mediation->Calls().empty());
  EXPECT_TRUE(Logged("this build has no advert account"));
}

TEST_F(LowMemoryObsoleteAdvertisementTest, ALowMemoryDeviceDisablesTheB2bUnits) {
  // No load is scripted, because the test ends before the delayed loads are due.
  mediation->ScriptInitialize({});
  Started();
  EXPECT_EQ(mediation->ExtraParameters().at("disable_b2b_ad_unit_ids"), FakeKeys().REWARDED_AD_UNIT_ID);
}

TEST_F(ObsoleteAdvertisementTest, TwoChecksOfAnUnloadedUnitWithinTheDelayStartOneLoad) {
  mediation->ScriptInitialize({});
  mediation->ScriptLoad(Kind::Rewarded, {.Ok = false});
  mediation->ScriptLoad(Kind::Interstitial, {});
  auto adverts = Started();
  RunFor(1.6f);
  ASSERT_EQ(Count("LoadRewarded"), 1u);
  // The failed load started the next delayed one; checks meanwhile add none.
  EXPECT_FALSE(adverts->IsDefaultRewardedPlacementReady());
  // Load one came at about 1.5 s and failed, so the next is due at about 3 s. These two checks
  // must not queue their own: after the second 1.6 s run the count is 2, not 3 or 4.
  EXPECT_FALSE(adverts->IsDefaultRewardedPlacementReady());
  RunFor(1.6f);
  EXPECT_EQ(Count("LoadRewarded"), 2u);
}

TEST_F(ObsoleteAdvertisementTest, EachRewardedShowAnswersItsCallerOnceAndRevenueReachesAnalytics) {
  mediation->ScriptInitialize({});
  mediation->ScriptLoad(Kind::Rewarded, {});
  mediation->ScriptLoad(Kind::Interstitial, {});
  auto adverts = Started();
  RunFor(1.6f);

  // All the answers in this test go into one list, so a callback that ran twice would make it
  // longer and fail the next comparison.
  std::vector<bool> heard;
  mediation->ScriptShow(Kind::Rewarded, {.Result = Outcome::Rewarded, .Revenue = 0.5});
  // The return value only says that the show began. The reward comes through the callback, after
  // the frames below.
  ASSERT_TRUE(adverts->ShowRewarded([&](bool r) { heard.push_back(r); }, "Energy", "DefaultPlacement"));
  StepFrames(2);
  EXPECT_EQ(heard, (std::vector<bool>{true}));
  EXPECT_TRUE(Logged("Tracking AdRevenue: 0.5"));

  // After a reward, an advert closed without one still answers its caller.
  RunFor(1.6f);
  // The 1.6 s run above gives the delayed reload time to finish, so that this second show has an
  // advert to use.
  mediation->ScriptShow(Kind::Rewarded, {.Result = Outcome::ClosedWithoutReward});
  ASSERT_TRUE(adverts->ShowRewarded([&](bool r) { heard.push_back(r); }, "Energy", "DefaultPlacement"));
  StepFrames(2);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // The interstitial: closed is shown, not ready is not.
  mediation->ScriptShow(Kind::Interstitial, {.Result = Outcome::Rewarded});
  adverts->ShowInterstitial([&](bool shown) { heard.push_back(shown); }, "DefaultInterstitial");
  StepFrames(2);
  // Only two frames have passed since the first interstitial, so its reload is still waiting. The
  // false answer comes inside the call itself, as no frame is stepped before the check.
  adverts->ShowInterstitial([&](bool shown) { heard.push_back(shown); }, "DefaultInterstitial");
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace cairn
