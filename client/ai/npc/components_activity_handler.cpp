/*
 * Passes one on/off switch to two lists: the registered AI components first, then the engine
 * behaviours given at construction. AI components are held by plain pointer and must outlive every
 * later switch, while behaviours are held by Ref and may be destroyed earlier.
 */
#include "client/ai/npc/components_activity_handler.h"

#include <algorithm>

#include "client/ai/npc/ai_component.h"
#include "engine/scene/component.h"

namespace cairn {

ComponentsActivityHandler::ComponentsActivityHandler(std::initializer_list<engine::Behaviour*> behaviours) {
  for (engine::Behaviour* behaviour : behaviours) {
    if (behaviour != nullptr) _behaviours.emplace_back(behaviour);
  }
}

void ComponentsActivityHandler::AddComponent(IActivityChangeable& component) {
  if (std::find(_components.begin(), _components.end(), &component) == _components.end()) {
    _components.push_back(&component);
  }
}

void ComponentsActivityHandler::ChangeActivity(bool activate) {
  for (IActivityChangeable* component : _components) {
    if (activate) {
      component->Activate();
    } else {
      component->Deactivate();
    }
  }
  // A component destroyed with its object is skipped.
  for (const engine::Ref<engine::Behaviour>& behaviour : _behaviours) {
    if (engine::Behaviour* live = behaviour.Get()) live->SetEnabled(activate);
  }
  // Set after both loops, so a component that asks IsActive during the pass still reads the
  // previous state.
  _isActive = activate;
}

}  // namespace cairn
