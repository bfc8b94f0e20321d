#pragma once
// Marks a scene object that exists only while the game is made (a debug camera, a test
// fixture in a scene): the object removes itself as soon as it is created in the game.

#include "engine/scene/component.h"

namespace cairn {

class DevelopmentComponent : public engine::Behaviour {
 public:
  // Set in the scene: whether the object would be kept across scene loads. The component acts
  // the same either way.
  bool DontDestroyOnLoad = false;

 protected:
  void Awake() override;
};

}  // namespace cairn
