/*
 * Keeps asset bundles in a local folder, fetches those that are missing and opens them. A bundle
 * passes through a size check, a resumable download when that fails, and an open that checks the
 * manifest's CRC. DownloadAndLoadAssetBundle runs the whole path and deletes a file that does not
 * open, so that its next pass downloads it again; other methods offer the stages singly. Download
 * progress is published through the bundle's LoadingElement. The manifest cache at the top stores
 * and reads manifest files by version.
 */
#include "client/resources/asset_bundle_loader.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>

#include "client/boot/config.h"
#include "client/resources/partial_download_handler.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/resources/asset_bundle.h"
#include "engine/scene/world.h"
#include "engine/web/web_request.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/read_file.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace fs = std::filesystem;

namespace {

// The download loop looks at the request once per period, so progress can be a second old and a
// finished request may be noticed that late.
constexpr auto kProgressSampling = std::chrono::seconds(1);

// A cached bundle's version from "<name>_<version>", when the file is one of name's.
std::optional<std::int32_t> CachedVersionOf(std::string_view file, std::string_view name) {
  // At least one character must follow the underscore. For the name "ui", "ui_12" gives 12, while
  // "ui_hud_12" leaves "hud_12", which is no number, so the files of a bundle with a longer name
  // are not taken for this one's.
  if (file.size() <= name.size() + 1 || !file.starts_with(name) || file[name.size()] != '_') return std::nullopt;
  const std::string_view digits = file.substr(name.size() + 1);
  std::int32_t version = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  // The whole rest must be one number that fits 32 bits: "12~" stops early and is refused.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return version;
}

}  // namespace

bool BundleAssetInfo::IsOpen() const { return Bundle != nullptr && Bundle->IsOpen(); }

// ---------------------------------------------------------------------------------------------
// The manifest cache

AssetBundleManifestCache::AssetBundleManifestCache(engine::World& world, std::shared_ptr<const Config> config)
    : world_(world), config_(std::move(config)) {}

void AssetBundleManifestCache::Save(std::string_view data, std::string_view versionToLoad) {
  // A failure is logged and not passed on, so the caller cannot tell that nothing was cached.
  try {
    // The version names the file: it comes from the content network, so it must be a plain name.
    if (!IsPlainBundleName(versionToLoad))
      throw std::invalid_argument("the version " + Quoted(versionToLoad) + " is no plain file name");
    fs::create_directories(config_->GameConfigsCacheDirPath());
    WriteFileAtomically(config_->GameConfigsCacheDirPath() / versionToLoad, data);
    world_.Log().Log("Bundle Manifest of version " + std::string(versionToLoad) + " saved to cache");
  } catch (const std::exception& e) {
    world_.Log().LogError(std::string("Failed save Bundle Manifest to cache: ") + e.what());
  }
}

std::optional<BundlesManifest> AssetBundleManifestCache::Load(std::string_view versionToLoad) {
  if (!IsPlainBundleName(versionToLoad)) return std::nullopt;
  const fs::path path = config_->GameConfigsCacheDirPath() / versionToLoad;
  const FileRead read = ReadRegularFile(path, kMaxBundlesManifestBytes);
  // A missing file is the normal case of a version not cached yet and is not logged, unlike one
  // that is unreadable or malformed; the result is empty for all of them.
  if (read.Missing) return std::nullopt;
  try {
    if (!read.Content) throw BundlesManifestError("the cached manifest " + path.string() + " cannot be read: " + read.Problem);
    return ReadBundlesManifest(*read.Content);
  } catch (const std::exception& e) {
    world_.Log().LogError(e.what());
    return std::nullopt;
  }
}

// ---------------------------------------------------------------------------------------------
// Paths and validation

AssetBundleLoader::AssetBundleLoader(engine::World& world, std::shared_ptr<const Config> config)
    : world_(world), config_(std::move(config)) {}

fs::path AssetBundleLoader::GetManifestPath(std::string_view versionToLoad) const {
  return config_->GameConfigsCacheDirPath() / versionToLoad;
}

fs::path AssetBundleLoader::CachedBundlesDir() const {
  return fs::path(world_.App().PersistentDataPath().string() + "/GameData/Ab");
}

