#pragma once
// Loading a game scene, as tasks the scene loader polls every frame for its progress bar and
// status line:
//
//   LoadSceneAsyncTask                  the bundles the location needs are brought into the
//                                       cache, the scene's own bundle is opened when the scene
//                                       comes from one, then the engine loads the scene and
//                                       holds it at 0.9 until activation is allowed
//   LoadSceneResourcesBundlesAsyncTask  which bundles a location needs, from its definitions:
//                                       the templates of its island objects (by last path
//                                       segment) and of the enemies of its spawn triggers'
//                                       waves (whole names), each bundle once in first-seen
//                                       order, then the scene's bundle
//   LoadBundlesListAsyncTask            downloads a list one bundle at a time, without opening
//                                       them; its bytes add up over the whole list into one
//                                       progress and a "kB" text ("1500kB/4200kB")
//
// Only bundles not yet in the cache are listed, so with the empty manifest there is nothing to
// do. Definitions that name missing waves or objects that are no island objects are logged and
// skipped; a resources variant the definitions lack fails the load. Download errors are retried
// by the bundle loader, so a bad connection makes the list wait, not fail.
//
// Main thread only; the routines keep what they need, so a task object may go while it runs.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/tasks/game_task.h"
#include "client/resources/bundle_resource_manager.h"
#include "client/resources/bundles_manifest.h"
#include "engine/async/task.h"
#include "engine/scene/world.h"

namespace cairn {

class IDefinitions;
class Location;

class LoadBundlesListAsyncTask final : public GameTask<bool> {
 public:
  LoadBundlesListAsyncTask(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> manager,
                           std::vector<std::shared_ptr<BundleAssetInfo>> bundlesToLoad);

  // The sizes of the bundles done, and what the current download has received so far.
  std::int64_t GetLoadedBytes() const;
  // The manifest sizes of the whole list (a bundle listed twice counts twice).
  std::int64_t BytesToLoad() const { return state_->BytesToLoad; }
  std::string GetStatusMessage() const override;
  // 1 for a list of no bytes.
  float GetNormalizedProgress() const;
  const std::vector<std::shared_ptr<BundleAssetInfo>>& BundlesToLoad() const { return state_->BundlesToLoad; }

 protected:
  async::Task<bool> OnRun() override;

 private:
  struct State {
    std::shared_ptr<AbstractBundleResourceManager> Manager;
    std::vector<std::shared_ptr<BundleAssetInfo>> BundlesToLoad;
    bool InLoad = false;
    std::shared_ptr<BundleAssetInfo> CurrentLoading;
    std::int64_t BytesToLoad = 0;
    std::int64_t LoadedBytes = 0;
  };
  static async::Task<bool> Load(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

class LoadSceneResourcesBundlesAsyncTask final : public GameTask<bool> {
 public:
  using ResourcesToDownload = std::vector<std::pair<std::string, std::shared_ptr<BundleAssetInfo>>>;

  // The list is made here: without a manager it is empty. Throws DefinitionNotFoundError for a
  // resources variant of the location that the definitions lack. definitions may be null only
  // when location is.
  LoadSceneResourcesBundlesAsyncTask(engine::World& world, std::shared_ptr<const IDefinitions> definitions,
                                     std::shared_ptr<AbstractBundleResourceManager> manager, const Location* location);

  std::string GetStatusMessage() const override { return _loadBundlesListAsyncTask->GetStatusMessage(); }
  float GetNormalizedProgress() const { return _loadBundlesListAsyncTask->GetNormalizedProgress(); }

  // The bundles to download: distinct, in first-seen order, the scene's bundle appended.
  std::vector<std::shared_ptr<BundleAssetInfo>> GetDownloadList(const IDefinitions* definitions,
                                                                const Location* location) const;
  // Resource name -> its bundle, each name once, the first occurrence winning, in order found.
  ResourcesToDownload GetResourcesToDownload(const IDefinitions* definitions) const;
  // The resource is in a bundle that is not yet in the cache.
  bool NeedDownload(std::string_view resourceName) const;

  const std::vector<std::shared_ptr<BundleAssetInfo>>& ToDownload() const { return _toDownload; }
  LoadBundlesListAsyncTask& ListTask() { return *_loadBundlesListAsyncTask; }

 protected:
  async::Task<bool> OnRun() override;

 private:
  const Location* _location;
  std::vector<std::shared_ptr<BundleAssetInfo>> _toDownload;
  std::shared_ptr<AbstractBundleResourceManager> _manager;
  std::shared_ptr<LoadBundlesListAsyncTask> _loadBundlesListAsyncTask;
  std::shared_ptr<const IDefinitions> definitions_;  // where _location lives
};

class LoadSceneAsyncTask final : public GameTask<bool> {
 public:
  // location is the definition whose scene this is, or null (the global map, a plain scene).
  // The location's definitions are the game core's, looked up when the load runs.
  LoadSceneAsyncTask(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> manager, std::string name,
                     const Location* location, engine::LoadSceneMode mode);
  // The same with the definitions the location comes from.
  LoadSceneAsyncTask(engine::World& world, std::shared_ptr<AbstractBundleResourceManager> manager, std::string name,
                     const Location* location, engine::LoadSceneMode mode,
                     std::shared_ptr<const IDefinitions> definitions);

  // The engine's progress (it stays at 0.9 until activation is allowed); 0 before the load.
  float Progress() const;
  void SetAllowSceneActivation(bool allow);
  bool IsSceneLoadingStarted() const { return state_->IsSceneLoadingStarted; }
  std::string GetStatusText() const;
  float GetNormalizedProgress() const;
  // The bundle step, once made.
  const std::shared_ptr<LoadSceneResourcesBundlesAsyncTask>& BundlesTask() const {
    return state_->LoadResourcesBundlesTask;
  }

 protected:
  async::Task<bool> OnRun() override;

 private:
  struct State {
    std::string Name;
    const cairn::Location* SceneLocation = nullptr;
    engine::LoadSceneMode Mode = engine::LoadSceneMode::Single;
    std::shared_ptr<AbstractBundleResourceManager> Manager;
    bool AllowSceneActivation = false;
    bool DownloadingResources = false;
    bool IsSceneLoadingStarted = false;
    std::shared_ptr<engine::SceneLoadOperation> AsyncOperation;
    std::shared_ptr<LoadSceneResourcesBundlesAsyncTask> LoadResourcesBundlesTask;
    std::shared_ptr<const IDefinitions> Definitions;
  };
  static async::Task<bool> Load(engine::World& world, std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

}  // namespace cairn
