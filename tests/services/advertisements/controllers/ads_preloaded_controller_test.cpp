// The preloaded controller: a request's load (waiting for a running preload loop, or loading
// once), the wait before the show less the load's time, its refusals and their flag, the load
// after a show, the timed load and the cancel.

#include "services/advertisements/controllers/ads_preloaded_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "tests/services/advertisements/controllers/ads_controllers_fixture.h"

namespace cairn::test {
namespace {

using ads::AdsPreloadRequest;

// Adds to the shared fixture a way to get the unit loaded beforehand and two readers, of show
// times and of log lines. The tests script the provider's next loads and shows, call the preloaded
// controller and then move the clock, so each expected second follows from the scripted ones.
class AdsPreloadedControllerTest : public AdsControllersTest {
 protected:
  // Loads through the inner controller, so no "Load >" line of the preloaded controller is logged.
  // A failed ASSERT_TRUE returns from this helper alone: the calling test goes on with an unloaded
  // unit.
  void Loaded() { ASSERT_TRUE(Finish(controller->Load(unit, {})).IsSuccess()); }
  // The clock's seconds at each show, from t0.
  std::vector<double> ShowTimes(double t0) const {
    std::vector<double> times;
    for (double at : provider->TimesOf("show U")) times.push_back(at - t0);
    return times;
  }
  std::vector<std::string> Lines(const std::string& text) const {
    // Info lines first, then error lines, so the result isn't in log order. It fits checks that
    // nothing at all was logged.
    std::vector<std::string> found = Infos(text);
    for (const auto& e : Errors(text)) found.push_back(e);
    return found;
  }
};

TEST_F(AdsPreloadedControllerTest, TheWaitBeforeTheShowIsTheDelayLessTheLoadsTime) {
  struct Case {
    const char* name;
    double loadSeconds;  // below 0: loaded before the request
    float delay;
    // The delay less the load's seconds, as handed to OnRequestStart. It isn't clamped: a load
    // that outlasts the delay gives a negative number.
    float timeToShow;
    double showAt;
  };
  // A load of 2 s under a delay of 5 leaves 5 - 2 = 3 s, so the show comes at 2 + 3 = 5. A load of
  // 6 s leaves 5 - 6 = -1, so the show follows the load at 6. In the last case 0.0005 s is less
  // than one whole millisecond and the show comes at 2.
  const std::vector<Case> cases = {
      {"loaded already", -1, 3, 3, 3},
      {"loaded already, no delay", -1, 0, 0, 0},
      {"a load of 2 s", 2, 5, 3, 5},
      {"a load longer than the delay", 6, 5, -1, 6},
      {"half a millisecond left waits nothing", 2, 2.0005f, 0.0005f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    if (c.loadSeconds < 0) Loaded();
    else provider->ScriptLoad(unit, {{c.loadSeconds, Callback<bool>(true)}});
    std::vector<float> started;
    preloaded->OnRequestStart().Add(Handler<ads::OnRequestData>::Of([&](ads::OnRequestData data) {
      started.push_back(data.TimeToShow);
      EXPECT_EQ(data.RequestTimeOutSec, 0);
    }));
    // Taken once the unit is in its state, so the expected times count from the request and not
    // from the setup.
    const double t0 = Now();
    const auto shown = Finish(preloaded->Request(unit, c.delay, false, {}));
    EXPECT_TRUE(shown.IsSuccess());
    EXPECT_EQ(shown.Data().Text, "reward");
    EXPECT_FALSE(shown.Data1());
    ASSERT_EQ(started.size(), 1u);
    // A tolerance is needed because the rest is a float difference: 2.0005f - 2 isn't exactly
    // 0.0005f.
    EXPECT_NEAR(started[0], c.timeToShow, 1e-5);
    // Comparing the whole list also checks that the advert was shown once.
    EXPECT_EQ(ShowTimes(t0), std::vector<double>{c.showAt});
    // One load either way: the one made by Loaded() when the unit was ready beforehand, otherwise
    // the request's own.
    EXPECT_EQ(provider->Count("load U"), 1u);
    if (c.loadSeconds >= 0) {
      EXPECT_EQ(Infos("Ads[PreloadedController] Load > U").size(), 1u);
      EXPECT_EQ(Infos("Ads[PreloadedController] Load < [V]: U - Success").size(), 1u);
    }
    EXPECT_EQ(Infos("Ads[PreloadedController] Show > U").size(), 1u);
    EXPECT_EQ(Infos("Ads[PreloadedController] Show < [V] U").size(), 1u);
    // Make doesn't empty the log, so without this the counts of one line would fail from the
    // second case on.
    engine.log->Clear();
  }
}

TEST_F(AdsPreloadedControllerTest, ARequestIsRefusedAsTheUnitsStateSays) {
  struct Case {
    const char* name;
    // Brings the unit into its state and makes the request.
    std::function<async::Task<AdsPreloadedT::ShowResult>()> request;
    std::string error;
    // Expected Data1: true for "Already loaded" and "Was canceled", false where the load or the
    // show failed. "Can't show multiple" also carries false, so the flag doesn't mark every
    // refusal.
    bool flag;
    // Counts the shows the setup starts as well: for the unit on screen the one show is the direct
    // one, not the request's.
    std::size_t shows;
    const char* errorLine;  // logged at error level; "" none
  };
  // Lives outside the table so that the source outlasts the closure that fills it. It is built
  // only when that closure runs, so its 2 s begin with the request and not with the table.
  std::optional<async::CancellationTokenSource> limit;
  const std::vector<Case> cases = {
      {"another load runs",
       [this] {
         // The 5 s load is still running when the request comes. It was started directly, so there
         // is no preload loop to wait for and the request is refused.
         provider->ScriptLoad(unit, {{5, Callback<bool>(true)}});
         (void)controller->Load(unit, {});
         return preloaded->Request(unit, 0, false, {});
       },
       "Already loaded", true, 0, ""},
      {"the load fails",
       [this] {
         provider->ScriptLoad(unit, {{1, LoadFailure("no fill")}});
         return preloaded->Request(unit, 0, false, {});
       },
       "no fill", false, 0, "Ads[PreloadedController] Load < [X] U: Error: no fill"},
      {"the request's token ends its load",
       [this, &limit] {
         provider->ScriptLoad(unit, {{10, Callback<bool>(true)}});
         limit.emplace(mainLoop.Timers(), std::chrono::seconds(2));
         return preloaded->Request(unit, 0, false, limit->Token());
       },
       "Timeout", false, 0, "Ads[PreloadedController] Load < [X] U: Error: Timeout"},
      {"the unit is on screen",
       [this] {
         // The show lasts 5 s, so the advert is still open when the request arrives.
         provider->ScriptShow(unit, {{5, ShowResult(true, "shown")}});
         Loaded();
         (void)controller->Show(unit);
         return preloaded->Request(unit, 0, false, {});
       },
       "Can't show multiple", false, 1, ""},
      {"the unit was cancelled while it loaded",
       [this] {
         provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
         // The request has to come before the cancel: it starts the load, and a unit that isn't
         // loading would answer the cancel with "Not loading".
         auto request = preloaded->Request(unit, 1, false, {});
         const auto canceled = preloaded->Cancel(unit);
         // Read without moving the clock: the cancel is complete on return, while the load still
         // has its 2 s to run.
         EXPECT_TRUE(canceled.Result().IsSuccess());
         EXPECT_FALSE(canceled.Result().Data1());
         return request;
       },
       "Was canceled", true, 0, ""},
      {"the show fails, with a load after the show asked",
       [this] {
         // The failed show carries a response of its own, "partial", to check that it reaches the
         // caller along with the error.
         provider->ScriptShow(unit, {{1, ShowResult(false, "partial", "display failed")}});
         Loaded();
         return preloaded->Request(unit, 0, true, {});
       },
       "display failed", false, 1, "Ads[PreloadedController] Show < [X] U: Error: display failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    // Emptied before the closure is called, so the lines counted below come from this case alone,
    // its setup included.
    engine.log->Clear();
    const auto result = Finish(c.request());
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.Error(), c.error);
    EXPECT_EQ(result.Data1(), c.flag);
    // Turned into a std::string because comparing two const char* would compare addresses, not
    // text.
    if (c.name == std::string("the show fails, with a load after the show asked")) {
      EXPECT_EQ(result.Data().Text, "partial") << "the show's response";
      // A load after the show was asked for, but it follows only a show that succeeded.
      EXPECT_TRUE(Infos("LoadAfterShow").empty());
    } else {
      // No show of the request's own took place, so there is no response to hand back.
      EXPECT_EQ(result.Data(), ScriptedAdResponse{});
    }
    EXPECT_EQ(provider->Count("show U"), c.shows);
    if (*c.errorLine != '\0') {
      EXPECT_EQ(Errors(c.errorLine).size(), 1u);
    } else {
      EXPECT_TRUE(Errors("Ads[PreloadedController]").empty());
    }
    // Stricter than the check above, which covers error lines alone. It can't hold for the
    // cancelled unit, whose request did start a load.
    if (c.error == "Already loaded") {
      EXPECT_TRUE(Lines("Ads[PreloadedController]").empty()) << "the refusal logs nothing";
    }
    // The condition is never met, so this plays out what the case left running, such as the 5 s
    // load or the 5 s show, before the next case begins.
    RunTimersUntil([] { return false; });
    TakeErrors();
  }
}

// The token bounds the loads the request starts, not its wait before the show.
TEST_F(AdsPreloadedControllerTest, TheWaitBeforeTheShowDoesNotWatchTheToken) {
  Loaded();
  async::CancellationTokenSource stop;
  const double t0 = Now();
  const auto request = preloaded->Request(unit, 3, false, stop.Token());
  // One second into the wait of three. The unit is loaded already, so the token has no load to end
  // and the show still comes at 3.
  RunTimersFor(1);
  stop.Cancel();
  const auto shown = Finish(request);
  EXPECT_TRUE(shown.IsSuccess()) << shown.ToString();
  EXPECT_EQ(ShowTimes(t0), std::vector<double>{3});
}

// Left open, settled: the refusal takes the cancel mark away, so one cancel refuses one show.
TEST_F(AdsPreloadedControllerTest, OneCancelRefusesOneRequest) {
  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  // The delay is 0, so nothing but the cancel mark stands between the end of the load and the
  // show.
  const auto first = preloaded->Request(unit, 0, false, {});
  (void)preloaded->Cancel(unit);
  EXPECT_EQ(Finish(first).Error(), "Was canceled");
  EXPECT_FALSE(controller->IsCanceled(unit));
  EXPECT_TRUE(controller->IsLoaded(unit)) << "the advert stays loaded for the next request";
  const auto second = Finish(preloaded->Request(unit, 0, false, {}));
  EXPECT_TRUE(second.IsSuccess());
  // The refused request's load serves the second one, so the unit isn't loaded again.
  EXPECT_EQ(provider->Count("load U"), 1u);
}

TEST_F(AdsPreloadedControllerTest, ARequestDuringAPreloadOfManyWaitsForItsLastTry) {
  provider->ScriptLoad(unit, {{0.5, LoadFailure("no fill")}, {0.5, LoadFailure("no fill")}, {0.5, Callback<bool>(true)}});
  const auto preload = preloaded->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 30)});
  RunTimersFor(0.2);
  // Made 0.2 s into the first try. The list form of Preload has registered its loop, and that is
  // what lets the request wait rather than be refused.
  const auto request = preloaded->Request(unit, 0, false, {});
  const auto shown = Finish(request);
  EXPECT_TRUE(shown.IsSuccess()) << shown.ToString();
  EXPECT_EQ(provider->Count("load U"), 3u) << "the loop's tries only";
  EXPECT_EQ(Infos("Ads[PreloadedController] Wait > U").size(), 1u);
  EXPECT_TRUE(Infos("Ads[PreloadedController] Load > U").empty());
  // 0.5 + 1 + 0.5 + 1.5 + 0.5 s
  EXPECT_NEAR(Elapsed(), 4.0, 1e-6);
  Finish(preload);

