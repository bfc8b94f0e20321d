#pragma once
// The face of one ad controller towards an advert service: it joins the controller and the
// preloader over it, and adds what a show request needs around them. A request's load waits
// for a running preload loop of the unit instead of loading a second time, or loads once when
// none runs; the time the load took counts against the wait before the show; a load started
// right after a show is listed, so that the next request shares it.
//
//   auto ads = AdvertisementsHelper::CreateController<Unit, Response>(provider, false, runtime);
//   co_await ads->Preload(requests);
//   Callback<Response, bool> shown = co_await ads->Request(unit, 2.0f, false, token);
//
// Request's results: a success with the show's response, or a failure with its text. Its second
// item is the refusal flag, true only for "Already loaded" (another request is loading the unit)
// and "Was canceled" (the unit was cancelled while it loaded; one cancel refuses one show).
// Main thread only; every wait is a timer of the main loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "services/advertisements/advertisement_common.h"
#include "services/advertisements/controllers/ads_controller.h"
#include "services/advertisements/controllers/ads_preloader.h"
#include "services/advertisements/controllers/ads_request_table.h"
#include "services/advertisements/controllers/ads_runtime.h"

namespace cairn::ads {

template <class TRequest, class TResponse>
class AdsPreloadedController : public std::enable_shared_from_this<AdsPreloadedController<TRequest, TResponse>> {
 public:
  static constexpr std::string_view log = "Ads[PreloadedController]";
  using Controller = AdsController<TRequest, TResponse>;
  using Preloader = AdsPreloader<TRequest, TResponse>;
  // Success and error of a load, its Data (on failure: whether another try is allowed), and
  // the seconds of real time it took.
  using TimedLoad = Callback<bool, float>;
  // Success, error and response of a show, and the refusal flag.
  using ShowResult = Callback<TResponse, bool>;
  using LoadFunction = std::function<async::Task<Callback<bool>>(TRequest, async::CancellationToken)>;

  AdsPreloadedController(std::shared_ptr<Controller> controller, std::shared_ptr<Preloader> preloader, AdsRuntime runtime)
      : controller_(std::move(controller)), preloader_(std::move(preloader)), runtime_(runtime) {}

  // Raised by Request just before its wait in front of the show, with the wait that remains.
  HandlerList<OnRequestData>& OnRequestStart() { return onRequestStart_; }
  typename Controller::LoadedChangedList& OnLoadedChanged() { return controller_->OnLoadedChanged(); }
  bool IsLoaded(const TRequest& request) const { return controller_->IsLoaded(request); }

  async::Task<void> Preload(std::vector<AdsPreloadRequest<TRequest>> requests) { return preloader_->Preload(std::move(requests)); }
  async::Task<void> Preload(AdsPreloadRequest<TRequest> request) { return preloader_->Preload(std::move(request)); }

  // Loads the unit when it is not loaded, waits until delay seconds have passed since the call
  // (the load included), then shows it. ct bounds the loads this call starts, not the wait.
  async::Task<ShowResult> Request(TRequest request, float delay, bool loadAfterShow, async::CancellationToken ct) {
    const auto keep = this->weak_from_this().lock();
    const std::string text = AdsRequestText(request);
    const bool proceeding = controller_->IsProceed(request);
    const bool preloading = preloader_->ContainsPreloadTask(request);
    if (proceeding && !preloading && !controller_->IsLoaded(request)) {
      co_return Callback<>::Failed.With(std::string("Already loaded"), TResponse(), true);
    }
    if (!controller_->IsLoaded(request)) {
      const TimedLoad load = co_await Load(request, ct);
      if (!load.IsSuccess()) {
        Write(EngineLogChannel::Error, "Load < " + E() + " " + text + ": " + load.ToString());
        co_return ShowResult(Callback<>::Failed.From(load));
      }
      Write(EngineLogChannel::Plain, "Load < " + S() + ": " + text + " - " + load.ToString());
      delay -= load.Data1();
    }
    if (controller_->IsShowing(request)) co_return ShowResult(Callback<>::Failed.WithError("Can't show multiple"));
    onRequestStart_.Raise(OnRequestData(delay));
    if (delay > 0) co_await runtime_.Delay(delay);
    // The refusal takes the mark away: one cancel refuses one show, not every later one.
    if (controller_->TakeCancelMark(request)) {
      co_return Callback<>::Failed.With(std::string("Was canceled"), TResponse(), true);
    }
    Write(EngineLogChannel::Plain, "Show > " + text);
    const Callback<TResponse> shown = co_await controller_->Show(request);
    if (!shown.IsSuccess()) {
      Write(EngineLogChannel::Error, "Show < " + E() + " " + text + ": " + shown.ToString());
    } else {
      Write(EngineLogChannel::Plain, "Show < " + S() + " " + text);
      if (loadAfterShow) LoadAfterShow(request, ct);
    }
    co_return CallbackExtensions::Params(shown, false);
  }

  // A unit in progress is cancelled at the controller (a loading one gets a cancel mark); one
  // that is not fails "Not loading" with the refusal flag.
  async::Task<ShowResult> Cancel(TRequest request) {
    const auto keep = this->weak_from_this().lock();
    if (!controller_->IsProceed(request)) co_return Callback<>::Failed.With(std::string("Not loading"), TResponse(), true);
    const std::string text = AdsRequestText(request);
    Write(EngineLogChannel::Plain, "Cancel > " + text);
    const Callback<TResponse> canceled = co_await controller_->Cancel(request);
    Write(EngineLogChannel::Plain, "Cancel < " + text);
    co_return ShowResult(canceled.IsSuccess(), canceled.Data(), false);
  }

