#pragma once
// One asset out of a bundle, as a task: it waits a frame at a time for the bundle to be open,
// then starts the bundle's asynchronous load of the asset and copies its progress into the
// bundle record's LoadingResourceInfo every 33 ms of the world's clock, ending at 1 with
// InLoading off. The bundle manager makes one per asset request (BundleResourceManager::
// LoadAssetFromBundle).
//
// The wait ends with the bundle's opening, when the task is given it: a bundle whose opening
// failed (its download failed for good) fails the task with that failure instead of leaving it
// waiting for ever, and so does a bundle closed again before the asset could load. A bundle of
// scenes is refused: its scenes load through the scene loads, not as assets. An asset that is no
// T, or none at all, completes with null. Main thread only; the routine keeps what it needs.

#include <memory>
#include <string>
#include <utility>

#include "client/boot/tasks/game_task.h"
#include "client/resources/bundle_resource_manager.h"
#include "client/resources/bundles_manifest.h"
#include "engine/async/task.h"
#include "engine/resources/asset.h"

namespace cairn {

namespace bundle_task_detail {
using Opening = async::Task<std::shared_ptr<engine::AssetBundle>>;
async::Task<std::shared_ptr<engine::Asset>> LoadFromBundle(engine::World& world, std::string resName,
                                                           std::shared_ptr<BundleAssetInfo> info, AssetMatch match,
                                                           Opening opening);
}  // namespace bundle_task_detail

template <class T>
class LoadAssetFromBundleWithCallbackTask final : public GameTask<std::shared_ptr<T>> {
 public:
  // opening, when valid, is the open of the record's bundle under way.
  LoadAssetFromBundleWithCallbackTask(engine::World& world, std::string resName,
                                      std::shared_ptr<BundleAssetInfo> assetBundleInfo,
                                      bundle_task_detail::Opening opening = {}, AssetMatch match = &IsAssetOf<T>)
      : GameTask<std::shared_ptr<T>>(world),
        _resName(std::move(resName)),
        _bundleAssetInfo(std::move(assetBundleInfo)),
        opening_(std::move(opening)),
        match_(match) {}

 protected:
  async::Task<std::shared_ptr<T>> OnRun() override {
    return Load(bundle_task_detail::LoadFromBundle(this->World(), _resName, _bundleAssetInfo, match_, opening_));
  }

 private:
  static async::Task<std::shared_ptr<T>> Load(async::Task<std::shared_ptr<engine::Asset>> loading) {
    std::shared_ptr<engine::Asset> asset = co_await loading;
    co_return std::static_pointer_cast<T>(std::move(asset));
  }

  std::string _resName;
  std::shared_ptr<BundleAssetInfo> _bundleAssetInfo;
  bundle_task_detail::Opening opening_;
  AssetMatch match_;
};

}  // namespace cairn
