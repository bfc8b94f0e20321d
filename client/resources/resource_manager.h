#pragma once
// The client's one road to assets by name: icons and other pictures, templates, sounds, text
// documents and scenes. Every load asks the bundle manager first (assets of downloaded bundles),
// then the resources map (assets packed with the app, found by bare name through the text
// document "ResourcesMap" that the engine's resources write):
//
//   ResourceManager& resources = ...;                   // made once by the resources step of start-up
//   auto icon = resources.Load<engine::Sprite>("wood_icon");
//   auto news = co_await resources.LoadAsync<engine::TextAsset>("News");
//
// Names are bare names ("wood_icon"); a path with folders and an extension is reduced first,
// each road its own way:
//   Load<T>, TryLoad<T>, LoadAsync(untyped)  the file name without extension, for both places;
//   LoadAsync<T>                             nothing for the bundle manager, the last segment
//                                            (extension kept) for the map;
//   the map itself                           looks up the last segment of what it is given.
// A name the map lacks is logged as the error "resources map doesn't contains <key>" and loads
// null; TryLoad<T> is silent. A map entry may name one sprite of a sheet, which a typed load
// picks out by name (its asynchronous load gives the sheet's first instead).
//
// Without a bundle manager (its start-up step failed) every load goes to the map alone, and the
// bundle operations do nothing or answer no. No cache of loaded assets is kept here: what was
// loaded from the app's resources stays until the release between scenes (UnloadResources),
// what came from a bundle goes with the bundle when Unload(true) closes it.
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "client/boot/tasks/game_task.h"
#include "client/resources/bundle_resource_manager.h"
#include "client/resources/scene_loading_tasks.h"
#include "engine/async/task.h"
#include "engine/resources/asset.h"
#include "engine/resources/resource_map.h"
#include "engine/resources/resources.h"
#include "engine/resources/resources_async.h"
#include "engine/scene/world.h"

namespace cairn {

// The part of a name after its last '/' or '\', extension kept ("UI/icons/wood.png" -> "wood.png").
std::string_view LastPathSegment(std::string_view name);

// The parsed resources map: bare name -> where the asset lies among the app's resources.
class ResourcesMap {
 public:
  static constexpr std::string_view kDocumentName = "ResourcesMap";

  explicit ResourcesMap(engine::ResourceMap entries) : entries_(std::move(entries)) {}
  // Throws engine::ResourceMapError when the document is missing or does not read.
  static ResourcesMap Load(engine::World& world);
  static std::string GetConfigText(engine::World& world);

  const engine::ResourceInfo* Find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
  }
  bool Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

 private:
  engine::ResourceMap entries_;
};

// An entry's asset as a T: the resource at its path, or for a sprite entry the sprite of that
// name on the sheet at its path; null when there is none of that type.
template <class T>
engine::Loaded<T> LoadMapEntry(engine::Resources& resources, const engine::ResourceInfo& entry) {
  if (!entry.IsSprite) return resources.Load<T>(entry.Path);
  if constexpr (std::is_base_of_v<engine::Asset, T>) {
    for (auto& asset : resources.LoadAll<T>(entry.Path)) {
      if (asset->Name() == entry.Name) return asset;
    }
  }
  return nullptr;
}

class MappedResourcesManager {
 public:
  // Reads the map at once (see ResourcesMap::Load for its failures).
  explicit MappedResourcesManager(engine::World& world);

  template <class T>
  engine::Loaded<T> Load(std::string_view name) {
    const std::string_view key = LastPathSegment(name);
    const engine::ResourceInfo* entry = map_.Find(key);
    if (entry == nullptr) {
      LogMissing(key);
      return nullptr;
    }
    return LoadMapEntry<T>(Resources(), *entry);
  }
  template <class T>
  engine::Loaded<T> TryLoad(std::string_view name) {
    const engine::ResourceInfo* entry = map_.Find(LastPathSegment(name));
    return entry == nullptr ? nullptr : LoadMapEntry<T>(Resources(), *entry);
  }
  template <class T>
  async::Task<engine::Loaded<T>> LoadAsync(std::string name) {
    const std::string_view key = LastPathSegment(name);
    const engine::ResourceInfo* entry = map_.Find(key);
    if (entry == nullptr) {
      LogMissing(key);
      return async::FromResult(engine::Loaded<T>{});
    }
    return engine::LoadAsync<T>(Resources(), entry->Path);
  }
  std::shared_ptr<engine::Asset> Load(std::string_view path) { return Load<engine::Asset>(path); }
  async::Task<std::shared_ptr<engine::Asset>> LoadAsync(std::string path) {
    return LoadAsync<engine::Asset>(std::move(path));
  }
  // Whether the map has exactly this key (no reduction).
  bool Contains(std::string_view name) const { return map_.Contains(name); }
  // Reads the map document again, for resources registered since it was read. The document
  // lists what was registered when it was loaded: one loaded before and still kept by the app's
  // resources reads as it was, so the caller releases it first (Resources::ReleaseUnused).
  void ReadAgain();

