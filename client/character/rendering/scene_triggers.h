#pragma once
// Trigger volumes that change what the player sees:
// - renderPlayerTransfer: the player entering moves into an interior (to movePoint, with the
//   main camera), switches some objects off and turns the lighting to night; leaving switches
//   them on again and returns the lighting to the logic's time of day;
// - renderHideObjectsOnTrigger: the player entering shows or hides one object.
// Only colliders tagged "Player" count.

#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class GameObject;
class Transform;
}  // namespace cairn::engine

namespace cairn::rendering {

class renderPlayerTransfer : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  bool _useEnter = true;
  bool _useExit = true;
  engine::Ref<engine::Transform> movePoint;
  std::vector<engine::Ref<engine::GameObject>> _disableOnEnter;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

class renderHideObjectsOnTrigger : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  engine::Ref<engine::GameObject> Object;
  bool Hide = false;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace cairn::rendering
