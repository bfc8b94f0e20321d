#pragma once
// What the player's camera asks of the scene's lighting: to size the shadow camera for the view
// it has (wider while riding). The manager that woke last in a world is its instance (one per
// scene); the instance reads empty once that manager is destroyed. The lighting itself (profiles,
// shadow camera) belongs to the scene's own manager, which derives from this.

#include "engine/scene/component.h"

namespace cairn {

namespace engine {
class World;
}

class renderManager : public engine::Behaviour {
 public:
  static renderManager* Instance(engine::World& world);

  // Sets the shadow camera from the current profile, its orthographic size multiplied.
  virtual void SetProfilerShadowSettings(float cameraSizeMultiplier) = 0;

 protected:
  void Awake() override;
};

}  // namespace cairn
