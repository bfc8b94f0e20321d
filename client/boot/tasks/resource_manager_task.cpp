/*
 * Runs the bundle-manager step and makes the resource manager over its outcome, a failed step
 * included.
 */
#include "client/boot/tasks/resource_manager_task.h"

#include <utility>

#include "engine/async/executor.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"

namespace cairn {

InitializeResourceManagerTask::InitializeResourceManagerTask(engine::World& world,
                                                             std::shared_ptr<BundleManagerTask> initializeBundleManagerTask)
    : GameTask(world), _initializeBundleManagerTask(std::move(initializeBundleManagerTask)) {
  // The getter captures the bare pointer, which stays valid because the member owning the task is
  // declared first and so destroyed after the getter.
  const BundleManagerTask* task = _initializeBundleManagerTask.get();
  _messageGetter = [task] { return task->GetStatusMessage(); };
}

async::Task<std::shared_ptr<ResourceManager>> InitializeResourceManagerTask::OnRun() {
  engine::World& world = World();
  // A run begun on another thread first moves to the main loop, so the bundle step starts on the
  // main thread.
  if (!world.MainThread().OnThread()) co_await async::SwitchTo(world.MainThread().Loop());
  const async::Task<SafeResult<std::shared_ptr<AbstractBundleResourceManager>>> running =
      SafeRun(*_initializeBundleManagerTask);
  SafeResult<std::shared_ptr<AbstractBundleResourceManager>> outcome = co_await running;
  // Without a bundle manager (the step failed, logged by SafeRun) every asset comes from the map.
  co_return std::make_shared<ResourceManager>(world, std::move(outcome.Result));
}

}  // namespace cairn