  // A loop that fails throughout hands its last try's result to the waiting request.
  Make();
  // The false on the second failure forbids another try, so the loop ends there with most of its
  // 30 s unused. The request must answer with this text and not with the first try's "no fill".
  provider->ScriptLoad(unit, {{0.5, LoadFailure("no fill")}, {0.5, LoadFailure("timed out upstream", false)}});
  (void)preloaded->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 30)});
  const auto failed = Finish(preloaded->Request(unit, 0, false, {}));
  EXPECT_EQ(failed.Error(), "timed out upstream");
  EXPECT_FALSE(failed.Data1());
  TakeErrors();
}

TEST_F(AdsPreloadedControllerTest, ARequestDuringAPreloadOfOneIsRefused) {
  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  // The form for one request doesn't register its loop. The request below therefore finds a
  // running load with nothing to wait for, unlike the one made during a list preload.
  const auto preload = preloaded->Preload(AdsPreloadRequest<AdUnit>(unit, 10, 30));
  RunTimersFor(0.5);
  const auto refused = Finish(preloaded->Request(unit, 0, false, {}));
  EXPECT_EQ(refused.Error(), "Already loaded");
  EXPECT_TRUE(refused.Data1());
  // The refusal leaves the running load alone: it ends normally and the unit is loaded.
  Finish(preload);
  EXPECT_TRUE(controller->IsLoaded(unit));
}

