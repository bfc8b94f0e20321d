// The requesters over the mediation SDK's fake: loads matched by unit id and cancelled by their
// token, the outcomes of each kind of advert, the pool of request loaders, and banners.

#include "services/advertisements/mediation/mediation_ordinary.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "platform/sdk/fake_mediation_sdk.h"
#include "services/advertisements/mediation/mediation_banners.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn::ads {
namespace {

using Kind = sdk::FakeMediationSdk::Kind;
using Outcome = sdk::FakeMediationSdk::Outcome;
using Response = Callback<MediationAdsShowResponse>;
// The label expected wherever the SDK names no reward itself: a rewarded advert with an empty
// label, and interstitial, app-open and banner adverts. It is a string_view, so each comparison
// with a std::string needs the explicit conversion.
constexpr std::string_view kBase = MediationShowWrapper::BaseProductLabel;

// Builds a unit whose first two arguments are the same id, so a test can script and look up the
// fake by that one string. The placement defaults to empty, which the shows treat as none.
MediationAdsUnitSettingsPtr Unit(const std::string& id, MediationAdsType type, const std::string& placementId = "") {
  return std::make_shared<MediationAdsUnitSettings>(std::make_shared<MediationAdsUnit>(id, id, placementId, type));
}

// Each test scripts the fake first, then drives a requester made by the provider, then reads back
// the fake's calls, subscribers or banners. Requester tasks finish as frames are run on the
// engine's driver, so a test that needs an answer awaits it or runs the driver itself.
class MediationOrdinaryTest : public engine::test::EngineTest {
 protected:
  // Runs frames until the task completes, 600 at most unless told otherwise, then returns its
  // result.
  template <class T>
  T Await(const async::Task<T>& task, int frames = 600) {
    // A timeout is recorded with EXPECT because the ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    EXPECT_TRUE(engine.driver.RunUntil([&] { return task.IsCompleted(); }, frames));
    return task.Result();
  }
  // Load, show and the outcome of one unit, as the controllers drive them.
  Response Cycle(const MediationAdsUnitSettingsPtr& unit) {
    auto requester = provider.CreateRequester(unit);
    const Callback<bool> loaded = Await(requester->Load({}));
    EXPECT_TRUE(loaded.IsSuccess()) << loaded.ToString();
    const Response shown = Await(requester->Show());
    // A failed show is already the outcome, so it is returned as it is. Reward is awaited after a
    // successful show.
    if (!shown.IsSuccess()) return shown;
    return Await(requester->Reward());
  }
  std::size_t Count(const std::string& name) const { return mediation->CallCount(name); }
  // Lists the arguments of the calls of one name in call order. Comparing the whole list with an
  // expected one checks the number of calls as well as what each was given.
  std::vector<std::string> Details(const std::string& name) const {
    std::vector<std::string> details;
    for (const auto& call : mediation->Calls()) {
      if (call.Name == name) details.push_back(call.Detail);
    }
    return details;
  }

