// The ad request controller: the refusals by unit state, the cancel marks, the loaded-state
// events around loads and shows, and the release of each requester once per cycle.

#include "services/advertisements/controllers/ads_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/async/main_loop.h"
#include "tests/services/advertisements/controllers/ads_controllers_fixture.h"

namespace cairn::test {
namespace {

using ads::AdsArgumentError;

// Drives one ad unit through load, show, reward and cancel over a scripted provider, and checks
// what the controller reports, which events it raised and how often each requester was released. A
// test first scripts how long a step takes and how it ends, then starts the call, then moves the
// fake clock, so that a state such as a half-finished load can be held still and probed. The
// fixture builds a default controller before each test; a test that needs other flags calls Make
// again, which replaces the provider and the controller together.
class AdsControllerTest : public AdsControllersTest {
 protected:
  // Every (unit, isLoaded) the controller raised, as "U true".
  void Record() {
    // Subscribes to the controller that exists now. Make builds a new one, so Record has to come
    // after it, or the list would stay empty.
    controller->OnLoadedChanged().Add(Handler<const AdUnit&, bool>::Of(
        [this](const AdUnit& u, bool isLoaded) { events.push_back(u->Id + (isLoaded ? " true" : " false")); }));
  }
  // ASSERT_TRUE leaves only this helper when it fails; the calling test still runs on, so a failed
  // load here is followed by further failures there.
  void Loaded() { ASSERT_TRUE(Finish(controller->Load(unit, {})).IsSuccess()); }

  // Kept in the order raised; comparing the whole vector also shows that no further event came in
  // between.
  std::vector<std::string> events;
};

// The idle unit and the one awaiting its reward are refused with the same words, because the
// requester is already gone once the reward is being waited for, although the unit still counts as
// showing.
TEST_F(AdsControllerTest, AShowIsRefusedInEachStateItDoesNotFit) {
  // Show in each state.
  const std::vector<std::pair<const char*, const char*>> showCases = {
      {"idle", "Not loading"}, {"loading", "Not loaded"}, {"showing", "Showing now"}, {"awaiting its reward", "Not loading"}};
  for (const auto& [state, refusal] : showCases) {
    SCOPED_TRACE(state);
    Make();
    const std::string s = state;
    if (s == "loading") provider->ScriptLoad(unit, {{5.0, Callback<bool>(true)}});
    if (s == "showing") provider->ScriptShow(unit, {{5.0, ShowResult(true, "shown")}});
    if (s == "awaiting its reward") provider->ScriptReward(unit, {{5.0, ShowResult(true, "reward")}});
    async::Task<Callback<ScriptedAdResponse>> first;
    if (s != "idle") {
      auto load = controller->Load(unit, {});
      if (s != "loading") {
        ASSERT_TRUE(Finish(load).IsSuccess());
        first = controller->Show(unit);
        // One second runs what is due at once but not the scripted five-second step, so the unit
        // is caught in the middle of its show or between show and reward.
        RunTimersFor(1.0);
        ASSERT_FALSE(first.IsCompleted());
      }
    }
    const auto refused = controller->Show(unit);
    ASSERT_TRUE(refused.IsFaulted());
    EXPECT_EQ(ErrorOf(refused), refusal);
    try {
      std::rethrow_exception(refused.Exception());
    } catch (const AdsArgumentError& error) {
      EXPECT_EQ(error.ParamName(), "U");
    }
    // Only the showing and reward cases started a show; in the other two this is still the default
    // task, with nothing to finish.
    if (first.IsValid()) {
      EXPECT_TRUE(Finish(first).IsSuccess()) << "the refusal leaves the running show alone";
    }
    RunTimersUntil([] { return false; });  // what still runs ends before the next case
  }
}

TEST_F(AdsControllerTest, ASecondLoadIsRefusedWhileTheFirstRunsAndOnceTheUnitIsLoaded) {
  provider->ScriptLoad(unit, {{2.0, Callback<bool>(true)}});
  const auto first = controller->Load(unit, {});
  const auto second = controller->Load(unit, {});
  EXPECT_EQ(ErrorOf(second), "Already loading");
  EXPECT_TRUE(Finish(first).IsSuccess()) << "the first load is unaffected";
  EXPECT_TRUE(controller->IsLoaded(unit));
  EXPECT_EQ(ErrorOf(controller->Load(unit, {})), "Already loading") << "a loaded unit holds its requester";
  EXPECT_EQ(provider->Count("create U"), 1u);

  // A provider that cancels after a show lets a cancel take the requester of a running load;
  // the load still lands in the loaded list.
  Make(false, true);
  provider->ScriptLoad(unit, {{2.0, Callback<bool>(true)}});
  const auto load = controller->Load(unit, {});
  EXPECT_TRUE(Finish(controller->Cancel(unit)).IsSuccess());
  EXPECT_FALSE(controller->IsProceed(unit));
  EXPECT_TRUE(Finish(load).IsSuccess());
  // The wording differs from the refusal above because the requester is looked at first: a loaded
  // unit that holds one answers "Already loading", and one whose requester was taken gets as far
  // as the loaded list.
  EXPECT_EQ(ErrorOf(controller->Load(unit, {})), "Already loaded");
}

// Cancel marks are counted, not just set: each cancel during the load adds one and each refused
// show uses one up. Two cancels therefore refuse two shows, and the third show reaches the
// provider.
TEST_F(AdsControllerTest, ACancelDuringTheLoadRefusesExactlyOneShowPerCancel) {
  Record();
  provider->ScriptLoad(unit, {{2.0, Callback<bool>(true)}});
  const auto load = controller->Load(unit, {});
  const auto canceled = controller->Cancel(unit);
  ASSERT_TRUE(canceled.IsCompleted());
  EXPECT_TRUE(canceled.Result().IsSuccess());
  // The requester was not asked to cancel anything, so the answer is a success that carries an
  // empty response.
  EXPECT_EQ(canceled.Result().Data(), ScriptedAdResponse{});
  (void)controller->Cancel(unit);
  EXPECT_TRUE(controller->IsCanceled(unit));

  EXPECT_TRUE(Finish(load).IsSuccess()) << "the load goes on";
  EXPECT_EQ(events, (std::vector<std::string>{"U true"}));
  EXPECT_EQ(ErrorOf(controller->Show(unit)), "Was canceled");
  EXPECT_EQ(ErrorOf(controller->Show(unit)), "Was canceled") << "two cancels, two refusals";
  EXPECT_FALSE(controller->IsCanceled(unit));
  const auto shown = Finish(controller->Show(unit));
  EXPECT_TRUE(shown.IsSuccess());
  EXPECT_EQ(provider->Count("show U"), 1u);
  EXPECT_EQ(provider->Count("cancel U"), 0u) << "a loading unit is only marked";
}

TEST_F(AdsControllerTest, AFailedShowUnloadsTheUnitAndLeavesItReadyForANewLoad) {
  Record();
  provider->ScriptShow(unit, {{0.5, ShowResult(false, "partial", "display failed")}, {0, ShowResult(true, "shown")}});
  Loaded();
  const auto shown = Finish(controller->Show(unit));
  EXPECT_FALSE(shown.IsSuccess());
  EXPECT_EQ(shown.Error(), "display failed");
  EXPECT_EQ(shown.Data().Text, "partial");
  EXPECT_FALSE(controller->IsProceed(unit));
  EXPECT_FALSE(controller->IsLoaded(unit));
  EXPECT_FALSE(controller->IsShowing(unit));
  EXPECT_EQ(provider->Count("reward U"), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"U true", "U false"}));
  Loaded();
  // One release count per requester, in order of creation: the failed show released the first
  // once, and the second still belongs to the new load.
  EXPECT_EQ(provider->Releases(), (std::vector<int>{1, 0}));
}

