#pragma once
// The advert back end the client advert manager makes: it asks the advertisement service of
// the services layer (ads::AdvertisementManager, found through the architecture manager) to
// show adverts, refuses them while the device is short of memory (AvailableSpaceUtil, 256 MiB)
// and starts loading an interstitial that is not ready.
//
// A rewarded advert counts as watched only when the service's result is a success with
// Finished: a request refused as too early (a success carrying TooOften) and an advert closed
// before its reward (Skipped) grant nothing. An interstitial counts as shown on a success that
// is not Failed.

#include <functional>
#include <memory>
#include <string>

#include "client/ads/advertisement_types.h"
#include "engine/async/task.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ads {
class AdvertisementManager;
}  // namespace cairn::ads

namespace cairn::client {

class ServiceAdvertisement final : public IAdvertisementImplementation {
 public:
  explicit ServiceAdvertisement(engine::World& world) : world_(world) {}

  // The service, looked up while none is known; null while the architecture manager, its
  // services or the service do not exist. Held weakly: a reload's new services replace it.
  std::shared_ptr<ads::AdvertisementManager> AdvertisementManager();

  void Initialize() override {}
  bool IsDefaultRewardedPlacementReady() override;
  bool IsDefaultInterstitialPlacementReady() override;
  // Enough memory and a service; whether an advert is loaded is not asked.
  bool IsRewardedPlacementReady(const std::string& placementId) override;
  // Loaded in the service; an unloaded one is preloaded and answers false.
  bool IsInterstitialPlacementReady(const std::string& placementId) override;
  // The source serves as the placement id: the service has a placement per source.
  bool ShowRewarded(std::function<void(bool)> callBack, const std::string& source, const std::string& placementId) override;
  void ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId) override;

 private:
  bool AlwaysReady() const;
  static async::Task<void> Show(std::shared_ptr<ads::AdvertisementManager> service, std::string placementId,
                                std::function<void(bool)> callBack);
  static async::Task<void> ShowInterstitialInternal(engine::World& world, std::shared_ptr<ads::AdvertisementManager> service,
                                                    std::string placementId, std::function<void(bool)> callback);

  engine::World& world_;
  std::weak_ptr<ads::AdvertisementManager> _advertisementManager;
};

}  // namespace cairn::client
