// The preloader: the retry loop's timing on the loop's clock (pauses from 1 s growing by 1.5, the
// budget tested only before a pause, a per-try limit), how a loop ends, its registration by
// unit, and the report of a loop that ended without an advert.

#include "services/advertisements/controllers/ads_preloader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/services/advertisements/controllers/ads_controllers_fixture.h"

namespace cairn::test {
namespace {

using ads::AdsPreloadRequest;

class AdsPreloaderTest : public AdsControllersTest {
 protected:
  // The clock's seconds since t0 at each load try.
  std::vector<double> TryTimes(double t0) const {
    std::vector<double> times;
    for (double at : provider->TimesOf("load U")) times.push_back(at - t0);
    return times;
  }
  async::Task<ads::AdLoadUntilResult<AdUnit>> Loop(float maxRequestTime, float maxTime) {
    return preloader->LoadUntil(unit, std::make_unique<ads::DelayIncrease>(1.0f, 1.5f), maxRequestTime, maxTime);
  }
};

TEST_F(AdsPreloaderTest, TheLoopsTimingWithItsGrowingPausesBudgetAndPerTryLimit) {
  struct Case {
    const char* name;
    ScriptedLoad step;
    float maxRequestTime;
    float maxTime;
    std::vector<double> tries;  // seconds from the start
    double end;
    const char* error;  // of every try
  };
  const std::vector<Case> cases = {
      // Pauses 1, 1.5, 2.25, 3.375, 5.0625, 7.59375 (whole milliseconds); the next, 11.39 s,
      // would end after 30 s.
      {"tries that fail at once", {0, LoadFailure("no fill")}, 10, 30, {0, 1, 2.5, 4.75, 8.125, 13.187, 20.78}, 20.78, "no fill"},
      // 0-10, 11-21, 22.5-32.5: the budget is tested only before a pause.
      {"tries that all time out", {100, Callback<bool>(true)}, 10, 30, {0, 11, 22.5}, 32.5, "Timeout"},
      // After the first try the pause ends exactly at the budget: it is taken.
      {"a pause equal to the budget", {0, LoadFailure("no fill")}, 0, 1, {0, 1}, 1, "no fill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    provider->ScriptLoad(unit, {c.step});
    const double t0 = Now();
    const auto preload = preloader->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, c.maxRequestTime, c.maxTime)});
    EXPECT_TRUE(preloader->ContainsPreloadTask(unit));
    ASSERT_TRUE(RunTimersUntil([&] { return preload.IsCompleted(); }));
    EXPECT_TRUE(preload.IsCompletedSuccessfully()) << "a failed preload is reported by the log alone";
    EXPECT_NEAR(Now() - t0, c.end, 1e-6);
    const auto times = TryTimes(t0);
    ASSERT_EQ(times.size(), c.tries.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.tries[i], 1e-6) << "try " << i + 1;
    EXPECT_FALSE(preloader->ContainsPreloadTask(unit));
    EXPECT_EQ(Errors("Ads[Preloader] Preload < [X] U: (out of retry):").size(), 1u);
    const auto reports = Errors("Failed Preload");
    ASSERT_EQ(reports.size(), 1u);
    std::string expected = "Ads[Preloader] Failed Preload: U try count: " + std::to_string(c.tries.size()) + "\n";
    for (std::size_t i = 0; i < c.tries.size(); ++i) {
      expected += (i > 0 ? "\n0" : "0") + std::to_string(i + 1) + ": " + c.error;
    }
    EXPECT_EQ(reports[0], expected);
    if (std::string(c.error) == "Timeout") {
      EXPECT_EQ(Errors("Preload < [X] U (timeout)").size(), c.tries.size());
    }
    EXPECT_EQ(Infos("Ads[Preloader] Preload > U: try - 1").size(), 1u);
    TakeErrors();
    engine.log->Clear();
  }
}

