#pragma once
// The local caches of asset bundles and their manifests, and the download and opening of one
// bundle. All under the app's persistent data folder:
//
//   GameData/<version>            a manifest, kept as downloaded (AssetBundleManifestCache)
//   GameData/Ab/<name>_<version>  a bundle file, valid only with exactly its manifest size
//   GameData/Ab/<name>~           a partial download, whatever the version; it survives runs
//
// A bundle's address is "<BundlesCdnUrl>/Android/<name>.<version>." followed by the file
// extension of our bundle files, "bundle". The download asks for the range the partial file
// lacks, one request at a time, sampling its progress once a second, and tries again until the
// file is whole (partial_download_handler.h); after Config::BundleDownloadTries requests in a row
// that bring no byte (the content network answers 404 or 500, or nothing) the download fails
// with BundleLoadError, and the scene loader shows its failure. A file that fails to open is deleted and fetched
// again; when three downloads in a row fail to open (a manifest whose CRC disagrees with the
// served file would otherwise download for ever) the load fails with BundleLoadError naming the
// bundle, its version and both checksums.
//
// Every routine runs on the main thread and resumes there; one download of a bundle name runs at
// a time (the callers see to it). The loader lives as long as its bundle manager.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/resources/bundles_manifest.h"
#include "engine/async/task.h"

namespace cairn {

class Config;
namespace engine {
class AssetBundle;
class World;
}  // namespace engine

class BundleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AssetBundleManifestCache {
 public:
  AssetBundleManifestCache(engine::World& world, std::shared_ptr<const Config> config);
  // Stores the manifest text under a version; a failure is logged, never raised.
  void Save(std::string_view data, std::string_view versionToLoad);
  // The cached manifest, or none when it is missing or does not read (logged).
  std::optional<BundlesManifest> Load(std::string_view versionToLoad);

 private:
  engine::World& world_;
  std::shared_ptr<const Config> config_;
};

class AssetBundleLoader {
 public:
  static constexpr std::string_view kPlatformFolder = "Android";
  static constexpr std::string_view kBundleFileExtension = "bundle";
  // Downloads in a row whose file fails to open before the load gives up.
  static constexpr int kMaxFailedDownloads = 3;

  AssetBundleLoader(engine::World& world, std::shared_ptr<const Config> config);

  // GameConfigsCacheDirPath joined with the version text.
  std::filesystem::path GetManifestPath(std::string_view versionToLoad) const;
  std::filesystem::path CachedBundlesDir() const;
  std::string GetBundleManifestNetworkLoadPath(std::string_view versionToLoad) const;
  std::string GetBundleNetworkLoadPath(const BundleInfo& info) const;
  // "<cache folder>/<name>_<version>".
  std::filesystem::path GetBundleCachePath(std::string_view name, const BundleInfo& info) const;

  // The manifest's bundles whose cached file is valid, in its order (validating each).
  BundlesInfoMap GetDownloadedBundles(const BundlesManifest& manifest);
  // Whether the cached file of this version has exactly the manifest size. When it has not,
  // every cached version of the bundle is deleted (the partial file stays, to be resumed).
  bool ValidateAssetBundle(std::string_view assetName, const BundleInfo& bundleInfo);

  async::Task<void> DownloadBundleFileIfNotValid(std::shared_ptr<BundleAssetInfo> bundleAssetInfo);
  async::Task<void> DownloadBundleFile(std::shared_ptr<BundleAssetInfo> bundleAssetInfo);
  // Downloads when needed, opens, and stores the bundle in the record. Fails with
  // BundleLoadError after kMaxFailedDownloads downloads in a row that do not open.
  async::Task<std::shared_ptr<engine::AssetBundle>> DownloadAndLoadAssetBundle(
      std::shared_ptr<BundleAssetInfo> bundleAssetInfo);

  // The bundle, or none (the failure logged). A bundle of that name already open in the world
  // with the entry's CRC is that bundle.
  async::Task<std::shared_ptr<engine::AssetBundle>> LoadBundleFromFileAsync(std::filesystem::path bundlePath,
                                                                            BundleInfo info);
  // The cached file of name and info's version, opened at once; a file that does not open is
  // logged and deleted, and none returned.
  std::shared_ptr<engine::AssetBundle> LoadBundleFromFile(std::string_view bundleName, const BundleInfo& info);
  bool TryLoadBundleFromFile(const std::filesystem::path& bundlePath, const BundleInfo& info,
                             std::shared_ptr<engine::AssetBundle>& bundle);
  void RemoveAssetBundleFile(std::string_view assetName, const BundleInfo& bundleInfo);
  // Every cached bundle file by name, with its versions; throws BundleLoadError for a file in
  // the cache folder that is named otherwise. Partial files are no cached bundles.
  std::map<std::string, std::vector<std::int32_t>> GetAllCachedBundles() const;

 private:
  // An open attempt: the bundle, or why not (with the file's CRC when that was the reason).
  struct Opened {
    std::shared_ptr<engine::AssetBundle> Bundle;
    std::string Failure;
    std::optional<std::uint32_t> ActualCrc;
  };
  // Whether a download was needed (and made).
  async::Task<bool> DownloadIfNotValid(std::shared_ptr<BundleAssetInfo> bundleAssetInfo);
  async::Task<Opened> Open(std::filesystem::path bundlePath, BundleInfo info);
  std::shared_ptr<engine::AssetBundle> AlreadyOpen(const BundleInfo& info) const;

  engine::World& world_;
  std::shared_ptr<const Config> config_;
};

}  // namespace cairn
