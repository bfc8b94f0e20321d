#pragma once
// Keeps advert units loaded ahead of their show: for one unit a retry loop (LoadUntil) asks the
// controller to load it, bounds each try by a time limit, pauses between failed tries for a
// time that grows by a factor, and stops at the first success, at a failure that forbids
// another try, or when the next pause would end after the loop's budget. Loops started for a
// list of units are registered by unit, so a show of the same unit waits for its loop instead
// of loading a second time. A loop that ends without an advert is reported in one error entry
// listing every try.
//
//   co_await preloader->Preload({AdsPreloadRequest<Unit>(unit, 10.0f, 30.0f)});
//
// With the list form's pauses (1 s, growing by 1.5) and tries that fail at once, a 30 s budget
// gives seven tries: the pauses 1, 1.5, 2.25, 3.375, 5.0625, 7.59375 s; the next, 11.39 s,
// would end after the budget. The budget is tested only before a pause: a running try ends by
// itself or by its own limit, and its success still counts.

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/combinators.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "framework/services/callback.h"
#include "services/advertisements/advertisement_common.h"
#include "services/advertisements/controllers/ads_controller.h"
#include "services/advertisements/controllers/ads_request_table.h"
#include "services/advertisements/controllers/ads_runtime.h"

namespace cairn::ads {

class IDelayIncrease {
 public:
  virtual ~IDelayIncrease() = default;
  // Seconds of the pause after the next failed try.
  virtual float CurrentDelay() const = 0;
  virtual void IncreaseDelay() = 0;
};

// No cap: the pause grows for as long as the loop tries (its wait is held within the clock's
// range, AdsRuntime::WholeMilliseconds).
class DelayIncrease final : public IDelayIncrease {
 public:
  DelayIncrease(float startDelay, float increaseDelayMultiplayer)
      : currentDelay_(startDelay), increaseDelayMultiplayer_(increaseDelayMultiplayer) {}
  float CurrentDelay() const override { return currentDelay_; }
  void IncreaseDelay() override { currentDelay_ *= increaseDelayMultiplayer_; }

 private:
  float currentDelay_;
  float increaseDelayMultiplayer_;
};

template <class TRequest>
struct AdsPreloadRequest {
  AdsPreloadRequest(TRequest request, float maxRequestTime, float maxTime)
      : request(std::move(request)), maxRequestTime(maxRequestTime), maxTime(maxTime) {}
  TRequest request;
  float maxRequestTime;  // seconds one try may take; 0 or less: no limit
  float maxTime;         // seconds of the loop's budget; 0 or less: none
};

template <class TRequest>
struct AdLoadUntilResult {
  AdLoadUntilResult() = default;
  AdLoadUntilResult(TRequest request, std::vector<Callback<bool>> adLoadResponses)
      : AdLoadResponses(std::move(adLoadResponses)), request(std::move(request)) {}
  // The last try loaded the advert.
  bool IsSuccess() const { return !AdLoadResponses.empty() && AdLoadResponses.back().IsSuccess(); }

  std::vector<Callback<bool>> AdLoadResponses;  // one per try, in order
  TRequest request{};
};

template <class TRequest>
std::vector<AdsPreloadRequest<TRequest>> AdvertisementsHelper::CreatePreloadRequest(
    const std::vector<TRequest>& unitSettingsCollection,
    const std::function<bool(const std::type_identity_t<TRequest>&)>& isBelong,
    const std::function<AdsPreloadRequest<TRequest>(const std::type_identity_t<TRequest>&)>& create) {
  std::vector<AdsPreloadRequest<TRequest>> requests;
  for (const TRequest& unit : unitSettingsCollection) {
    if (!isBelong(unit)) continue;
    const bool taken = std::any_of(requests.begin(), requests.end(),
                                   [&](const AdsPreloadRequest<TRequest>& held) { return held.request == unit; });
    if (!taken) requests.push_back(create(unit));
  }
  return requests;
}

// The report of a loop that ended without an advert: "Failed Preload: <unit> try count: <n>",
// then one line per try, "01: <error>" (at least two digits), joined by line feeds.
std::string AdsFailedPreloadReport(const std::string& requestText, const std::vector<Callback<bool>>& tries);
// One try's line of that report; position counts from 0.
std::string AdsPreloadTryLine(const Callback<bool>& result, std::size_t position);

template <class TRequest, class TResponse>
class AdsPreloader : public std::enable_shared_from_this<AdsPreloader<TRequest, TResponse>> {
 public:
  static constexpr std::string_view log = "Ads[Preloader]";
  using Controller = AdsController<TRequest, TResponse>;
  using LoopTask = async::Task<AdLoadUntilResult<TRequest>>;

  AdsPreloader(std::shared_ptr<Controller> controller, AdsRuntime runtime)
      : controller_(std::move(controller)), runtime_(runtime) {}

  float Time() const { return runtime_.Time(); }

  bool ContainsPreloadTask(const TRequest& request) const { return preloadTacks_.Contains(request); }
  bool TryGetPreloadTask(const TRequest& request, LoopTask& task) const {
    const Registered* entry = preloadTacks_.TryGet(request);
    if (entry == nullptr) return false;
    task = entry->Task;
    return true;
  }

