#pragma once
// The energy dialog's events, declared once: the dialog pushes them and analytics hears them.

#include <cstdint>
#include <string>

#include "core/events/event.h"

namespace cairn {

// The energy dialog was opened (before it shows): for analytics and the map's hints.
struct ShowNotEnoughEnergyDialogueEvent {
  bool IsTravel = false;
  std::string FromLocationID;
  std::string ToLocationID;
  std::uint32_t EnergyPlayer = 0;
  std::uint32_t EnergyNeed = 0;
  CAIRN_EVENT(ShowNotEnoughEnergyDialogueEvent, "");
};
// The energy dialog's advert button was pressed with points left, before the advert starts.
struct ShowRewardedEnergy {
  bool IsTravel = false;
  std::string FromLocationID;
  std::string ToLocationID;
  CAIRN_EVENT(ShowRewardedEnergy, "");
};

}  // namespace cairn