std::string AssetBundleLoader::GetBundleManifestNetworkLoadPath(std::string_view versionToLoad) const {
  // No slash is added after the configured address, so it must end with one;
  // GetBundleNetworkLoadPath adds its own. With no address set, the result is just the relative
  // part.
  return config_->CdnUrl().value_or("") + "BundleManifests/" + std::string(versionToLoad);
}

std::string AssetBundleLoader::GetBundleNetworkLoadPath(const BundleInfo& info) const {
  // Version 12 of "ui" ends in "ui.12." and the extension here, but its cached file is "ui_12".
  return config_->BundlesCdnUrl().value_or("") + "/" + std::string(kPlatformFolder) + "/" + info.BundleName + "." +
         std::to_string(info.Version) + "." + std::string(kBundleFileExtension);
}

fs::path AssetBundleLoader::GetBundleCachePath(std::string_view name, const BundleInfo& info) const {
  return fs::path(CachedBundlesDir().string() + "/" + std::string(name) + "_" + std::to_string(info.Version));
}

BundlesInfoMap AssetBundleLoader::GetDownloadedBundles(const BundlesManifest& manifest) {
  BundlesInfoMap out;
  for (const auto& [key, info] : manifest.BundlesInfoDictionary()) {
    // The check deletes outdated files as it goes, so listing the downloaded bundles also prunes
    // the cache folder.
    if (ValidateAssetBundle(info.BundleName, info)) out.emplace_back(key, info);
  }
  return out;
}

bool AssetBundleLoader::ValidateAssetBundle(std::string_view assetName, const BundleInfo& bundleInfo) {
  std::error_code ec;
  const fs::path file = GetBundleCachePath(assetName, bundleInfo);
  // Size is the whole test here; the CRC is checked on opening. The error code comes first because
  // a failed file_size returns a value that is no size.
  if (const auto size = fs::file_size(file, ec); !ec && static_cast<std::int64_t>(size) == bundleInfo.Size) return true;
  const fs::path folder = CachedBundlesDir();
  if (!fs::is_directory(folder, ec)) return false;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    // On a mismatch the bundle's cached versions go, a wrongly sized file of the wanted one
    // included: asking for 12 with just "ui_11" on disk removes it and returns false.
    if (CachedVersionOf(item.path().filename().string(), assetName)) fs::remove(item.path(), ec);
  }
  return false;
}

void AssetBundleLoader::RemoveAssetBundleFile(std::string_view assetName, const BundleInfo& bundleInfo) {
  std::error_code ec;
  fs::remove(GetBundleCachePath(assetName, bundleInfo), ec);
}

