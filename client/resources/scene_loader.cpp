/*
 * Moves the game between scenes by way of a separate loading scene. Static calls record the target
 * in per-world statics and open that scene; its component then waits for the game core if needed
 * and starts a coroutine. The coroutine releases old assets, enters the location by command, loads
 * sounds and loads the target scene, which stays inactive until everything is ready. What must
 * happen on the target scene is left with the world as handlers, because the component does not
 * survive the change. Windows, sounds and spawning go through a replaceable services object that,
 * by default, journals many of its calls.
 */
#include "client/resources/scene_loader.h"

#include <exception>
#include <span>
#include <utility>

#include "client/boot/installers.h"
#include "client/character/rendering/render_manager.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/loading_screen.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_loading_tasks.h"
#include "client/resources/scene_names.h"
#include "client/ui/window_keys.h"
#include "client/world/population/island_map_tool.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/command_executor_base.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn {
namespace {

// The request passed from the static calls to the component of the loading scene. Mode says which
// name counts: by location, LocationIdToLoad is the input and the coroutine overwrites SceneToLoad
// with the result; by scene name, LocationIdToLoad may still hold an older request's value.
struct SceneLoaderStatics {
  SceneLoader::LoadMode Mode = SceneLoader::LoadMode::BySceneName;
  std::string SceneToLoad;
  std::string LocationIdToLoad;
  bool IsFromSubLoc = false;
  std::string StatusText;
};

SceneLoaderStatics& Statics(engine::World& world) { return world.Statics().Get<SceneLoaderStatics>(); }

// Owns the world's services; the pointer stays null until the first lookup creates the default or
// a replacement is set.
struct ServicesSlot {
  explicit ServicesSlot(engine::World& world) : World(world) {}
  engine::World& World;
  std::shared_ptr<SceneLoaderServices> Services;
};

// The handlers that run once when the target scene has become the active one, in the order
// attached. They outlive the loading scene, whose activation ends its components.
struct FirstViews {
  explicit FirstViews(engine::World& world) : World(world) {}
  // Zero stands for no connection. A live one is removed here because its callback uses this
  // object.
  ~FirstViews() {
    if (Listening != 0) World.ActiveSceneChanged().Remove(Listening);
  }
  void Attach(std::function<void()> handler) {
    Handlers.push_back(std::move(handler));
    // One connection serves the whole list: three handlers attached before a scene change share it
    // and run first to third when the change comes.
    if (Listening != 0) return;
    Listening = World.ActiveSceneChanged().Add([this](const engine::SceneInfo&, const engine::SceneInfo&) {
      // The connection and the list are both cleared before any handler runs. A handler may
      // therefore call Attach, or cause another scene change, without altering the list being
      // walked or running its neighbours twice; what it attaches waits for the next change.
      World.ActiveSceneChanged().Remove(Listening);
      Listening = 0;
      std::vector<std::function<void()>> run = std::move(Handlers);
      Handlers.clear();
      for (const auto& handler : run) handler();
    });
  }
  engine::World& World;
  std::vector<std::function<void()>> Handlers;
  engine::Signal<>::Connection Listening = 0;
};

// A resource manager for worlds whose game core has none (a core given a ready runtime): made
// from the app's resources map, or none when the app has no map.
struct FallbackResources {
  std::shared_ptr<ResourceManager> Manager;
  // Set before the attempt, so a failure counts too: a null Manager with Tried set means the map
  // could not be read, and neither the read nor the warning is repeated in this world.
  bool Tried = false;
};

std::shared_ptr<ResourceManager> ResourcesOf(engine::World& world, GameCore& core) {
  // The core's own manager is asked for on each call and wins even after a fallback has been made.
  if (auto manager = core.GetService<ResourceManager>()) return manager;
  FallbackResources& fallback = world.Statics().Get<FallbackResources>();
  if (!fallback.Tried) {
    fallback.Tried = true;
    // The constructor reads the resources map at once and throws when that fails. Callers get null
    // instead and carry on without the asset release.
    try {
      fallback.Manager = std::make_shared<ResourceManager>(world, nullptr);
    } catch (const std::exception& e) {
      world.Log().LogWarning(std::string("The loading scene releases no assets: ") + e.what());
    }
  }
  return fallback.Manager;
}

std::span<const Location* const> LocationsOf(const Definitions& definitions) {
  // Definitions without a single location are reported by an exception; an empty span lets the
  // searches below simply find nothing.
  try {
    return definitions.GetAll<Location>();
  } catch (const DefinitionNotFoundError&) {
    return {};
  }
}

// Takes the first match in the definitions' own order, so with duplicates the earlier one wins.
// Null entries are skipped, and null means no match.
const Location* FirstLocation(const Definitions& definitions, const std::function<bool(const Location&)>& match) {
  for (const Location* location : LocationsOf(definitions)) {
    if (location != nullptr && match(*location)) return location;
  }
  return nullptr;
}

// A task that ends at the next frame's update.
async::Task<void> NextFrame(engine::World& world) {
  async::TaskCompletionSource<void> done;
  // The connection's id is known only after AddSystem returns, yet the callback needs it to remove
  // itself. Both share this holder; an id captured by value would still be 0.
  auto connection = std::make_shared<engine::Signal<>::Connection>(0);
  *connection = world.AddSystem(engine::SystemPhase::Navigation, [&world, done, connection] {
    world.RemoveSystem(engine::SystemPhase::Navigation, *connection);
    done.TrySetResult();
  });
  return done.GetTask();
}

// Waits for GameCoreInitializeEvent on the loader's behalf; the loader may go first.
struct CoreWait {
  engine::Ref<SceneLoader> Loader;
  std::function<void(SceneLoader&)> OnReady;
  Lifetime lifetime;
  const Lifetime& GetLifetime() const { return lifetime; }
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) {
    if (SceneLoader* loader = Loader.Get()) {
      // The callback is taken out and cleared before it runs, so a repeated event finds nothing to
      // call and cannot start a second load.
      auto ready = std::move(OnReady);
      OnReady = nullptr;
      if (ready) ready(*loader);
    }
  }
};

