// The game core's reset, sign-out, network check and version dialogs through the real start-up
// chain on the test's data folder, in each load mode: Local; ProviderNetwork over the games
// platform's fake, with the cloud save, its pusher and the preferences sync wired through the
// core; and Network against the game server's double. A reset reloads the app in the process:
// the start-up hook makes the next core, as a new start of the app would. And the save loading's
// final error: a save that can be neither used nor kept aside stops the start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/boot/config.h"
#include "client/boot/game_version_info.h"
#include "client/boot/headless_start_screen.h"
#include "client/boot/installers.h"
#include "client/boot/startup_events.h"
#include "client/cloud/cloud_save.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/tutorial_cloud_prefs.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/save_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/sdk/main_loop_answers.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_manager.h"
#include "platform/sdk/fake_games_platform.h"
#include "tests/support/client/bundled_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/net/game_server_double.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::test::EngineTest;

constexpr std::string_view kStoreUrl = "https://play.google.com/store/apps/details?id=com.cairn.survival";

// The games platform's fake, whose open of one saved game throws while armed, as a binding that
// lost the platform does.
class ThrowingOpens final : public sdk::IGamesPlatform {
 public:
  explicit ThrowingOpens(std::shared_ptr<sdk::FakeGamesPlatform> fake) : fake_(std::move(fake)) {}
  std::optional<std::string> ThrowOn;

  bool IsSupported() override { return fake_->IsSupported(); }
  void Activate() override { fake_->Activate(); }
  bool IsSignedIn() override { return fake_->IsSignedIn(); }
  void SilentSignIn(std::function<void(sdk::SignInStatus)> done) override { fake_->SilentSignIn(std::move(done)); }
  void InteractiveSignIn(std::function<void(sdk::SignInStatus)> done) override {
    fake_->InteractiveSignIn(std::move(done));
  }
  std::string DisplayName() override { return fake_->DisplayName(); }
  std::string PlayerId() override { return fake_->PlayerId(); }
  void RequestServerSideAccess(std::function<void(std::string)> done) override {
    fake_->RequestServerSideAccess(std::move(done));
  }
  void SignOut() override { fake_->SignOut(); }
  void FetchAllSavedGames(sdk::SavedGameDataSource source,
                          std::function<void(sdk::SavedGameRequestStatus, std::vector<sdk::SavedGameMetadata>)> done) override {
    fake_->FetchAllSavedGames(source, std::move(done));
  }
  void OpenWithAutomaticConflictResolution(
      const std::string& name, sdk::SavedGameDataSource source, sdk::ConflictResolutionStrategy strategy,
      std::function<void(sdk::SavedGameRequestStatus, std::optional<sdk::SavedGameMetadata>)> done) override {
    if (ThrowOn == name) throw std::runtime_error("the binding lost the saved games");
    fake_->OpenWithAutomaticConflictResolution(name, source, strategy, std::move(done));
  }
  void ReadBinaryData(const sdk::SavedGameMetadata& game,
                      std::function<void(sdk::SavedGameRequestStatus, std::vector<std::uint8_t>)> done) override {
    fake_->ReadBinaryData(game, std::move(done));
  }
  void CommitUpdate(const sdk::SavedGameMetadata& game, const sdk::SavedGameMetadataUpdate& update,
                    std::vector<std::uint8_t> data,
                    std::function<void(sdk::SavedGameRequestStatus, std::optional<sdk::SavedGameMetadata>)> done) override {
    fake_->CommitUpdate(game, update, std::move(data), std::move(done));
  }
  void Delete(const sdk::SavedGameMetadata& game) override { fake_->Delete(game); }
  void UnlockAchievement(const std::string& id, std::function<void(bool)> done) override {
    fake_->UnlockAchievement(id, std::move(done));
  }
  void IncrementAchievement(const std::string& id, std::int32_t steps, std::function<void(bool)> done) override {
    fake_->IncrementAchievement(id, steps, std::move(done));
  }
  void RevealAchievement(const std::string& id, std::function<void(bool)> done) override {
    fake_->RevealAchievement(id, std::move(done));
  }
  void ShowAchievementsUI() override { fake_->ShowAchievementsUI(); }
  void LoadAchievementDescriptions(
      std::function<void(std::optional<std::vector<sdk::AchievementDescription>>)> done) override {
    fake_->LoadAchievementDescriptions(std::move(done));
  }
  void RecordEvents(const std::vector<sdk::PlayerEvent>& events) override { fake_->RecordEvents(events); }
  void RequestEventsUpload() override { fake_->RequestEventsUpload(); }

