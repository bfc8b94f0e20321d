#pragma once
// What the global-map travel announces; the location generator and the clock hear the start.

#include <cstdint>
#include <string>

#include "core/events/event.h"
#include "logic/locations/location_defs.h"

namespace cairn {

struct StartTravelEvent {
  std::string From;
  std::string To;
  bool IsEnoughEnergyForRun = false;
  uint32_t TotalTime = 0;  // the base seconds given to the start, whatever the travel type
  TravelType _travelType = TravelType::Walk;

  bool IsRun() const { return _travelType == TravelType::Run; }
  CAIRN_EVENT(StartTravelEvent, "CommonModules");
};

struct FastTravelStarted {
  std::string TravelToLocationId;
  CAIRN_EVENT(FastTravelStarted, "CommonModules");
};

struct RaftTravelStateUpdateEvent {
  cairn::TravelType TravelType = cairn::TravelType::Walk;
  CAIRN_EVENT(RaftTravelStateUpdateEvent, "CommonModules");
};

struct IslandReachedEvent {
  std::string IslandName;
  CAIRN_EVENT(IslandReachedEvent, "CommonModules");
};

}  // namespace cairn
