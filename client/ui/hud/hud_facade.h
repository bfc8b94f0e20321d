#pragma once
// Where the HUD's components read the logic and hear its events: the world's game core, once it
// is initialised. Each returns none before that (and in a world without a core), so a component
// shown early simply waits.
//
//   void OnEnable() override { Follow<&PlayerLvl::OnLevelUp>(*this, true); }

#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"

namespace cairn {
class Commands;
namespace engine {
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

Commands* HudFacade(engine::World& world);
// The client event bridge, there as soon as the core is made.
InGameEventManager* HudEvents(engine::World& world);

// Subscribes (or unsubscribes) a component's handler on the bridge, when there is one.
template <auto Method, typename T>
void Follow(T& component, bool subscribe) {
  InGameEventManager* events = HudEvents(component.GetWorld());
  if (events == nullptr) return;
  if (subscribe) {
    events->SubscribeTo(BindEventHandler<Method>(&component));
  } else {
    events->UnSubscribeTo(BindEventHandler<Method>(&component));
  }
}

}  // namespace cairn::ui::hud