TEST_F(AdsPreloadedControllerTest, ALoadAfterTheShowIsSharedByTheNextRequest) {
  Loaded();
  // Scripted after Loaded() so that the 3 s belong to the load after the show and not to the first
  // load.
  provider->ScriptLoad(unit, {{3, Callback<bool>(true)}});
  const auto first = Finish(preloaded->Request(unit, 0, true, {}));
  EXPECT_TRUE(first.IsSuccess());
  EXPECT_EQ(Infos("Ads[PreloadedController] LoadAfterShow > U").size(), 1u);
  EXPECT_EQ(provider->Count("load U"), 2u);
  // The load after the show is listed by unit, and a Load that comes while it runs is given that
  // load instead of starting one the inner controller would refuse.
  const auto shared = preloaded->Load(unit, {});
  EXPECT_EQ(provider->Count("load U"), 2u) << "no load of its own";
  const auto timed = Finish(shared);
  EXPECT_TRUE(timed.IsSuccess());
  EXPECT_NEAR(timed.Data1(), 3.0f, 1e-4);
  EXPECT_TRUE(controller->IsLoaded(unit));
  // Once it has ended the next request finds the unit loaded.
  EXPECT_TRUE(Finish(preloaded->Request(unit, 0, false, {})).IsSuccess());
  // Still two: the last request found the unit loaded and asked for no load after its show.
  EXPECT_EQ(provider->Count("load U"), 2u);
}