 private:
  std::shared_ptr<sdk::FakeGamesPlatform> fake_;
};

// What the bridge delivered, in order.
struct CoreHeard {
  void OnDeleteUser(const DeleteUserEvent&) { lines.push_back("delete user"); }
  void OnShow(const UpdateAppPopUpShowEvent& e) {
    lines.push_back("offered " + e.LastAvailableGameVersion + (e.IsForceUpdate ? " forced" : ""));
  }
  void OnClose(const UpdateAppPopUpCloseEvent& e) {
    lines.push_back(std::string(e.IsAgree ? "agreed " : "declined ") + e.LastAvailableGameVersion +
                    (e.IsForceUpdate ? " forced" : ""));
  }
  void Listen(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&CoreHeard::OnDeleteUser>(this));
    events.SubscribeTo(BindEventHandler<&CoreHeard::OnShow>(this));
    events.SubscribeTo(BindEventHandler<&CoreHeard::OnClose>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> lines;
  Lifetime lifetime;
};

class GameCoreModesTest : public EngineTest {
 protected:
  void SetUp() override {
    testsupport::AddBundledGame(world);
    // As the app starts, and again after every reload: the settings, then the core.
    app.AddStartupHook([this](engine::World& w) {
      if (!startsTheGame) return;
      if (startup) SetStartupSettings(w, *startup);
      GameCore::InitializeGameCore(w);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The cloud watchers' last pushes, answered by the fake while it and its scheduler live.
    StepFrames(3);
    TakeErrors();  // the architecture manager's services find no internet here
  }

  // The ProviderNetwork mode over the fake, signed in, its every call a success.
  void UseGamesPlatform() {
    platform->ScriptAll(sdk::FakeAnswer::Success());
    platform->SetSignedIn(true);
    StartupSettings settings;
    settings.Config.LoadMode = LoadModes::ProviderNetwork;
    settings.Platform.GamesPlatform = [games = games] { return std::shared_ptr<sdk::IGamesPlatform>(games); };
    startup = std::move(settings);
    // The start screen's sign-in is the test's (SignInAtTheStartScreen).
    world.RegisterScene(std::string(SceneNames::StartScene), [](engine::World&) {});
  }

  GameCore* Core() { return GameCore::Instance(world); }

  // Runs the frames until the core of this start has started its session, signing in at the start
  // screen in the ProviderNetwork mode as the player's tap would.
  bool UntilStarted() {
    std::optional<async::Task<bool>> signIn;
    const bool started = engine.driver.RunUntilServed(
        [&] {
          GameCore* core = Core();
          if (core == nullptr) return false;
          if (startup && startup->Config.LoadMode == LoadModes::ProviderNetwork && !signIn && core->SocialsManager()) {
            signIn = core->SocialsManager()->Auth(auth::SocialType::GoogleMobile);
          }
          return core->IsSessionStarted() || !core->StartupFailure().empty();
        },
        60s);
    if (!started || !Core()->IsSessionStarted()) {
      ADD_FAILURE() << "no session: " << (Core() ? Core()->StartupFailure() : std::string("no core"));
      return false;
    }
    // The first start's events; a handler is subscribed once for its lifetime.
    if (!listening) heard.Listen(Core()->GameEvents());
    listening = true;
    return true;
  }
  GameCore& Boot() {
    app.Start();
    EXPECT_TRUE(UntilStarted());
    return *Core();
  }

  int Coconuts() { return MemberOf<StoragesModuleCmd>(Core()->SharedLogicCommands())->Count(0, "coconut"); }
  void AddCoconuts(int count) { MemberOf<StoragesModuleCmd>(Core()->SharedLogicCommands()).Add(0, "coconut", count, 0, 1.0f); }
  int Count(std::string_view text) const {
    int found = 0;
    for (const auto& line : engine.log->Lines()) found += line.Text.find(text) != std::string::npos ? 1 : 0;
    return found;
  }
  bool Logged(std::string_view text) const { return Count(text) > 0; }
  std::vector<std::string> KeptAside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(app.PersistentDataPath())) {
      if (entry.path().filename().string().starts_with("save.bin.")) names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::optional<std::string> Slot(const std::string& name) const {
    const auto game = gamesCloud->Find(platform->Player().Id, name);
    if (!game) return std::nullopt;
    return std::string(game->Data.begin(), game->Data.end());
  }

  const fs::path save = app.PersistentDataPath() / "save.bin";
  bool startsTheGame = true;
  bool listening = false;
  std::optional<StartupSettings> startup;
  std::shared_ptr<sdk::FakeGamesCloud> gamesCloud =
      std::make_shared<sdk::FakeGamesCloud>(engine::PlatformClockOf(wallClock));
  engine::MainLoopAnswers answers{mainLoop};
  std::shared_ptr<sdk::FakeGamesPlatform> platform =
      std::make_shared<sdk::FakeGamesPlatform>(gamesCloud, answers, test::FailTheTest());
  std::shared_ptr<ThrowingOpens> games = std::make_shared<ThrowingOpens>(platform);
  CoreHeard heard;
};

// Mended: a reset removed "save.bin" but left its flushed generation, which the save loading
// takes when the save is unusable: a save torn after the reset brought back the deleted game. The
// running executor's flusher could also write that generation again after the removal.
TEST_F(GameCoreModesTest, ALocalResetDeletesEveryCopyOfTheGameSoASaveTornAfterItStartsANewOne) {
  Boot();
  AddCoconuts(3);
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return fs::exists(FlushedSavePath(save)); }, 60s))
      << "made safe against a power cut";
  app.Prefs().SetInt("tutorial_step_seen", 7);
  app.Prefs().SetInt(std::string(auth::SavedAuthTypeKey), 1);
  AddCoconuts(1);  // its flush still waits
  const async::Task<void> reset = Core()->ResetGameAndReload();
  ASSERT_TRUE(reset.IsCompleted()) << "nothing to wait for in this mode";
  EXPECT_EQ(heard.lines, std::vector<std::string>{"delete user"});
  EXPECT_FALSE(fs::exists(save));
  EXPECT_FALSE(fs::exists(FlushedSavePath(save)));
  EXPECT_FALSE(app.Prefs().HasKey("tutorial_step_seen")) << "every preference is wiped";
  EXPECT_FALSE(app.Prefs().HasKey(auth::SavedAuthTypeKey));
  EXPECT_EQ(BootstrapUi::Of(world).Journal.back(), "preferences deleted");
  EXPECT_TRUE(Logged("Reloading app by InProcessAppReloader"));

