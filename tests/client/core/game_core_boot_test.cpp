// The game core made as the start-up hook makes it: through the real start-up chain in the
// Local mode to an initialised core, with its final container and the session started; then the
// failure paths (a failed command, a refused version, a start-up that cannot finish), the back
// key, pause and resume, and a scene component injected from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/client_singletons.h"
#include "client/boot/headless_start_screen.h"
#include "client/boot/injectable_component.h"
#include "client/boot/installers.h"
#include "client/boot/world_content.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/loading_screen.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/sound/bundled_sound_groups.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_system.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/population/island_scenes.h"
#include "core/commands/command_data.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/commands_service.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "net/contract/network_manager.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/bundled_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::test::EngineTest;

// What the bridge delivered, in order.
struct Heard {
  void OnInitialize(const GameCoreInitializeEvent&) { lines.push_back("initialised"); }
  void OnDestroy(const GameCoreDestroyEvent&) { lines.push_back("destroyed"); }
  void OnError(const GameCoreErrorEvent& e) { lines.push_back("error " + CommandResultCodeName(e.ResultCode)); }
  void OnPause(const GameCorePauseEvent& e) { lines.push_back(e.IsPause ? "paused" : "resumed"); }
  void OnShow(const UpdateAppPopUpShowEvent& e) {
    lines.push_back("update offered " + e.LastAvailableGameVersion + (e.IsForceUpdate ? " forced" : ""));
  }
  // The handlers are bound to this object's address, so it must not be copied or moved once it
  // listens. The fixture keeps it as a member for that reason.
  void Listen(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&Heard::OnInitialize>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnDestroy>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnError>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnPause>(this));
    events.SubscribeTo(BindEventHandler<&Heard::OnShow>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> lines;
  Lifetime lifetime;
};

class GameCoreBootTest : public EngineTest {
 protected:
  // Registers the game's resources but makes no core, so that a test can still install content,
  // scenes or a save before the start-up reads them.
  void SetUp() override { testsupport::AddBundledGame(world); }

  // What the home island is made of, as the game installs it (the core reads the same bundled
  // definitions).
  void InstallHomeContent() {
    InstallWorldContent(world);
    InstallIslandDefinedContent(world, *testsupport::BundledGameDefinitions());
  }

  // Subscribes before any frame runs. The start-up needs frames to go on, so the "initialised"
  // event cannot slip by before the handlers are in place.
  GameCore& Create() {
    GameCore::InitializeGameCore(world);
    GameCore* core = GameCore::Instance(world);
    heard.Listen(core->GameEvents());
    return *core;
  }

  // Failure is reported with EXPECT because ASSERT cannot be used in a function that returns a
  // value. The core is therefore returned even when no session started, and a test that depends on
  // the session has to check it again. The log is printed in that case, since it tells where the
  // start-up stopped.
  GameCore& Boot() {
    GameCore& core = Create();
    // The definitions build off the frame: real time passes between the frames.
    const bool started = engine.driver.RunUntilServed([&] { return core.IsSessionStarted(); }, std::chrono::seconds(60));
    EXPECT_TRUE(started);
    if (!started) {
      for (const auto& line : engine.log->Lines()) std::cerr << "LOG " << line.Text << "\n";
    }
    return core;
  }

