#pragma once
// Asset bundles: archives of assets (or of scenes) that come from the content network rather
// than with the app, opened from a file in the bundle cache (the archive's layout is
// asset_bundle_format.h).
//
//   auto bundle = AssetBundle::LoadFromFile(world, path, crc);        // throws AssetBundleError
//   std::shared_ptr<Sprite> icon = bundle->LoadAsset<Sprite>("wood_icon");
//   auto request = bundle->LoadAssetAsync("Survivor");                // progress 0, then 1
//   co_await request->Completed();
//   bundle->Unload(true);                                             // closes it
//
// Opening reads the whole file, checks its CRC-32 against the one expected (the manifest's) and
// reads its index; a bundle of the same name already open in the world is refused. Assets are
// made on their first load, by bare name or by path, and the bundle keeps them: the next load
// gives the same object. Kinds are the resources' own: text documents, placeholder pictures (a
// texture and one sprite) and sprite sheets (a texture and its sprites), audio clips, and
// animator controllers built from their JSON with the hooks of the world's catalogue
// (AssetBundles::SetStateHooks). A bundle of scenes names scenes whose builders are registered
// with the world; opening it checks each, and they are loaded through the world's scene loads.
//
// Unload closes the bundle: with unloadAllLoadedObjects its loaded assets are destroyed (they
// read IsDestroyed), otherwise they stay alive for whoever holds them, and a later open of the
// bundle makes new ones. The asynchronous forms are carried out at the end of the frame, as
// the resources' are (resources_async.h). Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator_controller_json.h"
#include "engine/async/task.h"
#include "engine/resources/asset.h"
#include "engine/resources/asset_bundle_format.h"

namespace cairn::engine {

class World;

// An asynchronous load of one asset: progress 0 until the end of the frame, then 1.
class AssetBundleRequest {
 public:
  float Progress() const { return done_ ? 1.0f : 0.0f; }
  bool IsDone() const { return done_; }
  // The first of the loaded assets that is a T; null before the end, or when there is none.
  template <typename T>
  std::shared_ptr<T> GetAsset() const {
    for (const auto& asset : assets_) {
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) return typed;
    }
    return nullptr;
  }
  const std::vector<std::shared_ptr<Asset>>& AllAssets() const { return assets_; }
  // Finishes once the load is done; canceled when the world goes or reloads first.
  async::Task<void> Completed() const { return running_; }

 private:
  friend class AssetBundle;
  bool done_ = false;
  std::vector<std::shared_ptr<Asset>> assets_;
  async::Task<void> running_;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // Throws AssetBundleError naming the file: missing or unreadable, larger than the format
  // allows, no well-formed bundle, another CRC than expectedCrc (AssetBundleCrcError), a bundle
  // of that name already open, or scenes that the world has no builder for.
  static std::shared_ptr<AssetBundle> LoadFromFile(World& world, const std::filesystem::path& path,
                                                   std::optional<std::uint32_t> expectedCrc);
  // The same, at the end of the frame; its failure is the task's.
  static async::Task<std::shared_ptr<AssetBundle>> LoadFromFileAsync(World& world, std::filesystem::path path,
                                                                     std::optional<std::uint32_t> expectedCrc);

  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& Name() const { return index_.BundleName; }
  std::uint32_t Crc() const { return index_.Crc; }
  bool IsOpen() const { return open_; }
  bool IsStreamedSceneAssetBundle() const { return index_.HoldsScenes(); }
  // The paths of the assets, or of the scenes, in the archive's order.
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;
  bool Contains(std::string_view nameOrPath) const;

  // The first asset of the entry (by bare name or path) that is a T; null when there is none,
  // for a closed bundle or one of scenes, and for an entry that cannot be made (logged).
  template <typename T>
  std::shared_ptr<T> LoadAsset(std::string_view nameOrPath) {
    for (const auto& asset : LoadAssetWithSubAssets(nameOrPath)) {
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) return typed;
    }
    return nullptr;
  }
  // Every asset the entry makes (a picture's texture and sprite, a sheet's texture and sprites).
  const std::vector<std::shared_ptr<Asset>>& LoadAssetWithSubAssets(std::string_view nameOrPath);
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string nameOrPath);

  void Unload(bool unloadAllLoadedObjects);

 private:
  AssetBundle(World& world, AssetBundleIndex index, std::string bytes);
  const AssetBundleIndexEntry* Find(std::string_view nameOrPath) const;
  std::vector<std::shared_ptr<Asset>> Make(const AssetBundleIndexEntry& entry) const;
  static async::Task<void> RunLoad(std::shared_ptr<AssetBundle> bundle, std::shared_ptr<AssetBundleRequest> request,
                                   std::string nameOrPath);

  World* world_;
  AssetBundleIndex index_;
  std::string bytes_;
  bool open_ = true;
  // Entries by bare name and by path (views into index_, which never changes).
  std::unordered_map<std::string_view, const AssetBundleIndexEntry*> byName_;
  std::map<std::string, std::vector<std::shared_ptr<Asset>>, std::less<>> loaded_;  // by bare name
};

// The world's open bundles, and the hooks its bundled animator controllers may name.
class AssetBundles {
 public:
  static AssetBundles& Of(World& world);

  // The open bundle of that name, or null.
  std::shared_ptr<AssetBundle> Find(std::string_view name) const;
  std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles() const;
  // Closes every open bundle.
  void UnloadAllAssetBundles(bool unloadAllObjects);

  void SetStateHooks(StateHookCatalog hooks) { hooks_ = std::move(hooks); }
  const StateHookCatalog& StateHooks() const { return hooks_; }

 private:
  friend class AssetBundle;
  std::vector<std::shared_ptr<AssetBundle>> open_;
  StateHookCatalog hooks_;
};

}  // namespace cairn::engine
