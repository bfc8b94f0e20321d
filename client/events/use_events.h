#pragma once
// The player's uses of world objects: the start of a use carries its kind; a use that takes
// time (a resource, a box) starts with how long it lasts. The ends (StopUseEvent, EndUseEvent,
// EndLongUseEvent) have no fields and live in core/events/client_events.h.

#include "client/character/components/character_components.h"
#include "core/events/event.h"

namespace cairn {

struct StartUseEvent {
  User::UseID UseId = User::UseID::ChopAxe;
  CAIRN_EVENT(StartUseEvent, "Core.Interactions");
};

struct StartLongUseEvent {
  float DelayTimer = 0.0f;
  CAIRN_EVENT(StartLongUseEvent, "Core.Interactions");
};

}  // namespace cairn
