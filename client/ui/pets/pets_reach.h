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
#include "client/ui/widget_steps.h"
#include "core/events/event_handler.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"

namespace cairn::ui {

inline PetsModuleCmd* PetsCmd(engine::World& world) {
  Commands* commands = hud::Facade(world);
  return commands == nullptr ? nullptr : &MemberOf<PetsModuleCmd>(*commands);
}

inline const PetsModule* PetsRead(engine::World& world) {
  PetsModuleCmd* pets = PetsCmd(world);
  return pets == nullptr ? nullptr : pets->operator->();
}

}  // namespace cairn::ui