  // The order of these three members matters: the fake is built from the answers and the provider
  // from the fake. Members are initialised as declared and destroyed in reverse, so the provider
  // goes first.
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeMediationSdk> mediation = std::make_shared<sdk::FakeMediationSdk>(answers, test::FailTheTest());
  MediationAdsOrdinaryProvider provider{MediationContext{&world, &engine.mainLoop, mediation}};
};

TEST_F(MediationOrdinaryTest, ALoadOfAUnitTheSdkHasReadyAnswersAtOnceWithoutLoadingAgain) {
  // A script without an id serves any unit of its kind. The overload with an id, used further
  // down, scripts a single unit.
  mediation->ScriptLoad(Kind::Rewarded, {});
  const auto unit = Unit("r1", MediationAdsType::Rewarded);
  auto first = provider.CreateRequester(unit);
  EXPECT_TRUE(Await(first->Load({})).IsSuccess());
  // The first load has left r1 ready in the SDK. Handing the requester back does not undo that,
  // which is what the second requester relies on.
  provider.ReleaseRequester(first);

  auto second = provider.CreateRequester(unit);
  const auto load = second->Load({});
  // No frame has run since the Load, so being complete here means the answer came within the call
  // itself.
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_TRUE(load.Result().IsSuccess());
  EXPECT_TRUE(load.Result().Data());
  EXPECT_EQ(Count("LoadRewarded"), 1u);
}

TEST_F(MediationOrdinaryTest, TwoLoadsOfOneKindEachEndOnlyOnTheirOwnUnitsNotification) {
  // The failure comes after 2 frames and the success after 20, so the failing unit's notification
  // arrives while the slow load is still subscribed to the same kind of event. A loader that
  // ignored the unit id would end both loads at once.
  mediation->ScriptLoad(Kind::Interstitial, "slow", {.After = sdk::Latency::Frames(20)});
  mediation->ScriptLoad(Kind::Interstitial, "fails", {.Ok = false, .After = sdk::Latency::Frames(2)});
  auto slow = provider.CreateRequester(Unit("slow", MediationAdsType::Interstitial));
  auto fails = provider.CreateRequester(Unit("fails", MediationAdsType::Interstitial));
  // Neither load has started yet: a loader counts as busy from the creation of its requester until
  // that requester is released.
  EXPECT_EQ(provider.RequestLoaderCount(), 2u) << "both loaders were busy";
  const auto slowLoad = slow->Load({});
  const auto failedLoad = fails->Load({});

  const Callback<bool> failed = Await(failedLoad);
  EXPECT_FALSE(failed.IsSuccess());
  EXPECT_EQ(failed.Error(), "no fill");
  // Data is meaningful on a failed callback too: true here lets the caller try the load again.
  EXPECT_TRUE(failed.Data()) << "another try is allowed";
  EXPECT_FALSE(slowLoad.IsCompleted()) << "the other unit's failure is not this one's";
  EXPECT_TRUE(Await(slowLoad).IsSuccess());
  EXPECT_EQ(mediation->Subscribers(Kind::Interstitial), 0u) << "each load removed its handlers";
}

TEST_F(MediationOrdinaryTest, ALoadCancelledBeforeTheSdkAnswersEndsCancelledAndALaterAnswerCompletesNothing) {
  mediation->ScriptLoad(Kind::Rewarded, {.After = sdk::Latency::Seconds(5)});
  auto requester = provider.CreateRequester(Unit("r1", MediationAdsType::Rewarded));
  // The limit runs on the main loop's timers, so it advances with the driven frames. The 1.5
  // seconds below pass the 1 second limit but not the SDK's 5 second answer; the further 5 seconds
  // reach 6.5 and so pass that as well.
  async::CancellationTokenSource limit(engine.mainLoop.Timers(), std::chrono::seconds(1));
  const auto load = requester->Load(limit.Token());
  engine.driver.RunFor(1.5f);
  ASSERT_TRUE(load.IsCompleted());
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_EQ(mediation->Subscribers(Kind::Rewarded), 0u);
  engine.driver.RunFor(5.0f);  // the SDK's late "loaded" finds nobody waiting
  // Cancelling ends the wait, not the SDK's own load, so the advert still becomes ready for a
  // later requester.
  EXPECT_TRUE(mediation->IsRewardedAdReady("r1"));
}

// One row of the outcome table. Skipped, Label and Amount are compared when Success is true; on a
// failing row they are not read.
struct OutcomeCase {
  std::string Name;
  MediationAdsType Type;
  sdk::FakeMediationSdk::ShowAnswer Show;
  bool Success;
  bool Skipped;
  std::string Label;
  int Amount;
};

// The same SDK result means different things by kind. ClosedWithoutReward makes a rewarded advert
// a success that was skipped, with an empty label and amount 0, while an interstitial or app-open
// advert closed that way counts as watched and earns the base label with amount 1.
TEST_F(MediationOrdinaryTest, TheOutcomeOfEachKindOfAdvert) {
  const std::vector<OutcomeCase> cases{
      {"rewarded with its reward", MediationAdsType::Rewarded, {.Reward = {"coins", 5}}, true, false, "coins", 5},
      {"rewarded, label and amount defaulted", MediationAdsType::Rewarded, {.Reward = {"", 0}}, true, false,
       std::string(kBase), 1},
      {"rewarded hidden before its reward", MediationAdsType::Rewarded, {.Result = Outcome::ClosedWithoutReward},
       true, true, "", 0},
      {"rewarded failing to display", MediationAdsType::Rewarded, {.Result = Outcome::DisplayFailed}, false, true, "", 0},
      {"interstitial closed", MediationAdsType::Interstitial, {.Result = Outcome::ClosedWithoutReward}, true, false,
       std::string(kBase), 1},
      {"app-open closed", MediationAdsType::AppOpen, {.Result = Outcome::ClosedWithoutReward}, true, false,
       std::string(kBase), 1},
      {"banner shown", MediationAdsType::Banner, {}, true, false, std::string(kBase), 1},
  };
  // Listed in the numeric order of MediationAdsType, which starts at 1, so the type minus one is
  // the index: type 1 gives index 0, AppOpen. Reordering this list would script the wrong kind.
  const std::vector<Kind> kinds{Kind::AppOpen, Kind::Interstitial, Kind::Rewarded, Kind::Banner};
  int serial = 0;
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Kind kind = kinds[static_cast<std::size_t>(c.Type) - 1];
    // A fresh id for each row, unit1 to unit7, keeps an advert left ready or a script from one row
    // out of the next.
    const std::string id = "unit" + std::to_string(++serial);
    mediation->ScriptLoad(kind, id, {});
    mediation->ScriptShow(kind, id, c.Show);
    const Response outcome = Cycle(Unit(id, c.Type));
    EXPECT_EQ(outcome.IsSuccess(), c.Success) << outcome.ToString();
    if (!c.Success) {
      // The loop moves on after the error, since a failed outcome has no reward to check.
      EXPECT_EQ(outcome.Error(), "not shown");
      continue;
    }
    EXPECT_EQ(outcome.Data().Skipped(), c.Skipped);
    // A skipped advert must carry a reward as well, though an empty one. The ASSERT guards the
    // dereferences below.
    ASSERT_TRUE(outcome.Data().Reward.has_value());
    EXPECT_EQ(outcome.Data().Reward->Label, c.Label);
    EXPECT_EQ(outcome.Data().Reward->Amount, c.Amount);
  }
  for (const Kind kind : kinds) EXPECT_EQ(mediation->Subscribers(kind), 0u) << "every show removed its handlers";
}

