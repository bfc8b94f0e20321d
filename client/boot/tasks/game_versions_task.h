#pragma once
// The game-versions step of the start-up ("Loading versions data..."): the table of every client
// version the back end serves, in its document's order (its last version is the newest one
// offered). Two tasks give it, one per load mode:
//   LoadGameVersionsLocal        a fixed table of one record for the running version: definitions
//                                version 5, bundle manifest "NA2", no game server (the one the
//                                player named, in the Network mode), never closed for works, no
//                                update offered (Local and ProviderNetwork, and Network when the
//                                configuration names no content network);
//   LoadGameVersionsFromNetTask  the document "GameVersions.json" from the content network,
//                                tried again every second until it comes (Network).
//
// The document (ParseGameVersions) is one JSON object: each member is a client version
// ("0.56.3.3231") whose value is its record, with the members DefinitionsVersion (a number),
// BundleManifest, GameServerIp, IdentityUrl and AuthServerUrl (texts) and ServerWorks and
// CanUpdate (true or false). Member names of a record match without regard to letter case;
// absent or null members keep their defaults, and others are ignored. A version named twice
// keeps its first place with its last record.

#include <memory>
#include <stdexcept>
#include <string>

#include "client/boot/config.h"
#include "client/boot/game_version_info.h"
#include "client/boot/tasks/game_task.h"
#include "client/events/in_game_event_manager.h"

namespace cairn {

// A text that is no game-versions document: what is wrong, and where.
class GameVersionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The table a game-versions document holds (see above). Throws GameVersionsError.
GameVersionsTable ParseGameVersions(const std::string& text);

class LoadGameVersionsTask : public GameTask<GameVersionsTable> {
 public:
  using GameTask::GameTask;
  std::string GetStatusMessage() const override { return "Loading versions data..."; }
};

class LoadGameVersionsLocal final : public LoadGameVersionsTask {
 public:
  LoadGameVersionsLocal(engine::World& world, std::shared_ptr<Config> config)
      : LoadGameVersionsTask(world), _config(std::move(config)) {}

  // The running version's fixed record.
  static GameVersionsTable LocalTable(const Config& config);

 protected:
  async::Task<GameVersionsTable> OnRun() override;

 private:
  std::shared_ptr<Config> _config;
};

class LoadGameVersionsFromNetTask final : public LoadGameVersionsTask {
 public:
  LoadGameVersionsFromNetTask(engine::World& world, std::shared_ptr<InGameEventManager> eventManager,
                              std::shared_ptr<Config> config)
      : LoadGameVersionsTask(world), _eventManager(std::move(eventManager)), _config(std::move(config)) {}

 protected:
  async::Task<GameVersionsTable> OnRun() override;

 private:
  std::shared_ptr<InGameEventManager> _eventManager;
  std::shared_ptr<Config> _config;
};

}  // namespace cairn