// On the web platform the loader skips both the release of unused assets and the waits for sounds.
bool OnWeb(engine::World& world) { return world.App().Platform() == engine::RuntimePlatform::WebGLPlayer; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The recording stand-in

SceneLoaderServices& SceneLoaderServices::Of(engine::World& world) {
  ServicesSlot& slot = world.Statics().Get<ServicesSlot>();
  if (!slot.Services) slot.Services = std::make_shared<SceneLoaderServices>();
  // Set again on each lookup, since a replacement installed through Set need not know its world.
  // Methods that use world_ still test it, for an object that was not reached through here.
  slot.Services->world_ = &world;
  return *slot.Services;
}

// Passing null makes the next Of create the default again. The slot drops its hold on the former
// object, so references obtained from Of earlier are good only while someone else owns it.
void SceneLoaderServices::Set(engine::World& world, std::shared_ptr<SceneLoaderServices> services) {
  world.Statics().Get<ServicesSlot>().Services = std::move(services);
}

void SceneLoaderServices::ShowChangeGenderView(std::function<void()> exitAction) {
  // The journal line is chosen before the move below, while exitAction can still be tested. The
  // action is stored, not run, and whoever plays the closing of the view calls it.
  Journal.push_back(exitAction ? "show ChangeGenderView then CustomizationView" : "show ChangeGenderView");
  GenderExitAction = std::move(exitAction);
}

async::Task<void> SceneLoaderServices::LoadGroupsOnStart() {
  Journal.push_back("load start sounds");
  // With a world the task ends one frame later, so the loader really passes through its waiting
  // loop; without one it is complete at once.
  return world_ != nullptr ? NextFrame(*world_) : async::CompletedTask();
}

async::Task<void> SceneLoaderServices::LoadAmbientForScene(std::string sceneName) {
  Journal.push_back("load ambients " + sceneName);
  return world_ != nullptr ? NextFrame(*world_) : async::CompletedTask();
}

void SceneLoaderServices::SpawnPlayer(bool fromSubLoc) {
  Journal.push_back(fromSubLoc ? "spawn player from sub-location" : "spawn player");
  // The journal entry is made in either case; the actual spawn needs a scene that carries an
  // IslandMapTool.
  if (world_ != nullptr && IslandMapTool::Get(*world_) != nullptr) IslandMapTool::SpawnPlayer(*world_, fromSubLoc);
}

void SceneLoaderServices::SpawnPlayerCorpse() {
  Journal.push_back("spawn corpse");
  if (world_ != nullptr && IslandMapTool::Get(*world_) != nullptr) IslandMapTool::SpawnPlayerCorpse(*world_);
}

void SceneLoaderServices::SpawnTrader() {
  Journal.push_back("spawn trader");
  if (world_ != nullptr && IslandMapTool::Get(*world_) != nullptr) IslandMapTool::SpawnTrader(*world_);
}

void SceneLoaderServices::SetupTime(TimeOfDay timeOfDay) {
  // A time of day without a name is journalled as "?" instead of failing.
  Journal.push_back("lighting " + std::string(EnumName(timeOfDay).value_or("?")));
  // A scene that carries a lighting manager shows the time of day on it.
  if (world_ != nullptr && renderManager::Instance(*world_) != nullptr) TimeOfDayLocationController::SetupTime(*world_, timeOfDay);
}

void SceneLoaderServices::ShowOnSessionStart() {
  Journal.push_back("session start views");
  SessionStartShown = true;
}

bool SceneLoaderServices::ShowDeathInvitationWindowIfCan() {
  Journal.push_back("death invitation");
  return false;
}

// ---------------------------------------------------------------------------------------------
// The statics

SceneLoader::SceneLoader(const SceneLoader& original) : engine::Behaviour(original) {}

// The qualification selects the namespace's function; an unqualified call would find this member
// and recurse.
double& SceneLoader::LoadingProgress(engine::World& world) { return cairn::LoadingProgress(world); }
std::string& SceneLoader::LoadingStatusText(engine::World& world) { return Statics(world).StatusText; }
const std::string& SceneLoader::SceneToLoad(engine::World& world) { return Statics(world).SceneToLoad; }
SceneLoader::LoadMode SceneLoader::CurrentLoadMode(engine::World& world) { return Statics(world).Mode; }
bool SceneLoader::IsFromSubLocation(engine::World& world) { return Statics(world).IsFromSubLoc; }

// The request is written before the loading scene is asked for, because that scene's component
// reads it. SceneToLoad is left alone here and worked out by the coroutine; an empty id leads to
// the global map.
void SceneLoader::LoadSceneByLocationId(engine::World& world, std::string locationIdToLoad, bool isFromSubLoc) {
  SceneLoaderStatics& statics = Statics(world);
  statics.IsFromSubLoc = isFromSubLoc;
  statics.Mode = LoadMode::ByLocationId;
  statics.LocationIdToLoad = std::move(locationIdToLoad);
  world.LoadScene(SceneNames::LoadingScene, engine::LoadSceneMode::Single);
}

void SceneLoader::LoadScene(engine::World& world, std::optional<std::string> sceneToLoad, bool isFromSubLoc) {
  SceneLoaderStatics& statics = Statics(world);
  statics.IsFromSubLoc = isFromSubLoc;
  statics.Mode = LoadMode::BySceneName;
  // No value keeps the scene of the previous request, whereas an empty string clears it and lets
  // the coroutine choose the default.
  if (sceneToLoad) statics.SceneToLoad = std::move(*sceneToLoad);
  world.LoadScene(SceneNames::LoadingScene, engine::LoadSceneMode::Single);
}

std::shared_ptr<engine::SceneLoadOperation> SceneLoader::LoadSceneAsync(engine::World& world,
                                                                        std::optional<std::string> sceneToLoad) {
  SceneLoaderStatics& statics = Statics(world);
  statics.Mode = LoadMode::BySceneName;
  if (sceneToLoad) statics.SceneToLoad = std::move(*sceneToLoad);
  // The returned operation follows the loading scene itself, not the target, whose load starts
  // later in the coroutine.
  return world.LoadSceneAsync(SceneNames::LoadingScene, engine::LoadSceneMode::Single);
}

void SceneLoader::SceneLoadHandler(engine::World& world) {
  const std::string current = world.ActiveScene().Name;
  if (current == SceneNames::StartScene) return;
  // Reloads the active scene through the loading scene. When the loading scene is itself active it
  // cannot be its own target, so the home scene takes its place.
  LoadScene(world, current == SceneNames::LoadingScene ? std::string(SceneNames::HomeScene) : current, false);
}

std::string SceneLoader::GetDefaultSceneNameToLoad(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) return std::string(SceneNames::HomeScene);
  Commands& commands = core->SharedLogicCommands();
  // The global map is the default while the player travels or when the travel target is not the
  // home location. If no location is marked as home, homeId is empty and any non-empty target also
  // gives the global map.
  const Location* home = FirstLocation(*core->GetDefinitions(), [](const Location& l) { return l.IsHomeLocation(); });
  const std::string homeId = home != nullptr ? home->Id : std::string();
  if (MemberOf<GlobalMapTravelModuleCmd>(commands)->GetToTravel() != homeId ||
      MemberOf<GlobalMapTravelModuleCmd>(commands)->GetIsTravel()) {
    return std::string(SceneNames::GlobalMapScene);
  }
  return std::string(SceneNames::HomeScene);
}

