#pragma once
// A HUD component's handler followed on the client event bridge (client/core/core_reach.h), or
// nothing while there is no bridge yet.
//
//   void OnEnable() override { Follow<&PlayerLvl::OnLevelUp>(*this, true); }

#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"

namespace cairn::ui::hud {

// Subscribes (or unsubscribes) a component's handler on the bridge, when there is one.
template <auto Method, typename T>
void Follow(T& component, bool subscribe) {
  InGameEventManager* events = reach::Events(component.GetWorld());
  if (events == nullptr) return;
  if (subscribe) {
    events->SubscribeTo(BindEventHandler<Method>(&component));
  } else {
    events->UnSubscribeTo(BindEventHandler<Method>(&component));
  }
}

}  // namespace cairn::ui::hud
