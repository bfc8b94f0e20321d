#pragma once
// How a module takes part in the two time-driven passes of the logic: the periodic tick (once
// a second, decided by the client and run as a command) and the session start (once per start
// of the game). The drivers are TickModulesAggregator and SessionStartSystemModule.

#include <cstdint>

#include "core/records/enum.h"

namespace cairn {

// Where a tickable module may tick.
enum class TickMode : int32_t {
  All = 0,                    // always
  GlobalMapAndLocations = 1,  // a game scene is loaded (a location or the global map)
  OnlyLocations = 2,          // a location (island) scene is loaded
  OnlyGlobalMap = 3,          // the global-map scene is loaded
};
CAIRN_ENUM(TickMode, "CommonModules.TickMode", All, GlobalMapAndLocations, OnlyLocations, OnlyGlobalMap)

class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual cairn::TickMode TickMode() const = 0;
  // The module ticks only while the player character is in the scene and alive. (The name is
  // the game's own.)
  virtual bool NeedFroPlayerAliveOnScene() const = 0;
  // Whether the module has something to do now; changes nothing.
  virtual bool NeedTick() const = 0;
  // Does it; runs inside the tick command.
  virtual void Tick() = 0;
};

class ISessionStartHandler {
 public:
  virtual ~ISessionStartHandler() = default;
  virtual void HandleSessionStart() = 0;
};

}  // namespace cairn
