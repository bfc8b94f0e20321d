#pragma once
// Subscribing a component's handlers to the game's events while it is enabled: the flag keeps
// the two halves paired (a second Subscribe or an Unsubscribe without one does nothing), and
// with no event bridge yet (client/core/core_reach.h) neither does anything.
//
//   void OnEnable() override { reach::Subscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }
//   void OnDisable() override { reach::Unsubscribe<&MyView::OnQuest, &MyView::OnLevel>(*this, subscribed_); }
//
// Follow is the unpaired half of both, for a component whose own life already pairs them (its
// Awake and OnDestroy, say):
//
//   void Awake() override { reach::Follow<&MyView::OnQuest>(*this, true); }

#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"

namespace cairn::reach {

// Subscribes (or unsubscribes) the handlers; false, doing nothing, while there is no bridge.
template <auto... Handlers, class Owner>
bool Follow(Owner& owner, bool subscribe) {
  InGameEventManager* events = Events(owner.GetWorld());
  if (events == nullptr) return false;
  if (subscribe) {
    (events->SubscribeTo(BindEventHandler<Handlers>(&owner)), ...);
  } else {
    (events->UnSubscribeTo(BindEventHandler<Handlers>(&owner)), ...);
  }
  return true;
}

template <auto... Handlers, class Owner>
void Subscribe(Owner& owner, bool& subscribed) {
  if (subscribed) return;
  subscribed = Follow<Handlers...>(owner, true);
}

template <auto... Handlers, class Owner>
void Unsubscribe(Owner& owner, bool& subscribed) {
  if (!subscribed) return;
  subscribed = false;
  Follow<Handlers...>(owner, false);
}

}  // namespace cairn::reach