  // The new game's first save is torn by a power cut before its own flush.
  std::ofstream(save, std::ios::binary | std::ios::trunc) << "[{\"$type\":";
  Step();  // the reload, at the frame's end
  ASSERT_TRUE(UntilStarted()) << "the reload starts the app again";
  EXPECT_TRUE(Logged("Reloading the application"));
  EXPECT_EQ(Coconuts(), 0) << "a new game, not the deleted one";
  ASSERT_EQ(KeptAside().size(), 1u);
  EXPECT_TRUE(KeptAside()[0].starts_with("save.bin.corrupt-")) << KeptAside()[0];
}

// The accepted version's offer: shown as the start-up goes on, the store page is the localised
// "googleplay_url" (it was the package identifier).
TEST_F(GameCoreModesTest, AnAcceptedVersionThatCanUpdateOffersTheStorePageAndTheStartUpGoesOn) {
  Boot();
  auto info = std::make_shared<GameVersionInfo>();
  struct Case {
    bool canUpdate;
    bool agree;
    std::vector<std::string> events;
    std::vector<std::string> journal;
  };
  const std::vector<Case> cases = {
      {false, false, {}, {}},
      {true, true, {"offered 0.57.0.1", "agreed 0.57.0.1"},
       {"dialog can_update_dialog_title can_update_dialog_decr yes=yes_button_key no=no_button_key",
        "store " + std::string(kStoreUrl)}},
      {true, false, {"offered 0.57.0.1", "declined 0.57.0.1"},
       {"dialog can_update_dialog_title can_update_dialog_decr yes=yes_button_key no=no_button_key"}},
  };
  for (const Case& c : cases) {
    heard.lines.clear();
    BootstrapUi& ui = BootstrapUi::Of(world);
    ui.Journal.clear();
    info->CanUpdate = c.canUpdate;
    Core()->GameEvents().PushEvent(OnLoadGameVersionEvent{info, std::string("0.57.0.1")});
    if (c.canUpdate) c.agree ? ui.PressYes() : ui.PressNo();
    EXPECT_EQ(heard.lines, c.events) << c.canUpdate << c.agree;
    EXPECT_EQ(ui.Journal, c.journal) << c.canUpdate << c.agree;
    EXPECT_NE(Core(), nullptr);
  }
  // The refused version's store button opens the same page, then quits.
  BootstrapUi& ui = BootstrapUi::Of(world);
  Core()->GameEvents().PushEvent(contract::GameIncompatibleWithServerEvent{
      contract::GameIncompatibleReason::WrongGameVersion, std::string("0.57.0.1")});
  ui.Journal.clear();
  ui.PressYes();
  EXPECT_EQ(ui.Journal, (std::vector<std::string>{"store " + std::string(kStoreUrl), "quit"}));
}

