#pragma once
// The bundle resource manager: from one bundles manifest it knows which asset lives in which
// bundle (by bare name: the file name of its path without folder and extension), which bundles
// are complete in the cache and which are open. It serves assets out of bundles to the resource
// manager, downloads and opens bundles on demand, downloads the load-on-start bundles, and closes
// every open bundle when the scene changes (Unload). With the empty manifest it holds no asset
// and answers no whenever it is asked whether a resource is in a bundle.
//
// Per bundle: not cached -> cached -> open -> closed again by Unload (still cached). Two settled
// points:
//   - An asset asked for while a list download fetches its bundle waits for it, and the bundle
//     is opened once that download is done.
//   - A bundle the synchronous road opens is recorded like any other, so Unload closes it too.
// Loads of one bundle that overlap share one download and one open: two requests never write
// one partial file at once.
//
// Main thread only; the manager lives as long as the resource manager that holds it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/resources/asset_bundle_loader.h"
#include "client/resources/bundles_manifest.h"
#include "engine/async/task.h"
#include "engine/resources/asset.h"

namespace cairn {

class Config;
namespace engine {
class AssetBundle;
class World;
}  // namespace engine

// Which loaded asset a typed load wants.
using AssetMatch = bool (*)(const engine::Asset&);
template <class T>
bool IsAssetOf(const engine::Asset& asset) {
  if constexpr (std::is_same_v<T, engine::Asset>) {
    return true;
  } else {
    return dynamic_cast<const T*>(&asset) != nullptr;
  }
}

class AbstractBundleResourceManager {
 public:
  virtual ~AbstractBundleResourceManager() = default;

  virtual void Unload(bool unloadAllLoadedObjects) = 0;
  virtual bool IsResourceInBundle(std::string_view resName) const = 0;
  // Load<T> and LoadAsync<T> through one type-free slot each.
  virtual std::shared_ptr<engine::Asset> LoadMatching(std::string_view resName, AssetMatch match) = 0;
  virtual async::Task<std::shared_ptr<engine::Asset>> LoadMatchingAsync(std::string name, AssetMatch match) = 0;
  virtual async::Task<std::shared_ptr<engine::AssetBundle>> LoadBundleByResourceName(std::string resourceName) = 0;
  virtual bool IsResourceBundleDownloaded(std::string_view resourceName) const = 0;
  virtual std::shared_ptr<BundleAssetInfo> GetBundleInfoForResource(std::string_view resourceName) const = 0;
  virtual async::Task<void> DownloadBundle(std::shared_ptr<BundleAssetInfo> info) = 0;

  // The resource as a T from its bundle (opened from the cache when it must be, never
  // downloaded), or null.
  template <class T>
  std::shared_ptr<T> Load(std::string_view resName) {
    return std::static_pointer_cast<T>(LoadMatching(resName, &IsAssetOf<T>));
  }
  // The resource as a T, its bundle downloaded and opened when it must be; null for a resource
  // in no bundle.
  template <class T>
  async::Task<std::shared_ptr<T>> LoadAsync(std::string name) {
    std::shared_ptr<engine::Asset> asset = co_await LoadMatchingAsync(std::move(name), &IsAssetOf<T>);
    co_return std::static_pointer_cast<T>(std::move(asset));
  }
};

namespace BundleManagerExtensions {
// Every asset loaded asynchronously from a bundle passes here.
template <class T>
T ProcessObjectFromBundle(T obj) {
  return obj;
}
}  // namespace BundleManagerExtensions

class BundleResourceManager final : public AbstractBundleResourceManager {
 public:
  // Validates every bundle's cache file (clearing out stale ones). Throws BundlesManifestError
  // when two bundles of the manifest hold assets of one bare name.
  BundleResourceManager(engine::World& world, std::shared_ptr<const Config> config, BundlesManifest manifest);

  void Unload(bool unloadAllLoadedObjects) override;
  bool IsResourceInBundle(std::string_view resName) const override;
  std::shared_ptr<engine::Asset> LoadMatching(std::string_view resName, AssetMatch match) override;
  async::Task<std::shared_ptr<engine::Asset>> LoadMatchingAsync(std::string name, AssetMatch match) override;
  async::Task<std::shared_ptr<engine::AssetBundle>> LoadBundleByResourceName(std::string resourceName) override;
  bool IsResourceBundleDownloaded(std::string_view resourceName) const override;
  std::shared_ptr<BundleAssetInfo> GetBundleInfoForResource(std::string_view resourceName) const override;
  async::Task<void> DownloadBundle(std::shared_ptr<BundleAssetInfo> info) override;

