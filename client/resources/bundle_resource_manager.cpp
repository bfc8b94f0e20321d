/*
 * Resolves an asset name to its bundle through lookups built once in the constructor, then serves
 * the asset from that bundle. The synchronous road (LoadMatching, GetAssetBundleByResName) opens
 * just what the downloaded table lists and otherwise gives null. The asynchronous road leads to
 * LoadBundleAsync, which keeps one running OpenOnce per bundle key, while DownloadBundle keeps one
 * running DownloadOnce. Each side looks into the other's task table before it starts work, which
 * keeps a bundle from being fetched twice at once. Both roads work on the same shared
 * BundleAssetInfo records, so a bundle opened by one is found open by the other.
 */
#include "client/resources/bundle_resource_manager.h"

#include <utility>

#include "client/boot/tasks/load_asset_from_bundle_task.h"
#include "engine/resources/asset_bundle.h"
#include "engine/scene/world.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

// The order of the list decides when several assets match; null when none does.
std::shared_ptr<engine::Asset> FirstMatching(const std::vector<std::shared_ptr<engine::Asset>>& assets, AssetMatch match) {
  for (const auto& asset : assets) {
    if (match(*asset)) return asset;
  }
  return nullptr;
}

// A record without download info counts as not downloading.
bool DownloadRunning(const BundleAssetInfo& info) {
  return info.DownloadingBundleInfo != nullptr && info.DownloadingBundleInfo->InLoading;
}

// The task in table under key while it runs; a finished one is forgotten.
template <class Table>
auto Running(Table& table, std::string_view key) {
  auto found = table.find(key);
  // A finished task still holds its old result. Were it kept, a load after Unload would be handed
  // the bundle that has just been closed.
  if (found != table.end() && found->second.IsCompleted()) {
    table.erase(found);
    found = table.end();
  }
  return found;
}

}  // namespace

// Both kinds of slash separate folders, and just the last extension goes: "a\b/x.tar.tpl" gives
// "x.tar".
std::string AssetNameOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A dot in first place starts no extension, so ".cfg" stays ".cfg" instead of becoming empty.
  if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos && dot != 0) file = file.substr(0, dot);
  return std::string(file);
}