  // Belongs to the world and not to the core, so the dialogs and the journal can still be read
  // after the core has been torn down.
  BootstrapUi& ui = BootstrapUi::Of(world);
  Heard heard;
};

TEST_F(GameCoreBootTest, TheLoadingSceneWaitsForTheStartUpThenTakesThePlayerHome) {
  RegisterHeadlessPlayerBody(world);  // home puts its player at its first-visit place
  InstallHomeContent();
  RegisterClientScenes(world);
  // Create and not Boot: the scene has to be looked at while the start-up is still under way.
  GameCore& core = Create();
  SceneLoader::LoadScene(world, std::nullopt, false);
  StepFrames(2);
  ASSERT_EQ(SceneNames::Of(world).CurrentSceneName(), SceneNames::LoadingScene);
  // If the core were already up here, the checks on the waiting screen below would prove nothing.
  ASSERT_FALSE(core.IsInitialized());
  auto* info = world.FindObjectOfType<loading::LoadingInfo>();
  ASSERT_NE(info, nullptr);
  StepFrames(2);
  EXPECT_EQ(info->_loadingInfo->GetText(), core.StatusMessage()) << "the start-up's status while it runs";
  // The view is looked up with true and used without a null check: it has to be found although its
  // object is inactive.
  EXPECT_FALSE(world.FindObjectOfType<loading::LoaderTipsView>(true)->GetGameObject().ActiveSelf())
      << "no tip before the logic is up";

  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] { return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene; }, std::chrono::seconds(60)));
  EXPECT_TRUE(core.IsSessionStarted());
  std::vector<std::string> texts;
  for (const auto& line : engine.log->Lines()) texts.push_back(line.Text);
  // Whole lines are compared, so the blank that ends the first text counts. The order of the lines
  // is not checked.
  for (const char* expected : {"Start loading scene ", "Start loading scene coroutine", "Setup settings",
                               "Update Graphics done", "Setup settings end", "Unload unused assets finished"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  EXPECT_EQ(MemberOf<LocationsGeneratorModuleCmd>(core.SharedLogicCommands())->GetCurrentLocationId().value_or(""),
            "home_location");
  EXPECT_TRUE(client::TickController::HasInstance(world));
  EXPECT_TRUE(client::ConsumablesTickController::Instance(world).IsInitialized());
}

// The home island's scene was once "home_location_scene": a game played then, at home, with
// something in its bag.
std::string SaveOfTheHomeIslandBeforeItsRename() {
  // Makes the old save by playing: the definitions text gets the former scene name, a game runs on
  // it, and the bytes of its save file are returned.
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::string document(std::istreambuf_iterator<char>(in), {});
  // The position is not moved on after a replacement. The new name does not contain
  // "Location_Home", so the next search from the same place finds the following occurrence, and
  // the loop ends when none is left.
  for (std::size_t at = 0; (at = document.find("Location_Home", at)) != std::string::npos;) {
    document.replace(at, std::string_view("Location_Home").size(), "home_location_scene");
  }
  // The old game runs in a world of its own, apart from the fixture's, which must later meet this
  // save as a fresh start.
  engine::test::EngineHarness before;
  testsupport::LocalGame game(before.world, testsupport::GameDefinitionsFromText(document));
  MemberOf<LocationsGeneratorModuleCmd>(game.Facade()).EnterLocation("home_location");
  // Three coconuts mark this game: the test that loads the save counts them to tell it from a new
  // one.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "coconut", 3, 0, 1.0f);
  EXPECT_TRUE(game.Failures().empty());
  // Read while the game and its harness still live; both go when the function returns, and the
  // result holds a copy of the bytes.
  std::ifstream save(game.SavePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(save), {});
}

TEST_F(GameCoreBootTest, ASaveFromBeforeTheHomeSceneWasRenamedStillLoadsAndGoesHome) {
  const std::string old = SaveOfTheHomeIslandBeforeItsRename();
  ASSERT_FALSE(old.empty());
  {
    // The block closes the stream, so the whole save is on disk before the core starts to read it.
    std::ofstream out(app.PersistentDataPath() / "save.bin", std::ios::binary);
    out << old;
  }
  RegisterHeadlessPlayerBody(world);  // home puts its player at its first-visit place
  InstallHomeContent();
  RegisterClientScenes(world);
  GameCore& core = Boot();
  ASSERT_TRUE(core.IsSessionStarted()) << core.StartupFailure();
  // A dialog would have added a line of its own, so these three set-up steps and nothing else mean
  // that the player was asked nothing.
  EXPECT_EQ(ui.Journal, (std::vector<std::string>{"settings applied", "analytics set up", "push set up"}))
      << "no dialog: the save was taken";
  SceneLoader::LoadSceneByLocationId(world, "home_location", false);
  ASSERT_TRUE(RunUntil([&] { return SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene; }, 600));
  Commands& commands = core.SharedLogicCommands();
  EXPECT_EQ(MemberOf<LocationsGeneratorModuleCmd>(commands)->GetCurrentLocationId().value_or(""), "home_location");
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(commands)->Count(0, "coconut"), 3) << "the saved game, not a new one";
  EXPECT_TRUE(core.IsInitialized());
  EXPECT_EQ(core.StartupFailure(), "");
}