// An id that matches no location, or a core that is not ready, falls back to the default scene, so
// the result does not prove that the id exists.
std::string SceneLoader::GetSceneNameToLoadByLocationId(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->IsInitialized()) {
    const std::string& id = Statics(world).LocationIdToLoad;
    if (const Location* location = FirstLocation(*core->GetDefinitions(), [&](const Location& l) { return l.Id == id; })) {
      return location->SceneName;
    }
  }
  return GetDefaultSceneNameToLoad(world);
}

// ---------------------------------------------------------------------------------------------
// The loading scene's component

void SceneLoader::Start() {
  // A second Start would run a second loading coroutine beside the first.
  if (started_) return;
  started_ = true;
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) {
    world.Destroy(*this);
    return;
  }
  SceneLoaderServices::Of(world).EnsureWindowManager();
  LoadingProgress(world) = 0.1;
  LoadingStatusText(world).clear();
  world.Log().Log("Start loading scene " + SceneToLoad(world));
  if (core->IsInitialized()) {
    if (loading::LoaderTipsView* tips = _loaderTipsView.Get()) tips->GetGameObject().SetActive(true);
    StartLoad();
    SetupSettings();
    return;
  }
  auto wait = std::make_shared<CoreWait>();
  // A Ref instead of a captured this lets the handler notice that the component was destroyed
  // before the core became ready.
  wait->Loader = engine::Ref<SceneLoader>(this);
  wait->OnReady = [](SceneLoader& loader) {
    EngineLog& log = loader.GetWorld().Log();
    log.Log("Start loading scene coroutine");
    loader.StartLoad();
    log.Log("Setup settings");
    loader.SetupSettings();
    log.Log("Setup settings end");
  };
  core->GameEvents().SubscribeTo(BindEventHandler<&CoreWait::OnGameCoreInitialize>(wait.get()));
  // The subscription was bound to a raw pointer, so the component holds the object it points to.
  waitForCore_ = wait;
}

