#pragma once
// A test world with the advert controller family over a scripted back end, and a driver that
// moves the fake clock straight to each next timer of the main loop, so waits end at exactly
// their due time and the tests can compare times without a frame's slack.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "services/advertisements/controllers/ads_preloaded_controller.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/services/scripted_ads_provider.h"

namespace cairn::test {

using AdsControllerT = ads::AdsController<AdUnit, ScriptedAdResponse>;
using AdsPreloaderT = ads::AdsPreloader<AdUnit, ScriptedAdResponse>;
using AdsPreloadedT = ads::AdsPreloadedController<AdUnit, ScriptedAdResponse>;

class AdsControllersTest : public engine::test::EngineTest {
 protected:
  // Makes the family over a provider with the given flags.
  void Make(bool canShowMultiple = false, bool canCancelAfterShow = false, bool softException = false) {
    provider = std::make_shared<ScriptedAdsProvider>(mainLoop, canShowMultiple, canCancelAfterShow);
    controller = std::make_shared<AdsControllerT>(provider, softException);
    preloader = std::make_shared<AdsPreloaderT>(controller, runtime);
    preloaded = std::make_shared<AdsPreloadedT>(controller, preloader, runtime);
  }
  void SetUp() override {
    Make();
    start = Now();
  }
  void TearDown() override {
    // Whatever is still waiting ends with the loop, before the objects it refers to.
    mainLoop.Close();
    EngineTest::TearDown();
  }

  // The clock's seconds since the test began.
  double Elapsed() const { return Now() - start; }
  double Now() const { return std::chrono::duration<double>(clock.Now()).count(); }

  // Runs the posted work, then moves the clock to the next timer, until condition holds; false
  // when nothing is left to wait for, or after limitSeconds of clock time.
  bool RunTimersUntil(const std::function<bool()>& condition, double limitSeconds = 3600) {
    const double until = Now() + limitSeconds;
    for (int turn = 0; turn < 200000; ++turn) {
      Step(0.0f);
      if (condition()) return true;
      if (mainLoop.PendingPosts() > 0) continue;
      const auto due = mainLoop.Timers().NextDue();
      if (!due) return false;
      if (std::chrono::duration<double>(*due).count() > until) return false;
      if (*due > clock.Now()) clock.Advance(*due - clock.Now());
    }
    return false;
  }
  // Runs timers for seconds of clock time (a timer due exactly then fires).
  void RunTimersFor(double seconds) {
    const auto end = clock.Now() + std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<double>(seconds));
    for (int turn = 0; turn < 200000; ++turn) {
      Step(0.0f);
      if (mainLoop.PendingPosts() > 0) continue;
      const auto due = mainLoop.Timers().NextDue();
      if (!due || *due > end) break;
      if (*due > clock.Now()) clock.Advance(*due - clock.Now());
    }
    if (end > clock.Now()) clock.Advance(end - clock.Now());
    Step(0.0f);
  }
  template <class T>
  T Finish(const async::Task<T>& task) {
    EXPECT_TRUE(RunTimersUntil([&] { return task.IsCompleted(); })) << "the task never finished";
    return task.Result();
  }

  // The message of the error a task failed with ("" when it did not fail with one).
  template <class T>
  static std::string ErrorOf(const async::Task<T>& task) {
    if (!task.IsFaulted()) return "";
    try {
      std::rethrow_exception(task.Exception());
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  // Lines of the log that hold text, at the channel given.
  std::vector<std::string> LogLines(const std::string& text, EngineLogChannel channel) const {
    std::vector<std::string> found;
    for (const auto& line : engine.log->Lines()) {
      if (line.Channel == channel && line.Text.find(text) != std::string::npos) found.push_back(line.Text);
    }
    return found;
  }
  std::vector<std::string> Errors(const std::string& text) const { return LogLines(text, EngineLogChannel::Error); }
  std::vector<std::string> Infos(const std::string& text) const { return LogLines(text, EngineLogChannel::Plain); }

  ads::AdsRuntime runtime{world, mainLoop};
  AdUnit unit = MakeAdUnit("U");
  std::shared_ptr<ScriptedAdsProvider> provider;
  std::shared_ptr<AdsControllerT> controller;
  std::shared_ptr<AdsPreloaderT> preloader;
  std::shared_ptr<AdsPreloadedT> preloaded;
  double start = 0;
};

inline Callback<bool> LoadFailure(std::string error, bool mayRetry = true) { return Callback<bool>(false, mayRetry, std::move(error)); }
inline Callback<ScriptedAdResponse> ShowResult(bool success, std::string text, std::string error = {}) {
  return Callback<ScriptedAdResponse>(success, ScriptedAdResponse{std::move(text)}, std::move(error));
}

}  // namespace cairn::test