  std::shared_ptr<BundleAssetInfo> GetBundleInfoByResName(std::string_view resName) const;
  std::shared_ptr<BundleAssetInfo> GetBundleInfoByBundleName(std::string_view bundleName) const;
  // The bundle key of the resource, or the empty text.
  std::string GetBundleNameByResName(std::string_view resName) const;
  std::filesystem::path GetBundlePathByResName(std::string_view resName) const;
  // The resource's open bundle, opened from the cache when it must be; none for a resource in no
  // bundle or in one not yet downloaded.
  std::shared_ptr<engine::AssetBundle> GetAssetBundleByResName(std::string_view resName);

  // Fail with BundleLoadError "Res <name> not found" for a resource in no bundle.
  async::Task<std::shared_ptr<engine::Asset>> LoadResourceAsync(std::string resName, AssetMatch match);
  // Opens the bundle (once no download of it is running) and loads the asset through a
  // LoadAssetFromBundleWithCallbackTask (client/boot/tasks/load_asset_from_bundle_task.h): its
  // progress in the record's LoadingResourceInfo ends at 1. Fails for a bundle of scenes, and
  // with the failure of an open that failed for good.
  async::Task<std::shared_ptr<engine::Asset>> LoadAssetFromBundle(std::string resName,
                                                                  std::shared_ptr<BundleAssetInfo> info,
                                                                  AssetMatch match);

  std::vector<std::shared_ptr<BundleAssetInfo>> GetBundlesToDownloadOnStart() const;
  // Downloads the load-on-start bundles one after another, without opening them.
  async::Task<void> DownloadBundlesOnStart();
  // Fails with BundleLoadError for a resource in no bundle.
  async::Task<void> DownloadResourceBundle(std::string resourceName);

  bool IsBundleDownloaded(std::string_view bundleName) const;
  bool IsBundleLoaded(std::string_view bundleName) const;
  // Fails with BundleLoadError "bundle <name> not found" for a name not in the manifest.
  async::Task<std::shared_ptr<engine::AssetBundle>> GetOrLoadBundle(std::string bundleName);
  async::Task<std::shared_ptr<engine::AssetBundle>> LoadBundleAsync(std::shared_ptr<BundleAssetInfo> info);

  std::vector<std::string> GetBundleResources(std::string_view bundleName) const;
  void UnloadBundle(std::string_view bundleName);

  const BundlesManifest& Manifest() const { return manifest_; }
  AssetBundleLoader& Loader() { return loader_; }
  const std::shared_ptr<BundleAssetInfo>& CurrentLoadingBundle() const { return currentLoadingBundle_; }

 private:
  async::Task<std::shared_ptr<engine::AssetBundle>> OpenOnce(std::shared_ptr<BundleAssetInfo> info);
  async::Task<void> DownloadOnce(std::shared_ptr<BundleAssetInfo> info);
  void MarkDownloaded(const BundleAssetInfo& info);

  engine::World& world_;
  AssetBundleLoader loader_;
  std::map<std::string, BundleInfo, std::less<>> downloadedBundles_;
  std::vector<std::shared_ptr<BundleAssetInfo>> allAssetsInfo_;  // in manifest order
  std::map<std::string, std::shared_ptr<BundleAssetInfo>, std::less<>> byKey_;
  std::map<std::string, std::string, std::less<>> resourcesMap_;  // asset name -> bundle key
  std::shared_ptr<BundleAssetInfo> currentLoadingBundle_;
  BundlesManifest manifest_;
  // What runs now, by bundle key: one open (with its download) and one download at a time.
  std::map<std::string, async::Task<std::shared_ptr<engine::AssetBundle>>, std::less<>> opening_;
  std::map<std::string, async::Task<void>, std::less<>> downloading_;
};

// An asset's bare name from its path: "a/x.tpl" -> "x".
std::string AssetNameOfPath(std::string_view path);

}  // namespace cairn
