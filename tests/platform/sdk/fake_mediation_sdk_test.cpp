// The mediation SDK's fake, answering within each call: unscripted calls reported and failed,
// and a show that never succeeds for a unit that is not ready.

#include "platform/sdk/fake_mediation_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cairn::sdk {
namespace {

using Kind = FakeMediationSdk::Kind;
using Outcome = FakeMediationSdk::Outcome;

// Turns the callbacks into lines of text in the order they arrive, so a test can compare a whole
// sequence at once, including events that should not have come.
struct Heard {
  std::vector<std::string> Lines;
  // The callbacks hold a pointer to this object, so it must stay where it is, neither moved nor
  // destroyed, for as long as the SDK may raise events.
  MediationAdEvents Events() {
    MediationAdEvents events;
    events.Loaded = [this](const std::string& unit, const MediationAdInfo&) { Lines.push_back("loaded " + unit); };
    events.LoadFailed = [this](const std::string& unit, const MediationError&) { Lines.push_back("load failed " + unit); };
    events.Displayed = [this](const std::string& unit, const MediationAdInfo&) { Lines.push_back("displayed " + unit); };
    events.DisplayFailed = [this](const std::string& unit, const MediationError&, const MediationAdInfo&) {
      Lines.push_back("display failed " + unit);
    };
    events.Hidden = [this](const std::string& unit, const MediationAdInfo&) { Lines.push_back("hidden " + unit); };
    events.RewardReceived = [this](const std::string& unit, const MediationReward&, const MediationAdInfo&) {
      Lines.push_back("reward " + unit);
    };
    events.RevenuePaid = [this](const std::string& unit, const MediationAdInfo& info) {
      // std::to_string writes six decimals, so a revenue of 0.5 appears as 0.500000 in the
      // expected line.
      Lines.push_back("revenue " + unit + " " + std::to_string(info.Revenue));
    };
    return events;
  }
};

TEST(FakeMediationSdkTest, UnscriptedCallsAreReportedAndFailAndANotReadyUnitNeverShows) {
  ImmediateAnswers answers;
  std::vector<std::string> unscripted;
  // Joins name and detail with a space, so InitializeSdk, which has no detail, is expected below
  // with a trailing space.
  FakeMediationSdk sdk(answers, [&](const SdkCall& call) { unscripted.push_back(call.Name + " " + call.Detail); });
  Heard heard;
  sdk.AddAdEvents(Kind::Rewarded, heard.Events());
  bool initialised = false;
  sdk.AddInitializedHandler([&](const MediationSdkConfiguration&) { initialised = true; });
  sdk.InitializeSdk();
  sdk.LoadRewardedAd("unit");
  // The load before it failed and no show is scripted: the app hears a display failure for this
  // unit, and the initialised handler has not run either.
  sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
  EXPECT_FALSE(initialised);
  EXPECT_EQ(unscripted, (std::vector<std::string>{"InitializeSdk ", "LoadRewarded unit", "ShowRewarded unit"}));
  EXPECT_EQ(heard.Lines, (std::vector<std::string>{"load failed unit", "display failed unit"}));

  heard.Lines.clear();
  // The script promises a reward, but no load has succeeded yet. Readiness is checked ahead of the
  // script, so the show fails without a reward or revenue.
  sdk.ScriptShow(Kind::Rewarded, {.Result = Outcome::Rewarded, .Revenue = 0.5});
  sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
  EXPECT_EQ(heard.Lines, (std::vector<std::string>{"display failed unit"})) << "never loaded, so never shown";
  // A default load answer is a success, which makes the unit ready.
  sdk.ScriptLoad(Kind::Rewarded, {});
  sdk.LoadRewardedAd("unit");
  EXPECT_TRUE(sdk.IsRewardedAdReady("unit"));
  // Uses the show scripted earlier, which the refused show did not use up.
  sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
  EXPECT_FALSE(sdk.IsRewardedAdReady("unit")) << "a show uses the advert up";
  // The first line is the refused show. After the load come the events of one rewarded show in the
  // order the app hears them: displayed, revenue, reward, hidden.
  EXPECT_EQ(heard.Lines, (std::vector<std::string>{"display failed unit", "loaded unit", "displayed unit",
                                                   "revenue unit 0.500000", "reward unit", "hidden unit"}));
  // Counts shows asked for, not shows that happened: one unscripted, one not ready and one shown.
  EXPECT_EQ(sdk.CallCount("ShowRewarded"), 3u);
}

}  // namespace
}  // namespace cairn::sdk