TEST_F(GameCoreBootTest, TheStartUpChainBootsALocalGameToAnInitialisedCoreAndStartsTheSession) {
  GameCore& core = Boot();
  EXPECT_TRUE(core.IsInitialized());
  EXPECT_NE(core.ArchitectureManager(), nullptr) << "the template carries the architecture manager";
  EXPECT_EQ(core.GetConfig()->LoadMode(), LoadModes::Local);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"initialised"}));
  EXPECT_EQ(ui.Journal, (std::vector<std::string>{"settings applied", "analytics set up", "push set up"}));
  // Two steps of the core's own and the final container's 26 singleton components (the desktop
  // player has no notifications, so no tracker of them).
  EXPECT_NEAR(LoadingProgress(world), 0.56, 1e-9);
  // The final container: the game's shared objects and the client's components.
  EXPECT_EQ(static_cast<Commands*>(core.GetService(CommandsServiceKey()).get()), &core.SharedLogicCommands());
  // Compares addresses: the container must hand out the world's own instance and not build a
  // second one.
  EXPECT_EQ(core.GetService<ui::UiWindowsManager>().get(), &ui::UiWindowsManager::Instance(world));
  EXPECT_NE(core.GetService<contract::NetworkManager>(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(app.PersistentDataPath() / "save.bin")) << "the session start was saved";
  // The log goes to the data folder, never to the folder the process runs in (tests side by side
  // would share it there).
  EXPECT_TRUE(std::filesystem::exists(app.PersistentDataPath() / "LogFile"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "LogFile"));
  EXPECT_EQ(core.StartupFailure(), "");
}