// A load after a show that ends with an error takes its entry out: left behind, its failed task
// would be handed to every later load of the unit for the rest of the run.
TEST_F(AdsPreloadedControllerTest, ALoadAfterShowEndedByAnErrorIsNotHandedOut) {
  Loaded();
  // The third field makes the load end in an error instead of a result, the path on which the
  // entry is easily left behind.
  provider->ScriptLoad(unit, {{1, Callback<bool>(true), true}});
  ASSERT_TRUE(Finish(preloaded->Request(unit, 0, true, {})).IsSuccess());
  // Runs past the 1 s load, so its entry must be gone before the next Load looks for one.
  RunTimersFor(2);
  const auto later = preloaded->Load(unit, {});
  EXPECT_EQ(ErrorOf(later), "Already loading") << "a load of its own, refused as the requester's error left the unit";
  EXPECT_EQ(Infos("Ads[PreloadedController] Load > U").size(), 1u);
  TakeErrors();
}

// A show that ends while a load after an earlier show is still listed (here the next request
// shows as soon as that load makes the unit loaded): the listed load is kept, and the request
// answers with its show rather than failing on the duplicate entry, which would lose the reward
// of an advert watched to the end.
TEST_F(AdsPreloadedControllerTest, AShowWhileALoadAfterShowIsListedKeepsItsResult) {
  Loaded();
  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  async::Task<AdsPreloadedT::ShowResult> next;
  // Subscribed after Loaded(), so the first load isn't seen. The change to unloaded at the first
  // show is skipped by isLoaded, and the IsValid test allows one nested request only.
  preloaded->OnLoadedChanged().Add(Handler<const AdUnit&, bool>::Of([&](const AdUnit&, bool isLoaded) {
    if (isLoaded && !next.IsValid()) next = preloaded->Request(unit, 0, true, {});
  }));
  const auto first = Finish(preloaded->Request(unit, 0, true, {}));
  ASSERT_TRUE(first.IsSuccess());
  // The nested request doesn't exist until the load ends 2 s later, so the wait must check IsValid
  // before it asks whether the task is completed.
  ASSERT_TRUE(RunTimersUntil([&] { return next.IsValid() && next.IsCompleted(); }));
  ASSERT_TRUE(next.IsCompletedSuccessfully()) << ErrorOf(next);
  EXPECT_TRUE(next.Result().IsSuccess());
  EXPECT_EQ(next.Result().Data().Text, "reward");
  EXPECT_EQ(provider->Count("show U"), 2u);
  EXPECT_EQ(Infos("LoadAfterShow > U").size(), 1u) << "the listed load stands for the second";
  RunTimersUntil([] { return false; });
}

