#pragma once
// The record of one client version in the game-versions table: which definitions and asset
// bundles it uses, whether the server is closed for works, whether an update is offered, and
// where its game, identity and sign-in servers are. The start-up chain looks up the running
// version's record and stores it in the configuration (config.h); the A/B step may change its
// definitions version and bundle manifest in place, so it is shared, not copied.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records/value_types.h"

namespace cairn {

struct GameVersionInfo {
  int32_t DefinitionsVersion = 0;
  Nullable<std::string> BundleManifest;
  bool ServerWorks = false;  // the server is closed for works
  bool CanUpdate = false;    // a newer client is offered
  // "address:port"; when it holds "TCP" the game server is reached through the TCP relay.
  Nullable<std::string> GameServerIp;
  Nullable<std::string> IdentityUrl;
  Nullable<std::string> AuthServerUrl;

  // The game server is reached through the TCP relay: its address holds "TCP" (in capitals).
  // A record without an address has no relay.
  bool UseUdpWrapper() const { return GameServerIp && GameServerIp->find("TCP") != std::string::npos; }
};

// The game-versions table in the order of its document, whose last version is the newest one
// offered.
using GameVersionsTable = std::vector<std::pair<std::string, std::shared_ptr<GameVersionInfo>>>;

}  // namespace cairn