TEST_F(GameCoreModesTest, TheProviderModeBootsWithTheCloudSaveItsPusherAndThePreferencesSyncOnTheGamesPlatform) {
  UseGamesPlatform();
  GameCore& core = Boot();
  EXPECT_EQ(core.GetConfig()->LoadMode(), LoadModes::ProviderNetwork);
  EXPECT_EQ(core.SocialsManager()->GetCurrentSocialType(), auth::SocialType::GoogleMobile);
  for (const char* line : {"[LoadSaveFromProvider] Local: exists=False", "[LoadSaveFromProvider] Cloud: hasValue=False",
                           "[LoadSaveFromProvider] No save data anywhere. Starting fresh."}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
  EXPECT_TRUE(core.CheckNetworkConnection(true)) << "only the network mode needs the server";
  // The bundled offers register their shop entries by commands once their document is read: let
  // that settle, so the save the pause pushes is the last one written.
  ASSERT_TRUE(RunUntil([&] { return Logged("[ExternalOfferSystem] Applied"); }, 120));
  AddCoconuts(2);
  TutorialCloudPrefs::Register(world);  // the tutorial's keys, which travel to "player_prefs"
  app.Prefs().SetInt("TutorialCompleted", 1);
  world.SetPaused(true);
  Step();
  world.SetPaused(false);
  ASSERT_TRUE(RunUntil([&] { return Slot("game_save").has_value() && Slot("player_prefs").has_value(); }, 120))
      << "the pause pushed the save and the synced preferences";
  std::ifstream local(save, std::ios::binary);
  EXPECT_EQ(Slot("game_save"), std::string(std::istreambuf_iterator<char>(local), {}));

  // Signing out forgets the sign-in and reloads.
  core.ExitSocialAndReload();
  EXPECT_FALSE(platform->IsSignedIn());
  EXPECT_FALSE(app.Prefs().HasKey(auth::SavedAuthTypeKey));
  EXPECT_TRUE(Logged("Reloading app by InProcessAppReloader"));
  startsTheGame = false;
  Step();
}

struct ProviderReset {
  const char* name;
  std::optional<std::string> throwsOn;  // the slot whose delete throws
  bool gameSlotAfter;
};

class ProviderResetTest : public GameCoreModesTest, public ::testing::WithParamInterface<ProviderReset> {};

// Mended: a throw while deleting "game_save" skipped the delete of "player_prefs". The Part's own
// edge case: a reset whose cloud delete throws still deletes the local save, the preferences, and
// reloads.
TEST_P(ProviderResetTest, AResetDeletesBothSlotsTheLocalSaveAndThePreferencesAndReloads) {
  const ProviderReset& c = GetParam();
  UseGamesPlatform();
  Boot();
  AddCoconuts(3);
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return fs::exists(FlushedSavePath(save)); }, 60s));
  std::ifstream local(save, std::ios::binary);
  const std::string game(std::istreambuf_iterator<char>(local), {});
  gamesCloud->Store(platform->Player().Id, "game_save", {}, std::vector<std::uint8_t>(game.begin(), game.end()));
  gamesCloud->Store(platform->Player().Id, "player_prefs", {}, std::vector<std::uint8_t>{'{', '}'});
  app.Prefs().SetInt("tutorial_step_seen", 7);
  games->ThrowOn = c.throwsOn;

  const async::Task<void> reset = Core()->ResetGameAndReload();
  ASSERT_TRUE(RunUntil([&] { return reset.IsCompleted(); }, 60));
  EXPECT_EQ(Logged("[GameCore] Cloud delete on reset failed: the binding lost the saved games"), c.throwsOn.has_value());
  EXPECT_EQ(Slot("game_save").has_value(), c.gameSlotAfter);
  EXPECT_FALSE(Slot("player_prefs").has_value()) << "the second slot goes whatever became of the first";
  EXPECT_FALSE(fs::exists(save));
  EXPECT_FALSE(fs::exists(FlushedSavePath(save)));
  EXPECT_FALSE(app.Prefs().HasKey("tutorial_step_seen"));
  EXPECT_TRUE(Logged("Reloading app by InProcessAppReloader"));
  if (c.gameSlotAfter) {
    startsTheGame = false;
    Step();
    return;
  }
  games->ThrowOn.reset();
  ASSERT_TRUE(UntilStarted());
  EXPECT_EQ(Coconuts(), 0) << "a new game, from nowhere";
  EXPECT_FALSE(Slot("game_save").has_value()) << "nothing came back to the cloud";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProviderResetTest,
                         ::testing::Values(ProviderReset{"BothDeletesGo", std::nullopt, false},
                                           ProviderReset{"TheGameSlotsDeleteThrows", "game_save", true}),
                         [](const ::testing::TestParamInfo<ProviderReset>& info) { return info.param.name; });

