#pragma once
// The game as the start-up tests boot it: the bundled data and definitions as the app's
// resources with the game core's template and the silent sound groups, and a game server's double whose core starts from
// those same definitions (on the system's UTC clock, as the client's synchronised clock reads it).
//
//   AddBundledGame(world);
//   GameCore::InitializeGameCore(world);
//   testsupport::BundledGameServer game("player-7");   // game.Server.EndPoint() ...

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/boot/definitions_loading.h"
#include "engine/engine_log.h"
#include "tests/support/logging/log_recorder.h"
#include "tests/support/net/game_server_double.h"

namespace cairn {
class SharedLogicHashMaps;
namespace engine {
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

void AddBundledGame(engine::World& world);

struct BundledGameServer {
  // A session needs validToken in its connect payload. The server's clock (its answer to a
  // time sync and its core's, which refuses a command stamped later) is clock when given, else
  // the system's UTC clock.
  explicit BundledGameServer(std::string validToken, std::function<int64_t()> clock = {});

  test::LogRecorder Logs;
  DefinitionsLoadResult Defs;
  std::shared_ptr<SharedLogicHashMaps> HashMaps;
  std::shared_ptr<CapturingEngineLog> Log = std::make_shared<CapturingEngineLog>();
  test::GameServerDouble Server;
};

}  // namespace cairn::testsupport
