#pragma once
// The save step of the start-up: the saved module states the logic core is built from (an empty
// list is a new game). The logic-core task runs one of these while it shows "Initializing
// save...":
//   LoadSaveLocal          (Local)            the local save "save.bin" (client/boot/save_loading.h):
//                                             an unusable save kept aside and reported and a new
//                                             game in its place, the flushed generation after a
//                                             power cut; a save that can be neither read nor kept
//                                             aside fails for good (FinalStartupError);
//   LoadSaveFromInternet   (Network)          the game server's saved game (GetUserData), taken
//                                             only from a Success reply;
//   LoadSaveFromProvider   (ProviderNetwork)  the local save after reconciling it with the cloud
//                                             slot "game_save", then the synced preferences raised
//                                             to the slot "player_prefs";
//   LoadEmptySaveTask      (none)             always a new game.
//
// The provider's reconciliation: the later of the cloud record and the local file wins (to the
// tick). A newer cloud record replaces the local save only when its bytes are a valid save: the
// local file is kept aside first ("save.bin.replaced-<UTC time>"), then replaced atomically; a
// record that is no save is reported and the local save kept. A local save that the start-up
// could not load (nor its flushed generation) is no game: a valid cloud record replaces it
// whatever the times, and its bytes are never pushed. A newer local save is pushed to
// the slot, but only when the slot was read (a record or an empty slot): after a read that
// failed, the cloud may hold a newer game of the player's, so nothing is pushed, and the save
// pusher waits too (CloudSaveReconciliation). Main thread only; a task outlives its run.

#include <filesystem>
#include <memory>
#include <string_view>

#include "client/boot/config.h"
#include "client/boot/tasks/game_task.h"
#include "client/cloud/cloud_save.h"
#include "core/modules/serializer_base.h"
#include "engine/time/wall_time.h"
#include "net/contract/network_manager.h"

namespace cairn {

class LoadGameDataTask : public GameTask<ModuleStateList> {
 public:
  using GameTask::GameTask;
};

class LoadEmptySaveTask final : public LoadGameDataTask {
 public:
  using LoadGameDataTask::LoadGameDataTask;

 protected:
  async::Task<ModuleStateList> OnRun() override { return async::FromResult(ModuleStateList{}); }
};

// The local save at path as the start-up takes it (see above), reported on the world's log.
ModuleStateList LoadLocalSaveForStartUp(engine::World& world, const std::filesystem::path& path);

class LoadSaveLocal final : public LoadGameDataTask {
 public:
  LoadSaveLocal(engine::World& world, std::shared_ptr<Config> config) : LoadGameDataTask(world), _config(std::move(config)) {}

 protected:
  async::Task<ModuleStateList> OnRun() override;

 private:
  std::shared_ptr<Config> _config;
};

class LoadSaveFromInternet final : public LoadGameDataTask {
 public:
  LoadSaveFromInternet(engine::World& world, std::shared_ptr<contract::NetworkManager> networkManager)
      : LoadGameDataTask(world), _networkManager(std::move(networkManager)) {}

 protected:
  async::Task<ModuleStateList> OnRun() override;

 private:
  std::shared_ptr<contract::NetworkManager> _networkManager;
};

class LoadSaveFromProvider final : public LoadGameDataTask {
 public:
  static constexpr std::string_view LOG_PREFIX = "[LoadSaveFromProvider]";
  // The kind in the name of a local save that a newer cloud save replaced.
  static constexpr std::string_view ReplacedSaveKind = "replaced";

  LoadSaveFromProvider(engine::World& world, std::shared_ptr<Config> config, std::shared_ptr<ICloudSave> cloudSave)
      : LoadGameDataTask(world), _config(std::move(config)), _cloudSave(std::move(cloudSave)) {}

  // The reconciliation above; localUpdated is the file's last write (UTC), kYearOne without one.
  void SyncCloudAndLocal(const CloudRead& cloud, const std::filesystem::path& localPath, bool localExists,
                         engine::WallTime localUpdated);
  // Raises the synced preferences to the slot's; never fails.
  async::Task<void> RestoreCloudPrefs();

 protected:
  async::Task<ModuleStateList> OnRun() override;

 private:
  std::shared_ptr<Config> _config;
  std::shared_ptr<ICloudSave> _cloudSave;
};

}  // namespace cairn
