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

void AbstractArchitectureManager::PublishInstance() { GetWorld().Statics().Get<InstanceSlot>().Instance = this; }

}  // namespace cairn::architecture