// The save loading's last word: a save that is no save and cannot be moved aside stops the
// start-up for good, since a new game's first save would replace the only copy. The tests run as
// root, whom no permission stops: the move fails because the aside name passes the system's
// limit on a path, in a data folder nested just that deep.
TEST(UnmovableSaveTest, ASaveThatCanBeNeitherUsedNorKeptAsideStopsTheStartUpAndStaysAsItWas) {
  const test::TempFolder root("unmovable-save");
  const std::size_t fits = PATH_MAX - 1 - std::string("/save.bin").size() - 5;  // room for ".flushed" too
  fs::path folder = root.Path();
  while (folder.string().size() < fits) {
    folder /= std::string(std::min<std::size_t>(200, fits - folder.string().size() - 1), 'd');
  }
  ASSERT_EQ(folder.string().size(), fits);
  fs::create_directories(folder);
  const std::string damaged = "[{\"$type\": \"torn";
  std::ofstream(folder / "save.bin", std::ios::binary) << damaged;

  engine::test::EngineHarness harness([&](engine::ApplicationSettings& app) { app.Info.PersistentDataPath = folder; });
  engine::World& w = harness.world;
  testsupport::AddBundledGame(w);
  GameCore::InitializeGameCore(w);
  GameCore& core = *GameCore::Instance(w);
  ASSERT_TRUE(harness.driver.RunUntilServed([&] { return !core.StartupFailure().empty(); }, 60s));
  EXPECT_NE(core.StartupFailure().find("refusing to start a new game over the save it could not move aside"),
            std::string::npos)
      << core.StartupFailure();
  EXPECT_NE(core.StartupFailure().find("File name too long"), std::string::npos) << core.StartupFailure();
  EXPECT_FALSE(core.IsInitialized());
  EXPECT_EQ(BootstrapUi::Of(w).Journal.back(), "dialog Fail to initialize game ;( yes=OK");
  std::ifstream kept(folder / "save.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << "the save as it was";
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("save.bin.")) beside.push_back(entry.path().filename().string());
  EXPECT_TRUE(beside.empty()) << "no new game was saved beside it";
  harness.TakeErrors();
  w.DestroyAllObjects();
}

