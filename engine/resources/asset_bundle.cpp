/*
 * Opens archives read whole into memory, makes their assets on demand and closes them again.
 * LoadFromFile checks the file, its index and its scenes before it enters the bundle in the
 * world's AssetBundles. LoadAssetWithSubAssets looks an entry up, has Make decode its bytes and
 * keeps the result in loaded_, which later loads and asynchronous requests share. Unload empties
 * that cache and takes the bundle off the open list, which frees its name for another opening.
 */
#include "engine/resources/asset_bundle.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/animation/animator_controller_asset.h"
#include "engine/audio/audio_mixer.h"
#include "engine/resources/resource_map.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "platform/fs/read_file.h"

namespace cairn::engine {
namespace {

[[noreturn]] void Refuse(const std::filesystem::path& path, const std::string& why) {
  throw AssetBundleError("the asset bundle " + path.string() + " cannot be opened: " + why);
}

}  // namespace

AssetBundles& AssetBundles::Of(World& world) { return world.Statics().Get<AssetBundles>(); }

std::shared_ptr<AssetBundle> AssetBundles::Find(std::string_view name) const {
  for (const auto& bundle : open_) {
    if (bundle->Name() == name) return bundle;
  }
  return nullptr;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundles::GetAllLoadedAssetBundles() const { return open_; }

void AssetBundles::UnloadAllAssetBundles(bool unloadAllObjects) {
  // The loop runs over a copy of the list, because Unload erases from open_ and would invalidate
  // iterators into it. The copy also keeps the bundles alive while they are being closed.
  for (const auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllObjects);
}

AssetBundle::AssetBundle(World& world, AssetBundleIndex index, std::string bytes)
    : world_(&world), index_(std::move(index)), bytes_(std::move(bytes)) {
  // Room for two keys per entry, its bare name and its path.
  byName_.reserve(index_.Entries.size() * 2);
  // Bare names first: a path spelled like another entry's bare name does not hide it.
  for (const auto& entry : index_.Entries) byName_.emplace(entry.Name, &entry);
  for (const auto& entry : index_.Entries) byName_.emplace(entry.Path, &entry);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(World& world, const std::filesystem::path& path,
                                                       std::optional<std::uint32_t> expectedCrc) {
  FileRead read = ReadRegularFile(path, kMaxAssetBundleBytes);
  if (read.Missing) Refuse(path, "there is no such file");
  if (!read.Content) Refuse(path, read.Problem);
  AssetBundleIndex index;
  try {
    index = ReadAssetBundleIndex(*read.Content, expectedCrc);
  } catch (const AssetBundleCrcError& e) {
    // Thrown again as its own type with both checksums, so a caller can still tell a CRC mismatch
    // from other failures; Refuse would turn it into a plain AssetBundleError.
    throw AssetBundleCrcError("the asset bundle " + path.string() + " cannot be opened: ", e.Expected(), e.Actual());
  } catch (const AssetBundleError& e) {
    Refuse(path, e.what());
  }
  AssetBundles& bundles = AssetBundles::Of(world);
  if (bundles.Find(index.BundleName)) Refuse(path, "the bundle \"" + index.BundleName + "\" is already open");
  // This runs before the bundle is registered, so a refusal leaves the open list unchanged.
  for (const AssetBundleIndexEntry& entry : index.Entries) {
    if (entry.Kind == AssetBundleEntryKind::Scene && !world.HasScene(entry.Name))
      Refuse(path, "it holds the scene \"" + entry.Name + "\", which has no builder");
  }
  // The constructor is private and out of reach of std::make_shared, hence the plain new. The
  // file's bytes move into the bundle because Make cuts payloads out of them later.
  std::shared_ptr<AssetBundle> bundle(new AssetBundle(world, std::move(index), std::move(*read.Content)));
  bundles.open_.push_back(bundle);
  return bundle;
}

async::Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFileAsync(World& world, std::filesystem::path path,
                                                                         std::optional<std::uint32_t> expectedCrc) {
  // The path is a parameter by value because the coroutine goes on after the caller's statement
  // has ended, when a reference could dangle. The file is not read before this wait is over.
  co_await world.App().Resources().NextLoadPoint();
  co_return LoadFromFile(world, path, expectedCrc);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (IsStreamedSceneAssetBundle()) return out;
  for (const auto& entry : index_.Entries) out.push_back(entry.Path);
  return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  if (!IsStreamedSceneAssetBundle()) return out;
  for (const auto& entry : index_.Entries) out.push_back(entry.Path);
  return out;
}

const AssetBundleIndexEntry* AssetBundle::Find(std::string_view nameOrPath) const {
  const auto found = byName_.find(nameOrPath);
  return found == byName_.end() ? nullptr : found->second;
}

bool AssetBundle::Contains(std::string_view nameOrPath) const { return Find(nameOrPath) != nullptr; }

// The reference returned points into loaded_ or at the shared empty list. Further loads leave it
// valid, since std::map does not move its elements, but Unload clears loaded_, so copy the list to
// keep it longer.
const std::vector<std::shared_ptr<Asset>>& AssetBundle::LoadAssetWithSubAssets(std::string_view nameOrPath) {
  static const std::vector<std::shared_ptr<Asset>> kNone;
  if (!open_ || IsStreamedSceneAssetBundle()) return kNone;
  const AssetBundleIndexEntry* entry = Find(nameOrPath);
  if (entry == nullptr) return kNone;
  // The cache is keyed by bare name whichever spelling was asked for, so a load by name and a
  // later one by path give the same objects.
  if (const auto found = loaded_.find(entry->Name); found != loaded_.end()) return found->second;
  std::vector<std::shared_ptr<Asset>> made;
  try {
    made = Make(*entry);
  } catch (const std::exception& e) {
    world_->Log().LogError("The " + std::string(AssetBundleEntryKindName(entry->Kind)) + " \"" + entry->Name +
                           "\" of the asset bundle \"" + Name() + "\" cannot be loaded: " + e.what());
    // A failure is not cached: the next load of this entry tries again, and logs again if it
    // fails.
    return kNone;
  }
  return loaded_.emplace(entry->Name, std::move(made)).first->second;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::Make(const AssetBundleIndexEntry& entry) const {
  // A view into bytes_, not a copy: offset 100 and length 20 give bytes 100 to 119. An offset past
  // the end makes substr throw, which LoadAssetWithSubAssets catches and logs.
  const std::string_view payload =
      std::string_view(bytes_).substr(static_cast<std::size_t>(entry.Offset), static_cast<std::size_t>(entry.Length));
  switch (entry.Kind) {
    case AssetBundleEntryKind::Text:
      return {std::make_shared<TextAsset>(entry.Name, std::string(payload))};
    case AssetBundleEntryKind::Picture: {
      const PicturePayload picture = DecodePicture(payload);
      return MakePicture(entry.Name, static_cast<int>(picture.Width), static_cast<int>(picture.Height));
    }
    case AssetBundleEntryKind::SpriteSheet: {
      const SpriteSheetPayload sheet = DecodeSpriteSheet(payload);
      return MakeSpriteSheet(entry.Name, sheet.Sprites, static_cast<int>(sheet.SpriteWidth),
                             static_cast<int>(sheet.SpriteHeight));
    }
    case AssetBundleEntryKind::AudioClip:
      return {std::make_shared<AudioClip>(entry.Name, DecodeAudioClip(payload))};
    case AssetBundleEntryKind::AnimatorController:
      return {std::make_shared<AnimatorControllerAsset>(
          entry.Name, ReadAnimatorController(payload, AssetBundles::Of(*world_).StateHooks()))};
    case AssetBundleEntryKind::Scene:
      break;
  }
  throw AssetBundleError("it is no asset");
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string nameOrPath) {
  auto request = std::make_shared<AssetBundleRequest>();
  // The coroutine's parameters share ownership of the bundle and the request, so a caller may drop
  // either while the load waits. shared_from_this needs a bundle already owned by a shared_ptr, as
  // LoadFromFile provides.
  request->running_ = RunLoad(shared_from_this(), request, std::move(nameOrPath));
  return request;
}

async::Task<void> AssetBundle::RunLoad(std::shared_ptr<AssetBundle> bundle, std::shared_ptr<AssetBundleRequest> request,
                                       std::string nameOrPath) {
  co_await bundle->world_->App().Resources().NextLoadPoint();
  // If the bundle was closed during the wait, this gives an empty list and the request still ends
  // as done, with no assets.
  request->assets_ = bundle->LoadAssetWithSubAssets(nameOrPath);
  request->done_ = true;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // Only the first call counts: Unload(true) after Unload(false) marks nothing destroyed.
  if (!open_) return;
  open_ = false;
  if (unloadAllLoadedObjects) {
    for (const auto& [name, assets] : loaded_) {
      for (const auto& asset : assets) asset->MarkDestroyed();
    }
  }
  // Gives up the bundle's own hold on the assets. Those held elsewhere live on, marked or not; the
  // others are freed here.
  loaded_.clear();
  auto& open = AssetBundles::Of(*world_).open_;
  // This must stay the last step: the list may hold the last shared_ptr to this bundle, so erasing
  // it can destroy the object, and no member may be used afterwards.
  std::erase_if(open, [&](const std::shared_ptr<AssetBundle>& bundle) { return bundle.get() == this; });
}

}  // namespace cairn::engine
