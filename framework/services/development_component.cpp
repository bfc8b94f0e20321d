/*
 * Destroys the owning game object from the component's own Awake.
 */
#include "framework/services/development_component.h"

#include "engine/scene/world.h"

namespace cairn {

void DevelopmentComponent::Awake() { GetWorld().Destroy(GetGameObject()); }

}  // namespace cairn
