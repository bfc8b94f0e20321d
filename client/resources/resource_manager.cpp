/*
 * Turns names into assets and scenes for the client. The resources map is parsed from a text
 * document when the mapped manager is built and answers by bare name, while the resource manager
 * puts the optional bundle manager in front of it. Scene loads and the release between scenes are
 * handed out as tasks that already run, so a caller only follows their state.
 */
#include "client/resources/resource_manager.h"

#include "engine/async/executor.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/engine_log.h"

namespace cairn {
namespace {

// The release of unused assets, then the bundles closed. The routine keeps what it needs, so the
// task object may go while it runs.
async::Task<bool> UnloadAll(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> bundles) {
  // The hop to the main loop is skipped when the caller is already on that thread, so the release
  // begins without waiting for a turn of the loop.
  if (!world.MainThread().OnThread()) co_await async::SwitchTo(world.MainThread().Loop());
  // The release is awaited to its end before the bundles close, so the two steps do not overlap.
  const async::Task<std::size_t> release = engine::ReleaseUnusedAsync(world.App().Resources());
  co_await release;
  // Nothing to collect besides: an asset's memory goes with its last holder.
  if (bundles != nullptr) bundles->Unload(true);
  co_return true;
}

}  // namespace

std::string_view LastPathSegment(std::string_view name) {
  // The last separator of either kind counts: "UI\icons/wood.png" gives "wood.png", and a name
  // ending in a separator gives an empty view. The result points into the argument's characters,
  // so it must not outlive them.
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// ---------------------------------------------------------------------------------------------
// The resources map

std::string ResourcesMap::GetConfigText(engine::World& world) {
  const auto document = world.App().Resources().Load<engine::TextAsset>(kDocumentName);
  if (document == nullptr)
    throw engine::ResourceMapError("no resources map \"" + std::string(kDocumentName) + "\" among the app's resources");
  return document->Text();
}

ResourcesMap ResourcesMap::Load(engine::World& world) {
  return ResourcesMap(engine::ReadResourceMap(GetConfigText(world)));
}

MappedResourcesManager::MappedResourcesManager(engine::World& world)
    : world_(&world), map_(ResourcesMap::Load(world)) {}

// The new map is complete before it is assigned; if the document is missing or unreadable, the
// exception leaves the old map in place.
void MappedResourcesManager::ReadAgain() { map_ = ResourcesMap::Load(*world_); }

engine::Resources& MappedResourcesManager::Resources() const { return world_->App().Resources(); }

void MappedResourcesManager::LogMissing(std::string_view key) const {
  world_->Log().LogError("resources map doesn't contains " + std::string(key));
}

// ---------------------------------------------------------------------------------------------
// The resource manager

ResourceManager::ResourceManager(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> bundleManager)
    : world_(&world), _bundlesManager(std::move(bundleManager)), _mappedResourcesManager(world) {}

void ResourceManager::LoadScene(std::string_view name, engine::LoadSceneMode mode) {
  // The engine loads a bundle's scene only while that bundle is open.
  if (_bundlesManager != nullptr) static_cast<void>(_bundlesManager->Load<engine::Asset>(name));
  world_->LoadScene(name, mode);
}

std::shared_ptr<LoadSceneAsyncTask> ResourceManager::LoadSceneAsync(std::string name, const Location* location,
                                                                    engine::LoadSceneMode mode) {
  auto task = std::make_shared<LoadSceneAsyncTask>(*world_, _bundlesManager, std::move(name), location, mode);
  static_cast<void>(task->Run());
  return task;
}

std::shared_ptr<ResourceUnloadTask> ResourceManager::UnloadResources() {
  // The task keeps a plain pointer to this manager, which must still exist when the task's routine
  // asks it for the bundles.
  auto task = std::make_shared<ResourceUnloadTask>(*world_, *this);
  static_cast<void>(task->Run());
  return task;
}

void ResourceManager::Unload(bool unloadAllLoadedObjects) {
  if (_bundlesManager != nullptr) _bundlesManager->Unload(unloadAllLoadedObjects);
}

bool ResourceManager::IsResourceInBundle(std::string_view name) const {
  return _bundlesManager != nullptr && _bundlesManager->IsResourceInBundle(name);
}

async::Task<bool> ResourceUnloadTask::OnRun() { return UnloadAll(World(), _manager->BundlesManager()); }

}  // namespace cairn