void SceneLoader::StartLoad() {
  loading_ = true;
  StartRoutine(LoadSceneCoroutine());
}

void SceneLoader::SetupSettings() {
  engine::World& world = GetWorld();
  SceneLoaderServices& services = SceneLoaderServices::Of(world);
  EngineLog& log = world.Log();
  log.Log("Update Volume");
  services.UpdateVolumeLevel();
  log.Log("Update Volume done, Updating music");
  services.UpdateMusicLevel();
  log.Log("Update Music done , Updating graphics");
  services.UpdateQualityLevel();
  log.Log("Update Graphics done");
}

// Ends a load with a dialog whose only offered way on is a reload. Any current dialog is removed
// first, and the texts are shown literally because localization is turned off for this request.
void SceneLoader::ShowLoadFailure(const std::string& what) {
  engine::World& world = GetWorld();
  world.Log().LogError("The scene " + SceneToLoad(world) + " cannot be loaded: " + what);
  loading_ = false;
  BootstrapUi& ui = BootstrapUi::Of(world);
  ui.DestroyCurrentDialog();
  DialogRequest request;
  request.Title = "Fail to initialize game";
  request.Text = ";(";
  request.YesButton = "OK";
  request.Localize = false;
  // Captures the world and not the component, and looks the core up when the button is pressed,
  // since either may have gone by then. Without a core the whole app reloads.
  request.OnYes = [&world] {
    if (GameCore* core = GameCore::Instance(world)) {
      core->Reload();
    } else {
      world.App().Reload();
    }
  };
  ui.ShowDialog(std::move(request));
}

