/*
 * Fills the two service collections of the start-up. SetupGameInitializationServices reads the
 * load and bundle modes once and registers, for each step of the chain, the implementation that
 * fits them; the factories run later, when a service is resolved, and take their inputs from the
 * provider they are given. SetupGameServices then creates the game's singleton components one
 * after another, with a frame between them, and registers them without giving the container
 * ownership. Settings and loading progress are kept in the world's statics, so both phases and
 * their callers share them.
 */
#include "client/boot/installers.h"

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "client/boot/client_singletons.h"
#include "client/boot/config.h"
#include "client/offers/store_purchases.h"
#include "client/boot/tasks/auth_tasks.h"
#include "client/boot/tasks/bundle_manager_tasks.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "client/boot/tasks/game_versions_task.h"
#include "client/boot/tasks/logic_core_task.h"
#include "client/boot/tasks/network_tasks.h"
#include "client/boot/tasks/resource_manager_task.h"
#include "client/boot/tasks/save_tasks.h"
#include "client/cloud/cloud_prefs_sync.h"
#include "client/cloud/cloud_save.h"
#include "client/cloud/cloud_save_pusher.h"
#include "client/notifications/push_providers.h"
#include "client/config/remote_config_manager.h"
#include "client/events/in_game_event_manager.h"
#include "client/play/game_stats_reporter.h"
#include "client/play/google_play_achievement_system.h"
#include "client/resources/resource_manager.h"
#include "client/sound/sound_controller.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/population/spawn_controller.h"
#include "core/logging/engine_logger.h"
#include "core/logic/typed_logger.h"
#include "engine/app/application.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "net/auth/social_manager.h"
#include "net/contract/cairn_client.h"
#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_manager.h"
#include "net/contract/real_time_delays.h"
#include "net/relay/client_relay.h"
#include "net/time/shared_time.h"
#include "engine/async/worker_pool.h"
#include <optional>

namespace cairn {
namespace {

using contract::NetworkManager;
using NetworkTask = GameTask<std::shared_ptr<NetworkManager>>;
using BundleTask = GameTask<BundleManagerResult>;
using ResourcesTask = GameTask<std::shared_ptr<ResourceManager>>;

// Expands to one dependency per type, in the order written. The container cannot look inside a
// factory lambda, so this list is kept by hand: when a factory gains or loses a Get, directly or
// through WorldOf or IdentityServicesOf, change its list too.
template <class... T>
std::vector<di::ServiceDependency> Needs() {
  return {di::ServiceDependency{di::ServiceKey(typeid(T)), di::TypeDisplayName(typeid(T))}...};
}

template <class T>
std::shared_ptr<T> Get(di::IServiceProvider& sp) {
  return sp.GetRequiredService<T>();
}

// Needs a StartupPlatform whose World is set; StartupSettingsOf fills it in when the caller left
// it null.
engine::World& WorldOf(di::IServiceProvider& sp) { return *Get<StartupPlatform>(sp)->World; }

// Filled with plain pointers, which keep nothing alive: the event manager, the log and the
// preferences have to outlive the social manager that is built with them.
auth::IdentityServices IdentityServicesOf(di::IServiceProvider& sp) {
  const auto platform = Get<StartupPlatform>(sp);
  return {Get<InGameEventManager>(sp).get(), platform->Log.get(), &platform->World->App().Prefs()};
}

auth::RuntimePlatform AuthPlatformOf(const engine::Application& app) {
  switch (app.Platform()) {
    case engine::RuntimePlatform::Android: return auth::RuntimePlatform::Android;
    case engine::RuntimePlatform::IPhonePlayer: return auth::RuntimePlatform::IPhone;
    // A desktop build has no games platform: it signs in as the editor does, by its device.
    case engine::RuntimePlatform::LinuxPlayer: return auth::RuntimePlatform::EditorLinux;
    case engine::RuntimePlatform::WindowsPlayer: return auth::RuntimePlatform::EditorWindows;
    case engine::RuntimePlatform::OSXPlayer: return auth::RuntimePlatform::EditorMac;
    // An editor that reports none of the platforms above is treated as the Linux one, whatever
    // system it runs on; everything else becomes Other.
    default: return app.IsEditor() ? auth::RuntimePlatform::EditorLinux : auth::RuntimePlatform::Other;
  }
}

// The modes are checked as numbers because an enum read from configuration can hold a value
// outside its named ones. The mode switches below have no default case, so a load mode of 3 would
// pass through them and register nothing; here it throws std::out_of_range before the first
// registration.
void CheckModes(const Config& config) {
  const auto load = static_cast<int32_t>(config.LoadMode());
  if (load < 0 || load > 2) throw std::out_of_range("load mode " + std::to_string(load) + " is none of the known ones");
  const auto bundle = static_cast<int32_t>(config.BundleMode());
  if (bundle < 0 || bundle > 1) throw std::out_of_range("bundle mode " + std::to_string(bundle) + " is none of the known ones");
}

// The connect payload's facts from the configuration, read at every connect.
class ConfigConnectConfig final : public contract::IConnectConfig {
 public:
  explicit ConfigConnectConfig(std::shared_ptr<Config> config) : config_(std::move(config)) {}
  std::string GameName() const override { return config_->GameName(); }
  Nullable<contract::Version> GameVersion() const override { return config_->GameVersionAsVersion(); }
  int32_t DefinitionsVersion() const override {
    // Gives 0 until the version check has stored a record. The record is read on each call, so a
    // definitions version replaced by the A/B step is seen by later connects.
    return config_->GameVersionInfo() ? config_->GameVersionInfo()->DefinitionsVersion : 0;
  }
  std::string DeviceUniqueIdentifier() const override { return config_->DeviceUniqueIdentifier(); }
  async::CancellationToken GlobalCancellationToken() const override { return config_->GlobalCancellationToken().Token(); }

