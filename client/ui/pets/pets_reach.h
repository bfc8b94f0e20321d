#pragma once
// How the pets screens reach the game: the pets module read-only and its command member, and the
// subscription of a view's handlers to the client event bridge while it is active. All give
// nothing while the core is missing. Main thread only.
//
//   if (const PetsModule* pets = PetsRead(world)) pets->GetPetState(id);
//   hud::Subscribe<&View::OnChanged>(*this, subscribed_);   // once; Unsubscribe undoes it

#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/hud_subscriptions.h"
#include "core/events/event_handler.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

#include <functional>

namespace cairn::ui {

inline PetsModuleCmd* PetsCmd(engine::World& world) {
  Commands* commands = hud::Facade(world);
  return commands == nullptr ? nullptr : &MemberOf<PetsModuleCmd>(*commands);
}

inline const PetsModule* PetsRead(engine::World& world) {
  PetsModuleCmd* pets = PetsCmd(world);
  return pets == nullptr ? nullptr : pets->operator->();
}

// Shows or hides the object (or the component's object) when there is one.
inline void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
inline void SetShown(engine::Component* component, bool shown) {
  if (component != nullptr) component->GetGameObject().SetActive(shown);
}

// The button's earlier click handlers give way to the action.
inline void ReplaceClick(engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener(std::move(action));
}

}  // namespace cairn::ui