 private:
  engine::Resources& Resources() const;
  void LogMissing(std::string_view key) const;

  engine::World* world_;
  ResourcesMap map_;
};

class ResourceManager;

// The release between scenes: every asset of the app's resources that nothing holds any more,
// then every open bundle closed with what was loaded from it.
class ResourceUnloadTask final : public GameTask<bool> {
 public:
  ResourceUnloadTask(engine::World& world, ResourceManager& manager) : GameTask(world), _manager(&manager) {}
  std::string GetStatusMessage() const override { return "Unloading resources..."; }

 protected:
  async::Task<bool> OnRun() override;

 private:
  ResourceManager* _manager;
};

class ResourceManager {
 public:
  // Reads the resources map at once; bundleManager may be null.
  ResourceManager(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> bundleManager);
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  template <class T>
  engine::Loaded<T> Load(std::string_view name) {
    const std::string reduced = AssetNameOfPath(name);
    if (auto asset = FromBundle<T>(reduced)) return asset;
    return _mappedResourcesManager.Load<T>(reduced);
  }
  template <class T>
  engine::Loaded<T> TryLoad(std::string_view name) {
    const std::string reduced = AssetNameOfPath(name);
    if (auto asset = FromBundle<T>(reduced)) return asset;
    return _mappedResourcesManager.TryLoad<T>(reduced);
  }
  std::shared_ptr<engine::Asset> Load(std::string_view path) { return Load<engine::Asset>(path); }

  template <class T>
  async::Task<engine::Loaded<T>> LoadAsync(std::string name) {
    if constexpr (std::is_base_of_v<engine::Asset, T>) {
      if (const std::shared_ptr<AbstractBundleResourceManager> bundles = _bundlesManager) {
        const async::Task<std::shared_ptr<T>> fromBundle = bundles->LoadAsync<T>(name);
        if (std::shared_ptr<T> asset = co_await fromBundle) co_return asset;
      }
    }
    const async::Task<engine::Loaded<T>> fromMap = _mappedResourcesManager.LoadAsync<T>(std::move(name));
    co_return co_await fromMap;
  }
  async::Task<std::shared_ptr<engine::Asset>> LoadAsync(std::string name) {
    return LoadAsync<engine::Asset>(AssetNameOfPath(name));
  }

  // Opens the scene's bundle when it comes from one, then loads it (at the end of the frame).
  void LoadScene(std::string_view name, engine::LoadSceneMode mode);
  // Already running: the bundles the location needs, then the scene, held at 0.9 until the
  // caller allows its activation. location is null for the global map and plain scenes.
  std::shared_ptr<LoadSceneAsyncTask> LoadSceneAsync(std::string name, const Location* location,
                                                     engine::LoadSceneMode mode);
  // Already running; the caller polls it to its end.
  std::shared_ptr<ResourceUnloadTask> UnloadResources();
  // Closes every open bundle (see BundleResourceManager::Unload).
  void Unload(bool unloadAllLoadedObjects);
  bool IsResourceInBundle(std::string_view name) const;

  const std::shared_ptr<AbstractBundleResourceManager>& BundlesManager() const { return _bundlesManager; }
  MappedResourcesManager& Mapped() { return _mappedResourcesManager; }
  engine::World& World() const { return *world_; }

 private:
  template <class T>
  engine::Loaded<T> FromBundle(std::string_view reduced) {
    if constexpr (std::is_base_of_v<engine::Asset, T>) {
      if (_bundlesManager != nullptr) return _bundlesManager->Load<T>(reduced);
    }
    return nullptr;
  }

  engine::World* world_;
  std::shared_ptr<AbstractBundleResourceManager> _bundlesManager;
  MappedResourcesManager _mappedResourcesManager;
};

}  // namespace cairn
