#pragma once
// The death module's announcement of a registered death, for the modules that react to it
// (buffs, statistics, quests, the locations generator, the death offers).

#include <string>

#include "core/events/event.h"

namespace cairn {

// The player's death was registered (the corpse lies, the death window opens).
struct OnDeathRegistrationEvent {
  std::string DeathReason;  // the cause key of the killing hit
  std::string LocationID;   // the current location; "" on none
  CAIRN_EVENT(OnDeathRegistrationEvent, "CommonModules");
};

}  // namespace cairn