TEST_F(AdsControllerTest, ASuccessfulShowUnloadsBeforeTheRewardAndEndsWithTheReward) {
  Record();
  provider->ScriptReward(unit, {{3.0, ShowResult(false, "closed", "no reward")}});
  Loaded();
  const auto shown = controller->Show(unit);
  RunTimersFor(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"U true", "U false"})) << "the unit left before the reward";
  // Showing and in progress are separate states: the unit counts as showing until the reward ends,
  // while its requester was released as soon as the show succeeded.
  EXPECT_TRUE(controller->IsShowing(unit));
  EXPECT_FALSE(controller->IsProceed(unit));
  EXPECT_EQ(provider->Releases(), (std::vector<int>{1}));
  ASSERT_FALSE(shown.IsCompleted());
  const auto result = Finish(shown);
  // Load and show take no clock time here, so the wait ends exactly when the three-second reward
  // does: one second already run plus the two remaining.
  EXPECT_EQ(Elapsed(), 3.0);
  EXPECT_FALSE(result.IsSuccess()) << "the reward's result, whatever the show said";
  EXPECT_EQ(result.Error(), "no reward");
  EXPECT_EQ(result.Data().Text, "closed");
  EXPECT_FALSE(controller->IsShowing(unit));
}

// By default the refusal is thrown straight out of Cancel, unlike that of Show, which comes back
// as a faulted task. With softException set it becomes a completed, failed result whose text names
// the call and the unit.
TEST_F(AdsControllerTest, ACancelWithoutARequesterRaisesOrFailsAsSoftExceptionSays) {
  try {
    (void)controller->Cancel(unit);
    ADD_FAILURE() << "no refusal";
  } catch (const AdsArgumentError& error) {
    EXPECT_STREQ(error.what(), "Not loading");
    EXPECT_EQ(error.ParamName(), "U");
  }
  Make(false, false, true);
  const auto soft = controller->Cancel(unit);
  ASSERT_TRUE(soft.IsCompleted());
  EXPECT_FALSE(soft.Result().IsSuccess());
  EXPECT_EQ(soft.Result().Error(), "[Cancel] U - Not loading");
}

