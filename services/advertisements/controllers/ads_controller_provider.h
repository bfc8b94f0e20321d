#pragma once
// The contract between the advert controllers and an advert back end: the back end makes one
// requester per advert unit, and the controllers drive its cycle (load, show, reward, cancel).
// The controllers own the unit's state; a requester only performs what it is asked.

#include <memory>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"

namespace cairn::ads {

template <class TResponse>
class IAdsControllerRequester {
 public:
  virtual ~IAdsControllerRequester() = default;

  // A load ended by `ct` completes as a canceled task; on failure `Data` says whether another
  // try is allowed.
  virtual async::Task<Callback<bool>> Load(async::CancellationToken ct) = 0;
  // Success: the show took place.
  virtual async::Task<Callback<TResponse>> Show() = 0;
  // The show's final outcome (for a rewarded advert, with its reward), awaited after a show.
  virtual async::Task<Callback<TResponse>> Reward() = 0;
  virtual async::Task<Callback<TResponse>> Cancel() = 0;
};

template <class TRequest, class TResponse>
class IAndControllerProvider {
 public:
  virtual ~IAndControllerProvider() = default;

  // One loaded requester may serve several shows.
  virtual bool CanShowMultiple() const = 0;
  // A unit can still be cancelled after its show started.
  virtual bool CanCancelAfterShow() const = 0;
  virtual std::shared_ptr<IAdsControllerRequester<TResponse>> CreateRequester(const TRequest& request) = 0;
  // The controller is done with the requester; the provider may reuse what it held.
  virtual void ReleaseRequester(const std::shared_ptr<IAdsControllerRequester<TResponse>>& requester) = 0;
};

}  // namespace cairn::ads