TEST_F(AdsPreloaderTest, ATryThatForbidsAnotherEndsTheLoopWithItsNumberedReport) {
  // Eleven failures that allow another try, then one that does not; no budget.
  std::vector<ScriptedLoad> steps;
  for (int i = 1; i <= 12; ++i) steps.push_back({0, LoadFailure("error " + std::to_string(i), i < 12)});
  provider->ScriptLoad(unit, steps);
  const auto preload = preloader->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 0)});
  ASSERT_TRUE(RunTimersUntil([&] { return preload.IsCompleted(); }));
  EXPECT_TRUE(preload.IsCompletedSuccessfully());
  EXPECT_EQ(provider->Count("load U"), 12u);
  EXPECT_EQ(Errors("Ads[Preloader] Preload < [X] U: (can't retry)").size(), 1u);
  EXPECT_TRUE(Errors("out of retry").empty());
  const auto report = Errors("Failed Preload");
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0],
            "Ads[Preloader] Failed Preload: U try count: 12\n01: error 1\n02: error 2\n03: error 3\n04: error 4\n05: error 5\n"
            "06: error 6\n07: error 7\n08: error 8\n09: error 9\n10: error 10\n11: error 11\n12: error 12");
  TakeErrors();

  provider->ScriptLoad(unit, {{0, LoadFailure("banned", false)}});
  const auto result = Finish(Loop(10, 30));
  EXPECT_EQ(result.AdLoadResponses.size(), 1u) << "a first try that forbids another is the only one";
  EXPECT_EQ(result.request, unit);
  TakeErrors();
}

TEST_F(AdsPreloaderTest, AnEmptyListCompletesAtOnceAndLogsNothing) {
  const std::size_t before = engine.log->Lines().size();
  const auto preload = preloader->Preload(std::vector<AdsPreloadRequest<AdUnit>>{});
  EXPECT_TRUE(preload.IsCompletedSuccessfully());
  EXPECT_EQ(engine.log->Lines().size(), before);
}

TEST_F(AdsPreloaderTest, SuccessEndsTheLoopWithoutAReportAndAnUnlimitedTryIsNeverTimedOut) {
  provider->ScriptLoad(unit, {{0, LoadFailure("no fill")}, {0, Callback<bool>(true)}});
  const auto second = Finish(Loop(10, 30));
  EXPECT_TRUE(second.IsSuccess());
  EXPECT_EQ(second.AdLoadResponses.size(), 2u);
  EXPECT_EQ(Infos("Ads[Preloader] Preload < [V] U").size(), 1u);
  ASSERT_TRUE(preloader->Handle(async::FromResult(second)).IsCompletedSuccessfully());
  EXPECT_TRUE(Errors("Failed Preload").empty());
  Make();

  // maxRequestTime 0: a try of 100 s runs to its end; the budget does not cut a running try.
  provider->ScriptLoad(unit, {{100, Callback<bool>(true)}});
  const double t0 = Now();
  const auto slow = Finish(Loop(0, 30));
  EXPECT_TRUE(slow.IsSuccess()) << "a success after the budget still counts";
  EXPECT_EQ(slow.AdLoadResponses.size(), 1u);
  EXPECT_NEAR(Now() - t0, 100, 1e-6);
  TakeErrors();
}

TEST_F(AdsPreloaderTest, TryLinesHaveAtLeastTwoDigits) {
  const Callback<bool> failure(false, true, "e");
  for (const auto& [position, line] : std::vector<std::pair<std::size_t, std::string>>{{0, "01: e"}, {9, "10: e"}, {99, "100: e"}}) {
    EXPECT_EQ(ads::AdsPreloadTryLine(failure, position), line);
  }
}

