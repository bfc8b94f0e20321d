#pragma once
// Subscribing a window's or a widget's handlers to the game's events while it is enabled: the
// flag keeps the two halves paired, and with no game (no core yet, or a scene without one)
// neither does anything.
//
//   void OnEnable() override { hud::Subscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }
//   void OnDisable() override { hud::Unsubscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }

#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "core/events/event_handler.h"

namespace cairn::ui::hud {

template <auto... Handlers, class Owner>
void Subscribe(Owner& owner, bool& subscribed) {
  if (subscribed) return;
  InGameEventManager* events = Events(owner.GetWorld());
  if (events == nullptr) return;
  (events->SubscribeTo(BindEventHandler<Handlers>(&owner)), ...);
  subscribed = true;
}

template <auto... Handlers, class Owner>
void Unsubscribe(Owner& owner, bool& subscribed) {
  if (!subscribed) return;
  subscribed = false;
  InGameEventManager* events = Events(owner.GetWorld());
  if (events == nullptr) return;
  (events->UnSubscribeTo(BindEventHandler<Handlers>(&owner)), ...);
}

}  // namespace cairn::ui::hud
