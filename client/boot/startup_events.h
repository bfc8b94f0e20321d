#pragma once
// The events of the start-up chain (initialize_game_task.h), pushed through the client's event
// bridge for the loading screen, the analytics and the bootstrap object.

#include <memory>
#include <string>

#include "client/boot/game_version_info.h"
#include "core/events/event.h"
#include "core/records/value_types.h"

namespace cairn {

// A step of the start-up begins: its progress key ("ServerAuth", "ConfigLoading", ...).
struct InitializeProgressEvent {
  std::string Step;
  CAIRN_EVENT(InitializeProgressEvent, "Core.Initialization");
};

// The device's connection at start: "Mobile" (carrier data), "WiFi" (local area network) or
// "None".
struct SendConnectionInfoEvent {
  std::string ConnectionInfo;
  CAIRN_EVENT(SendConnectionInfoEvent, "Core.Initialization");
};

// The running version is served: its record, and the newest version of the table (the last one;
// none for an empty table).
struct OnLoadGameVersionEvent {
  std::shared_ptr<GameVersionInfo> Info;
  Nullable<std::string> LastAvailableGameVersion;
  CAIRN_EVENT(OnLoadGameVersionEvent, "Core.Initialization.Tasks.ConfigLoading");
};

}  // namespace cairn
