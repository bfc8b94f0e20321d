#pragma once
// Subscribing a component's handlers to the game's events while it is enabled: the flag keeps
// the two halves paired (a second Subscribe or an Unsubscribe without one does nothing), and
// with no event bridge yet (client/core/core_reach.h) neither does anything.
//
//   void OnEnable() override { reach::Subscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }
//   void OnDisable() override { reach::Unsubscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }

#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"

namespace cairn::reach {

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

}  // namespace cairn::reach
