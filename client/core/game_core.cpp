/*
 * Builds the root object that boots the game, holds its services and ends it again. Awake claims
 * the world's single instance slot and makes the event bridge. On a root made from the template,
 * Start runs Setup, which builds the start-up container and the chain, and StartInitialTask then
 * awaits the chain, wires the logic, builds the final container and sets initialized_. A runtime
 * made elsewhere enters through CompleteInitialization. Both ways share WireLogic, and boot_
 * carries the start-up state between the coroutines and callbacks.
 */
#include "client/core/game_core.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "client/analytics/analytics_manager.h"
#include "client/boot/app_reloader.h"
#include "client/boot/architecture_manager.h"
#include "client/boot/client_singletons.h"
#include "client/boot/config.h"
#include "client/boot/initialize_game_task.h"
#include "client/boot/installers.h"
#include "client/boot/save_loading.h"
#include "client/boot/startup_types.h"
#include "client/boot/tasks/auth_tasks.h"
#include "client/boot/tasks/game_versions_task.h"
#include "client/cloud/cloud_prefs_sync.h"
#include "client/cloud/cloud_save.h"
#include "client/cloud/cloud_save_pusher.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core_logic.h"
#include "client/events/in_game_event_manager.h"
#include "client/notifications/push_notification_manager.h"
#include "client/play/game_stats_reporter.h"
#include "client/play/google_play_achievement_system.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_names.h"
#include "client/util/log_manager.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/logic/shared_logic_core.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/command_facade.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_manager.h"
#include "net/relay/client_relay.h"
#include "platform/errors/error_text.h"