class NetworkModeTest : public GameCoreModesTest {
 protected:
  void SetUp() override {
    GameCoreModesTest::SetUp();
    ASSERT_TRUE(game.Defs.Store) << game.Defs.Error;
    StartupSettings settings;
    settings.Config.LoadMode = LoadModes::Network;
    settings.Config.GameServer = server.EndPoint();
    settings.Platform.Account.ServerToken = "player-7";
    startup = std::move(settings);
    // The headless start screen signs in with the account's token.
    RegisterHeadlessStartScene(world);
  }

  testsupport::BundledGameServer game{"player-7"};
  test::GameServerDouble& server = game.Server;
};

// The reset asks the server to delete the player; a refusal of the game that arrives meanwhile is
// the server's answer to that, not a reason to tear the client down.
TEST_F(NetworkModeTest, AResetWaitsForTheServerIgnoresARefusalMeanwhileAndDeletesTheCommandLog) {
  GameCore& core = Boot();
  EXPECT_TRUE(core.CheckNetworkConnection(true));
  const fs::path commands = app.PersistentDataPath() / "commandsQueue.dat";
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return fs::exists(commands); }, 60s));
  server.FaultNext(contract::DeleteUser::Operation.Code, test::ReplyFault::Withhold);
  const async::Task<void> reset = core.ResetGameAndReload();
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return server.Withheld() == 1; }, 60s));
  BootstrapUi& ui = BootstrapUi::Of(world);
  ui.Journal.clear();
  core.GameEvents().PushEvent(
      contract::GameIncompatibleWithServerEvent{contract::GameIncompatibleReason::KickByServer, std::string("0.57.0.1")});
  EXPECT_TRUE(ui.Journal.empty()) << "no dialog";
  EXPECT_EQ(Core(), &core) << "nothing torn down";
  EXPECT_TRUE(fs::exists(commands)) << "nothing deleted before the server answered";
  EXPECT_TRUE(Logged("Await delete user"));
  // The reload at the frame's end would start the next game, whose executor opens a new command
  // log: how far that start gets within the frame depends on the machine, so it does not start.
  startsTheGame = false;
  server.Release();
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return reset.IsCompleted(); }, 60s));
  EXPECT_EQ(heard.lines, std::vector<std::string>{"delete user"});
  EXPECT_FALSE(fs::exists(commands));
  EXPECT_TRUE(Logged("User deleted"));
  EXPECT_TRUE(Logged("Reloading app by InProcessAppReloader"));
  EXPECT_EQ(server.RequestsOf(contract::DeleteUser::Operation.Code), 1);
  Step();
}

// Without a connection the network mode's reset cannot reach the server: it asks for one and
// deletes nothing.
TEST_F(NetworkModeTest, WithoutAConnectionTheCheckAsksForOneAndAResetDeletesNothing) {
  GameCore& core = Boot();
  const fs::path commands = app.PersistentDataPath() / "commandsQueue.dat";
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return fs::exists(commands); }, 60s));
  server.RefuseConnects(contract::ConnectionErrors::MaxCountPlayerInServer);
  server.CloseSessions(contract::ConnectionErrors::MaxCountPlayerInServer);
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return !core.CheckNetworkConnection(false); }, 60s));
  BootstrapUi& ui = BootstrapUi::Of(world);
  ui.Journal.clear();
  EXPECT_FALSE(core.CheckNetworkConnection(false));
  EXPECT_TRUE(ui.Journal.empty()) << "asked not to show the dialog";
  EXPECT_FALSE(core.CheckNetworkConnection(true));
  EXPECT_EQ(ui.Journal, std::vector<std::string>{"need connection"});
  const async::Task<void> reset = core.ResetGameAndReload();
  ASSERT_TRUE(reset.IsCompleted());
  EXPECT_EQ(ui.Journal, (std::vector<std::string>{"need connection", "need connection"}));
  EXPECT_TRUE(heard.lines.empty()) << "no DeleteUserEvent";
  EXPECT_TRUE(fs::exists(commands));
  EXPECT_EQ(server.RequestsOf(contract::DeleteUser::Operation.Code), 0);
  EXPECT_FALSE(Logged("Reloading app by"));
}

}  // namespace
}  // namespace cairn