TEST_F(AdsPreloadedControllerTest, TheTimedLoadReportsItsSecondsWhateverItsOutcome) {
  for (const Callback<bool>& outcome : {Callback<bool>(true), LoadFailure("no fill")}) {
    Make();
    provider->ScriptLoad(unit, {{1.5, outcome}});
    const auto timed = Finish(preloaded->Load(unit, {}));
    EXPECT_EQ(timed.IsSuccess(), outcome.IsSuccess());
    EXPECT_EQ(timed.Error(), outcome.Error());
    EXPECT_EQ(timed.Data(), outcome.Data());
    EXPECT_NEAR(timed.Data1(), 1.5f, 1e-4);
  }
  // The lines of both rounds: Make starts a new controller for the second outcome but keeps the
  // log.
  EXPECT_EQ(Infos("Ads[PreloadedController] Load > U").size(), 2u);
}

TEST_F(AdsPreloadedControllerTest, ADirectLoadEndedByItsTokenIsATimeoutNotWorthRetrying) {
  provider->ScriptLoad(unit, {{10, Callback<bool>(true)}});
  async::CancellationTokenSource limit(mainLoop.Timers(), std::chrono::seconds(2));
  const auto first = preloaded->Load(unit, limit.Token());
  // Direct loads aren't listed for sharing, so the second reaches the inner controller while the
  // first still runs, and is refused without disturbing it.
  const auto second = preloaded->Load(unit, {});
  EXPECT_EQ(ErrorOf(second), "Already loading") << "unlisted loads are separate loads";
  const auto timed = Finish(first);
  EXPECT_FALSE(timed.IsSuccess());
  EXPECT_EQ(timed.Error(), "Timeout");
  // Data says whether another try is worthwhile. A load ended by its token answers false, so a
  // retry loop would stop here.
  EXPECT_FALSE(timed.Data());
  EXPECT_NEAR(timed.Data1(), 2.0f, 1e-4);
  EXPECT_FALSE(controller->IsProceed(unit));
}

TEST_F(AdsPreloadedControllerTest, CancelRefusesAnIdleUnitAndMarksALoadingOne) {
  const auto idle = preloaded->Cancel(unit);
  // Result is read next without moving the clock, which needs a completed task.
  ASSERT_TRUE(idle.IsCompleted());
  EXPECT_EQ(idle.Result().Error(), "Not loading");
  EXPECT_TRUE(idle.Result().Data1());
  EXPECT_TRUE(Lines("Ads[PreloadedController]").empty());

  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  const auto load = preloaded->Load(unit, {});
  const auto canceled = Finish(preloaded->Cancel(unit));
  EXPECT_TRUE(canceled.IsSuccess());
  EXPECT_EQ(canceled.Data(), ScriptedAdResponse{});
  EXPECT_TRUE(canceled.Error().empty());
  EXPECT_TRUE(controller->IsCanceled(unit));
  EXPECT_EQ(Infos("Ads[PreloadedController] Cancel > U").size(), 1u);
  EXPECT_EQ(Infos("Ads[PreloadedController] Cancel < U").size(), 1u);
  // The cancel only marks the unit. The load runs to its end and leaves it loaded, the state the
  // next part starts from.
  Finish(load);

  // Of a loaded unit: the requester's cancel, its result without its error text.
  const auto loadedCancel = Finish(preloaded->Cancel(unit));
  EXPECT_TRUE(loadedCancel.IsSuccess());
  EXPECT_EQ(loadedCancel.Data().Text, "canceled");
  EXPECT_FALSE(preloaded->IsLoaded(unit));
}

TEST_F(AdsPreloadedControllerTest, TheFamilyFromTheHelperWorksAsOne) {
  auto family = ads::AdvertisementsHelper::CreateController<AdUnit, ScriptedAdResponse>(provider, true, runtime);
  std::vector<bool> changes;
  family->OnLoadedChanged().Add(Handler<const AdUnit&, bool>::Of([&](const AdUnit&, bool isLoaded) { changes.push_back(isLoaded); }));
  EXPECT_EQ(Finish(family->Cancel(unit)).Error(), "Not loading");
  EXPECT_TRUE(Finish(family->Request(unit, 0, false, {})).IsSuccess());
  // The request's load reports true and its show false. The cancel of the idle unit before them
  // reports nothing.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(family->IsLoaded(unit));
}

}  // namespace
}  // namespace cairn::test