TEST_F(MediationOrdinaryTest, ShowsPassTheUnitsPlacementExceptAppOpenAndCountAClick) {
  mediation->ScriptLoad(Kind::Rewarded, {});
  mediation->ScriptShow(Kind::Rewarded, {.Clicked = true});
  mediation->ScriptLoad(Kind::AppOpen, {});
  mediation->ScriptShow(Kind::AppOpen, {});
  mediation->ScriptLoad(Kind::Interstitial, {});
  mediation->ScriptShow(Kind::Interstitial, {});

  const Response rewarded = Cycle(Unit("r1", MediationAdsType::Rewarded, "Energy"));
  EXPECT_TRUE(rewarded.Data().IsClicked);
  // The app-open unit is given the placement Start on purpose, so that its absence from the
  // recorded call below proves it was dropped.
  EXPECT_FALSE(Cycle(Unit("a1", MediationAdsType::AppOpen, "Start")).Data().IsClicked);
  Cycle(Unit("i1", MediationAdsType::Interstitial));
  EXPECT_EQ(Details("ShowRewarded"), std::vector<std::string>{"r1 placement Energy"});
  EXPECT_EQ(Details("ShowAppOpen"), std::vector<std::string>{"a1"}) << "app-open adverts take no placement";
  EXPECT_EQ(Details("ShowInterstitial"), std::vector<std::string>{"i1"}) << "an empty placement is none";
}

