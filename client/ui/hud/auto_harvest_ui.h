#pragma once
// The client-wide auto-harvest flag: whether the player controller gathers and fights on its
// own. Switching it on pushes AutoHarvestEnabledEvent, switching it off AutoHarvestDisableEvent
// with the reason; each only when the flag changes. The flag lives with the world.

#include <cstdint>
#include <string>

namespace cairn::engine {
class World;
}

namespace cairn {

namespace auto_harvest_ui_events {
enum class DisableReason : int32_t;  // client/events/heard_client_events.h
}

class AutoHarvestUI {
 public:
  using DisableReason = auto_harvest_ui_events::DisableReason;

  static bool IsAutoHarvestActive(engine::World& world);
  static void EnableAutoHarvest(engine::World& world);
  // Does nothing while the mode is off.
  static void DisableAutoHarvest(engine::World& world, DisableReason reason, std::string extraData);
};

}  // namespace cairn