namespace cairn {
namespace {

using GameDataOf = StartupTypes::GameData;

// RegisterGameCoreResources registers the template under this name and CreateInstance loads it by
// the same one.
constexpr std::string_view kGameCoreTemplate = "~GameCore";

// NoButton stays empty, so BootstrapUi's own DialogBackButton does nothing on such a dialog and
// the player has to press yes.
DialogRequest OneButton(std::string title, std::string text, std::string yes, std::function<void()> onYes) {
  DialogRequest request;
  request.Title = std::move(title);
  request.Text = std::move(text);
  request.YesButton = std::move(yes);
  request.OnYes = std::move(onYes);
  return request;
}

DialogRequest YesNo(std::string title, std::string text, std::string yes, std::function<void()> onYes, std::string no,
                    std::function<void()> onNo) {
  DialogRequest request = OneButton(std::move(title), std::move(text), std::move(yes), std::move(onYes));
  request.NoButton = std::move(no);
  request.OnNo = std::move(onNo);
  return request;
}

// A reason that EnumName cannot name reads "Unknown", so the dialog and startupFailure_ still get
// a text.
std::string ReasonName(contract::GameIncompatibleReason reason) {
  return std::string(EnumName(reason).value_or("Unknown"));
}

}  // namespace

// Held by a shared_ptr so that callbacks can keep a weak_ptr and find out whether the start-up
// state still exists. Members are destroyed in reverse order: the references to tasks, data and
// network held here go before the containers, and Final goes before Startup.
struct GameCore::Boot {
  StartupSettings Settings;
  std::unique_ptr<di::ServiceContainer> Startup;
  std::unique_ptr<di::ServiceContainer> Final;
  // The chain and the steps it runs, which it does not own.
  std::shared_ptr<AuthTask> Auth;
  std::shared_ptr<LoadGameVersionsTask> Versions;
  std::shared_ptr<GameCoreStartupTask> LoadTask;
  std::shared_ptr<GameDataOf> Data;
  std::shared_ptr<ICloudSave> CloudSave;
  std::shared_ptr<contract::NetworkManager> Network;
  // Empty until ProcessSharedLogicFail asks the identity for it.
  std::optional<async::Task<std::string>> Nickname;
};

void RegisterGameCoreResources(engine::World& world, const ServiceAddresses& addresses) {
  RegisterArchitectureResources(world, addresses);
  world.App().Resources().AddTemplate(std::string(kGameCoreTemplate), [&world](engine::GameObject& root) {
    GameCore& core = root.AddComponent<GameCore>();
    // The copy constructor carries this flag over, so a GameCore copied from the template boots as
    // well.
    core.bootsOnWake_ = true;
    // Made a child of the root, which is where Awake looks for the architecture manager.
    engine::GameObject& architecture = world.CreateObject(std::string(kArchitectureTemplate), &root.GetTransform());
    AddArchitectureManager(architecture, world.App().Resources());
  });
}

// Answers null in a world that has no slot yet, and again after a failure, a refusal by the server
// or OnDestroy has reset the slot, even if the root object itself still lives.
GameCore* GameCore::Instance(engine::World& world) {
  auto* slot = world.Statics().Find<engine::InstanceSlot<GameCore>>();
  return slot ? slot->Instance.Get() : nullptr;
}

void GameCore::InitializeGameCore(engine::World& world) {
  world.Log().Log("Create Game Core");
  world.App().Screen().SetSleepTimeout(engine::Screen::kNeverSleep);
  // Held weakly, so the handler does not keep the log alive; an error that arrives after the log
  // is gone is dropped.
  std::weak_ptr<EngineLog> log = world.LogPtr();
  world.SetUnobservedTaskFailureHandler([log](std::exception_ptr error) {
    if (auto live = log.lock()) live->LogError("Handle from task " + ErrorText(error));
  });
  // Comes last, so the handler above is in place before the new root starts any task.
  CreateInstance(world);
}

GameCore& GameCore::CreateInstance(engine::World& world) {
  if (HasInstance(world)) throw std::logic_error("GameCore already created");
  auto stored = world.App().Resources().Load<engine::GameObject>(std::string(kGameCoreTemplate));
  if (!stored) throw std::logic_error("the resources hold no \"~GameCore\" template");
  engine::GameObject& made = world.Instantiate(*stored);
  world.KeepAcrossSceneLoads(made);
  GameCore* core = made.GetComponent<GameCore>();
  // Relies on Awake having run by now and filled the slot with this very core; a template without
  // the component, or a root that did not wake, ends here.
  if (!core || Instance(world) != core) throw std::logic_error("the \"~GameCore\" template made no live GameCore");
  return *core;
}

GameCore::GameCore() = default;
// Copies just the base and bootsOnWake_. The bridge, the runtime, the boot state and the other
// flags start fresh, so a copy does not share a running game with its original.
GameCore::GameCore(const GameCore& original) : engine::Behaviour(original), bootsOnWake_(original.bootsOnWake_) {}
GameCore::~GameCore() = default;

cairn::ArchitectureManager* GameCore::ArchitectureManager() const { return architectureManager_.Get(); }
const Lifetime& GameCore::GetLifetime() const { return lifetime_; }

void GameCore::Awake() {
  engine::World& world = GetWorld();
  auto& slot = world.Statics().Get<engine::InstanceSlot<GameCore>>();
  // Running again on the same core passes; a second core throws before it has changed the slot.
  if (GameCore* live = slot.Instance.Get(); live != nullptr && live != this) {
    throw std::logic_error("Must be only one GameCore in game");
  }
  slot.Instance = this;
  // Set only after the duplicate check: OnDestroy returns at once without it, so a rejected second
  // core cannot end the live one's game or clear its slot.
  registered_ = true;
  world.KeepAcrossSceneLoads(GetGameObject());
  gameEvents_ = std::make_shared<InGameEventManager>(world.MainThread(), world.LogPtr());
  // Only the root made from its template boots the game; one made bare waits for a runtime.
  if (bootsOnWake_) architectureManager_ = GetGameObject().GetComponentInChildren<cairn::ArchitectureManager>(true);
}

// The setup's waits need a live behaviour, which the root is from its first frame on.
void GameCore::Start() {
  if (bootsOnWake_) StartRoutine(Setup());
}

void GameCore::StopStartup(const std::string& reason) {
  engine::World& world = GetWorld();
  // The first reason is kept. A later failure is still logged and shown, but does not hide what
  // went wrong first.
  if (startupFailure_.empty()) startupFailure_ = reason;
  world.Log().LogError("Failed to initialize game " + reason);
  BootstrapUi& ui = BootstrapUi::Of(world);
  // ShowDialog shows nothing while a dialog is open, so the current one must go first or the
  // failure would stay unseen.
  ui.DestroyCurrentDialog();
  DialogRequest request = OneButton("Fail to initialize game", ";(", "OK", [&ui] { ui.QuitApp(); });
  // Title and text are plain words here, not localisation keys.
  request.Localize = false;
  ui.ShowDialog(std::move(request));
}

// Each step feeds the next: settings, config, start-up container, analytics, event handlers, then
// the chain. An exception thrown inside the outer try ends in StopStartup, so a half-built
// start-up shows a dialog instead of hanging; a failing notification set-up is the exception and
// is only logged.
async::Task<void> GameCore::Setup() {
  engine::World& world = GetWorld();
  co_await WaitNextFrame();
  try {
    boot_ = std::make_shared<Boot>();
    boot_->Settings = StartupSettingsOf(world);
    di::ServiceCollection collection;
    config_ = Config::Load(world.App(), boot_->Settings.Config, world.Log());
    // Registered as ready instances, so what the container builds works on this root's own bridge
    // and config.
    collection.AddSingletonInstance<InGameEventManager>(gameEvents_);
    collection.AddSingletonInstance<Config>(config_);
    collection.AddSingletonInstance<StartupPlatform>(std::make_shared<StartupPlatform>(boot_->Settings.Platform));
    InitializationServiceInstaller::SetupGameInitializationServices(collection, *config_);
    boot_->Startup = std::make_unique<di::ServiceContainer>(std::move(collection), di::BuildValidation::ValidateOnBuild);
    BootstrapUi& ui = BootstrapUi::Of(world);
    ui.UpdateSettings();
    // Kept beyond the start-up for ExitSocialAndReload.
    socials_ = boot_->Startup->GetRequiredService<auth::ISocialManager>();
    if (config_->LoadMode() == LoadModes::ProviderNetwork) {
      boot_->CloudSave = boot_->Startup->GetRequiredService<ICloudSave>();
      // The results are dropped here; StopWritingTheGame later gets these two from the same
      // container to dispose of them.
      boot_->Startup->GetRequiredService<CloudSavePusher>();
      boot_->Startup->GetRequiredService<CloudPrefsSync>();
    }
    // Getters, since the facade, the definitions and the identity come later. The manager is the
    // world's (a reload sets it up anew) and may outlive this root: they ask the world's root.
    engine::World* in = &world;
    AnalyticsManager::Of(world).SetupAnalytics(
        *gameEvents_,
        [in]() -> const Definitions* {
          GameCore* core = GameCore::Instance(*in);
          return core != nullptr && core->IsInitialized() ? core->GetDefinitions().get() : nullptr;
        },
        [in]() -> Commands* {
          GameCore* core = GameCore::Instance(*in);
          return core != nullptr && core->IsInitialized() ? &core->SharedLogicCommands() : nullptr;
        },
        [in] {
          GameCore* core = GameCore::Instance(*in);
          return core != nullptr ? core->Identity() : nullptr;
        },
        config_);
    ui.SetupAnalytics();
    // Both handlers are subscribed before the chain runs, so a version event pushed while it runs
    // finds them.
    gameEvents_->SubscribeTo(BindEventHandler<&GameCore::OnLoadGameVersion>(this));
    gameEvents_->SubscribeTo(BindEventHandler<&GameCore::OnGameIncompatible>(this));

    di::ServiceContainer& startup = *boot_->Startup;
    boot_->Auth = startup.GetRequiredService<AuthTask>();
    boot_->Versions = startup.GetRequiredService<LoadGameVersionsTask>();
    InitializeGameParts<StartupTypes> parts;
    parts.Config = config_;
    parts.EventManager = gameEvents_;
    // The chain gets bare pointers, so the tasks must outlive it; boot_ holds shared pointers to
    // these first two.
    parts.AuthTask = boot_->Auth.get();
    parts.LoadGameVersionsTask = boot_->Versions.get();
    parts.InitializeNetworkTask = startup.GetRequiredService<GameTask<std::shared_ptr<contract::NetworkManager>>>().get();
    parts.InitializeResourceManager = startup.GetRequiredService<GameTask<std::shared_ptr<ResourceManager>>>().get();
    parts.InitCommandsTask = startup.GetRequiredService<InitializeCommandsAndLogicTask>().get();
    // The start-up container keeps the relay for the rest of the run; the transport, built at
    // connect, is pointed at it.
    parts.StartRelay = [relay = startup.GetRequiredService<relay::ClientRelay>(), config = config_](const rpc::IpEndPoint& server) {
      config->SetRelayEndPoint(relay->Start(server));
    };
    boot_->LoadTask = MakeGameCoreStartupChain(world, *this, std::move(parts));
    // Must follow the assignment above, since StartInitialTask dereferences LoadTask.
    StartRoutine(StartInitialTask());
    // Notifications are a convenience: a provider that fails (the iPhone's is not written) must
    // not stop the start-up.
    try {
      // The getter tests initialized_ first because SharedLogicCommands throws while there is no
      // runtime.
      PushNotificationManager::Instance(world).Setup(
          *this, *gameEvents_, [this]() -> Commands* { return initialized_ ? &SharedLogicCommands() : nullptr; }, config_);
    } catch (const std::exception& e) {
      world.Log().LogError(std::string("[PushNotificationManager] set-up failed: ") + e.what());
    }
    ui.SetupPush();
  } catch (...) {
    StopStartup(ErrorText(std::current_exception()));
  }
}

// The second half of the boot. A failed chain, a refused version, an error while wiring or
// building services, and a failed session start each return early. The first three leave
// initialized_ false; the last comes after it is set, so only sessionStarted_ stays false.
async::Task<void> GameCore::StartInitialTask() {
  engine::World& world = GetWorld();
  EngineLog& log = world.Log();
  log.Log("Start initialization");
  std::weak_ptr<Boot> boot = boot_;
  // The weak pointer guards the captured this: once the boot state is gone, the callback returns
  // without touching the root.
  boot_->LoadTask->SubscribeOnFail([this, boot](const std::exception_ptr& failure) {
    if (boot.lock()) StopStartup(ErrorText(failure));
  });
  LoadingProgress(world) += 0.02;
  SingletonComponents::Create<client::AdvertisementManager>(world);
  std::shared_ptr<GameDataOf> data;
  try {
    data = co_await boot_->LoadTask->Run();
  } catch (...) {
    co_return;  // the failure callback has shown it
  }
  if (!data) co_return;  // a refused version: its dialog is up
  try {
    LoadingProgress(world) += 0.02;
    boot_->Data = data;
    boot_->Network = data->NetworkClient;
    GameCoreRuntime runtime;
    // A bare pointer into data, as is the facade below; Keep holds data itself, so both stay valid
    // as long as the runtime does.
    runtime.SharedLogicCommands = data->LogicCommands.get();
    runtime.Facade = GameCoreFacadeBase(data->LogicCommands.get());
    runtime.Definitions = data->Defs;
    runtime.LogicEvents = data->SharedLogic->GetRequiredService<EventManager>();
    runtime.Keep = data;
    // Set before WireLogic subscribes the failure handler, which asks the identity for the
    // nickname.
    identity_ = data->IdentityManager;
    WireLogic(std::move(runtime));
    // Update copies the chain's status message each frame while LoadTask is set, so without this
    // reset it would overwrite the message set below.
    boot_->LoadTask.reset();
    di::ServiceCollection collection = GameCoreDataCollection(*data);
    statusMessage_ = "Initializing game services...";
    co_await AfterInitializeServiceInstaller::SetupGameServices(collection, *config_, *this);
    log.Log("Building service provider start");
    boot_->Final = std::make_unique<di::ServiceContainer>(std::move(collection));
    log.Log("Building service provider end");
    // The returned pointers are dropped; the two calls matter for having the container produce
    // these services now.
    boot_->Final->GetRequiredService<client::GooglePlayAchievementSystem>();
    boot_->Final->GetRequiredService<client::GameStatsReporter>();
  } catch (...) {
    StopStartup(ErrorText(std::current_exception()));
    co_return;
  }
  // Set before the event goes out, because handlers that reach for the facade or the definitions
  // through client/core/core_reach.h get null until it is true.
  initialized_ = true;
  gameEvents_->PushEvent(GameCoreInitializeEvent{});
  LogManager::UpdateLogEnabled(world);
  log.Log("Register Session start");
  try {
    GameCoreRegisterSessionStart(*runtime_.SharedLogicCommands);
  } catch (const CommandExecutionError&) {
    co_return;  // the failure's dialog is up
  } catch (...) {
    // Not the logic's refusal (a save that cannot be written, say): the start-up cannot finish.
    StopStartup(ErrorText(std::current_exception()));
    co_return;
  }
  // Reached only when the session start went through. After a refused one the core counts as
  // initialised, but its session does not count as started.
  sessionStarted_ = true;
  log.Log("Register Session start end");
}

void GameCore::WireLogic(GameCoreRuntime runtime) {
  // All four parts are checked before runtime_ is touched, so a rejected runtime leaves the core
  // as it was.
  if (!runtime.SharedLogicCommands || !runtime.Facade || !runtime.Definitions || !runtime.LogicEvents) {
    throw std::invalid_argument("the game core's runtime lacks its facade, definitions or logic bus");
  }
  // Throws when Awake has not made the bridge yet, also before runtime_ is replaced.
  InGameEventManager& events = GameEvents();
  runtime_ = std::move(runtime);
  // The bridge holds back a command's events until it ends, then delivers them. The facade may
  // outlive the root (another owner keeps the runtime): its hooks then do nothing.
  std::weak_ptr<InGameEventManager> bridge = gameEvents_;
  runtime_.Facade->OnCommandStart() += Action<>([bridge] {
    if (auto live = bridge.lock()) live->Lock();
  });
  runtime_.Facade->OnCommandEnd() += Action<>([bridge] {
    if (auto live = bridge.lock()) live->Unlock();
  });
  engine::Ref<GameCore> self(this);
  runtime_.Facade->OnFail += Action<ExecutionFailReason>([self](ExecutionFailReason reason) {
    if (GameCore* live = self.Get()) live->ProcessSharedLogicFail(reason);
  });
  // Joined last, so the hooks that lock and unlock the bridge are in place before the logic's
  // events reach it.
  events.CombineWith(runtime_.LogicEvents);
}

// The short way to an initialised core, without the chain or the containers. On a root that did
// not boot, boot_ stays null, so GetService answers null, and sessionStarted_ stays false.
void GameCore::CompleteInitialization(GameCoreRuntime runtime) {
  if (initialized_) throw std::logic_error("the game core is initialised once");
  WireLogic(std::move(runtime));
  initialized_ = true;
  gameEvents_->PushEvent(GameCoreInitializeEvent{});
}

InGameEventManager& GameCore::GameEvents() {
  if (!gameEvents_) throw std::logic_error("the game core's event bridge exists from its first activation");
  return *gameEvents_;
}

// Answers from WireLogic on, which is earlier than IsInitialized: while the final container is
// being set up the commands are already there and the flag is still false.
Commands& GameCore::SharedLogicCommands() const {
  if (!runtime_.SharedLogicCommands) throw std::logic_error("the game core is not initialised yet");
  return *runtime_.SharedLogicCommands;
}

const std::shared_ptr<Definitions>& GameCore::GetDefinitions() const {
  if (!runtime_.Definitions) throw std::logic_error("the game core is not initialised yet");
  return runtime_.Definitions;
}

// Final takes over from Startup instead of adding to it: once it exists, Startup is no longer
// asked, even for a type that Final lacks. StopWritingTheGame therefore goes to Startup itself.
std::shared_ptr<void> GameCore::GetService(di::ServiceKey type) const {
  if (!boot_) return nullptr;
  if (boot_->Final) return boot_->Final->GetService(type);
  return boot_->Startup ? boot_->Startup->GetService(type) : nullptr;
}

// The lookup goes by type alone; name is used just for the error.
std::shared_ptr<void> GameCore::GetRequiredService(di::ServiceKey type, const std::string& name) const {
  std::shared_ptr<void> found = GetService(type);
  if (!found) throw di::ServiceNotRegisteredError(name);
  return found;
}

void GameCore::Update() {
  // Until the core is initialised the back key is not handled at all, and a frame does no more
  // than refresh the status message.
  if (!initialized_) {
    if (boot_ && boot_->LoadTask) statusMessage_ = boot_->LoadTask->GetStatusMessage();
    return;
  }
  engine::World& world = GetWorld();
  if (engine::Input::Of(world).GetKeyDown(engine::KeyCode::Escape)) BootstrapUi::Of(world).HandleBackKey();
}

void GameCore::OnApplicationPause(bool paused) {
  EngineLog& log = GetWorld().Log();
  log.Log(std::string("Game Pause ") + (paused ? "True" : "False"));
  // Reconnects only on the return from a pause, in Network mode, with an initialised core. In the
  // other load modes there is no game server connection to restore.
  if (config_ && config_->LoadMode() == LoadModes::Network && !paused && initialized_ && boot_ && boot_->Network) {
    const rpc::ClientState state = boot_->Network->ConnectionState();
    log.Log("Connection State  " + std::string(EnumName(state).value_or("Unknown")));
    // Any other state, such as a connection that still holds, is left alone.
    if (state == rpc::ClientState::Disconnected) {
      auto network = boot_->Network;
      StartRoutine([network]() -> async::Task<void> { co_await network->ConnectToServer(true); }());
    }
  }
  // Pushed on pause and on return, whatever the load mode.
  if (gameEvents_) gameEvents_->PushEvent(GameCorePauseEvent{paused});
}

void GameCore::OnApplicationQuit() {
  // Read by OnDestroy, which then leaves the singleton components alone.
  quiting_ = true;
  GetWorld().Log().Log("Game Quit");
}

void GameCore::OnDestroy() {
  if (!registered_) return;
  engine::World& world = GetWorld();
  // A root that booted the game ends it; one given a ready runtime (a test's) only goes.
  if (bootsOnWake_) {
    if (config_) config_->GlobalCancellationToken().Cancel();
    LogManager::Stop(world);
  }
  // Goes out before the components are destroyed, so those that listen can still react.
  if (gameEvents_) gameEvents_->PushEvent(GameCoreDestroyEvent{});
  if (bootsOnWake_ && !quiting_) SingletonComponents::DestroyAll(world);
  auto* slot = world.Statics().Find<engine::InstanceSlot<GameCore>>();
  // The slot may already be empty after a failure or hold a newer core, so a root clears only its
  // own entry.
  if (slot && slot->Instance.Get() == this) slot->Instance.Reset();
}

// Listeners hear of the end first, then the components that may be among them are destroyed, then
// the loading scene comes up unless the world is already on it.
void GameCore::TearDown() {
  engine::World& world = GetWorld();
  gameEvents_->PushEvent(GameCoreDestroyEvent{});
  SingletonComponents::DestroyAll(world);
  if (!SceneNames::Of(world).IsOnSceneLoader()) BootstrapUi::Of(world).LoadLoadingScene();
}

// Ends the game after the logic has failed a command. The root object is not destroyed here,
// because the dialog's buttons still need it for the reload.
void GameCore::ProcessSharedLogicFail(const ExecutionFailReason& err) {
  engine::World& world = GetWorld();
  gameEvents_->PushEvent(GameCoreErrorEvent{err.ResultCode});
  // Only StartInitialTask sets identity_, and boot_ exists there, so one test covers both. The
  // request starts now and nobody waits for it; it has until the player presses the support button
  // to end.
  if (identity_) boot_->Nickname = identity_->GetNickName();
  if (auto* slot = world.Statics().Find<engine::InstanceSlot<GameCore>>(); slot && slot->Instance.Get() == this) {
    // From here on Instance answers null, so callers of reach::Facade, reach::Events and
    // reach::Definitions get none while the dialog is up.
    slot->Instance.Reset();
  }
  BootstrapUi& ui = BootstrapUi::Of(world);
  ui.DestroyCurrentDialog();
  world.Log().LogError(err.ToString());
  LogManager::Stop(world);
  std::weak_ptr<Boot> boot = boot_;
  engine::Ref<GameCore> self(this);
  // Serves both the yes and the close button. It holds a Ref because the press may come after the
  // root has been destroyed, and then does nothing.
  auto reload = [self] {
    if (GameCore* live = self.Get()) live->Reload();
  };
  ShowSynchronizeFail(world, err, reload, reload, [boot, &ui] {
    // The nickname when its request has ended by now; the mail goes without one otherwise.
    std::string nickname;
    if (auto live = boot.lock(); live && live->Nickname && live->Nickname->IsCompletedSuccessfully()) {
      nickname = live->Nickname->Result();
    }
    ui.SendSupportMail(nickname);
  });
  TearDown();
}

void GameCore::ShowSynchronizeFail(engine::World& world, const ExecutionFailReason& err, std::function<void()> closeAction,
                                   std::function<void()> yesAction, std::function<void()> noAction) {
  // The text key is the result code's name with "_desc" behind it: HashMismatch gives
  // "HashMismatch_desc".
  DialogRequest request = YesNo("synchronize_fail_title", CommandResultCodeName(err.ResultCode) + "_desc",
                                "reload_app_btn_key", std::move(yesAction), "write_to_support_btn_key", std::move(noAction));
  request.CloseButton = true;
  // Writing to support leaves the dialog up, so the player can still choose the reload afterwards.
  request.CloseByNo = false;
  request.OnClose = std::move(closeAction);
  BootstrapUi::Of(world).ShowDialog(std::move(request));
}

void GameCore::OnGameIncompatible(const contract::GameIncompatibleWithServerEvent& e) {
  // ResetGameAndReload sets the flag before it waits for the server to delete the user. A refusal
  // that arrives during that wait is ignored, as the reload is coming anyway.
  if (isGameReset_) return;
  engine::World& world = GetWorld();
  BootstrapUi& ui = BootstrapUi::Of(world);
  ui.DestroyCurrentDialog();
  const std::string last = e.LastAvailableGameVersion.value_or("");
  const contract::GameIncompatibleReason reason = e.Error;
  if (reason == contract::GameIncompatibleReason::WrongGameVersion) {
    gameEvents_->PushEvent(UpdateAppPopUpShowEvent{last, true});
  }
  // Three outcomes, matched by the action below: WrongGameVersion opens the store and quits,
  // WrongDefsVersion reloads and does not quit, and any other reason just quits.
  std::string button = "close_app_btn_key";
  if (reason == contract::GameIncompatibleReason::WrongGameVersion) button = "open_store_and_close_app_btn_key";
  if (reason == contract::GameIncompatibleReason::WrongDefsVersion) button = "reload_app_btn_key";
  // The player may press the button long after the teardown below, so the action holds the core by
  // Ref and shares ownership of the bridge.
  engine::Ref<GameCore> self(this);
  std::shared_ptr<InGameEventManager> events = gameEvents_;
  engine::World* in = &world;
  ui.ShowDialog(OneButton("error_title_key", ReasonName(reason), button,
                 [self, events, reason, last, in, &ui] {
                   if (reason == contract::GameIncompatibleReason::WrongDefsVersion) {
                     if (GameCore* live = self.Get()) live->Reload();
                     return;
                   }
                   if (reason == contract::GameIncompatibleReason::WrongGameVersion) {
                     events->PushEvent(UpdateAppPopUpCloseEvent{true, last, true});
                     ui.OpenStore(Config::StoreUrl(*in));
                   }
                   ui.QuitApp();
                 }));
  if (startupFailure_.empty()) startupFailure_ = "the game server refused this game: " + ReasonName(reason);
  LogManager::Stop(world);
  // Here the event goes out while the slot still names this core, so handlers can find it through
  // Instance; ProcessSharedLogicFail resets the slot before its teardown pushes the same event.
  gameEvents_->PushEvent(GameCoreDestroyEvent{});
  if (auto* slot = world.Statics().Find<engine::InstanceSlot<GameCore>>(); slot && slot->Instance.Get() == this) {
    slot->Instance.Reset();
  }
  SingletonComponents::DestroyAll(world);
  if (!SceneNames::Of(world).IsOnSceneLoader()) ui.LoadLoadingScene();
}

// Offers an update the player may decline. Nothing here stops the start-up, and accepting opens
// the store without quitting. The events' last flag is false here and true in OnGameIncompatible,
// where the update is required.
void GameCore::OnLoadGameVersion(const OnLoadGameVersionEvent& e) {
  if (!e.Info || !e.Info->CanUpdate) return;
  engine::World* in = &GetWorld();
  BootstrapUi& ui = BootstrapUi::Of(*in);
  const std::string last = e.LastAvailableGameVersion.value_or("");
  gameEvents_->PushEvent(UpdateAppPopUpShowEvent{last, false});
  ui.DestroyCurrentDialog();
  std::shared_ptr<InGameEventManager> events = gameEvents_;
  ui.ShowDialog(YesNo(
      "can_update_dialog_title", "can_update_dialog_decr", "yes_button_key",
      [events, last, in, &ui] {
        events->PushEvent(UpdateAppPopUpCloseEvent{true, last, false});
        ui.OpenStore(Config::StoreUrl(*in));
      },
      "no_button_key", [events, last] { events->PushEvent(UpdateAppPopUpCloseEvent{false, last, false}); }));
}

bool GameCore::CheckNetworkConnection(bool needShowConnectWindow) {
  // Only Network mode can answer false; every other mode plays without the game server and counts
  // as connected, and so does a core without a config.
  if (!config_ || config_->LoadMode() != LoadModes::Network) return true;
  if (boot_ && boot_->Network && boot_->Network->IsConnected()) return true;
  if (needShowConnectWindow) BootstrapUi::Of(GetWorld()).ShowNeedConnection();
  return false;
}

void GameCore::Reload() { ApplicationReloader::Reload(GetWorld()); }

void GameCore::ExitSocialAndReload() {
  // Signs out before the reload; a root that did not boot has no socials_ and just reloads.
  if (socials_) socials_->ExitAll();
  Reload();
}

// Each writer is stopped only if it exists. GetService is used instead of GetRequiredService, so a
// missing cloud service gives null and is skipped, not an error.
void GameCore::StopWritingTheGame() {
  if (runtime_.Facade) runtime_.Facade->StopSaving();
  if (!boot_ || !boot_->Startup) return;
  if (auto pusher = boot_->Startup->GetService<CloudSavePusher>()) pusher->Dispose();
  if (auto sync = boot_->Startup->GetService<CloudPrefsSync>()) sync->Dispose();
}

// Takes one of two ways, and both end in a reload. In Network mode the server is asked to delete
// the user; in the other modes the save files, the preferences and, with ProviderNetwork, the
// cloud slots are deleted from here.
async::Task<void> GameCore::ResetGameAndReload() {
  if (!CheckNetworkConnection(true)) co_return;
  engine::World& world = GetWorld();
  EngineLog& log = world.Log();
  BootstrapUi& ui = BootstrapUi::Of(world);
  // Tested after each wait: the root may have been destroyed meanwhile, and then no member may be
  // touched.
  engine::Ref<GameCore> self(this);
  if (config_->LoadMode() != LoadModes::Network) {
    gameEvents_->PushEvent(DeleteUserEvent{});
    // From here on nothing writes the old game again: a save or a flush of the executor would
    // bring back what is deleted below, and a push of the cloud watchers would put it back into
    // the slot deleted next.
    StopWritingTheGame();
    if (config_->LoadMode() == LoadModes::ProviderNetwork && boot_ && boot_->CloudSave) {
      // A copy of its own, so the cloud save outlives the waits below even if boot_ is gone by
      // then.
      const std::shared_ptr<ICloudSave> cloud = boot_->CloudSave;
      // Each slot on its own: a failed first delete must not keep the second.
      for (const std::string_view slot : {ICloudSave::DEFAULT_SLOT, ICloudSave::PREFS_SLOT}) {
        try {
          co_await cloud->DeleteAsync(std::string(slot));
        } catch (const std::exception& e) {
          log.LogWarning(std::string("[GameCore] Cloud delete on reset failed: ") + e.what());
        }
        if (!self) co_return;
      }
    }
    world.App().Prefs().DeleteKey(auth::SavedAuthTypeKey);
    std::string error;
    // An empty result means there was nothing to delete. A failure comes back through error and is
    // logged, and the reset goes on either way.
    log.Log(DeleteSaveFiles(config_->LocalSavePath(), error).empty() ? "Save already deleted" : "Save deleted");
    if (!error.empty()) log.LogError("[GameCore] The old game's save could not be deleted: " + error);
    ui.DeleteAllPrefs();
    Reload();
    co_return;
  }
  std::optional<async::Task<rpc::OperationResult<contract::DeleteUser::Result>>> sent;
  if (boot_ && boot_->Network) sent = boot_->Network->Execute(contract::DeleteUser{});
  if (!sent) {
    ui.ShowNeedConnection();
    co_return;
  }
  // Set after the request is known to be under way, so a reset that could not be sent does not
  // silence OnGameIncompatible, and before the wait, so that a refusal during it is ignored.
  isGameReset_ = true;
  log.Log("Await delete user");
  try {
    co_await *sent;
  } catch (const std::exception& e) {
    log.LogError(e.what());
  }
  if (!self) co_return;
  std::error_code ec;
  // This overload reports a failure through ec instead of throwing, so a queue file that is
  // missing or cannot be removed does not keep the game from reloading.
  std::filesystem::remove(config_->CachedCommandsQueuePath(), ec);
  gameEvents_->PushEvent(DeleteUserEvent{});
  log.Log("User deleted");
  Reload();
}

}  // namespace cairn
