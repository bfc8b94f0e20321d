#pragma once
// Events that the survival and buff modules hear but that other modules push: the registered
// death (declared beside the death module) and a used consumable (item use). Each is declared
// here until its pushing module exists; that module then takes the declaration over, as the
// location generator has for entering a location and the experience and health modules for
// level-ups and the player's death.

#include <cstdint>
#include <string>

#include "core/events/event.h"
#include "logic/survival/death_events.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_health_module.h"

namespace cairn {

// A consumable was used: its effects start.
struct ConsumableUseEvent {
  std::string ConsumableId;
  CAIRN_EVENT(ConsumableUseEvent, "CommonModules");
};

}  // namespace cairn
