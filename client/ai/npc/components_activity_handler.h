#pragma once
// Switches a whole NPC on and off: its AI components (each registered once, switched in the order
// they were registered) and the engine components that go with them (the navigation agent).
// Every switch makes the whole pass, even to the state the NPC is already in.
//
//   ComponentsActivityHandler activity({agent});
//   activity.AddComponent(tracker);
//   activity.ChangeActivity(false);   // the player went far away
//
// Main thread only.

#include <initializer_list>
#include <vector>

#include "engine/scene/engine_object.h"

namespace cairn {

class IActivityChangeable;
namespace engine {
class Behaviour;
}

class ComponentsActivityHandler {
 public:
  // Keeps the given engine components that exist; starts active.
  explicit ComponentsActivityHandler(std::initializer_list<engine::Behaviour*> behaviours = {});

  bool IsActive() const { return _isActive; }
  void AddComponent(IActivityChangeable& component);
  void ChangeActivity(bool activate);

 private:
  bool _isActive = true;
  std::vector<IActivityChangeable*> _components;
  std::vector<engine::Ref<engine::Behaviour>> _behaviours;
};

}  // namespace cairn
