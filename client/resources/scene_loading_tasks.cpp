/*
 * Loads a scene in nested tasks: the scene task runs the location's bundle task, which works out
 * what is missing and hands that list to a sequential downloader. Each task keeps what its running
 * routine needs in shared pointers, and the progress getters read that same state between the
 * routine's steps. The scene task must finish the bundle step and open the scene's own bundle
 * before it asks the engine for the scene.
 */
#include "client/resources/scene_loading_tasks.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "core/defs/definitions.h"
#include "engine/engine_log.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/spawn_trigger_module.h"

namespace cairn {

// ---------------------------------------------------------------------------------------------
// A list of bundles

LoadBundlesListAsyncTask::LoadBundlesListAsyncTask(engine::World& world,
                                                   std::shared_ptr<AbstractBundleResourceManager> manager,
                                                   std::vector<std::shared_ptr<BundleAssetInfo>> bundlesToLoad)
    : GameTask(world), state_(std::make_shared<State>()) {
  state_->Manager = std::move(manager);
  state_->BundlesToLoad = std::move(bundlesToLoad);
  // Reads the stored list, since the parameter has been moved from. The total is fixed here, so
  // the progress keeps one denominator for the whole run.
  for (const auto& record : state_->BundlesToLoad) state_->BytesToLoad += record->BundleInfo.Size;
}

async::Task<bool> LoadBundlesListAsyncTask::OnRun() { return Load(state_); }

// Static and given the state by value: the coroutine frame owns a share of it and never touches
// the task object, which may be destroyed during a download.
async::Task<bool> LoadBundlesListAsyncTask::Load(std::shared_ptr<State> state) {
  for (const auto& record : state->BundlesToLoad) {
    state->CurrentLoading = record;
    state->InLoad = true;
    const async::Task<void> download = state->Manager->DownloadBundle(record);
    co_await download;
    // Clearing the flag and adding the full size happen with no suspension between them, so a poll
    // on the main thread never counts this bundle twice, once as partial and once as done.
    state->InLoad = false;
    state->LoadedBytes += record->BundleInfo.Size;
  }
  co_return true;
}

// Finished bundles count by manifest size, the current one by bytes received. With sizes 1000 and
// 3000, the first done and 500 bytes of the second in, the result is 1500.
std::int64_t LoadBundlesListAsyncTask::GetLoadedBytes() const {
  std::int64_t bytes = state_->LoadedBytes;
  if (state_->InLoad && state_->CurrentLoading != nullptr) {
    const auto& progress = state_->CurrentLoading->DownloadingBundleInfo;
    // Before its first sample a download reads -1 bytes: none yet.
    if (progress != nullptr && progress->InLoading) bytes += std::max<std::int64_t>(progress->LoadedBytes, 0);
  }
  return bytes;
}

std::string LoadBundlesListAsyncTask::GetStatusMessage() const {
  return BundleManagerExtensions::GetLoadingMessage(GetLoadedBytes(), state_->BytesToLoad);
}

float LoadBundlesListAsyncTask::GetNormalizedProgress() const {
  // Avoids dividing by zero: an empty list reads as complete. Otherwise 1500 of 4000 bytes gives
  // 0.375.
  if (state_->BytesToLoad == 0) return 1.0f;
  return static_cast<float>(static_cast<double>(GetLoadedBytes()) / static_cast<double>(state_->BytesToLoad));
}

// ---------------------------------------------------------------------------------------------
// The bundles of a location

LoadSceneResourcesBundlesAsyncTask::LoadSceneResourcesBundlesAsyncTask(
    engine::World& world, std::shared_ptr<const IDefinitions> definitions,
    std::shared_ptr<AbstractBundleResourceManager> manager, const Location* location)
    : GameTask(world), _location(location), _manager(std::move(manager)), definitions_(std::move(definitions)) {
  // Uses the member, because the parameter was moved into it. The list is built in the body since
  // GetDownloadList also needs _location and _manager already set. Without a manager it stays
  // empty, and the list task then has nothing to download.
  if (_manager != nullptr) _toDownload = GetDownloadList(definitions_.get(), location);
  _loadBundlesListAsyncTask = std::make_shared<LoadBundlesListAsyncTask>(world, _manager, _toDownload);
}

bool LoadSceneResourcesBundlesAsyncTask::NeedDownload(std::string_view resourceName) const {
  // The order matters: the cache is asked only about resources that are in a bundle.
  return _manager->IsResourceInBundle(resourceName) && !_manager->IsResourceBundleDownloaded(resourceName);
}

// Walks two sources, the island objects of the location's variants and then the enemies of its
// spawn triggers, passing each name through one filter. Names are unique in the result, but
// several may share a bundle; GetDownloadList merges those.
LoadSceneResourcesBundlesAsyncTask::ResourcesToDownload LoadSceneResourcesBundlesAsyncTask::GetResourcesToDownload(
    const IDefinitions* definitions) const {
  ResourcesToDownload found;
  // Comes before the definitions check, so a scene without a location may pass null definitions.
  if (_location == nullptr) return found;
  if (definitions == nullptr) throw std::logic_error("the bundles of a location need its definitions");
  std::set<std::string, std::less<>> seen;
  const auto add = [&](std::string_view name) {
    if (seen.contains(name) || !NeedDownload(name)) return;
    seen.emplace(name);
    found.emplace_back(std::string(name), _manager->GetBundleInfoForResource(name));
  };

  // The weight is ignored: every variant's objects are listed, so the download covers whichever
  // variant is used.
  for (const auto& [variantId, weight] : _location->ResourcesVariants) {
    const auto* variant = definitions->Get<LocationResourcesVariantDef>(variantId);
    if (variant == nullptr) throw DefinitionNotFoundError("no resources variant " + variantId);
    for (const auto& [objectId, resources] : variant->ResourcesPool) {
      const IslandSpawnable* spawnable = nullptr;
      if (!definitions->TryGetValue(objectId, spawnable)) {
        Log().LogError(objectId);
        continue;
      }
      for (const std::string& prefab : spawnable->GetAllPrefabNames()) {
        // Objects may have no prefab name, and those are skipped. Only the last segment is looked
        // up, so a path such as "a/b/tree" is asked for as "tree".
        if (!prefab.empty()) add(LastPathSegment(prefab));
      }
    }
  }

  for (const SpawnTrigger* trigger : AllOrNone<SpawnTrigger>(*definitions)) {
    if (trigger->LocationId != _location->Id) continue;
    for (const std::string& waveId : trigger->SpawnWaves) {
      const SpawnTriggerWave* wave = nullptr;
      if (!definitions->TryGetValue(waveId, wave)) {
        Log().LogError("Spawn wave with id " + waveId + " in spawn trigger with id " + trigger->Id + " does not exist");
        continue;
      }
      for (const auto& [enemyId, count] : wave->EnemiesList) {
        const EnemyConfig* enemy = nullptr;
        // An enemy the definitions lack is passed over without a log line, and the count plays no
        // part because one bundle serves any number of that enemy.
        if (!definitions->TryGetValue(enemyId, enemy)) continue;
        for (const std::string& prefab : enemy->GetAllPrefabNames()) add(prefab);
      }
    }
  }
  return found;
}

std::vector<std::shared_ptr<BundleAssetInfo>> LoadSceneResourcesBundlesAsyncTask::GetDownloadList(
    const IDefinitions* definitions, const Location* location) const {
  std::vector<std::shared_ptr<BundleAssetInfo>> list;
  for (const auto& [name, record] : GetResourcesToDownload(definitions)) {
    // Compares record pointers, so two resources that map to the same record give one entry, at
    // the place of the first.
    if (std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
  }
  // Even when one of its objects' assets brought it into the list already.
  if (location != nullptr && NeedDownload(location->SceneName))
    list.push_back(_manager->GetBundleInfoForResource(location->SceneName));
  return list;
}

async::Task<bool> LoadSceneResourcesBundlesAsyncTask::OnRun() {
  Log().Log("start loading " + std::to_string(_toDownload.size()) + " bundles for location " +
            (_location != nullptr ? _location->Id : std::string()));
  // The lambda captures nothing and takes the list task as a parameter: parameters are copied into
  // the coroutine frame, while captures would die with the temporary lambda at the first
  // suspension.
  return [](std::shared_ptr<LoadBundlesListAsyncTask> list) -> async::Task<bool> {
    const async::Task<bool> running = list->Run();
    co_await running;
    co_return true;
  }(_loadBundlesListAsyncTask);
}

// ---------------------------------------------------------------------------------------------
// A scene

LoadSceneAsyncTask::LoadSceneAsyncTask(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> manager,
                                       std::string name, const Location* location, engine::LoadSceneMode mode)
    : LoadSceneAsyncTask(world, std::move(manager), std::move(name), location, mode, nullptr) {}

LoadSceneAsyncTask::LoadSceneAsyncTask(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> manager,
                                       std::string name, const Location* location, engine::LoadSceneMode mode,
                                       std::shared_ptr<const IDefinitions> definitions)
    : GameTask(world), state_(std::make_shared<State>()) {
  state_->Name = std::move(name);
  state_->SceneLocation = location;
  state_->Mode = mode;
  state_->Manager = std::move(manager);
  state_->Definitions = std::move(definitions);
}

async::Task<bool> LoadSceneAsyncTask::OnRun() { return Load(World(), state_); }

async::Task<bool> LoadSceneAsyncTask::Load(engine::World& world, std::shared_ptr<State> state) {
  if (state->Manager != nullptr) {
    // Looked up only when a location needs them and the caller gave none, so a plain scene loads
    // without the game core.
    if (state->Definitions == nullptr && state->SceneLocation != nullptr) {
      GameCore* core = GameCore::Instance(world);
      if (core == nullptr) throw std::logic_error("a location's scene loads once the game core is up");
      state->Definitions = core->GetDefinitions();
    }
    state->LoadResourcesBundlesTask = std::make_shared<LoadSceneResourcesBundlesAsyncTask>(
        world, state->Definitions, state->Manager, state->SceneLocation);
    // Raised only after the bundle task exists, because GetStatusText and GetNormalizedProgress
    // dereference that task whenever the flag is set.
    state->DownloadingResources = true;
    const async::Task<bool> bundles = state->LoadResourcesBundlesTask->Run();
    co_await bundles;
    state->DownloadingResources = false;
    // The step above only fills the cache, so a bundled scene's bundle must still be opened before
    // the engine can find the scene by name.
    if (state->Manager->IsResourceInBundle(state->Name)) {
      const auto opening = state->Manager->LoadBundleByResourceName(state->Name);
      co_await opening;
    }
  }
  state->AsyncOperation = world.LoadSceneAsync(state->Name, state->Mode);
  // Hands over the choice made before the operation existed; by default the scene is held.
  state->AsyncOperation->SetAllowSceneActivation(state->AllowSceneActivation);
  state->IsSceneLoadingStarted = true;
  const async::Task<void> loaded = state->AsyncOperation->Completed();
  co_await loaded;
  co_return true;
}

float LoadSceneAsyncTask::Progress() const {
  return state_->AsyncOperation != nullptr ? state_->AsyncOperation->Progress() : 0.0f;
}

// Works at any moment: the wish is stored for Load to apply, and passed on at once when the
// engine's operation already exists.
void LoadSceneAsyncTask::SetAllowSceneActivation(bool allow) {
  state_->AllowSceneActivation = allow;
  if (state_->AsyncOperation != nullptr) state_->AsyncOperation->SetAllowSceneActivation(allow);
}

std::string LoadSceneAsyncTask::GetStatusText() const {
  if (state_->DownloadingResources)
    return "Loading additional resources " + state_->LoadResourcesBundlesTask->GetStatusMessage();
  return "Loading scene";
}

// Covers two phases in turn: the share of bytes while bundles download, then the engine's
// progress, which starts again from 0.
float LoadSceneAsyncTask::GetNormalizedProgress() const {
  if (state_->DownloadingResources) return state_->LoadResourcesBundlesTask->GetNormalizedProgress();
  return Progress();
}

}  // namespace cairn
