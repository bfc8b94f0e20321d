/*
 * Passes advert requests to the advertisement service and reduces each result to one bool for the
 * caller. Both show methods go through the readiness checks first, then start a static coroutine
 * that holds the service by shared_ptr and uses no member of this object. Rewarded adverts are
 * requested without asking whether one is loaded; interstitials must be loaded beforehand, and the
 * check itself preloads a missing one.
 */
#include "client/ads/service_advertisement.h"

#include <exception>
#include <utility>

#include "client/boot/architecture_manager.h"
#include "client/util/device_utils.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "services/advertisements/advertisement_service.h"

namespace cairn::client {

// An expired cache falls through to a fresh lookup. A failed lookup is not remembered, so the next
// call searches again.
std::shared_ptr<ads::AdvertisementManager> ServiceAdvertisement::AdvertisementManager() {
  if (auto cached = _advertisementManager.lock()) return cached;
  ArchitectureManager* architecture = ArchitectureManager::Instance(world_);
  ServicesManager* services = architecture != nullptr ? architecture->Services() : nullptr;
  std::shared_ptr<ads::AdvertisementManager> found =
      services != nullptr ? services->GetService<ads::AdvertisementManager>() : nullptr;
  if (found) _advertisementManager = found;
  return found;
}

bool ServiceAdvertisement::AlwaysReady() const {
  return world_.App().IsEditor() || world_.App().Platform() == engine::RuntimePlatform::WebGLPlayer;
}

// The id plays no part in the answer: with memory and a service present, every id is ready.
bool ServiceAdvertisement::IsRewardedPlacementReady(const std::string&) {
  if (AlwaysReady()) return true;
  return AvailableSpaceUtil::Of(world_).IsEnoughRam() && AdvertisementManager() != nullptr;
}

bool ServiceAdvertisement::IsDefaultRewardedPlacementReady() {
  return IsRewardedPlacementReady(std::string(IAdvertisementConstants::DefaultRewardedPlacementId));
}

bool ServiceAdvertisement::IsInterstitialPlacementReady(const std::string& placementId) {
  if (AlwaysReady()) return true;
  // Asked before the service, so a device short of memory preloads nothing.
  if (!AvailableSpaceUtil::Of(world_).IsEnoughRam()) return false;
  // One shared_ptr serves both calls below, so the service cannot go between the question and the
  // preload.
  const std::shared_ptr<ads::AdvertisementManager> service = AdvertisementManager();
  if (!service) return false;
  if (service->IsLoaded(placementId)) return true;
  service->Preload(placementId);
  return false;
}

bool ServiceAdvertisement::IsDefaultInterstitialPlacementReady() {
  return IsInterstitialPlacementReady(std::string(IAdvertisementConstants::DefaultInterstitialPlacementId));
}

bool ServiceAdvertisement::ShowRewarded(std::function<void(bool)> callBack, const std::string& source,
                                        const std::string& placementId) {
  // The source goes first: for source "Energy" and placement "DefaultPlacement", a ready back end
  // requests "Energy".
  if (IsRewardedPlacementReady(source)) {
    (void)Show(AdvertisementManager(), source, std::move(callBack));
    return true;
  }
  if (IsRewardedPlacementReady(placementId)) {
    (void)Show(AdvertisementManager(), placementId, std::move(callBack));
    return true;
  }
  return false;
}

// Takes its arguments by value because it may still be waiting after ShowRewarded has returned and
// the caller's strings are gone.
async::Task<void> ServiceAdvertisement::Show(std::shared_ptr<ads::AdvertisementManager> service, std::string placementId,
                                             std::function<void(bool)> callBack) {
  // In the editor the check passes without a service: nothing to show, no reward.
  if (!service) {
    if (callBack) callBack(false);
    co_return;
  }
  const Callback<ads::AdsData> result = co_await service->Request(std::move(placementId));
  // Only an advert watched to its end earns the reward: a success may also carry a refusal as
  // too early (Failed, TooOften) or an advert closed before its reward (Skipped).
  const bool watched = result.IsSuccess() && result.Data().AdsResult == ads::AdsResult::Finished;
  if (callBack) callBack(watched);
}

void ServiceAdvertisement::ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId) {
  if (IsInterstitialPlacementReady(placementId)) {
    world_.Log().Log("[ServiceAdvertisement] Interstitial is ready");
    (void)ShowInterstitialInternal(world_, AdvertisementManager(), placementId, std::move(callback));
    return;
  }
  world_.Log().Log("[ServiceAdvertisement] Interstitial '" + placementId + "' is not ready");
  // The refusal reaches the caller before this method returns; the other path answers from the
  // coroutine, a frame or more later.
  if (callback) callback(false);
}

// Nobody awaits this task, so failures are caught and logged here. The world is held by reference
// and must outlive the run.
async::Task<void> ServiceAdvertisement::ShowInterstitialInternal(engine::World& world,
                                                                 std::shared_ptr<ads::AdvertisementManager> service,
                                                                 std::string placementId, std::function<void(bool)> callback) {
  try {
    world.Log().Log("[ServiceAdvertisement] ShowInterstitialInternal started");
    bool shown = false;
    if (service) {
      const Callback<ads::AdsData> result = co_await service->Request(std::move(placementId));
      // Looser than the rewarded test: a success with Skipped gives true here but false in Show.
      shown = result.IsSuccess() && result.Data().AdsResult != ads::AdsResult::Failed;
    }
    // Brings the answer onto a main loop frame however the request ended; a missing service also
    // answers false only after this wait.
    co_await world.MainThread().Loop().NextFrame();
    const std::string line = "[ServiceAdvertisement] ShowInterstitialInternal isSuccess: " + std::string(shown ? "True" : "False");
    if (shown) world.Log().Log(line);
    else world.Log().LogError(line);
    // Still inside the try, so a standard exception thrown by the callback is logged below as
    // well.
    if (callback) callback(shown);
  } catch (const async::OperationCanceledError&) {
    // The loop closed under the run: the app is going.
  } catch (const std::exception& e) {
    world.Log().LogException(std::string("[ServiceAdvertisement] ") + e.what());
  }
}

}  // namespace cairn::client
