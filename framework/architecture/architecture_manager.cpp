#include "framework/architecture/architecture_manager.h"

#include "engine/scene/world.h"

namespace cairn::architecture {

namespace {
using InstanceSlot = engine::InstanceSlot<AbstractArchitectureManager>;
}  // namespace

AbstractArchitectureManager* AbstractArchitectureManager::Instance(engine::World& world) {
  const InstanceSlot* slot = world.Statics().Find<InstanceSlot>();
  return slot != nullptr ? slot->Instance.Get() : nullptr;
}

void AbstractArchitectureManager::StartRoutineWhenLive(std::function<async::Task<void>()> routine) {
  if (IsActiveAndEnabled()) {
    StartRoutine(routine());
  } else {
    waitingRoutines_.push_back(std::move(routine));
  }
}

void AbstractArchitectureManager::OnEnable() {
  std::vector<std::function<async::Task<void>()>> waiting = std::move(waitingRoutines_);
  for (auto& routine : waiting) StartRoutine(routine());
}

void AbstractArchitectureManager::PublishInstance() { GetWorld().Statics().Get<InstanceSlot>().Instance = this; }

}  // namespace cairn::architecture
