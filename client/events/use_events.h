#pragma once
// The player's uses of world objects that take time (a resource, a box): the start carries how
// long the use lasts. The end (EndLongUseEvent) has no fields and lives in
// core/events/client_events.h.

#include "core/events/event.h"

namespace cairn {

struct StartLongUseEvent {
  float DelayTimer = 0.0f;
  CAIRN_EVENT(StartLongUseEvent, "Core.Interactions");
};

}  // namespace cairn
