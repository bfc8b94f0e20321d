#pragma once
// The resources step of start-up ("ResourcesInitializing"): the bundle-manager step runs (through
// SafeRun, its status text shown as this step's own), then the resource manager is made over
// what it gave. A bundle-manager step that failed is logged and the resource manager is made
// without a bundle manager: it serves every asset from the resources map and never asks a
// bundle manager. A resources map that is missing or does not read fails this step.
//
//   InitializeResourceManagerTask resources(world, std::make_shared<InitializeLocalBundleManagerTask>(world, config));
//   std::shared_ptr<ResourceManager> manager = co_await resources.Run();
//
// Main thread only; the bundle-manager step must outlive the run.

#include <functional>
#include <memory>
#include <string>

#include "client/boot/tasks/game_task.h"
#include "client/resources/bundle_resource_manager.h"
#include "client/resources/resource_manager.h"

namespace cairn {

class InitializeResourceManagerTask final : public GameTask<std::shared_ptr<ResourceManager>> {
 public:
  using BundleManagerTask = GameTask<std::shared_ptr<AbstractBundleResourceManager>>;

  InitializeResourceManagerTask(engine::World& world, std::shared_ptr<BundleManagerTask> initializeBundleManagerTask);

  // The bundle-manager step's text at the moment of the call.
  std::string GetStatusMessage() const override { return _messageGetter(); }

 protected:
  async::Task<std::shared_ptr<ResourceManager>> OnRun() override;

 private:
  std::shared_ptr<BundleManagerTask> _initializeBundleManagerTask;
  std::function<std::string()> _messageGetter;
};

}  // namespace cairn