  // The listed load started after a show, when one runs; else a load of its own (not listed, so
  // two such calls make two loads).
  async::Task<TimedLoad> Load(TRequest request, async::CancellationToken ct) {
    // A listed load not yet started (its own start may call back here) is not one to share.
    if (const Listed* listed = loading_.TryGet(request); listed != nullptr && listed->Task.IsValid()) return listed->Task;
    return Timed(std::move(request), LoadWithPreloaderFunction(), std::move(ct), 0);
  }
  // Times load; its result with the seconds it took.
  async::Task<TimedLoad> Load(TRequest request, LoadFunction load, async::CancellationToken ct) {
    return Timed(std::move(request), std::move(load), std::move(ct), 0);
  }

  // Waits for the unit's registered preload loop and takes its last try's result (ct does not
  // end that wait), or loads once through the controller.
  async::Task<Callback<bool>> LoadWithPreloader(TRequest request, async::CancellationToken ct) {
    const auto keep = this->weak_from_this().lock();
    const std::string text = AdsRequestText(request);
    typename Preloader::LoopTask loop;
    if (preloader_->TryGetPreloadTask(request, loop)) {
      Write(EngineLogChannel::Plain, "Wait > " + text);
      const AdLoadUntilResult<TRequest> preloaded = co_await loop;
      co_return preloaded.AdLoadResponses.empty() ? Callback<bool>() : preloaded.AdLoadResponses.back();
    }
    Write(EngineLogChannel::Plain, "Load > " + text);
    co_return co_await LoadFormController(std::move(request), std::move(ct));
  }

  // One load through the controller. A load ended by ct fails "Timeout" without another try
  // allowed; the controller's refusals end the task failed.
  async::Task<Callback<bool>> LoadFormController(TRequest request, async::CancellationToken ct) {
    const auto keep = this->weak_from_this().lock();
    async::Task<Callback<bool>> load = controller_->Load(request, ct);
    co_await load.Finished();
    if (load.IsCanceled()) co_return Callback<bool>(false, false, "Timeout");
    co_return load.Result();
  }

 private:
  struct Listed {
    async::Task<TimedLoad> Task;
    std::uint64_t Entry = 0;  // which load listed it
  };

  LoadFunction LoadWithPreloaderFunction() {
    return [this](TRequest request, async::CancellationToken ct) { return LoadWithPreloader(std::move(request), std::move(ct)); };
  }
  LoadFunction LoadFormControllerFunction() {
    return [this](TRequest request, async::CancellationToken ct) { return LoadFormController(std::move(request), std::move(ct)); };
  }

  // entry: the number the load is listed under in loading (0: not listed). The load takes out
  // only its own entry, and however it ends: an entry left behind holding a finished load
  // would be handed to every later request of the unit for the rest of the run.
  async::Task<TimedLoad> Timed(TRequest request, LoadFunction load, async::CancellationToken ct, std::uint64_t entry) {
    const auto keep = this->weak_from_this().lock();
    const double startTime = runtime_.PreciseTime();
    async::Task<Callback<bool>> running;
    try {
      running = load(request, ct);
      co_await running.Finished();
    } catch (...) {
      Unlist(request, entry);
      throw;
    }
    Unlist(request, entry);
    const auto elapsed = static_cast<float>(runtime_.PreciseTime() - startTime);
    const Callback<bool> result = running.Result();  // a failed or canceled load passes on
    co_return TimedLoad(result.IsSuccess(), result.Data(), elapsed, result.Error());
  }

  // The next load of the unit, listed so that the next request waits for it. A load listed
  // already is kept: that request waits for it, and this show's result stands.
  void LoadAfterShow(const TRequest& request, const async::CancellationToken& ct) {
    if (loading_.Contains(request)) return;
    Write(EngineLogChannel::Plain, "LoadAfterShow > " + AdsRequestText(request));
    const std::uint64_t entry = ++lastEntry_;
    // Listed before it starts, so that a load that ends at once takes its entry out again.
    loading_.Add(request, Listed{async::Task<TimedLoad>(), entry});
    async::Task<TimedLoad> task = Timed(request, LoadFormControllerFunction(), ct, entry);
    if (Listed* listed = loading_.TryGet(request); listed != nullptr && listed->Entry == entry) listed->Task = std::move(task);
  }

  void Unlist(const TRequest& request, std::uint64_t entry) {
    const Listed* listed = loading_.TryGet(request);
    if (entry != 0 && listed != nullptr && listed->Entry == entry) loading_.Remove(request);
  }

  void Write(EngineLogChannel channel, std::string_view message) const { runtime_.Log(channel, log, message); }
  std::string S() const { return std::string(AdsLogHelper::SResponse(runtime_.World())); }
  std::string E() const { return std::string(AdsLogHelper::EResponse(runtime_.World())); }

  HandlerList<OnRequestData> onRequestStart_;
  std::shared_ptr<Controller> controller_;
  std::shared_ptr<Preloader> preloader_;
  AdsRequestMap<TRequest, Listed> loading_;
  AdsRuntime runtime_;
  std::uint64_t lastEntry_ = 0;
};

// Defined here, where the controllers are complete (declared in advertisement_common.h).
template <class TRequest, class TResponse>
std::shared_ptr<AdsPreloadedController<TRequest, TResponse>> AdvertisementsHelper::CreateController(
    std::shared_ptr<IAndControllerProvider<TRequest, TResponse>> provider, bool softException, AdsRuntime runtime) {
  auto controller = std::make_shared<AdsController<TRequest, TResponse>>(std::move(provider), softException);
  auto preloader = std::make_shared<AdsPreloader<TRequest, TResponse>>(controller, runtime);
  return std::make_shared<AdsPreloadedController<TRequest, TResponse>>(controller, preloader, runtime);
}

}  // namespace cairn::ads