// Left open, settled: a cancelled loaded unit leaves the loaded list (else it is stuck: every
// later load refused "Already loaded", every show "Not loading").
TEST_F(AdsControllerTest, CancellingALoadedUnitCancelsItsRequesterAndUnloadsIt) {
  Record();
  Loaded();
  const auto canceled = Finish(controller->Cancel(unit));
  EXPECT_TRUE(canceled.IsSuccess());
  EXPECT_EQ(canceled.Data().Text, "canceled") << "the requester's cancel result";
  EXPECT_EQ(provider->Count("cancel U"), 1u);
  EXPECT_FALSE(controller->IsProceed(unit));
  EXPECT_FALSE(controller->IsLoaded(unit));
  // Cancelling a loaded unit leaves no mark, otherwise the show after the next load would be
  // refused.
  EXPECT_FALSE(controller->IsCanceled(unit));
  EXPECT_EQ(events, (std::vector<std::string>{"U true", "U false"}));
  Loaded();
  EXPECT_TRUE(Finish(controller->Show(unit)).IsSuccess());
  // The cancel released the first requester and the later show the second, each exactly once.
  EXPECT_EQ(provider->Releases(), (std::vector<int>{1, 1}));
}

TEST_F(AdsControllerTest, ALoadEndedByItsTokenReleasesTheRequesterAndPassesTheCancellationOn) {
  provider->ScriptLoad(unit, {{10.0, Callback<bool>(true)}});
  async::CancellationTokenSource limit(mainLoop.Timers(), std::chrono::seconds(2));
  const auto load = controller->Load(unit, limit.Token());
  // Waits without Finish, which would go on to ask the cancelled task for a result.
  ASSERT_TRUE(RunTimersUntil([&] { return load.IsCompleted(); }));
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_EQ(Elapsed(), 2.0);
  EXPECT_FALSE(controller->IsProceed(unit));
  EXPECT_EQ(provider->Releases(), (std::vector<int>{1}));
}

// A load that reports failure and one that throws end differently: the reported failure releases
// the requester so the unit can be loaded again, while after the error the requester stays and the
// next load is refused.
TEST_F(AdsControllerTest, AFailedLoadReleasesTheRequesterAndAnErrorLeavesTheUnitInProgress) {
  provider->ScriptLoad(unit, {{0, Callback<bool>(false, true, "no fill")}});
  const auto failed = Finish(controller->Load(unit, {}));
  EXPECT_FALSE(failed.IsSuccess());
  EXPECT_EQ(failed.Error(), "no fill") << "passed on unchanged";
  // The data of a failed load is passed on too: the script set it to true, and it must not be
  // reset because the load failed.
  EXPECT_TRUE(failed.Data());
  EXPECT_FALSE(controller->IsProceed(unit));
  EXPECT_EQ(provider->Releases(), (std::vector<int>{1}));

  // The last value makes the scripted step throw instead of returning its callback.
  provider->ScriptLoad(unit, {{0, Callback<bool>(true), true}});
  EXPECT_EQ(ErrorOf(controller->Load(unit, {})), "scripted failure");
  EXPECT_TRUE(controller->IsProceed(unit));
  EXPECT_EQ(ErrorOf(controller->Load(unit, {})), "Already loading");
}

TEST_F(AdsControllerTest, AProviderThatShowsManyKeepsTheUnitLoadedWithItsRequester) {
  Make(true, false);
  Record();
  Loaded();
  EXPECT_TRUE(Finish(controller->Show(unit)).IsSuccess());
  EXPECT_TRUE(controller->IsLoaded(unit));
  EXPECT_TRUE(Finish(controller->Show(unit)).IsSuccess());
  EXPECT_EQ(provider->Count("create U"), 1u);
  EXPECT_EQ(provider->Count("show U"), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"U true"}));
  // Neither show released the one requester, which is why the second show needs no new load and no
  // "U false" is raised.
  EXPECT_EQ(provider->Releases(), (std::vector<int>{0}));
  // Its cancel goes to the requester even while loaded, and keeps the requester.
  EXPECT_TRUE(Finish(controller->Cancel(unit)).IsSuccess());
  EXPECT_EQ(provider->Count("cancel U"), 1u);
  EXPECT_TRUE(controller->IsProceed(unit));
}

TEST_F(AdsControllerTest, UnitsAreComparedByIdentity) {
  const AdUnit twin = MakeAdUnit("U");
  Loaded();
  EXPECT_FALSE(controller->IsLoaded(twin));
  EXPECT_TRUE(Finish(controller->Load(twin, {})).IsSuccess()) << "a unit of the same text is another unit";
  // The provider counts by the unit's text, so the twin's load adds to the same "create U" entry.
  EXPECT_EQ(provider->Count("create U"), 2u);
}

}  // namespace
}  // namespace cairn::test
