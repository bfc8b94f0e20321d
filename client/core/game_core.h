#pragma once
// The client's root object: one per app, kept across scene loads. Every other client part
// reaches the game through it: the command facade, the definitions, the event bridge, and the
// services of the running game (GetService).
//
//   GameCore* core = GameCore::Instance(world);
//   if (core && core->IsInitialized()) SetUp(core->SharedLogicCommands());
//   else core->GameEvents().SubscribeTo(BindEventHandler<&View::OnGameCoreInitialize>(this));
//
// The start-up hook calls InitializeGameCore, which makes the root from the template "~GameCore"
// (RegisterGameCoreResources: the root and, below it, the architecture manager, whose services
// come up meanwhile). At its first activation the root makes its event bridge; a frame later
// it loads the configuration, fills and builds the start-up container
// (InitializationServiceInstaller, validated), applies the stored settings, takes the social
// manager (and in the ProviderNetwork mode the cloud save with its pusher and preferences sync),
// sets up analytics, listens for the version events and starts the chain (StartInitialTask),
// then sets up push notifications. The chain starts the start-up container's TCP relay
// (relay::ClientRelay) for a version record whose game server is reached through it.
//
// After the chain: the facade's command start and end lock and unlock the bridge (a command's
// logic events reach client handlers after it) and its failures go to ProcessSharedLogicFail,
// the bridge adopts the logic core's bus, the final container is built
// (AfterInitializeServiceInstaller), IsInitialized turns true, GameCoreInitializeEvent is pushed
// and the session-start command runs (IsSessionStarted). Tests that boot no chain give a ready
// runtime to CompleteInitialization.
//
// A reset (ResetGameAndReload) first stops everything that could write the old game again (the
// executor's saving, the cloud save pusher and the preferences sync), then deletes the cloud
// slots, each whatever became of the other, the save with its flushed generation and every
// preference, and reloads; in the Network mode it asks the server to delete the player instead.
//
// A chain that fails, or a setup that throws, shows "Fail to initialize game" (";(", "OK", which
// quits), and StartupFailure() tells why. A failed command, a refused game version and the back
// key show their dialogs through the world's BootstrapUi (bootstrap_ui.h).
//
// The instance is the world's (a world static), so every test and every reload starts with
// none. A second GameCore activating while one lives is refused with std::logic_error "Must be
// only one GameCore in game".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/di/service_provider.h"
#include "core/events/client_events.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "services/service_addresses.h"

namespace cairn {

// The app was paused (IsPause) or resumed; pushed through the client's event bridge.
struct GameCorePauseEvent {
  bool IsPause = false;
  CAIRN_EVENT(GameCorePauseEvent, "Core");
};
enum class CommandResultCode : uint8_t;

// A logic command failed.
struct GameCoreErrorEvent {
  CommandResultCode ResultCode{};
  CAIRN_EVENT(GameCoreErrorEvent, "Core");
};
struct UpdateAppPopUpShowEvent {
  std::string LastAvailableGameVersion;
  bool IsForceUpdate = false;
  CAIRN_EVENT(UpdateAppPopUpShowEvent, "Core");
};
struct UpdateAppPopUpCloseEvent {
  bool IsAgree = false;
  std::string LastAvailableGameVersion;
  bool IsForceUpdate = false;
  CAIRN_EVENT(UpdateAppPopUpCloseEvent, "Core");
};

class ArchitectureManager;
class Commands;
class CommandFacadeBase;
class Config;
class Definitions;
class EventManager;
class InGameEventManager;
struct ExecutionFailReason;
struct OnLoadGameVersionEvent;
namespace contract {
struct GameIncompatibleWithServerEvent;
}  // namespace contract
namespace auth {
class ISocialManager;
class IdentityProviderBase;
}  // namespace auth
namespace engine {
class World;
}

// What start-up hands the root when the logic core is ready.
struct GameCoreRuntime {
  // The facade, seen as its base class for the hooks: both name the same object.
  Commands* SharedLogicCommands = nullptr;
  CommandFacadeBase* Facade = nullptr;
  std::shared_ptr<cairn::Definitions> Definitions;
  // The logic core's bus, which the bridge adopts.
  std::shared_ptr<EventManager> LogicEvents;
  // Owns what the pointers above point into (cores, executor, facade) for as long as the root
  // keeps the runtime.
  std::shared_ptr<void> Keep;
};

// The root's template "~GameCore" with the architecture manager below it, whose services ask
// addresses; once per world.
void RegisterGameCoreResources(engine::World& world, const ServiceAddresses& addresses = {});

class GameCore final : public engine::Behaviour {
 public:
  // The live root of the world, or null.
  static GameCore* Instance(engine::World& world);
  static bool HasInstance(engine::World& world) { return Instance(world) != nullptr; }