TEST_F(GameCoreBootTest, AStartUpThatCannotFinishShowsItsDialogAndSaysWhy) {
  // The two cases fail at different stages. With the bundled folder the configuration is found and
  // the definitions then fail to parse; without it the setup already stops for want of a
  // configuration. The reason is a piece of text expected within the failure message.
  struct Case {
    const char* name;
    bool bundledData;        // the bundled folder, with the configuration
    const char* definitions;  // the definitions document's text
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a definitions document that does not read (the chain)", true, "{not json", "line 1"},
      {"no configuration document (the setup)", false, "[]", "Config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a start-up from nothing, so it gets its own harness and world and leaves the
    // fixture's unused.
    engine::test::EngineHarness harness;
    engine::World& w = harness.world;
    AppSettings settings;
    if (c.bundledData) settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = w.App().PersistentDataPath() / "definitions.json";
    // The temporary stream closes at the end of the statement, so the document is complete before
    // the core is made.
    std::ofstream(settings.DefinitionsPath) << c.definitions;
    AddBundledResources(w.App().Resources(), settings);
    RegisterGameCoreResources(w);
    GameCore::InitializeGameCore(w);
    GameCore& core = *GameCore::Instance(w);
    // Waits for the failure text, as the session these start-ups would otherwise be waited on for
    // does not come.
    ASSERT_TRUE(harness.driver.RunUntilServed([&] { return !core.StartupFailure().empty(); }, std::chrono::seconds(60)));
    EXPECT_NE(core.StartupFailure().find(c.reason), std::string::npos) << core.StartupFailure();
    EXPECT_FALSE(core.IsInitialized());
    BootstrapUi& shown = BootstrapUi::Of(w);
    ASSERT_TRUE(shown.OpenDialog());
    // The journal line runs together the title "Fail to initialize game", the text ";(" and the
    // yes button. No "no=" follows because the dialog has one button.
    EXPECT_EQ(shown.Journal.back(), "dialog Fail to initialize game ;( yes=OK");
    shown.PressYes();
    EXPECT_EQ(shown.Journal.back(), "quit");
    // The failed start-up logs errors, which are expected here and so are taken out of the
    // harness.
    harness.TakeErrors();
    w.DestroyAllObjects();  // while the frame loop, whose thread the bridge posts to, still lives
  }
}

TEST_F(GameCoreBootTest, WithTheWindowSystemAStartUpFailureIsAQuestionDialogOfItsOwnTextsWhoseOkQuits) {
  engine::test::EngineHarness harness;
  engine::World& w = harness.world;
  AppSettings settings;  // no configuration document: the setup fails
  settings.DefinitionsPath = w.App().PersistentDataPath() / "definitions.json";
  std::ofstream(settings.DefinitionsPath) << "[]";
  AddBundledResources(w.App().Resources(), settings);
  RegisterGameCoreResources(w);
  // Installed before the core is made, so that the failure is shown in a real YesNoDialog window
  // whose texts and buttons can be checked.
  ui::InstallWindowSystem(w);
  GameCore::InitializeGameCore(w);
  GameCore& core = *GameCore::Instance(w);
  ASSERT_TRUE(harness.driver.RunUntilServed([&] { return !core.StartupFailure().empty(); }, std::chrono::seconds(60)));
  ui::YesNoDialog* dialog = ui::YesNoDialog::Instance(w);
  ASSERT_NE(dialog, nullptr);
  ui::YesNoDialog::Parts& parts = dialog->GetParts();
  // Shown as they stand: these three are no localisation keys.
  EXPECT_EQ(parts.TitleText->GetText(), "Fail to initialize game");
  EXPECT_EQ(parts.DescriptionText->GetText(), ";(");
  EXPECT_EQ(parts.YesText->GetText(), "OK");
  // With the no button hidden, OK is the one answer left.
  EXPECT_FALSE(parts.NoButton->GetGameObject().ActiveSelf());
  harness.driver.StepFrames(20);  // the slide in
  // The tap point is worked out from the button's rectangle after the slide, when the button has
  // come to rest. Taken earlier, it could miss.
  engine::test::Tap(w, harness.driver, parts.YesButton->GetComponent<engine::RectTransform>()->WorldRect().Center());
  EXPECT_EQ(BootstrapUi::Of(w).Journal.back(), "quit");
  harness.TakeErrors();
  w.DestroyAllObjects();
}

TEST_F(GameCoreBootTest, AFailedCommandTearsTheClientDownBehindTheResynchroniseDialog) {
  GameCore& core = Boot();
  // Drops the three set-up lines so that the comparison below starts at the failure. The heard
  // events are not cleared, which is why "initialised" still leads their list.
  ui.Journal.clear();
  core.ProcessSharedLogicFail(ExecutionFailReason(CommandResultCode::HashMismatch));
  // The teardown happens within the call above, with no frame in between, so the core reference is
  // not to be used from here on.
  EXPECT_EQ(GameCore::Instance(world), nullptr);
  // The error is delivered before the destruction, so a listener learns the reason while the
  // core's events still reach it.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"initialised", "error HashMismatch", "destroyed"}));
  EXPECT_EQ(ui.Journal, (std::vector<std::string>{
                            "dialog synchronize_fail_title HashMismatch_desc yes=reload_app_btn_key "
                            "no=write_to_support_btn_key close",
                            "loading scene"}));
  // Writing to support leaves the dialog up; the nickname is the device identity's.
  ui.PressNo();
  EXPECT_TRUE(ui.IsDialogActive());
  // A find at position 0 is a test for the beginning of the line. What follows "support mail"
  // depends on the device's identity and is left open.
  EXPECT_EQ(ui.Journal.back().rfind("support mail", 0), 0u) << ui.Journal.back();
  TakeErrors();
}

TEST_F(GameCoreBootTest, ARefusedVersionShowsItsReasonWithTheButtonOfThatReason) {
  // Besides its dialog each reason has its own events. A wrong game version also offers the
  // update, marked as forced and with the version the event carried; the other two just destroy
  // the core.
  struct Case {
    contract::GameIncompatibleReason reason;
    std::string dialog;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {contract::GameIncompatibleReason::WrongGameVersion,
       "dialog error_title_key WrongGameVersion yes=open_store_and_close_app_btn_key",
       {"update offered 0.57.0.1 forced", "destroyed"}},
      {contract::GameIncompatibleReason::WrongDefsVersion, "dialog error_title_key WrongDefsVersion yes=reload_app_btn_key",
       {"destroyed"}},
      {contract::GameIncompatibleReason::ServerWorks, "dialog error_title_key ServerWorks yes=close_app_btn_key",
       {"destroyed"}},
  };
  GameCore& core = Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    // The three cases share one boot, so what was heard and shown is cleared at the start of each.
    heard.lines.clear();
    ui.Journal.clear();
    core.GameEvents().PushEvent(contract::GameIncompatibleWithServerEvent{c.reason, std::string("0.57.0.1")});
    EXPECT_EQ(heard.lines, c.events);
    // Must stop the case when nothing was shown, because front() on an empty vector is undefined.
    ASSERT_FALSE(ui.Journal.empty());
    EXPECT_EQ(ui.Journal.front(), c.dialog);
    EXPECT_EQ(GameCore::Instance(world), nullptr);
    // Closes this case's dialog so that the next reason starts with none open.
    ui.DestroyCurrentDialog();
  }
}

TEST_F(GameCoreBootTest, TheBackKeyOpensOneExitDialogOnTheMapOrHudAndGoesToTheWindowsElsewhere) {
  Boot();
  ui.Journal.clear();
  engine::Input& input = engine::Input::Of(world);
  // Press and release are posted in separate frames, so that each call counts as a new press and
  // not as a key held down.
  auto back = [&] {
    input.Post(engine::KeyEvent{engine::KeyCode::Escape, true});
    Step();
    input.Post(engine::KeyEvent{engine::KeyCode::Escape, false});
    Step();
  };
  // These two flags stand in for the window system: there is a manager, and the map or HUD is its
  // top window. That is the state in which the back key asks about leaving.
  ui.windowManager = true;
  ui.globalMapOrHudOnTop = true;
  back();
  back();  // the dialog already open stays as it is
  EXPECT_EQ(ui.Journal, (std::vector<std::string>{"dialog want_to_exit_title want_to_exit_desc yes=YES_KEY no=cancel_key"}));
  ui.globalMapOrHudOnTop = false;
  // An open dialog comes before what is on top: although the flag has just been cleared, this
  // press closes the exit dialog and does not reach the windows.
  back();  // the open dialog takes it: its no button
  EXPECT_FALSE(ui.IsDialogActive());
  back();  // no dialog: the top window
  EXPECT_EQ(ui.Journal.back(), "windows back");
}

TEST_F(GameCoreBootTest, PauseAndResumeEachPushOneEvent) {
  Boot();
  // Removes "initialised", heard during the boot, so that just the pause events are compared.
  heard.lines.clear();
  // No frame is stepped between the two calls: each event has to be delivered within SetPaused
  // itself.
  world.SetPaused(true);
  world.SetPaused(false);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"paused", "resumed"}));
}