 private:
  std::shared_ptr<Config> config_;
};

// The identity the connect payload asks: the social manager's, when it is a source of one.
class SocialIdentitySource final : public contract::IIdentitySource {
 public:
  explicit SocialIdentitySource(std::shared_ptr<auth::ISocialManager> social) : social_(std::move(social)) {}
  std::shared_ptr<contract::IServerIdentity> Identity() const override {
    // The cast asks whether the concrete manager also implements the contract's interface; if it
    // does, its own answer wins over the plain ISocialManager one. social_ must not be null, since
    // the fallback dereferences it.
    if (auto* source = dynamic_cast<contract::IIdentitySource*>(social_.get())) return source->Identity();
    return social_->Identity();
  }

 private:
  std::shared_ptr<auth::ISocialManager> social_;
};

// The platform's wait, else one in real time.
contract::NetworkManager::DelayFunction DelayOf(const StartupPlatform& platform) {
  // A delay function set on the platform replaces real time for all users of DelayOf, here the
  // payload resolver and the network manager.
  if (platform.Delay) return platform.Delay;
  auto real = std::make_shared<contract::RealTimeDelays>();
  // The lambda holds the shared pointer, so the RealTimeDelays object lives as long as any copy of
  // the returned function.
  return [real](std::chrono::milliseconds d, async::CancellationToken t) { return real->Delay(d, std::move(t)); };
}

// Converts by number, so the two enums must keep the same values for the same modes; reordering
// one of them would silently select another mode.
contract::ConfigLoadMode ContractModeOf(LoadModes mode) { return static_cast<contract::ConfigLoadMode>(mode); }

// Registers one social manager per container, its class chosen by mode. The Local one takes just
// the services and the account, while the other two also take the device's platform and the
// GamesPlatform source. A mode outside the three would register nothing, which is why CheckModes
// runs before this.
void InstallAuthServices(di::ServiceCollection& services, LoadModes mode) {
  switch (mode) {
    case LoadModes::Local:
      services.AddSingletonFactory<auth::ISocialManager>(
          [](di::IServiceProvider& sp) {
            return std::make_shared<auth::EditorSocialManager>(IdentityServicesOf(sp), Get<StartupPlatform>(sp)->Account);
          },
          Needs<StartupPlatform, InGameEventManager>());
      break;
    case LoadModes::Network:
      services.AddSingletonFactory<auth::ISocialManager>(
          [](di::IServiceProvider& sp) {
            const auto platform = Get<StartupPlatform>(sp);
            return std::make_shared<auth::SocialsManager>(IdentityServicesOf(sp), platform->Account,
                                                          AuthPlatformOf(platform->World->App()), platform->GamesPlatform);
          },
          Needs<StartupPlatform, InGameEventManager>());
      break;
    case LoadModes::ProviderNetwork:
      services.AddSingletonFactory<auth::ISocialManager>(
          [](di::IServiceProvider& sp) {
            const auto platform = Get<StartupPlatform>(sp);
            return std::make_shared<auth::ProviderSocialManager>(IdentityServicesOf(sp), platform->Account,
                                                                 AuthPlatformOf(platform->World->App()),
                                                                 platform->GamesPlatform);
          },
          Needs<StartupPlatform, InGameEventManager>());
      break;
  }
}

// Registers the transport, the relay, the payload resolver, the network manager and the chain's
// network task. The manager is registered in all load modes; what differs is the task that
// receives it. Values known now, such as the disconnect timeout, are copied into the settings,
// while those that the chain finds out later, the game server and the relay's end point, are
// passed as functions to be asked when needed.
void SetupNetwork(di::ServiceCollection& services, const Config& config) {
  // The contract's status codes name the server's refusals; known before the first of them.
  if (!rpc::StatusCode::IsEnumRegistered<contract::ConnectionErrors>()) contract::EnumContract::Register();
  contract::CairnClientSettings client;
  // A negative timeout becomes 0 before the unsigned cast; without the max, -1 would turn into
  // 4294967295 ms, about 49 days.
  client.DisconnectTimeoutMs = static_cast<uint32_t>(std::max(config.DisconnectTimeout(), 0));
  contract::AddCairnClient(services, client);
  // Started by the chain only for a version record whose game server is reached by TCP.
  services.AddSingletonFactory<relay::ClientRelay>(
      [](di::IServiceProvider& sp) {
        return std::make_shared<relay::ClientRelay>(Get<ILoggerFactory>(sp)->CreateLogger("Net.Relay.ClientRelay"));
      },
      Needs<ILoggerFactory>());
  // Transient, so each resolve builds a new resolver with its own serializer; the network manager
  // below takes its one over by move. The identity and the configuration behind it are shared and
  // are read through the two adapters above.
  services.AddTransientFactory<contract::CairnPayloadResolver>(
      [](di::IServiceProvider& sp) {
        return std::make_shared<contract::CairnPayloadResolver>(
            std::make_shared<SocialIdentitySource>(Get<auth::ISocialManager>(sp)),
            std::make_shared<ConfigConnectConfig>(Get<Config>(sp)), std::make_shared<contract::NetworkSerializer>(),
            DelayOf(*Get<StartupPlatform>(sp)));
      },
      Needs<StartupPlatform, auth::ISocialManager, Config>());
  services.AddSingletonFactory<NetworkManager>(
      [client](di::IServiceProvider& sp) {
        const auto platform = Get<StartupPlatform>(sp);
        const auto config = Get<Config>(sp);
        auto loggers = Get<ILoggerFactory>(sp);
        auto resolver = Get<contract::CairnPayloadResolver>(sp);
        // The relay, once the chain has started it, takes the datagrams of the port it named only;
        // the first client is made before then, so each asks as its transport starts.
        contract::CairnClientSettings relayed = client;
        // The lambda shares ownership of the relay, so the end point can still be asked for after
        // this factory has returned.
        relayed.LocalEndPointSource = [relay = Get<relay::ClientRelay>(sp)] { return relay->TransportEndPoint(); };
        contract::NetworkManagerSettings settings;
        settings.LoadMode = ContractModeOf(config->LoadMode());
        // Made with the chain, before the version check stores the game server: read at connect.
        std::weak_ptr<Config> source = config;
        // The weak pointer lets the manager ask for the current end point without keeping the
        // configuration alive. Once the configuration is gone the answer is nullopt, the same type
        // as for a server that is not known.
        settings.GameServerIpEndPointSource = [source]() -> std::optional<rpc::IpEndPoint> {
          const std::shared_ptr<Config> live = source.lock();
          return live ? live->GameServerIpEndPoint() : std::nullopt;
        };
        // Unlike the end point, the token is taken once, here, so the configuration's cancellation
        // source must already be the one the whole run uses.
        settings.GlobalCancellationToken = config->GlobalCancellationToken().Token();
        return NetworkManager::Create(Get<InGameEventManager>(sp).get(), loggers,
                                      [loggers, pool = platform->Pool, relayed] {
                                        // The manager receives a way to build clients, not a
                                        // finished one. Loggers, pool and settings are captured by
                                        // value, so a client can be built after the locals of this
                                        // factory are gone.
                                        return contract::BuildCairnClient(loggers, pool, relayed);
                                      },
                                      std::move(resolver), settings, DelayOf(*platform), platform->Pool);
      },
      Needs<StartupPlatform, Config, ILoggerFactory, contract::CairnPayloadResolver, relay::ClientRelay,
            InGameEventManager>());
  // Only Network mode gets InitNetworkTask; Local and ProviderNetwork both take the local task.
  // Both are registered under the NetworkTask base type, so the rest of the chain does not depend
  // on the choice.
  if (config.LoadMode() == LoadModes::Network) {
    services.AddSingletonFactory<NetworkTask>(
        [](di::IServiceProvider& sp) { return std::make_shared<InitNetworkTask>(WorldOf(sp), Get<NetworkManager>(sp)); },
        Needs<StartupPlatform, NetworkManager>());
  } else {
    services.AddSingletonFactory<NetworkTask>(
        [](di::IServiceProvider& sp) { return std::make_shared<InitLocalNetworkTask>(WorldOf(sp), Get<NetworkManager>(sp)); },
        Needs<StartupPlatform, NetworkManager>());
  }
}

// Registers the sign-in task that goes with the social manager chosen by InstallAuthServices, so
// the two switches must stay in step. The task is transient but the manager is a singleton, so a
// second task would work on the same sign-in state. The Local task takes no event manager.
void SetupAuth(di::ServiceCollection& services, LoadModes mode) {
  switch (mode) {
    case LoadModes::Local:
      services.AddTransientFactory<AuthTask>(
          [](di::IServiceProvider& sp) { return std::make_shared<EditorSocialAuth>(WorldOf(sp), Get<auth::ISocialManager>(sp)); },
          Needs<StartupPlatform, auth::ISocialManager>());
      break;
    case LoadModes::Network:
      services.AddTransientFactory<AuthTask>(
          [](di::IServiceProvider& sp) {
            return std::make_shared<WithNetworkAuthTask>(WorldOf(sp), Get<auth::ISocialManager>(sp), Get<InGameEventManager>(sp));
          },
          Needs<StartupPlatform, auth::ISocialManager, InGameEventManager>());
      break;
    case LoadModes::ProviderNetwork:
      services.AddTransientFactory<AuthTask>(
          [](di::IServiceProvider& sp) {
            return std::make_shared<ProviderAuthTask>(WorldOf(sp), Get<auth::ISocialManager>(sp), Get<InGameEventManager>(sp));
          },
          Needs<StartupPlatform, auth::ISocialManager, InGameEventManager>());
      break;
  }
}

// Registers the source of command executors and the logic task that uses it. Network mode sends to
// the network factory; Local and ProviderNetwork share the local one, which needs neither the
// network manager nor the event manager.
void SetupCommandsInit(di::ServiceCollection& services, LoadModes mode) {
  if (mode == LoadModes::Network) {
    services.AddSingletonFactory<ICommandExecutorFactory>(
        [](di::IServiceProvider& sp) {
          const auto platform = Get<StartupPlatform>(sp);
          // An aliasing shared_ptr over an empty owner: it points at the main loop without owning
          // it, so releasing the last copy deletes nothing. The loop belongs to the world, which
          // must outlive the executors that use it.
          std::shared_ptr<async::Executor> report(std::shared_ptr<void>(), &platform->World->MainThread().Loop());
          return std::make_shared<NetworkCommandExecutorFactory>(Get<NetworkManager>(sp), Get<Config>(sp),
                                                                 Get<InGameEventManager>(sp), *platform->Timer,
                                                                 platform->Log, platform->Pool, report);
        },
        Needs<StartupPlatform, NetworkManager, Config, InGameEventManager>());
  } else {
    services.AddSingletonFactory<ICommandExecutorFactory>(
        [](di::IServiceProvider& sp) {
          const auto platform = Get<StartupPlatform>(sp);
          // The timer is dereferenced without a check, so the platform must carry one;
          // StartupSettingsOf supplies the shared clock when none was given.
          return std::make_shared<LocalExecutorsFactory>(Get<Config>(sp), *platform->Timer, platform->Log);
        },
        Needs<StartupPlatform, Config>());
  }
  // The logic task keeps the sub-tasks it runs.
  services.AddSingletonFactory<InitializeCommandsAndLogicTask>(
      [](di::IServiceProvider& sp) {
        auto definitions = Get<DefinitionsLoadTask>(sp);
        auto save = Get<LoadGameDataTask>(sp);
        auto factory = Get<ICommandExecutorFactory>(sp);
        const auto platform = Get<StartupPlatform>(sp);
        // The task is given its sub-tasks and the factory as dereferenced objects, not as shared
        // pointers, so on its own it would not keep them alive. The two load tasks are registered
        // as transient, and these locals may be their only owners.
        auto* task = new InitializeCommandsAndLogicTask(*platform->World, *definitions, *save, *factory, platform->Timer);
        // The deleter's captures tie the three lifetimes to the task's. The task is deleted in the
        // deleter's body while the captures still hold their objects, so its destructor can still
        // use them; they are released only when the deleter itself is destroyed.
        return std::shared_ptr<InitializeCommandsAndLogicTask>(
            task, [definitions, save, factory](InitializeCommandsAndLogicTask* made) { delete made; });
      },
      Needs<StartupPlatform, DefinitionsLoadTask, LoadGameDataTask, ICommandExecutorFactory>());
}

// Registers where the saved game comes from: the configuration for Local, the network manager for
// Network, and the configuration together with the cloud save for ProviderNetwork. The last one
// depends on ICloudSave, which SetupCloudSave registers for that same mode and no other.
void SetupSave(di::ServiceCollection& services, LoadModes mode) {
  switch (mode) {
    case LoadModes::Local:
      services.AddTransientFactory<LoadGameDataTask>(
          [](di::IServiceProvider& sp) { return std::make_shared<LoadSaveLocal>(WorldOf(sp), Get<Config>(sp)); },
          Needs<StartupPlatform, Config>());
      break;
    case LoadModes::Network:
      services.AddTransientFactory<LoadGameDataTask>(
          [](di::IServiceProvider& sp) { return std::make_shared<LoadSaveFromInternet>(WorldOf(sp), Get<NetworkManager>(sp)); },
          Needs<StartupPlatform, NetworkManager>());
      break;
    case LoadModes::ProviderNetwork:
      services.AddTransientFactory<LoadGameDataTask>(
          [](di::IServiceProvider& sp) {
            return std::make_shared<LoadSaveFromProvider>(WorldOf(sp), Get<Config>(sp), Get<ICloudSave>(sp));
          },
          Needs<StartupPlatform, Config, ICloudSave>());
      break;
  }
}

void SetupCloudSave(di::ServiceCollection& services, LoadModes mode) {
  // In the other modes the three services below stay unregistered, so nothing registered for Local
  // or Network may require them.
  if (mode != LoadModes::ProviderNetwork) return;
  services.AddSingletonFactory<ICloudSave>(
      [](di::IServiceProvider& sp) {
        const auto platform = Get<StartupPlatform>(sp);
        // The clock lambda captures this plain pointer and not the provider, which may be gone
        // when the time is asked for. The world has to outlive the cloud save.
        engine::World* world = platform->World;
        // GamesPlatform is an optional function: when it is not set, the cloud save is made with a
        // null platform. Here it is called at once, whereas the social managers receive the
        // function itself.
        return std::make_shared<GoogleCloudSave>(platform->GamesPlatform ? platform->GamesPlatform() : nullptr,
                                                 platform->Log, [world] { return world->App().WallClock().UtcNow(); });
      },
      Needs<StartupPlatform>());
  // Made only when resolved: registering it starts nothing. It shares its ICloudSave singleton
  // with the save loader and CloudPrefsSync, so all three work on one cloud save object.
  services.AddSingletonFactory<CloudSavePusher>(
      [](di::IServiceProvider& sp) {
        return std::make_shared<CloudSavePusher>(WorldOf(sp), Get<Config>(sp)->LocalSavePath(), Get<InGameEventManager>(sp),
                                                 Get<ICloudSave>(sp));
      },
      Needs<StartupPlatform, Config, InGameEventManager, ICloudSave>());
  services.AddSingletonFactory<CloudPrefsSync>(
      [](di::IServiceProvider& sp) {
        return std::make_shared<CloudPrefsSync>(WorldOf(sp), Get<InGameEventManager>(sp), Get<ICloudSave>(sp));
      },
      Needs<StartupPlatform, InGameEventManager, ICloudSave>());
}

struct StartupSettingsSlot {
  // Empty until SetStartupSettings is called, which StartupSettingsOf treats as default settings.
  std::optional<StartupSettings> Settings;
};

struct LoadingProgressSlot {
  double Value = 0;
};

// The typed part of a singleton's set-up: the instance made and registered.
template <class T>
void MakeAndRegister(di::ServiceCollection& collection, engine::World& world) {
  // The component is created in the world and stays the world's. The container gets an aliasing
  // pointer with no owner, so destroying the container does not delete a component that the scene
  // still holds.
  T& made = SingletonComponents::Create<T>(world);
  collection.AddSingletonInstance<T>(std::shared_ptr<T>(std::shared_ptr<void>(), &made));
}

using SingletonStep = void (*)(di::ServiceCollection&, engine::World&);

// One step of the singleton set-up: the progress, a frame, the instance registered. One
// routine for every type, so that each adds only its typed part.
async::Task<void> SetupSingleton(di::ServiceCollection& collection, engine::Behaviour& host, const std::type_info& type,
                                 SingletonStep make) {
  engine::World& world = host.GetWorld();
  // Progress moves before the frame wait, so the loading screen can draw the new value before the
  // instance is made. The list below takes 26 steps, or 27 with the pop-up tracker, which adds
  // 0.52 or 0.54 in total.
  LoadingProgress(world) += 0.02;
  const std::string name = engine::detail::SimpleTypeName(type);
  world.Log().Log("Setupping " + name);
  // Yields a frame so that the set-up does not run as one long stall. The collection and the host
  // are held by reference across this wait and must outlive the routine.
  co_await host.WaitNextFrame();
  make(collection, world);
  world.Log().Log("End setupping " + name);
}

// Not a coroutine itself: it passes the inner task straight through, with the typed part reduced
// to a function pointer.
template <class T>
async::Task<void> SetupSingleton(di::ServiceCollection& collection, engine::Behaviour& host) {
  return SetupSingleton(collection, host, typeid(T), &MakeAndRegister<T>);
}

}  // namespace

// Replaces the whole earlier setting, and reaches only later calls of StartupSettingsOf, as that
// returns copies.
void SetStartupSettings(engine::World& world, StartupSettings settings) {
  world.Statics().Get<StartupSettingsSlot>().Settings = std::move(settings);
}

// Works on a copy and fills the gaps there; the defaults are not written back to the slot. When no
// pool was set, each call therefore makes a new one, so take the settings once and pass the result
// on. The default timer points at the process-wide SharedTime without owning it.
StartupSettings StartupSettingsOf(engine::World& world) {
  StartupSettings settings = world.Statics().Get<StartupSettingsSlot>().Settings.value_or(StartupSettings{});
  StartupPlatform& platform = settings.Platform;
  if (!platform.World) platform.World = &world;
  if (!platform.Log) platform.Log = world.LogPtr();
  if (!platform.Timer) platform.Timer = std::shared_ptr<SystemTimer>(std::shared_ptr<void>(), &SharedTime::Instance());
  if (!platform.Pool) platform.Pool = std::make_shared<async::WorkerPool>(2);
  return settings;
}

// Returns a reference into the world's statics, so callers both read and advance the one value; it
// starts at 0.
double& LoadingProgress(engine::World& world) { return world.Statics().Get<LoadingProgressSlot>().Value; }

// The modes are checked first, so a bad configuration throws with the collection still untouched.
// StartupPlatform, Config and InGameEventManager are not registered here, although the factories
// ask for them: the caller has to put them in the same collection. The order of the registrations
// below is free, since no factory runs until something is resolved.
void InitializationServiceInstaller::SetupGameInitializationServices(di::ServiceCollection& services, const Config& config) {
  CheckModes(config);
  const LoadModes mode = config.LoadMode();
  services.AddSingletonFactory<ILoggerFactory>(
      [](di::IServiceProvider& sp) { return std::make_shared<EngineLoggerFactory>(Get<StartupPlatform>(sp)->Log); },
      Needs<StartupPlatform>());
  services.AddOpenGenericTransient<Logger>();
  InstallAuthServices(services, mode);

  // Both conditions must hold. Network mode without VersionsFromContentNetwork uses
  // LoadGameVersionsLocal, as the other two modes do.
  if (mode == LoadModes::Network && config.VersionsFromContentNetwork()) {
    services.AddTransientFactory<LoadGameVersionsTask>(
        [](di::IServiceProvider& sp) {
          return std::make_shared<LoadGameVersionsFromNetTask>(WorldOf(sp), Get<InGameEventManager>(sp), Get<Config>(sp));
        },
        Needs<StartupPlatform, InGameEventManager, Config>());
  } else {
    services.AddTransientFactory<LoadGameVersionsTask>(
        [](di::IServiceProvider& sp) { return std::make_shared<LoadGameVersionsLocal>(WorldOf(sp), Get<Config>(sp)); },
        Needs<StartupPlatform, Config>());
  }

  // The class is chosen when the task is resolved, because whether the application is an editor is
  // asked of the world. The mode is captured by value, as the config reference belongs to the
  // caller and may be gone by then.
  services.AddTransientFactory<DefinitionsLoadTask>(
      [mode](di::IServiceProvider& sp) -> std::shared_ptr<DefinitionsLoadTask> {
        engine::World& world = WorldOf(sp);
        // Both conditions must hold: Local mode in an editor takes the local task, while Local
        // mode in a player build, or Network mode in an editor, falls through to the resources
        // loader.
        if (mode != LoadModes::Network && world.App().IsEditor()) return std::make_shared<DefinitionsLoadLocalTask>(world);
        return std::make_shared<DefinitionsFromResourcesLoader>(world);
      },
      Needs<StartupPlatform>());

  // Chosen by the bundle mode alone, so any load mode can be paired with local or network bundles.
  // Only the network task needs the social manager and the event manager.
  if (config.BundleMode() == BundleMode::Local) {
    services.AddSingletonFactory<BundleTask>(
        [](di::IServiceProvider& sp) {
          return std::make_shared<InitializeLocalBundleManagerTask>(WorldOf(sp), Get<Config>(sp));
        },
        Needs<StartupPlatform, Config>());
  } else {
    services.AddSingletonFactory<BundleTask>(
        [](di::IServiceProvider& sp) {
          return std::make_shared<InitializeNetworkBundleManagerTask>(WorldOf(sp), Get<InGameEventManager>(sp), Get<Config>(sp),
                                                                      Get<auth::ISocialManager>(sp));
        },
        Needs<StartupPlatform, InGameEventManager, Config, auth::ISocialManager>());
  }
  // Wraps whichever bundle task was registered above; both are singletons, so running the resource
  // task again works with the same bundle task.
  services.AddSingletonFactory<ResourcesTask>(
      [](di::IServiceProvider& sp) {
        return std::make_shared<InitializeResourceManagerTask>(WorldOf(sp), Get<BundleTask>(sp));
      },
      Needs<StartupPlatform, BundleTask>());

  SetupNetwork(services, config);
  SetupAuth(services, mode);
  SetupCommandsInit(services, mode);
  SetupSave(services, mode);
  SetupCloudSave(services, mode);
}

// The two Register calls run without waiting; only the singleton components are spread over
// frames. The collection and the host must stay alive until the returned task has completed.
async::Task<void> AfterInitializeServiceInstaller::SetupGameServices(di::ServiceCollection& serviceCollection,
                                                                     const Config&, engine::Behaviour& host) {
  client::GooglePlayAchievementSystem::Register(serviceCollection, host.GetWorld());
  client::GameStatsReporter::Register(serviceCollection, host.GetWorld());
  co_await SetupSingletons(serviceCollection, host);
}

// Each step is awaited before the next begins, so the order of the lines is the order of creation,
// and a component may count on those listed above it being present. Moving a line changes that. A
// step that throws ends the routine there, leaving the earlier components made and registered.
async::Task<void> AfterInitializeServiceInstaller::SetupSingletons(di::ServiceCollection& collection, engine::Behaviour& host) {
  co_await SetupSingleton<ui::UiWindowsManager>(collection, host);
  co_await SetupSingleton<client::PremiumController>(collection, host);
  co_await SetupSingleton<CombatIndicateShower>(collection, host);
  co_await SetupSingleton<effects::EffectsController>(collection, host);
  co_await SetupSingleton<client::RateUsController>(collection, host);
  co_await SetupSingleton<client::DailyRewardController>(collection, host);
  co_await SetupSingleton<SoundController>(collection, host);
  co_await SetupSingleton<ProjectileController>(collection, host);
  co_await SetupSingleton<client::AdvertisementManager>(collection, host);
  co_await SetupSingleton<client::ConsumablesTickController>(collection, host);
  co_await SetupSingleton<effects::VFXPool>(collection, host);
  co_await SetupSingleton<client::TickController>(collection, host);
  co_await SetupSingleton<SpawnController>(collection, host);
  co_await SetupSingleton<client::RewardForOnlineTimeManager>(collection, host);
  co_await SetupSingleton<client::AdvertisementManager>(collection, host);
  co_await SetupSingleton<client::SpecialOfferController>(collection, host);
  co_await SetupSingleton<client::NoAdsOfferController>(collection, host);
  co_await SetupSingleton<client::ExternalOfferSystem>(collection, host);
  co_await SetupSingleton<RemoteConfigManager>(collection, host);
  co_await SetupSingleton<client::SoundPlayer>(collection, host);
  co_await SetupSingleton<BuffsTickController>(collection, host);
  co_await SetupSingleton<HomeRegenManager>(collection, host);
  co_await SetupSingleton<client::RedirectController>(collection, host);
  co_await SetupSingleton<client::PetsEnclosureController>(collection, host);
  co_await SetupSingleton<client::TutorialController>(collection, host);
  // The audio package's own instance, a frame later.
  co_await host.WaitNextFrame();
  // Made outside SetupSingleton, so it adds nothing to the loading progress and writes no set-up
  // log lines.
  client::AudioPackage& audio = SingletonComponents::Create<client::AudioPackage>(host.GetWorld());
  // Registered without ownership, as in MakeAndRegister: the world keeps the component.
  collection.AddSingletonInstance<client::AudioPackage>(
      std::shared_ptr<client::AudioPackage>(std::shared_ptr<void>(), &audio));
  // Only where local notifications exist (Android 8.0 and later, the editors): elsewhere there
  // is nothing to switch on.
  if (PushAndroidHelper::IsOreoOrAboveOrEditor(host.GetWorld())) {
    // Elsewhere the type stays unregistered, so code that runs on all devices must ask for it as
    // an optional service.
    co_await SetupSingleton<client::PushOnPopUpTracker>(collection, host);
  }
  co_await SetupSingleton<ui::NotificationsManager>(collection, host);
  // The in-app store's purchases stand beside the container: nothing resolves them, and the
  // start-up's frames and progress stay the container's.
  SingletonComponents::Create<client::StorePurchases>(host.GetWorld());
}

}  // namespace cairn