  // One loop per element, each registered as soon as it has started and reported when it ends;
  // completes when all are reported. A unit registered already fails it with
  // AdsDuplicateKeyError at once: the loops started so far go on, later elements are not started.
  async::Task<void> Preload(std::vector<AdsPreloadRequest<TRequest>> requests) {
    const auto keep = this->weak_from_this().lock();
    std::vector<async::Task<void>> reports;
    for (const AdsPreloadRequest<TRequest>& element : requests) {
      const std::uint64_t loop = ++lastLoop_;
      LoopTask task = Loop(element.request, StandardDelay(), element.maxRequestTime, element.maxTime, loop);
      preloadTacks_.Add(element.request, Registered{task, loop});
      // A loop ends in a later turn at the earliest; should it have ended already, its entry
      // must not outlive it.
      if (task.IsCompleted()) preloadTacks_.Remove(element.request);
      reports.push_back(Handle(task));
    }
    co_await async::WhenAll(reports);
  }
  // The same for one unit, not registered: a show meanwhile is refused rather than waiting.
  async::Task<void> Preload(AdsPreloadRequest<TRequest> request) {
    const auto keep = this->weak_from_this().lock();
    co_await Handle(Loop(request.request, StandardDelay(), request.maxRequestTime, request.maxTime, 0));
  }

  // The retry loop; it never ends inside this call (each try begins with a yield).
  LoopTask LoadUntil(TRequest request, std::unique_ptr<IDelayIncrease> delay, float maxRequestTime, float maxTime) {
    return Loop(std::move(request), std::move(delay), maxRequestTime, maxTime, 0);
  }

  // Awaits a loop; one that ended without an advert is reported at error level.
  async::Task<void> Handle(LoopTask preloadTask) {
    const auto keep = this->weak_from_this().lock();
    const AdLoadUntilResult<TRequest> result = co_await preloadTask;
    if (!result.IsSuccess()) Log(EngineLogChannel::Error, AdsFailedPreloadReport(AdsRequestText(result.request), result.AdLoadResponses));
  }

  // The tag, a blank and the message.
  void Log(EngineLogChannel channel, std::string_view message) const {
    runtime_.Log(channel, log, message);
  }

 private:
  struct Registered {
    LoopTask Task;
    std::uint64_t Loop = 0;  // which loop registered it
  };

  static std::unique_ptr<IDelayIncrease> StandardDelay() { return std::make_unique<DelayIncrease>(1.0f, 1.5f); }

  // loop: the number the loop is registered under (0: not registered). A loop takes out only
  // its own entry, and on every way out: an entry left behind after an error would fail every
  // later wait for the unit and every later preload of it for the rest of the run.
  LoopTask Loop(TRequest request, std::unique_ptr<IDelayIncrease> delay, float maxRequestTime, float maxTime,
                std::uint64_t loop) {
    const auto keep = this->weak_from_this().lock();
    const std::string text = AdsRequestText(request);
    std::vector<Callback<bool>> results;
    try {
      const float endTime = maxTime > 0 ? Time() + maxTime : FLT_MAX;
      for (;;) {
        // A fresh limit for every try.
        std::optional<async::CancellationTokenSource> limit;
        async::CancellationToken token;
        if (maxRequestTime > 0) {
          limit.emplace(runtime_.TimeLimit(maxRequestTime));
          token = limit->Token();
        }
        Log(EngineLogChannel::Plain, "Preload > " + text + ": try - " + std::to_string(results.size() + 1));
        co_await runtime_.Yield();
        async::Task<Callback<bool>> load = controller_->Load(request, token);
        co_await load.Finished();
        if (load.IsCanceled()) {
          Log(EngineLogChannel::Error, "Preload < " + E() + " " + text + " (timeout)");
          results.push_back(Callback<bool>(false, true, "Timeout"));
        } else {
          results.push_back(load.Result());
        }
        const Callback<bool>& result = results.back();
        if (result.IsSuccess()) {
          Log(EngineLogChannel::Plain, "Preload < " + S() + " " + text);
          break;
        }
        if (!result.Data()) {
          Log(EngineLogChannel::Error, "Preload < " + E() + " " + text + ": (can't retry)");
          break;
        }
        // A pause that ends exactly at the budget is still taken.
        if (endTime < Time() + delay->CurrentDelay()) {
          Log(EngineLogChannel::Error, "Preload < " + E() + " " + text + ": (out of retry):");
          break;
        }
        co_await runtime_.Delay(delay->CurrentDelay());
        delay->IncreaseDelay();
      }
    } catch (...) {
      Unregister(request, loop);
      throw;
    }
    Unregister(request, loop);
    co_return AdLoadUntilResult<TRequest>(request, std::move(results));
  }

  void Unregister(const TRequest& request, std::uint64_t loop) {
    const Registered* entry = preloadTacks_.TryGet(request);
    if (entry != nullptr && loop != 0 && entry->Loop == loop) preloadTacks_.Remove(request);
  }

  std::string S() const { return std::string(AdsLogHelper::SResponse(runtime_.World())); }
  std::string E() const { return std::string(AdsLogHelper::EResponse(runtime_.World())); }

  AdsRequestMap<TRequest, Registered> preloadTacks_;
  std::shared_ptr<Controller> controller_;
  AdsRuntime runtime_;
  std::uint64_t lastLoop_ = 0;
};

}  // namespace cairn::ads
