#include "client/character/rendering/render_manager.h"

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

renderManager* renderManager::Instance(engine::World& world) {
  return world.Statics().Get<engine::InstanceSlot<renderManager>>().Instance.Get();
}

void renderManager::Awake() {
  GetWorld().Statics().Get<engine::InstanceSlot<renderManager>>().Instance = this;
}

}  // namespace cairn