  // The start-up hook's: logs "Create Game Core", keeps the screen on, reports unobserved task
  // failures ("Handle from task ...") and makes the root.
  static void InitializeGameCore(engine::World& world);
  // The root from "~GameCore", kept across scene loads; std::logic_error "GameCore already
  // created" while one lives.
  static GameCore& CreateInstance(engine::World& world);

  GameCore();
  GameCore(const GameCore& original);
  ~GameCore() override;

  // The client event bridge; made at the first activation, on the world's main thread.
  InGameEventManager& GameEvents();
  bool HasGameEvents() const { return gameEvents_ != nullptr; }

  bool IsInitialized() const { return initialized_; }
  bool IsSessionStarted() const { return sessionStarted_; }
  void SetSessionStarted() { sessionStarted_ = true; }
  // While start-up runs, its current status text.
  const std::string& StatusMessage() const { return statusMessage_; }
  void SetStatusMessage(std::string text) { statusMessage_ = std::move(text); }
  // Why the start-up stopped, once it has; empty while it runs or after it succeeded.
  const std::string& StartupFailure() const { return startupFailure_; }

  // Throw std::logic_error before the logic is wired in.
  Commands& SharedLogicCommands() const;
  const std::shared_ptr<Definitions>& GetDefinitions() const;
  // Set during setup (the social manager) and when the chain has finished (the identity).
  const std::shared_ptr<auth::ISocialManager>& SocialsManager() const { return socials_; }
  const std::shared_ptr<auth::IdentityProviderBase>& Identity() const { return identity_; }
  // Null until setup has loaded it.
  const std::shared_ptr<cairn::Config>& GetConfig() const { return config_; }
  // The architecture manager the template carries, or null.
  cairn::ArchitectureManager* ArchitectureManager() const;

  // The current container's answer: the start-up one, then the final one; null when the type
  // is not registered (or before setup).
  std::shared_ptr<void> GetService(di::ServiceKey type) const;
  template <class T>
  std::shared_ptr<T> GetService() const {
    return std::static_pointer_cast<T>(GetService(di::ServiceKey(typeid(T))));
  }
  // As GetService; di::ServiceNotRegisteredError when it has none.
  std::shared_ptr<void> GetRequiredService(di::ServiceKey type, const std::string& name) const;

  // Wires a ready logic core in (see above) and pushes GameCoreInitializeEvent. Once.
  void CompleteInitialization(GameCoreRuntime runtime);

  bool CheckNetworkConnection(bool needShowConnectWindow);
  void Reload();
  void ExitSocialAndReload();
  async::Task<void> ResetGameAndReload();
  void ProcessSharedLogicFail(const ExecutionFailReason& err);
  static void ShowSynchronizeFail(engine::World& world, const ExecutionFailReason& err, std::function<void()> closeAction,
                                  std::function<void()> yesAction, std::function<void()> noAction);

  void OnLoadGameVersion(const OnLoadGameVersionEvent& e);
  void OnGameIncompatible(const contract::GameIncompatibleWithServerEvent& e);
  const Lifetime& GetLifetime() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  struct Boot;

  async::Task<void> Setup();
  async::Task<void> StartInitialTask();
  void WireLogic(GameCoreRuntime runtime);
  void StopStartup(const std::string& reason);
  void TearDown();
  // A reset's first step: the executor's saving ends and the cloud watchers stop.
  void StopWritingTheGame();

  // Shared so that the facade's hooks can tell when it is gone.
  std::shared_ptr<InGameEventManager> gameEvents_;
  GameCoreRuntime runtime_;
  std::shared_ptr<cairn::Config> config_;
  std::shared_ptr<auth::ISocialManager> socials_;
  std::shared_ptr<auth::IdentityProviderBase> identity_;
  std::shared_ptr<Boot> boot_;
  engine::Ref<cairn::ArchitectureManager> architectureManager_;
  std::string statusMessage_;
  std::string startupFailure_;
  bool initialized_ = false;
  bool sessionStarted_ = false;
  bool registered_ = false;
  bool quiting_ = false;
  bool isGameReset_ = false;
  bool bootsOnWake_ = false;
  Lifetime lifetime_;  // last: the bridge forgets this root's handlers first

  friend void RegisterGameCoreResources(engine::World& world, const ServiceAddresses& addresses);
};

}  // namespace cairn
