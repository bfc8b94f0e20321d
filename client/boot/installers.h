#pragma once
// The two containers of the client.
//
// The start-up container (InitializationServiceInstaller) is filled by the bootstrap object
// before the chain runs, choosing each start-up service by the configuration's load mode:
//
//   service                               Local                 Network                      ProviderNetwork
//   ISocialManager                        EditorSocialManager   SocialsManager               ProviderSocialManager
//   LoadGameVersionsTask (transient)      LoadGameVersionsLocal LoadGameVersionsFromNetTask* LoadGameVersionsLocal
//   DefinitionsLoadTask (transient)       DefinitionsFromResourcesLoader (DefinitionsLoadLocalTask in the editor)
//   GameTask<bundle manager>              by bundle mode: InitializeLocalBundleManagerTask / ...NetworkBundleManagerTask
//   GameTask<ResourceManager>             InitializeResourceManagerTask
//   the game contract's RPC client, CairnPayloadResolver (transient), NetworkManager   in every mode
//   GameTask<NetworkManager>              InitLocalNetworkTask  InitNetworkTask              InitLocalNetworkTask
//   AuthTask (transient)                  EditorSocialAuth      WithNetworkAuthTask          ProviderAuthTask
//   ICommandExecutorFactory               LocalExecutorsFactory NetworkCommandExecutorFactory LocalExecutorsFactory
//   InitializeCommandsAndLogicTask        the same in every mode
//   LoadGameDataTask (transient)          LoadSaveLocal         LoadSaveFromInternet         LoadSaveFromProvider
//   ICloudSave, CloudSavePusher, CloudPrefsSync                                           ProviderNetwork only
//
// (* when the configuration names a content network; without one, LoadGameVersionsLocal, whose
// record points at the game server the player named), plus the logger factory and the open
// generic Logger<T>. The network manager is made with the chain, before the version check
// stores the game server's end point, so it reads the end point from the configuration at each
// connect. The bootstrap has registered the
// event bridge, the configuration and the start-up's StartupPlatform before; the container is
// built with validation, so a binding whose constructor needs what nobody registers fails the
// build naming both.
//
// The final container (AfterInitializeServiceInstaller) is the game data's collection plus the
// client's scene-independent singleton components, set up one per frame in a fixed order, each
// adding 0.02 to the loading progress: the window manager, premium, the combat texts, the
// effects, rate-us, the daily reward, the sound controller, the enemy projectiles, the advert
// manager, the consumables' ticks, the effect pool, the ticks, the spawn controller, the reward
// for online time, the advert manager again (the same instance), the special and no-ads offers,
// the external offers, the remote configuration, the sound player, the buff ticks, home healing,
// the redirects, the pets' enclosure, the tutorial, a frame later the audio package, the push
// tracker (where local notifications exist) and the notifications manager. The components not
// written yet are stand-ins (client_singletons.h).

#include <filesystem>
#include <functional>
#include <memory>

#include "client/boot/config.h"
#include "client/boot/tasks/game_task.h"
#include "core/di/service_collection.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "net/auth/account_config.h"

namespace cairn {

class Config;
class InGameEventManager;
class SystemTimer;
namespace engine {
class Behaviour;
class World;
}  // namespace engine
namespace sdk {
class IGamesPlatform;
}  // namespace sdk
namespace async {
class Executor;
}  // namespace async
namespace auth {
class ISocialManager;
}  // namespace auth

// What the platform gives the start-up: the world the tasks run in, the log, the logic clock,
// the account service's settings, the games platform (null where there is none), the pool of
// the network's jobs and the clock of its waits.
struct StartupPlatform {
  engine::World* World = nullptr;
  std::shared_ptr<EngineLog> Log;
  std::shared_ptr<SystemTimer> Timer;
  auth::AccountConfig Account;
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> GamesPlatform;
  std::shared_ptr<async::Executor> Pool;
  // A wait of the network; null: real time.
  std::function<async::Task<void>(std::chrono::milliseconds, async::CancellationToken)> Delay;
};

class InitializationServiceInstaller {
 public:
  // std::out_of_range for a load mode or bundle mode outside the known ones.
  static void SetupGameInitializationServices(di::ServiceCollection& serviceCollection, const Config& config);
};

// What the main job (or a test) gives the game core before it wakes: the settings the
// configuration takes from outside its document, and the platform. The world's.
struct StartupSettings {
  ConfigSettings Config;
  StartupPlatform Platform;
  // The file the "Definitions" resource reads (cairn's --definitions, else the bundled one),
  // which its errors name; empty: they name the resource.
  std::filesystem::path DefinitionsFile;
};
void SetStartupSettings(engine::World& world, StartupSettings settings);
// The world's; without any set, the Local mode on the world's log and the client's clock.
StartupSettings StartupSettingsOf(engine::World& world);

class AfterInitializeServiceInstaller {
 public:
  // The achievement bridge and the game-stats reporter as singletons, then SetupSingletons.
  // host gives the waits.
  static async::Task<void> SetupGameServices(di::ServiceCollection& serviceCollection, const Config& config,
                                             engine::Behaviour& host);
  static async::Task<void> SetupSingletons(di::ServiceCollection& collection, engine::Behaviour& host);
};

// Adds to the loading screen's progress; the loading screen's own is recorded until it exists.
double& LoadingProgress(engine::World& world);

}  // namespace cairn