// Runs the load in stages and polls each task once a frame, not awaiting it directly, so that
// status text and progress can be refreshed meanwhile. Failed releases and scene loads go to
// ShowLoadFailure; a failed command just ends the routine, as the core handles it. The stage order
// matters: old assets go before new ones come, and the location is entered before its scene loads.
async::Task<void> SceneLoader::LoadSceneCoroutine() {
  engine::World& world = GetWorld();
  SceneLoaderStatics& statics = Statics(world);
  SceneLoaderServices& services = SceneLoaderServices::Of(world);
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) co_return;
  Commands& commands = core->SharedLogicCommands();
  const std::shared_ptr<Definitions> definitions = core->GetDefinitions();
  EngineLog& log = world.Log();

  // Taken before any work, so the minimum display time further down includes the release and the
  // sounds.
  const double start = world.Time().TimeAsDouble();
  core->GameEvents().PushEvent(StartLoaderEvent{});
  bool isHome = false;
  // By location, the scene is always worked out anew: an empty id or the global map's name gives
  // the global map, a known id its location's scene, an unknown id the default scene. By name,
  // only an empty name is replaced.
  if (statics.Mode == LoadMode::ByLocationId) {
    statics.SceneToLoad = statics.LocationIdToLoad.empty() || statics.LocationIdToLoad == SceneNames::GlobalMapScene
                              ? std::string(SceneNames::GlobalMapScene)
                              : GetSceneNameToLoadByLocationId(world);
  } else if (statics.SceneToLoad.empty()) {
    statics.SceneToLoad = GetDefaultSceneNameToLoad(world);
  }
  // The scene may be changed by another load's call while this one runs: this load keeps its own.
  const std::string scene = statics.SceneToLoad;
  const bool isGlobalMap = scene == SceneNames::GlobalMapScene;
  const Location* location = nullptr;
  if (!isGlobalMap) {
    // In location mode the id decides, because a scene name cannot tell apart two locations that
    // use the same scene. An unknown id leaves location null even though a default scene was
    // chosen, and the later steps accept that.
    const LoadMode mode = statics.Mode;
    const std::string id = statics.LocationIdToLoad;
    location = FirstLocation(*definitions, [&](const Location& l) {
      return mode == LoadMode::ByLocationId ? l.Id == id : l.SceneName == scene;
    });
  }
  try {
    if (loading::LoaderTipsView* tips = _loaderTipsView.Get()) tips->Draw(location);
  } catch (const CommandExecutionError&) {
    co_return;  // the game core shows the failure and tears the client down
  }
  services.HideAllWindows();
  services.DestroyGlobalMapUi();
  co_await WaitNextFrame();

  if (!OnWeb(world)) {
    log.Log("Unloading unused assets");
    if (const std::shared_ptr<ResourceManager> resources = ResourcesOf(world, *core)) {
      const std::shared_ptr<ResourceUnloadTask> unload = resources->UnloadResources();
      // Failure is tested inside the loop because a failed task does not reach Done, and waiting
      // for Done alone would not end.
      while (unload->Status() != TaskStatus::Done) {
        if (unload->Status() == TaskStatus::Failed) {
          ShowLoadFailure("the release of the previous scene's assets failed");
          co_return;
        }
        LoadingStatusText(world) = unload->GetStatusMessage();
        co_await WaitNextFrame();
      }
    }
  }
  log.Log("Unload unused assets finished");
  try {
    // Without a location, as for a scene that no definition names, no command is run and isHome
    // stays false, which later rules out the session start views for that scene.
    if (isGlobalMap) {
      MemberOf<LocationsGeneratorModuleCmd>(commands).EnterGlobalMap();
    } else if (location != nullptr) {
      MemberOf<LocationsGeneratorModuleCmd>(commands).EnterLocation(location->Id);
      isHome = location->IsHomeLocation();
    }
  } catch (const CommandExecutionError&) {
    co_return;
  }

  log.Log("Load start sounds");
  if (!OnWeb(world)) {
    LoadingStatusText(world) = "Loading Start Sounds";
    const async::Task<void> groups = services.LoadGroupsOnStart();
    // A task that is already complete skips the loop, so 0.6 is then not shown at all.
    while (!groups.IsCompleted()) {
      LoadingProgress(world) = 0.6;
      co_await WaitNextFrame();
    }
    LoadingStatusText(world) = "Loading Ambients";
    const async::Task<void> ambients = services.LoadAmbientForScene(scene);
    while (!ambients.IsCompleted()) {
      LoadingProgress(world) = 0.65;
      co_await WaitNextFrame();
    }
    log.Log("End load start sounds");
  }

  std::shared_ptr<LoadSceneAsyncTask> task;
  if (const std::shared_ptr<ResourceManager> resources = ResourcesOf(world, *core)) {
    task = resources->LoadSceneAsync(scene, location, engine::LoadSceneMode::Single);
  } else {
    // Without a manager the task gets no bundle manager and must be started here; the one from
    // LoadSceneAsync above is already running.
    task = std::make_shared<LoadSceneAsyncTask>(world, nullptr, scene, location, engine::LoadSceneMode::Single,
                                                definitions);
    const async::Task<bool> running = task->Run();
    (void)running;
  }
  // A scene whose activation is held back stops at 0.9, so waiting for 1 would not end. The first
  // condition keeps progress made before the scene's own load from being taken for it.
  while (!task->IsSceneLoadingStarted() || task->Progress() < 0.9f) {
    if (task->Status() == TaskStatus::Failed) {
      ShowLoadFailure("its load failed");
      co_return;
    }
    LoadingStatusText(world) = task->GetStatusText();
    // Continues from the 0.65 shown while the ambients loaded: a normalized progress of 0 gives
    // 0.65 and 0.5 gives 0.875.
    LoadingProgress(world) = 0.65 + 0.45 * task->GetNormalizedProgress();
    co_await WaitNextFrame();
  }
  // Keeps the tips up for their minimum time: with a minimum of 5 seconds and 3 already spent, the
  // loop waits about 2 more. A null location, as for the global map, skips this, and without a
  // tips view the minimum is 0.
  while (location != nullptr) {
    loading::LoaderTipsView* tips = _loaderTipsView.Get();
    const double minimum = tips != nullptr ? tips->GetMinLoadTime() : 0.0;
    if (world.Time().TimeAsDouble() - start >= minimum) break;
    co_await WaitNextFrame();
  }
  while (services.IsNewsOpened()) co_await WaitNextFrame();
  LoadingProgress(world) = 1;
  // No co_await follows, so all handlers below are attached in this same step. A wait added after
  // this line could let the scene become active before they are in place.
  task->SetAllowSceneActivation(true);

  // What shows first on the target scene.
  FirstViews& first = world.Statics().Get<FirstViews>();
  // Copied now because a new request may overwrite the statics before the handler runs.
  const bool isFromSubLoc = statics.IsFromSubLoc;
  // Runs after the scene change, when this coroutine and its locals may be gone. It therefore
  // captures only the world and finds the core again, doing nothing if the core is missing or not
  // initialized.
  const auto lighting = [&world] {
    if (GameCore* live = GameCore::Instance(world); live != nullptr && live->IsInitialized()) {
      SceneLoaderServices::Of(world).SetupTime(
          MemberOf<TimeOfDayModuleCmd>(live->SharedLogicCommands())->GetTimeOfDay());
    }
  };
  const auto showCustomization = [&world] {
    GameCore* live = GameCore::Instance(world);
    if (live == nullptr || !live->IsInitialized()) return;
    std::function<void()> exit;
    // A player who only has to choose a gender for an old character gets no exit action; otherwise
    // the customization window follows the gender view.
    if (!MemberOf<CustomizationModuleCmd>(live->SharedLogicCommands())->NeedShowGenderForOld()) {
      exit = [&world] { SceneLoaderServices::Of(world).ShowWindow(ui::window_keys::kCustomizationView); };
    }
    SceneLoaderServices::Of(world).ShowChangeGenderView(std::move(exit));
  };
  // Playable scenes get their windows now, but spawning waits for the target scene to be active,
  // since the tool it needs is looked up there. The lighting comes last, after player, corpse and
  // trader.
  if (!isGlobalMap && !scene.starts_with(SceneNames::DevPrefix)) {
    services.ShowWindow(ui::window_keys::kPlayerDamageLight);
    services.ShowWindow(ui::window_keys::kHUDView);
    first.Attach([&world, isFromSubLoc, lighting] {
      SceneLoaderServices& services = SceneLoaderServices::Of(world);
      services.SpawnPlayer(isFromSubLoc);
      services.SpawnPlayerCorpse();
      services.SpawnTrader();
      lighting();
    });
  }
  const bool genderForOld = MemberOf<CustomizationModuleCmd>(commands)->NeedShowGenderForOld();
  if (isGlobalMap) {
    first.Attach([&world, lighting] {
      SceneLoaderServices::Of(world).ShowWindow(ui::window_keys::kGlobalMapUI);
      lighting();
    });
    // Attached after the map's own window, so the gender view is requested on top of it.
    if (genderForOld) first.Attach(showCustomization);
  }
  // At most one branch is taken, in order of priority. On a home scene that needs customization,
  // the session start views are not attached even if still unshown, and a death invitation is
  // considered only when neither earlier case applies. On the global map the gender view attached
  // above can still be followed by one of the later two.
  if (scene == SceneNames::HomeScene &&
      (MemberOf<CustomizationModuleCmd>(commands)->NeedShowOnStart() || genderForOld)) {
    first.Attach(showCustomization);
  } else if (!services.SessionStartViewsAlreadyShown() && (isGlobalMap || isHome)) {
    first.Attach([&world] { SceneLoaderServices::Of(world).ShowOnSessionStart(); });
  } else if (MemberOf<DeathTradeInvitationModuleCmd>(commands)->CanShowInvitation()) {
    first.Attach([&world] { SceneLoaderServices::Of(world).ShowDeathInvitationWindowIfCan(); });
  }
  // Listeners hear of the end once activation is allowed, which need not mean that the target
  // scene is active yet; the first views wait for the scene change itself.
  loading_ = false;
  core->GameEvents().PushEvent(EndLoaderEvent{});
}

}  // namespace cairn