TEST_F(MediationOrdinaryTest, AReleasedRequestLoaderServesTheKindsNextRequesterAndABusyOneDoesNot) {
  const auto unit = Unit("r1", MediationAdsType::Rewarded);
  auto first = provider.CreateRequester(unit);
  // Loader belongs to the concrete requester, hence the cast. The pointer is kept for comparing
  // identity after the release.
  const auto* loader = static_cast<MediationAdsOrdinaryRequester&>(*first).Loader();
  auto interstitial = provider.CreateRequester(Unit("i1", MediationAdsType::Interstitial));
  // The release frees the first of two loaders, so the second requester reuses it and the count
  // stays at 2. The third finds it taken again and brings the count to 3.
  provider.ReleaseRequester(first);
  auto second = provider.CreateRequester(unit);
  EXPECT_EQ(static_cast<MediationAdsOrdinaryRequester&>(*second).Loader(), loader);
  EXPECT_EQ(provider.RequestLoaderCount(), 2u);
  auto third = provider.CreateRequester(unit);
  EXPECT_NE(static_cast<MediationAdsOrdinaryRequester&>(*third).Loader(), loader);
  EXPECT_EQ(provider.RequestLoaderCount(), 3u);
}

TEST_F(MediationOrdinaryTest, RefusesAnUnknownKindAndNeverCancels) {
  // Kinds are numbered from 1, so 0 names none. The next line covers settings that hold no unit at
  // all. Both are refused when the requester is created, before any load.
  EXPECT_THROW(provider.CreateRequester(Unit("x", static_cast<MediationAdsType>(0))), std::invalid_argument);
  EXPECT_THROW(provider.CreateRequester(std::make_shared<MediationAdsUnitSettings>()), std::invalid_argument);
  auto requester = provider.CreateRequester(Unit("r1", MediationAdsType::Rewarded));
  // Cancel is refused through a completed task with a failed callback, not by throwing.
  const Response cancel = Await(requester->Cancel());
  EXPECT_FALSE(cancel.IsSuccess());
  EXPECT_EQ(cancel.Error(), "Not supported");
}

TEST_F(MediationOrdinaryTest, ABannerIsMadeAtItsAnchorWithItsWidthForEveryLoadAndShownWithItsPlacement) {
  mediation->ScriptLoad(Kind::Banner, {});
  mediation->ScriptShow(Kind::Banner, {.Clicked = true});
  const auto plain = Unit("b1", MediationAdsType::Banner);
  EXPECT_FALSE(Cycle(plain).Data().Skipped());
  const auto* banner = mediation->Banner("b1");
  ASSERT_NE(banner, nullptr);
  // The unit sets neither position nor width, so these are the defaults of its banner settings.
  EXPECT_EQ(banner->Position, sdk::MediationBannerPosition::BottomCenter);
  EXPECT_FLOAT_EQ(banner->Width, 250.0f);
  EXPECT_TRUE(banner->Shown);
  EXPECT_EQ(Count("SetBannerPlacement"), 0u) << "no placement, none set";
  Cycle(plain);
  // Two cycles of one unit create the banner twice, whereas a rewarded unit that is ready is not
  // loaded again.
  EXPECT_EQ(mediation->Banner("b1")->Created, 2) << "a banner never reports loaded beforehand";

  auto placed = Unit("b2", MediationAdsType::Banner, "Map");
  // Set before the cycle, because the banner is made at its position during the load.
  placed->bannerSettings._position = sdk::MediationBannerPosition::TopRight;
  Cycle(placed);
  EXPECT_EQ(mediation->Banner("b2")->Position, sdk::MediationBannerPosition::TopRight);
  EXPECT_EQ(mediation->Banner("b2")->Placement, "Map");
  EXPECT_EQ(mediation->Subscribers(Kind::Banner), 0u);
}

}  // namespace
}  // namespace cairn::ads
