#pragma once
// The state of every advert unit of one back end, and the three operations on a unit: load,
// show and cancel. One try per call: retries are the preloader's, waits and log lines around a
// show the preloaded controller's.
//
//   auto controller = std::make_shared<AdsController<Unit, Response>>(provider, false);
//   Callback<bool> loaded = co_await controller->Load(unit, token);
//   Callback<Response> shown = co_await controller->Show(unit);   // after the reward
//
// Per unit: idle (no requester), loading (a requester), loaded (also in the loaded list),
// showing (in the showing list). An operation that does not fit the unit's state is refused:
// Load and Show end their task failed with an AdsArgumentError ("Already loading", "Already
// loaded"; "Not loading", "Not loaded", "Showing now", "Was canceled"); Cancel reports
// "Not loading" through ThrowException. A cancel while the load runs leaves a mark that refuses
// exactly one show. Main thread only; the objects stay alive while one of their tasks runs.

#include <memory>
#include <optional>
#include <string>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "services/advertisements/controllers/ads_controller_provider.h"
#include "services/advertisements/controllers/ads_request_table.h"

namespace cairn::ads {

template <class TRequest, class TResponse>
class AdsController : public std::enable_shared_from_this<AdsController<TRequest, TResponse>> {
 public:
  using Provider = IAndControllerProvider<TRequest, TResponse>;
  using Requester = IAdsControllerRequester<TResponse>;
  // (unit, isLoaded): true when a load succeeded, false when a loaded unit was consumed by a
  // show, a show failed, or a loaded unit was cancelled.
  using LoadedChangedList = HandlerList<const TRequest&, bool>;

  // softException: Cancel of a unit without a requester returns a failure instead of raising.
  AdsController(std::shared_ptr<Provider> provider, bool softException)
      : provider_(std::move(provider)), softException_(softException) {}

  LoadedChangedList& OnLoadedChanged() { return onLoadedChanged_; }

  bool IsProceed(const TRequest& request) const { return requesters_.Contains(request); }
  bool IsLoaded(const TRequest& request) const { return loaded_.Contains(request); }
  bool IsShowing(const TRequest& request) const { return showing_.Contains(request); }
  bool IsCanceled(const TRequest& request) const { return canceled_.Contains(request); }
  // Takes one cancel mark away, for a caller that refuses the show itself; false when none.
  bool TakeCancelMark(const TRequest& request) { return canceled_.RemoveOne(request); }

  // A load ended by ct ends the task canceled; a failure result passes on unchanged.
  async::Task<Callback<bool>> Load(TRequest request, async::CancellationToken ct) {
    const auto keep = this->weak_from_this().lock();
    if (IsProceed(request)) throw AdsArgumentError("Already loading", AdsRequestText(request));
    if (IsLoaded(request)) throw AdsArgumentError("Already loaded", AdsRequestText(request));
    const std::shared_ptr<Requester> requester = CreateRequester(request);
    async::Task<Callback<bool>> load = requester->Load(ct);
    co_await load.Finished();
    if (load.IsCanceled()) {
      ReleaseRequester(request, true);
      throw async::OperationCanceledError();
    }
    // Any other error of the requester leaves the unit as it is.
    Callback<bool> result = load.Result();
    if (result.IsSuccess()) {
      loaded_.Append(request);
      onLoadedChanged_.Raise(request, true);
    } else {
      ReleaseRequester(request, false);
    }
    co_return result;
  }

  // Completes with the reward's result once a successful show has ended.
  async::Task<Callback<TResponse>> Show(TRequest request) {
    const auto keep = this->weak_from_this().lock();
    const std::shared_ptr<Requester>* held = requesters_.TryGet(request);
    if (held == nullptr) throw AdsArgumentError("Not loading", AdsRequestText(request));
    if (!IsLoaded(request)) throw AdsArgumentError("Not loaded", AdsRequestText(request));
    if (IsShowing(request)) throw AdsArgumentError("Showing now", AdsRequestText(request));
    if (canceled_.RemoveOne(request)) throw AdsArgumentError("Was canceled", AdsRequestText(request));
    // The show holds its requester even once the unit has left the table.
    const std::shared_ptr<Requester> requester = *held;
    showing_.Append(request);
    const Callback<TResponse> shown = co_await requester->Show();
    if (!shown.IsSuccess()) {
      showing_.RemoveOne(request);
      Unload(request);
      co_return Callback<TResponse>(false, shown.Data(), shown.Error());
    }
    if (!provider_->CanShowMultiple()) Unload(request);
    Callback<TResponse> reward = co_await requester->Reward();
    showing_.RemoveOne(request);
    co_return reward;
  }

  // A loaded unit (or any, for a provider that shows many or cancels after a show) is cancelled
  // at the requester and released; a loading one gets a mark that refuses its next show.
  async::Task<Callback<TResponse>> Cancel(const TRequest& request) {
    const std::shared_ptr<Requester>* held = requesters_.TryGet(request);
    if (held == nullptr) return async::FromResult(ThrowException("Not loading", request, "Cancel"));
    if (provider_->CanShowMultiple() || IsLoaded(request) || provider_->CanCancelAfterShow()) {
      const std::shared_ptr<Requester> requester = *held;
      async::Task<Callback<TResponse>> cancel = requester->Cancel();
      ReleaseRequester(request, false, true);
      // A unit that lost its requester is no longer loaded: else later loads would be refused
      // "Already loaded" and shows "Not loading" for the rest of the run.
      if (!IsProceed(request) && loaded_.RemoveOne(request)) onLoadedChanged_.Raise(request, false);
      return cancel;
    }
    canceled_.Append(request);
    return async::FromResult(Callback<TResponse>(true));
  }

 private:
  std::shared_ptr<Requester> CreateRequester(const TRequest& request) {
    if (provider_->CanShowMultiple()) {
      if (const std::shared_ptr<Requester>* held = requesters_.TryGet(request)) return *held;
    }
    std::shared_ptr<Requester> requester = provider_->CreateRequester(request);
    requesters_.Add(request, requester);
    return requester;
  }

  // The entry goes when forceRemove says so, or (not given) when the provider cannot cancel
  // after a show; a provider that shows many keeps its requester unless forceRelease.
  void ReleaseRequester(const TRequest& request, bool forceRelease, std::optional<bool> forceRemove = std::nullopt) {
    const bool remove = forceRemove.has_value() ? *forceRemove : !provider_->CanCancelAfterShow();
    if (!forceRelease && provider_->CanShowMultiple()) return;
    const std::shared_ptr<Requester>* held = requesters_.TryGet(request);
    std::shared_ptr<Requester> requester = held != nullptr ? *held : nullptr;
    if (remove) requesters_.Remove(request);
    if (requester) provider_->ReleaseRequester(requester);
  }

  void Unload(const TRequest& request) {
    loaded_.RemoveOne(request);
    onLoadedChanged_.Raise(request, false);
    ReleaseRequester(request, false);
  }

  Callback<TResponse> ThrowException(const std::string& error, const TRequest& request, const std::string& methodName) const {
    if (!softException_) throw AdsArgumentError(error, AdsRequestText(request));
    return Callback<TResponse>(false, TResponse(), "[" + methodName + "] " + AdsRequestText(request) + " - " + error);
  }

  AdsRequestMap<TRequest, std::shared_ptr<Requester>> requesters_;
  LoadedChangedList onLoadedChanged_;
  AdsRequestList<TRequest> loaded_;
  AdsRequestList<TRequest> showing_;
  AdsRequestList<TRequest> canceled_;
  std::shared_ptr<Provider> provider_;
  bool softException_;
};

}  // namespace cairn::ads