TEST_F(AdsPreloaderTest, OnlyTheListFormRegistersItsLoopsAndADuplicateFailsTheList) {
  const AdUnit other = MakeAdUnit("V");
  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  provider->ScriptLoad(other, {{3, Callback<bool>(true)}});
  const auto list = preloader->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 30), AdsPreloadRequest<AdUnit>(other, 10, 30)});
  async::Task<ads::AdLoadUntilResult<AdUnit>> registered;
  EXPECT_TRUE(preloader->TryGetPreloadTask(other, registered));
  EXPECT_TRUE(preloader->ContainsPreloadTask(unit));
  RunTimersFor(2.5);
  EXPECT_FALSE(preloader->ContainsPreloadTask(unit)) << "a loop takes its entry out as it ends";
  EXPECT_TRUE(preloader->ContainsPreloadTask(other));
  Finish(list);
  EXPECT_TRUE(list.IsCompletedSuccessfully());
  EXPECT_TRUE(registered.IsCompletedSuccessfully());
  EXPECT_TRUE(registered.Result().IsSuccess());
  Make();

  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  const auto single = preloader->Preload(AdsPreloadRequest<AdUnit>(unit, 10, 30));
  EXPECT_FALSE(preloader->ContainsPreloadTask(unit));
  Finish(single);
  EXPECT_TRUE(controller->IsLoaded(unit));
  Make();

  provider->ScriptLoad(unit, {{2, Callback<bool>(true)}});
  const auto twice = preloader->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 30), AdsPreloadRequest<AdUnit>(unit, 10, 30),
                                                    AdsPreloadRequest<AdUnit>(other, 10, 30)});
  ASSERT_TRUE(twice.IsFaulted());
  EXPECT_EQ(ErrorOf(twice), "An item with the same key has already been added. Key: U");
  EXPECT_FALSE(preloader->ContainsPreloadTask(other)) << "the elements after the duplicate are not started";
  // The first loop goes on and loads; the duplicate's own loop meets "Already loading" and
  // ends, leaving the first one's entry alone.
  RunTimersFor(0);
  EXPECT_TRUE(preloader->ContainsPreloadTask(unit));
  RunTimersFor(2);
  EXPECT_TRUE(controller->IsLoaded(unit));
  EXPECT_FALSE(preloader->ContainsPreloadTask(unit));
  EXPECT_EQ(provider->Count("load U"), 1u);
  TakeErrors();
}

// A loop that ends with an error (here the controller's refusal of a unit another load runs
// for) takes its entry out too: left behind, it would fail every later wait for the unit and
// every later preload of it for the rest of the run.
TEST_F(AdsPreloaderTest, ALoopEndedByAnErrorLeavesNoEntryAndNoReport) {
  provider->ScriptLoad(unit, {{5, Callback<bool>(true)}});
  const auto direct = controller->Load(unit, {});
  const auto preload = preloader->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 30)});
  ASSERT_TRUE(RunTimersUntil([&] { return preload.IsCompleted(); }));
  EXPECT_EQ(Elapsed(), 0.0);
  EXPECT_EQ(ErrorOf(preload), "Already loading");
  EXPECT_FALSE(preloader->ContainsPreloadTask(unit));
  EXPECT_TRUE(Errors("Failed Preload").empty());
  EXPECT_TRUE(Errors("Preload <").empty()) << "no closing line";

  ASSERT_TRUE(Finish(direct).IsSuccess());
  ASSERT_TRUE(Finish(controller->Show(unit)).IsSuccess());
  const auto again = preloader->Preload(std::vector{AdsPreloadRequest<AdUnit>(unit, 10, 30)});
  ASSERT_TRUE(RunTimersUntil([&] { return again.IsCompleted(); }));
  EXPECT_TRUE(again.IsCompletedSuccessfully()) << ErrorOf(again);
  EXPECT_TRUE(controller->IsLoaded(unit));
  TakeErrors();
}

TEST_F(AdsPreloaderTest, TheDelayGrowsByItsFactorWithoutACapAndItsWaitStaysWithinTheClock) {
  ads::DelayIncrease delay(1.0f, 1.5f);
  const std::vector<float> expected = {1.0f, 1.5f, 2.25f, 3.375f, 5.0625f, 7.59375f, 11.390625f};
  for (float e : expected) {
    EXPECT_EQ(delay.CurrentDelay(), e);
    delay.IncreaseDelay();
  }
  for (int i = 0; i < 400; ++i) delay.IncreaseDelay();
  EXPECT_EQ(delay.CurrentDelay(), std::numeric_limits<float>::infinity());
  EXPECT_GT(ads::AdsRuntime::WholeMillisecondCount(delay.CurrentDelay()), std::int64_t{1} << 41) << "a century or so";
  EXPECT_EQ(ads::AdsRuntime::WholeMillisecondCount(3.0e38f), ads::AdsRuntime::WholeMillisecondCount(delay.CurrentDelay()));
  EXPECT_EQ(ads::AdsRuntime::WholeMillisecondCount(0.0005f), 0);
  EXPECT_EQ(ads::AdsRuntime::WholeMillisecondCount(5.0625f), 5062);
  EXPECT_EQ(ads::AdsRuntime::WholeMillisecondCount(0.7f), 700);
  EXPECT_EQ(ads::AdsRuntime::WholeMillisecondCount(-1.0f), 0);
  EXPECT_EQ(ads::AdsRuntime::WholeMillisecondCount(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace cairn::test