std::map<std::string, std::vector<std::int32_t>> AssetBundleLoader::GetAllCachedBundles() const {
  std::map<std::string, std::vector<std::int32_t>> out;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(CachedBundlesDir(), ec)) {
    const std::string file = item.path().filename().string();
    if (file.ends_with('~')) continue;
    // The last underscore splits name from version, since names may hold underscores: "ui_hud_12"
    // is version 12 of "ui_hud". A file that does not fit stops the listing with an exception.
    const std::size_t cut = file.rfind('_');
    if (cut == std::string::npos) throw BundleLoadError("find bundle with wrong version. file name : " + file);
    const auto version = CachedVersionOf(file, std::string_view(file).substr(0, cut));
    if (!version) throw BundleLoadError("can not parse version iof bundle. file name : " + file);
    out[file.substr(0, cut)].push_back(*version);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Downloads

async::Task<void> AssetBundleLoader::DownloadBundleFileIfNotValid(std::shared_ptr<BundleAssetInfo> bundleAssetInfo) {
  co_await DownloadIfNotValid(std::move(bundleAssetInfo));
}

async::Task<bool> AssetBundleLoader::DownloadIfNotValid(std::shared_ptr<BundleAssetInfo> bundleAssetInfo) {
  if (ValidateAssetBundle(bundleAssetInfo->BundleInfo.BundleName, bundleAssetInfo->BundleInfo)) {
    // A valid cached file still gets a finished element, so whoever watches the progress sees 1.0
    // and not a stale or missing one.
    auto done = std::make_shared<LoadingElement>();
    done->InLoading = false;
    done->Progress = 1.0f;
    done->BytesToLoad = bundleAssetInfo->BundleInfo.Size;
    bundleAssetInfo->DownloadingBundleInfo = std::move(done);
    co_return false;
  }
  co_await DownloadBundleFile(std::move(bundleAssetInfo));
  co_return true;
}

async::Task<void> AssetBundleLoader::DownloadBundleFile(std::shared_ptr<BundleAssetInfo> bundleAssetInfo) {
  const BundleInfo info = bundleAssetInfo->BundleInfo;
  auto progress = std::make_shared<LoadingElement>();
  progress->InLoading = true;
  progress->BytesToLoad = info.Size;
  bundleAssetInfo->DownloadingBundleInfo = progress;
  const auto sample = [&progress](const PartialDownloadHandler& handler) {
    progress->LoadedBytes = handler.CurrentDownloadedBytes();
    // An empty bundle would divide by zero, so its progress stays 0; 25 of 100 bytes give 0.25.
    progress->Progress = progress->BytesToLoad == 0 ? 0.0f
                                                    : static_cast<float>(progress->LoadedBytes) /
                                                          static_cast<float>(progress->BytesToLoad);
  };

  const std::string url = GetBundleNetworkLoadPath(info);
  const fs::path path = fs::path(CachedBundlesDir().string() + "/" + info.BundleName);
  async::MainLoop& loop = world_.MainThread().Loop();
  auto handler = std::make_shared<PartialDownloadHandler>(path, info, world_.Log());
  // A request that brings no byte (an error answer such as 404 or 500, no answer at all) counts
  // against the tries; one that brings some resets them, so a flaky connection still finishes.
  int fruitless = 0;
  while (!handler->FullLoaded()) {
    if (handler->CurrentDownloadedBytes() == handler->TotalFileLength()) {
      // The partial file is whole already (an earlier request broke off after its last byte, or
      // the bundle is empty): no range is left to ask for.
      handler->CompleteContent();
      continue;
    }
    const std::int64_t before = handler->CurrentDownloadedBytes();
    engine::WebRequest request(world_.App().Web(), loop, url);
    request.downloadHandler = handler;
    request.SetRequestHeader("Range", "bytes=" + std::to_string(handler->CurrentDownloadedBytes()) + "-" +
                                          std::to_string(handler->TotalFileLength()));
    request.SendWebRequest();
    while (!request.IsDone()) {
      sample(*handler);
      co_await loop.Delay(kProgressSampling);
    }
    if (request.Result() != engine::WebRequestResult::Success || !handler->Error().empty()) {
      // Disposed of before another handler is made for the same path; its byte count and
      // description are still read below.
      handler->Dispose();
      const std::string failure =
          (request.Error().empty() ? handler->Error() : request.Error() + " " + handler->Error()) + " " + url;
      world_.Log().LogWarning("Bundle download failed: " + failure + " " + handler->Describe());
      // With 3 tries, requests that bring nothing, nothing, some, nothing, nothing, nothing count
      // 1, 2, 0, 1, 2, 3, and the sixth throws.
      if (handler->CurrentDownloadedBytes() > before) {
        fruitless = 0;
      } else if (++fruitless >= config_->BundleDownloadTries()) {
        // Cleared before the throw, or a watcher would go on seeing the download as running.
        progress->InLoading = false;
        throw BundleLoadError("the bundle \"" + info.BundleName + "\" of version " + std::to_string(info.Version) +
                              " could not be downloaded: " + std::to_string(fruitless) +
                              " requests in a row brought no byte, the last: " + failure);
      }
    }
    if (!handler->FullLoaded()) handler = std::make_shared<PartialDownloadHandler>(path, info, world_.Log());
  }
  // The loop's last sample predates the final wait, so without this one the bytes that came during
  // it would not show.
  sample(*handler);
  progress->InLoading = false;
}

// ---------------------------------------------------------------------------------------------
// Opening

std::shared_ptr<engine::AssetBundle> AssetBundleLoader::AlreadyOpen(const BundleInfo& info) const {
  auto open = engine::AssetBundles::Of(world_).Find(info.BundleName);
  // The name alone is not enough: an open bundle with another CRC has other content and is not
  // reused.
  return open != nullptr && open->Crc() == info.Crc ? open : nullptr;
}

async::Task<AssetBundleLoader::Opened> AssetBundleLoader::Open(fs::path bundlePath, BundleInfo info) {
  Opened opened;
  try {
    opened.Bundle = AlreadyOpen(info);
    if (opened.Bundle == nullptr) opened.Bundle = co_await engine::AssetBundle::LoadFromFileAsync(world_, bundlePath, info.Crc);
  } catch (const engine::AssetBundleCrcError& e) {
    opened.Failure = e.what();
    opened.ActualCrc = e.Actual();
  } catch (const async::OperationCanceledError&) {
    // Cancellation must leave before the general handler: recorded as a failure, it would make
    // DownloadAndLoadAssetBundle delete a file that may be good.
    throw;
  } catch (const std::exception& e) {
    opened.Failure = e.what();
  }
  if (!opened.Failure.empty()) world_.Log().LogError(opened.Failure);
  co_return opened;
}

async::Task<std::shared_ptr<engine::AssetBundle>> AssetBundleLoader::LoadBundleFromFileAsync(fs::path bundlePath,
                                                                                            BundleInfo info) {
  Opened opened = co_await Open(std::move(bundlePath), std::move(info));
  // Null means the open failed; the reason is logged and the file is left in place.
  co_return opened.Bundle;
}

async::Task<std::shared_ptr<engine::AssetBundle>> AssetBundleLoader::DownloadAndLoadAssetBundle(
    std::shared_ptr<BundleAssetInfo> bundleAssetInfo) {
  const BundleInfo& info = bundleAssetInfo->BundleInfo;
  int failedDownloads = 0;
  for (;;) {
    const bool downloaded = co_await DownloadIfNotValid(bundleAssetInfo);
    Opened opened = co_await Open(GetBundleCachePath(info.BundleName, info), info);
    if (opened.Bundle != nullptr) {
      bundleAssetInfo->Bundle = opened.Bundle;
      co_return opened.Bundle;
    }
    // Without the removal, a damaged file of the right size would pass ValidateAssetBundle on the
    // next pass and not be fetched again.
    RemoveAssetBundleFile(info.BundleName, info);
    // A cached file that does not open costs no try: the first pass removes it, the second
    // downloads, and only from then on do failures count towards the limit.
    if (downloaded && ++failedDownloads == kMaxFailedDownloads) {
      const std::string what = "the bundle \"" + info.BundleName + "\" of version " + std::to_string(info.Version) +
                               " did not open after " + std::to_string(kMaxFailedDownloads) +
                               " downloads in a row: the manifest's CRC is " + std::to_string(info.Crc);
      throw BundleLoadError(opened.ActualCrc ? what + ", the downloaded file's is " + std::to_string(*opened.ActualCrc)
                                             : what + " and so is the file's, yet " + opened.Failure);
    }
  }
}

bool AssetBundleLoader::TryLoadBundleFromFile(const fs::path& bundlePath, const BundleInfo& info,
                                              std::shared_ptr<engine::AssetBundle>& bundle) {
  try {
    bundle = AlreadyOpen(info);
    if (bundle == nullptr) bundle = engine::AssetBundle::LoadFromFile(world_, bundlePath, info.Crc);
    return true;
  } catch (const std::exception& e) {
    world_.Log().LogError(e.what());
    bundle = nullptr;
    return false;
  }
}

std::shared_ptr<engine::AssetBundle> AssetBundleLoader::LoadBundleFromFile(std::string_view bundleName,
                                                                           const BundleInfo& info) {
  const fs::path path = GetBundleCachePath(bundleName, info);
  std::shared_ptr<engine::AssetBundle> bundle;
  if (TryLoadBundleFromFile(path, info, bundle)) return bundle;
  world_.Log().LogError("failed to load bundle " + std::string(bundleName) + " from path " + path.string() +
                        ". file was removed");
  // Removed so that the next validity check finds no file and a download can replace it; unlike
  // DownloadAndLoadAssetBundle, this method makes a single attempt.
  RemoveAssetBundleFile(bundleName, info);
  return nullptr;
}

}  // namespace cairn
