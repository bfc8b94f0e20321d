#pragma once
// Events that the survival and buff modules hear but that other modules push: level-ups (the
// experience module), the player's death (the damage and death modules) and a used consumable
// (item use). Each is declared here until its pushing module exists; that module then takes the
// declaration over, as the location generator has for entering a location.

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

// A level was reached; one event per level gained.
struct LevelUpEvent {
  int32_t Level = 0;
  CAIRN_EVENT(LevelUpEvent, "CommonModules");
};

// The player's health reached 0, with the cause of the killing hit.
struct PlayerStatsDieEvent {
  std::string DeathCauseLocKey;
  CAIRN_EVENT(PlayerStatsDieEvent, "CommonModules");
};

// The player's death was registered (the corpse lies, the death window opens).
struct OnDeathRegistrationEvent {
  std::string DeathReason;
  std::string LocationID;
  CAIRN_EVENT(OnDeathRegistrationEvent, "CommonModules");
};

// A consumable was used: its effects start.
struct ConsumableUseEvent {
  std::string ConsumableId;
  CAIRN_EVENT(ConsumableUseEvent, "CommonModules");
};

}  // namespace cairn