BundleResourceManager::BundleResourceManager(engine::World& world, std::shared_ptr<const Config> config,
                                             BundlesManifest manifest)
    : world_(world), loader_(world, std::move(config)), manifest_(std::move(manifest)) {
  // Validation deletes stale versions from the cache, so this table starts with the bundles whose
  // file has the manifest size.
  for (auto& [key, info] : loader_.GetDownloadedBundles(manifest_)) downloadedBundles_.emplace(key, info);
  for (const auto& [key, info] : manifest_.BundlesInfoDictionary()) {
    auto record = std::make_shared<BundleAssetInfo>(key, info);
    // The list and byKey_ share one record, so a bundle opened through a key lookup is also seen
    // by Unload, which walks the list.
    allAssetsInfo_.push_back(record);
    byKey_.emplace(key, record);
    for (const std::string& path : info.AssetsInfo) {
      // Folder and extension play no part in the key: "a/x.tpl" and "b/x.png" both give "x", and
      // the second is refused even within one bundle.
      const auto [it, added] = resourcesMap_.emplace(AssetNameOfPath(path), key);
      if (!added)
        throw BundlesManifestError("bundles manifest: the asset " + Quoted(it->first) + " is in the bundles " +
                                   Quoted(it->second) + " and " + Quoted(key));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Look-ups

bool BundleResourceManager::IsResourceInBundle(std::string_view resName) const {
  return resourcesMap_.find(resName) != resourcesMap_.end();
}

std::string BundleResourceManager::GetBundleNameByResName(std::string_view resName) const {
  const auto found = resourcesMap_.find(resName);
  return found == resourcesMap_.end() ? std::string() : found->second;
}

std::shared_ptr<BundleAssetInfo> BundleResourceManager::GetBundleInfoByBundleName(std::string_view bundleName) const {
  const auto found = byKey_.find(bundleName);
  return found == byKey_.end() ? nullptr : found->second;
}

std::shared_ptr<BundleAssetInfo> BundleResourceManager::GetBundleInfoByResName(std::string_view resName) const {
  // A miss ends here, so the empty text GetBundleNameByResName returns for it is never looked up
  // as a bundle key.
  if (!IsResourceInBundle(resName)) return nullptr;
  return GetBundleInfoByBundleName(GetBundleNameByResName(resName));
}

std::shared_ptr<BundleAssetInfo> BundleResourceManager::GetBundleInfoForResource(std::string_view resourceName) const {
  return GetBundleInfoByBundleName(GetBundleNameByResName(resourceName));
}

std::filesystem::path BundleResourceManager::GetBundlePathByResName(std::string_view resName) const {
  const auto info = GetBundleInfoByResName(resName);
  if (info == nullptr) return {};
  return loader_.GetBundleCachePath(info->BundleInfo.BundleName, info->BundleInfo);
}

// Reads the table, not the disk. Entries come from the constructor and MarkDownloaded, and closing
// a bundle leaves them in place.
bool BundleResourceManager::IsBundleDownloaded(std::string_view bundleName) const {
  return downloadedBundles_.find(bundleName) != downloadedBundles_.end();
}

bool BundleResourceManager::IsResourceBundleDownloaded(std::string_view resourceName) const {
  return IsBundleDownloaded(GetBundleNameByResName(resourceName));
}

bool BundleResourceManager::IsBundleLoaded(std::string_view bundleName) const {
  const auto info = GetBundleInfoByBundleName(bundleName);
  return info != nullptr && info->IsOpen();
}

// Walks the records rather than the start list, so the result is in manifest order and a listed
// name without a record is passed over.
std::vector<std::shared_ptr<BundleAssetInfo>> BundleResourceManager::GetBundlesToDownloadOnStart() const {
  std::vector<std::shared_ptr<BundleAssetInfo>> out;
  for (const auto& info : allAssetsInfo_) {
    if (manifest_.IsLoadOnStart(info->BundleAssetName)) out.push_back(info);
  }
  return out;
}

std::vector<std::string> BundleResourceManager::GetBundleResources(std::string_view bundleName) const {
  const auto info = GetBundleInfoByBundleName(bundleName);
  return info == nullptr ? std::vector<std::string>() : info->BundleInfo.AssetsInfo;
}

// ---------------------------------------------------------------------------------------------
// The synchronous road

std::shared_ptr<engine::AssetBundle> BundleResourceManager::GetAssetBundleByResName(std::string_view resName) {
  const std::string name = GetBundleNameByResName(resName);
  if (name.empty() || !IsBundleDownloaded(name)) return nullptr;
  // Needs no null check: the names in resourcesMap_ are keys the constructor also put into byKey_.
  const auto info = GetBundleInfoByBundleName(name);
  if (info->IsOpen()) return info->Bundle;
  // Recorded like a bundle opened the other way, so that Unload closes it too.
  info->Bundle = loader_.LoadBundleFromFile(info->BundleInfo.BundleName, info->BundleInfo);
  return info->Bundle;
}

std::shared_ptr<engine::Asset> BundleResourceManager::LoadMatching(std::string_view resName, AssetMatch match) {
  const auto bundle = GetAssetBundleByResName(resName);
  if (bundle == nullptr) return nullptr;
  // Sub-assets are searched too, since the wanted type may be one of them. Load<T> casts the
  // result statically and relies on match having tested the type.
  return FirstMatching(bundle->LoadAssetWithSubAssets(resName), match);
}

// ---------------------------------------------------------------------------------------------
// The asynchronous road

async::Task<std::shared_ptr<engine::Asset>> BundleResourceManager::LoadMatchingAsync(std::string name, AssetMatch match) {
  // Tested first because LoadResourceAsync throws for an unknown resource, where this slot answers
  // null.
  if (!IsResourceInBundle(name)) co_return nullptr;
  co_return co_await LoadResourceAsync(std::move(name), match);
}

async::Task<std::shared_ptr<engine::Asset>> BundleResourceManager::LoadResourceAsync(std::string resName,
                                                                                     AssetMatch match) {
  const auto info = GetBundleInfoByResName(resName);
  if (info == nullptr) throw BundleLoadError("Res " + resName + " not found");
  // While a download is under way the open is left to LoadAssetFromBundle, whose LoadBundleAsync
  // call joins a running open or waits for the download inside OpenOnce.
  if (!info->IsOpen() && !DownloadRunning(*info) &&
      (!IsBundleDownloaded(info->BundleAssetName) || !IsBundleLoaded(info->BundleAssetName))) {
    co_await LoadBundleAsync(info);
  }
  co_return co_await LoadAssetFromBundle(std::move(resName), info, match);
}

async::Task<std::shared_ptr<engine::Asset>> BundleResourceManager::LoadAssetFromBundle(
    std::string resName, std::shared_ptr<BundleAssetInfo> info, AssetMatch match) {
  // A list download that fetched the bundle does not open it; the open waits for that download.
  bundle_task_detail::Opening opening;
  // The open is not awaited here but handed to the asset task; for a bundle already open, opening
  // keeps its default value.
  if (!info->IsOpen()) opening = LoadBundleAsync(info);
  const auto task = std::make_shared<LoadAssetFromBundleWithCallbackTask<engine::Asset>>(world_, std::move(resName),
                                                                                         info, opening, match);
  // Both task and running are locals of this coroutine, so the task object outlives its own
  // suspended Run.
  const async::Task<std::shared_ptr<engine::Asset>> running = task->Run();
  co_return co_await running;
}

async::Task<std::shared_ptr<engine::AssetBundle>> BundleResourceManager::LoadBundleByResourceName(
    std::string resourceName) {
  co_return co_await GetOrLoadBundle(GetBundleNameByResName(resourceName));
}

async::Task<std::shared_ptr<engine::AssetBundle>> BundleResourceManager::GetOrLoadBundle(std::string bundleName) {
  // Set before the check, so an unknown name leaves it null. It is not reset when the load ends
  // and names the bundle last asked for here.
  currentLoadingBundle_ = GetBundleInfoByBundleName(bundleName);
  if (currentLoadingBundle_ == nullptr) throw BundleLoadError("bundle " + bundleName + " not found");
  if (IsBundleDownloaded(bundleName) && currentLoadingBundle_->IsOpen()) co_return currentLoadingBundle_->Bundle;
  co_return co_await LoadBundleAsync(currentLoadingBundle_);
}

async::Task<std::shared_ptr<engine::AssetBundle>> BundleResourceManager::LoadBundleAsync(
    std::shared_ptr<BundleAssetInfo> info) {
  auto running = Running(opening_, info->BundleAssetName);
  // Running has erased a finished entry, so this emplace inserts a new one. Overlapping callers
  // find it and await the same open.
  if (running == opening_.end()) running = opening_.emplace(info->BundleAssetName, OpenOnce(info)).first;
  // Copied out of the map: during the wait another call may erase the entry and invalidate the
  // iterator.
  const auto task = running->second;
  co_return co_await task;
}

async::Task<std::shared_ptr<engine::AssetBundle>> BundleResourceManager::OpenOnce(std::shared_ptr<BundleAssetInfo> info) {
  // Waiting first keeps two writers off the partial file. Afterwards the loader finds the file
  // valid and goes straight to opening it.
  if (auto download = Running(downloading_, info->BundleAssetName); download != downloading_.end()) {
    const auto task = download->second;
    co_await task;
  }
  auto bundle = co_await loader_.DownloadAndLoadAssetBundle(info);
  // Reached just when the load succeeded; a failure leaves the bundle unmarked, so a later request
  // tries again.
  MarkDownloaded(*info);
  co_return bundle;
}

async::Task<void> BundleResourceManager::DownloadBundle(std::shared_ptr<BundleAssetInfo> info) {
  // The order matters: a cached bundle needs nothing, a running open already includes the
  // download, and only then is a download joined or started.
  if (IsBundleDownloaded(info->BundleAssetName)) co_return;
  if (auto open = Running(opening_, info->BundleAssetName); open != opening_.end()) {
    // Its open downloads it.
    const auto task = open->second;
    co_await task;
    co_return;
  }
  auto running = Running(downloading_, info->BundleAssetName);
  if (running == downloading_.end()) running = downloading_.emplace(info->BundleAssetName, DownloadOnce(info)).first;
  const auto task = running->second;
  co_await task;
}

// Does not look at opening_. OpenOnce may wait for this task, so waiting for an open from here
// could leave the two waiting for each other.
async::Task<void> BundleResourceManager::DownloadOnce(std::shared_ptr<BundleAssetInfo> info) {
  co_await loader_.DownloadBundleFileIfNotValid(info);
  MarkDownloaded(*info);
}

// Called after opens as well as downloads; emplace leaves an existing entry as it is, so marking
// twice changes nothing.
void BundleResourceManager::MarkDownloaded(const BundleAssetInfo& info) {
  downloadedBundles_.emplace(info.BundleAssetName, info.BundleInfo);
}

async::Task<void> BundleResourceManager::DownloadResourceBundle(std::string resourceName) {
  const auto info = GetBundleInfoForResource(resourceName);
  if (info == nullptr) throw BundleLoadError("Res " + resourceName + " not found");
  co_await DownloadBundle(info);
}

async::Task<void> BundleResourceManager::DownloadBundlesOnStart() {
  // One at a time, in manifest order. A failed download ends the loop, and the bundles after it
  // are not requested.
  for (const auto& info : GetBundlesToDownloadOnStart()) co_await DownloadBundle(info);
}

// ---------------------------------------------------------------------------------------------
// Closing

void BundleResourceManager::Unload(bool unloadAllLoadedObjects) {
  // Clearing the pointer makes the record count as closed, so the next request opens the bundle
  // from the cache again.
  for (const auto& info : allAssetsInfo_) {
    if (!info->IsOpen()) continue;
    info->Bundle->Unload(unloadAllLoadedObjects);
    info->Bundle = nullptr;
  }
}

void BundleResourceManager::UnloadBundle(std::string_view bundleName) {
  const auto info = GetBundleInfoByBundleName(bundleName);
  if (info == nullptr || !info->IsOpen()) return;
  // Passes true whatever the caller wants, while Unload hands on its caller's choice.
  info->Bundle->Unload(true);
  info->Bundle = nullptr;
}

}  // namespace cairn
