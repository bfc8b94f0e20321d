/*
 * Loads one asset from a bundle in two polled stages: frame by frame until the bundle is open,
 * then at a fixed interval until its load request is done. Progress goes into a LoadingElement
 * shared with the bundle's record, where other code can read it. The assets the request yields are
 * filtered by the caller's match function, which is what makes the template's later static cast
 * valid.
 */
#include "client/boot/tasks/load_asset_from_bundle_task.h"

#include <chrono>

#include "client/resources/asset_bundle_loader.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/resources/asset_bundle.h"
#include "engine/scene/world.h"

namespace cairn::bundle_task_detail {
namespace {

constexpr auto kLoadSampling = std::chrono::milliseconds(33);

// Takes the first match in the request's order, or null when none matches.
std::shared_ptr<engine::Asset> FirstMatching(const std::vector<std::shared_ptr<engine::Asset>>& assets,
                                             AssetMatch match) {
  for (const auto& asset : assets) {
    if (match(*asset)) return asset;
  }
  return nullptr;
}

}  // namespace

async::Task<std::shared_ptr<engine::Asset>> LoadFromBundle(engine::World& world, std::string resName,
                                                           std::shared_ptr<BundleAssetInfo> info, AssetMatch match,
                                                           Opening opening) {
  async::MainLoop& loop = world.MainThread().Loop();
  while (!info->IsOpen()) {
    // Without a valid opening there is no failure to observe, so the loop simply waits for the
    // bundle to open.
    if (opening.IsValid() && opening.IsCompleted()) {
      co_await opening;  // raises the failure of an opening that failed
      throw BundleLoadError("bundle " + info->BundleAssetName + " was closed before " + resName + " was loaded");
    }
    co_await loop.NextFrame();
  }
  auto loading = std::make_shared<LoadingElement>();
  loading->InLoading = true;
  info->LoadingResourceInfo = loading;
  if (info->Bundle->IsStreamedSceneAssetBundle())
    throw BundleLoadError("do not use this task for loading scenes! it does not need to be loaded from it");
  const auto request = info->Bundle->LoadAssetAsync(resName);
  while (!request->IsDone()) {
    loading->Progress = request->Progress();
    co_await loop.Delay(kLoadSampling);
  }
  auto asset = BundleManagerExtensions::ProcessObjectFromBundle(FirstMatching(request->AllAssets(), match));
  // The loop can end on an old sample: if the request finishes during a delay after 0.8 was
  // copied, Progress would stay at 0.8.
  loading->Progress = 1.0f;
  loading->InLoading = false;
  co_return asset;
}

}  // namespace cairn::bundle_task_detail