// A scene component that needs a client component of the final container.
class NeedsWindows final : public Injectable<NeedsWindows> {
 public:
  using CairnInject = di::Inject<std::shared_ptr<ui::UiWindowsManager>>;
  // Receives what CairnInject lists, in that order. The journal entry lets the tests place this
  // call relative to OnAwake and OnInjected.
  void Inject(std::shared_ptr<ui::UiWindowsManager> windows) {
    journal.push_back("injected");
    this->windows = std::move(windows);
  }
  std::vector<std::string> journal;
  std::shared_ptr<ui::UiWindowsManager> windows;

 protected:
  void OnAwake() override { journal.push_back("awake"); }
  void OnInjected() override { journal.push_back("on injected"); }
};

// Asks for a type that is not registered here, to show what becomes of a component whose
// dependency cannot be resolved.
class NeedsNothingKnown final : public Injectable<NeedsNothingKnown> {
 public:
  struct Unknown {};
  using CairnInject = di::Inject<std::shared_ptr<Unknown>>;
  void Inject(std::shared_ptr<Unknown>) {}
};

// Declares no CairnInject, so there is nothing to hand it and Injected() stays false even with the
// core up.
class NoInject final : public Injectable<NoInject> {};

TEST_F(GameCoreBootTest, AComponentActivatedDuringStartUpIsInjectedOnceFromTheFinalContainer) {
  // Create and not Boot, so that the first component can be added before the final container
  // exists.
  GameCore& core = Create();
  Step();
  NeedsWindows& early = world.CreateObject("StartSceneUI").AddComponent<NeedsWindows>();
  // The component wakes at once and its injection waits, so OnAwake cannot count on the injected
  // services when a component is added this early.
  EXPECT_EQ(early.journal, (std::vector<std::string>{"awake"}));
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return core.IsSessionStarted(); }, std::chrono::seconds(60)));
  EXPECT_EQ(early.journal, (std::vector<std::string>{"awake", "injected", "on injected"}));
  EXPECT_EQ(early.windows.get(), &ui::UiWindowsManager::Instance(world));

  // Once the core is up, a component is injected at once; a service nobody knows fails it.
  NeedsWindows& late = world.CreateObject("late").AddComponent<NeedsWindows>();
  // The order is the reverse of the early component's: with the container ready, injection comes
  // before OnAwake.
  EXPECT_EQ(late.journal, (std::vector<std::string>{"injected", "on injected", "awake"}));
  // The failed injection is logged and does not throw out of AddComponent, so the test goes on and
  // finds exactly one error, naming the missing type.
  world.CreateObject("unknown").AddComponent<NeedsNothingKnown>();
  const std::vector<std::string> errors = TakeErrors();
  // Guards the access to errors[0] in the next line.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Unknown"), std::string::npos) << errors[0];
  world.CreateObject("bare").AddComponent<NoInject>();
  EXPECT_FALSE(world.Find("bare")->GetComponent<NoInject>()->Injected());
}

}  // namespace
}  // namespace cairn
