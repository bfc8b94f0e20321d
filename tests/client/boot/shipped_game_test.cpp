// The game as it ships, booted as `cairn --window` boots it: the game's own content
// (InstallGameContent), the runner's start-up through the real chain and the loading scene that
// takes the player home, in the Local mode and in the Network mode against the account-service
// and game-server doubles. No part of the world is made by hand. Then one pass over what the
// shipped installers registered:
//   the final container: each entry of the game's table is the world's single instance of its
//     component, the real one wherever it is built (final_container_table.h);
//   the tickers run on frames: a buff ticks down and ends through the buff ticks' commands, the
//     consumables' rounds heal, and the tick controller's hunger and thirst timers fire;
//   every window, template and resource the client asks for resolves, or, where it belongs to a
//     part of the game not built yet, the ask fails soft: logged with what was asked for and who
//     asked, nothing thrown. Each miss is reported naming both.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_start_screen.h"
#include "client/boot/save_loading.h"
#include "client/ui/shell/account_views.h"
#include "client/ui/shell/customization_views.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/shell/start_scene_ui.h"
#include "client/ui/window_keys.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "client/resources/scene_names.h"
#include "engine/ui/input_field.h"
#include "logic/commands/members/money_module_cmd.h"
#include "net/auth/social_manager.h"
#include "client/boot/definitions_loading.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/combat/text_spawner.h"
#include "client/character/input/character_object.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/notifications/push_providers.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/ui_window.h"
#include "client/ui/window_by_key.h"
#include "client/world/building/box_capacity_shower.h"
#include "client/world/building/building_templates.h"
#include "client/world/objects/trader_npcs.h"
#include "client/world/objects/usable_interactions.h"
#include "client/world/population/player_spawner.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logging/engine_logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "engine/engine_log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/game_library.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/survival/period_buff_container.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/other_storage_ui.h"
#include "engine/ui/button.h"
#include "tests/client/boot/final_container_table.h"
#include "tests/client/boot/shipped_asks.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/logic_core/core_kit.h"
#include "tests/support/logging/log_recorder.h"
#include "tests/support/net/account_service_double.h"
#include "tests/support/net/game_server_double.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;
using testsupport::FinalContainerEntry;
using testsupport::Held;
using testsupport::ShippedAsk;

// The game server's core on the bundled definitions, on the client's logic clock, so that the
// commands the client sends at its time are never ahead of the server's.
struct ServerOnTheGame {
  explicit ServerOnTheGame(std::shared_ptr<SystemTimer> timer)
      : server(logs, {.MakeCore =
                          [this, timer] {
                            return std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
                                CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(serverLog),
                                defs.Store, hashMaps, std::make_shared<testsupport::NullAnalytics>(), std::nullopt,
                                timer));
                          },
                      .ValidToken = "device-token-1",
                      .Clock = {}}) {}
  test::LogRecorder logs;
  DefinitionsLoadResult defs =
      LoadDefinitionsFile(fs::path(testsupport::BundledDefinitionsPath()), DefinitionsFromResourcesLoader::kVersion);
  std::shared_ptr<SharedLogicHashMaps> hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
  std::shared_ptr<CapturingEngineLog> serverLog = std::make_shared<CapturingEngineLog>();
  test::GameServerDouble server;
};

// The period buffs' ticks the bridge delivers for the player, with the logic time of each.
struct BuffTicksHeard {
  void On(const PeriodBuffTick& e) {
    if (e.ContainerId == BuffsModule::PlayerContainerID && e.Buff != nullptr) At.push_back({e.Buff->Id, Now()});
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::function<double()> Now;
  std::vector<std::pair<std::string, double>> At;
  Lifetime lifetime;
};

// The box visits the logic's bus tells.
struct BoxVisitsHeard {
  void On(const OnBoxContainerInteractionEvent& e) { Boxes.push_back(e.ConfigId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Boxes;
  Lifetime lifetime;
};

class ShippedGameTest : public engine::test::EngineTest, public ::testing::WithParamInterface<LoadModes> {
 protected:
  void SetUp() override {
    timer = testsupport::WorldWallClockTimer(world);
    const auto online = [&](AppSettings& s) {
      if (GetParam() != LoadModes::Network) return;
      server = std::make_unique<ServerOnTheGame>(timer);
      ASSERT_TRUE(server->defs.Store) << server->defs.Error;
      accounts = std::make_unique<test::AccountServiceDouble>();
      const fs::path secrets = app.PersistentDataPath() / "account-secrets.json";
      std::ofstream(secrets) << R"({"ClientSecret":")" << test::AccountServiceDouble::ClientSecret
                             << R"(","MobileClientSecret":")" << test::AccountServiceDouble::MobileClientSecret << R"("})";
      s.LoadMode = LoadModes::Network;
      s.Server = server->server.EndPoint();
      s.AccountService = accounts->BaseUrl();
      s.AccountSecretsPath = secrets;
    };
    game = std::make_unique<testsupport::ShippedGame>(engine, online);
    if (HasFatalFailure()) return;
    game->timer = timer;
    ASSERT_TRUE(game->BootToHome());
    core = GameCore::Instance(world);
    cmd = game->cmd;
    bootErrors = TakeErrors();
    for (const auto& line : engine.log->Lines()) {
      if (line.Channel == EngineLogChannel::Warning) bootWarnings.push_back(line.Text);
    }
  }

  // Frames of a quarter second until there() holds, with a millisecond of real time between
  // them in the network mode (its server answers in real time), within a bound of game time.
  bool PlayUntil(const std::function<bool()>& there, double gameSeconds) {
    const int frames = static_cast<int>(gameSeconds / kFrame) + 1;
    for (int i = 0; i < frames; ++i) {
      if (there()) return true;
      Play(kFrame);
    }
    return there();
  }
  void Play(double seconds) {
    for (double played = 0; played < seconds; played += kFrame) {
      Step(static_cast<float>(kFrame));
      // The network's jobs and the server answer in real time: a frame of the driver's lets them.
      if (GetParam() == LoadModes::Network) {
        bool once = false;
        engine.driver.RunUntilServed([&] { return std::exchange(once, true); }, std::chrono::seconds(1));
      }
    }
  }
  double Now() const { return std::chrono::duration<double>(clock.Now()).count(); }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(*cmd)->GetHealth(); }
  bool HasBuff(std::string_view id) {
    for (const ActiveBuff& buff : MemberOf<BuffsModuleCmd>(*cmd)->GetActiveBuffs().Read()) {
      if (buff.Buff != nullptr && buff.Buff->Id == id) return true;
    }
    return false;
  }
  // The errors logged since the last call that name these words, taken; the rest stay.
  std::vector<std::string> ErrorsNaming(std::string_view a, std::string_view b) {
    std::vector<std::string> naming;
    for (const std::string& e : TakeErrors()) {
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) {
        naming.push_back(e);
      } else {
        others.push_back(e);
      }
    }
    return naming;
  }

  static constexpr double kFrame = 0.25;

  std::shared_ptr<SystemTimer> timer;
  std::unique_ptr<ServerOnTheGame> server;
  std::unique_ptr<test::AccountServiceDouble> accounts;
  std::unique_ptr<testsupport::ShippedGame> game;
  GameCore* core = nullptr;
  Commands* cmd = nullptr;
  std::vector<std::string> bootErrors;
  std::vector<std::string> bootWarnings;
  std::vector<std::string> others;
};

INSTANTIATE_TEST_SUITE_P(BothModes, ShippedGameTest, ::testing::Values(LoadModes::Local, LoadModes::Network),
                         [](const ::testing::TestParamInfo<LoadModes>& info) {
                           return info.param == LoadModes::Local ? std::string("Local") : std::string("Network");
                         });

TEST_P(ShippedGameTest, TheFinalContainerHoldsTheRealComponentWhereverOneIsBuilt) {
  // The start-up logs no error. In the network mode two kinds are the network's own: the
  // account's user id is looked up by token introspection, which this build's account settings
  // leave off, and a connect that did not finish in its time (a loaded machine) is logged before
  // the manager builds its client anew and tries again, which the boot that finished here shows
  // it did. Any other connect failure is a fault (a connect refused for a token an earlier game
  // in this process was given was one).
  std::erase_if(bootErrors, [](const std::string& e) {
    return e == "can not get uid : token introspection is off" ||
           (e.starts_with("Error connect failed : the connect did not finish in ") &&
            e.ends_with(" , Recreating CairnClient"));
  });
  EXPECT_TRUE(bootErrors.empty()) << ::testing::PrintToString(bootErrors);
  const testsupport::Resolver resolve = [&](di::ServiceKey type) { return core->GetService(type); };
  // The push tracker only where local notifications exist; this desktop player has none.
  const bool pushTracker = PushAndroidHelper::IsOreoOrAboveOrEditor(world);
  for (const FinalContainerEntry& entry : testsupport::FinalContainerTable()) {
    SCOPED_TRACE(std::string(entry.Component) + (entry.Kind == Held::Real ? " (real)" : " (stand-in awaiting ") +
                 std::string(entry.AwaitedPart) + ")");
    const bool held = entry.Number != 26 || pushTracker;
    EXPECT_EQ(entry.Resolve(resolve, world),
              held ? FinalContainerEntry::Answer::TheInstance : FinalContainerEntry::Answer::None);
  }
  // The loading scene's window manager and the container's are one: the HUD it showed is the
  // container's manager's.
  const auto windows = core->GetService<ui::UiWindowsManager>();
  ASSERT_NE(windows, nullptr);
  EXPECT_TRUE(windows->IsActive(ui::WindowTypes::Of(world).Find(ui::window_keys::kHUDView)));
  EXPECT_TRUE(core->GetService<SoundController>()->IsInitialized());
}

TEST_P(ShippedGameTest, EachTickerRunsOnFrames) {
  BuffTicksHeard ticks;
  ticks.Now = [this] { return Now(); };
  core->GameEvents().SubscribeTo(BindEventHandler<&BuffTicksHeard::On>(&ticks));

  // A poison on the player: nothing but the buff ticks' commands tick it, every two seconds of
  // its definition, until its five ticks are spent; it harms.
  const float healthy = Health();
  const double poisoned = Now();
  ASSERT_TRUE(MemberOf<BuffsModuleCmd>(*cmd).AddBuffForPlayer(WithIdItemHashName("poison")));
  ASSERT_TRUE(HasBuff("poison"));
  ASSERT_TRUE(PlayUntil([&] { return !HasBuff("poison"); }, 12.0)) << "the poison ran out";
  // A fresh buff ticks at the first check, then once its interval has passed since the last.
  ASSERT_EQ(ticks.At.size(), 5u);
  for (size_t i = 0; i < ticks.At.size(); ++i) {
    EXPECT_EQ(ticks.At[i].first, "poison");
    const double since = ticks.At[i].second - (i == 0 ? poisoned : ticks.At[i - 1].second);
    EXPECT_GE(since, i == 0 ? 0.0 : 2.0 - 1e-6) << "tick " << i;
    EXPECT_LE(since, (i == 0 ? 0.0 : 2.0) + kFrame + 1e-6) << "tick " << i;
  }
  const float poisonedHealth = Health();
  EXPECT_LT(poisonedHealth, healthy) << "the poison harmed";

  // A coconut: the consumables' rounds heal 2 a round, three rounds, at most one a second.
  MemberOf<StoragesModuleCmd>(*cmd).Add(0, "coconut", 1, 0, 1.0f);
  int32_t slot = -1;
  const auto stacks = MemberOf<StoragesModuleCmd>(*cmd)->GetAllElements(0);
  for (size_t i = 0; i < stacks.size(); ++i) {
    if (!stacks[i].IsEmpty() && stacks[i].ItemId() && *stacks[i].ItemId() == "coconut") slot = static_cast<int32_t>(i);
  }
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(*cmd).UseItem(0, slot));
  std::vector<std::pair<float, double>> healed;
  PlayUntil(
      [&] {
        if (Health() != (healed.empty() ? poisonedHealth : healed.back().first)) healed.push_back({Health(), Now()});
        return false;
      },
      5.0);
  ASSERT_EQ(healed.size(), 3u) << "three rounds";
  for (size_t i = 0; i < healed.size(); ++i) {
    EXPECT_FLOAT_EQ(healed[i].first, poisonedHealth + 2.0f * static_cast<float>(i + 1));
    if (i > 0) {
      EXPECT_GE(healed[i].second - healed[i - 1].second, 1.0 - 1e-6);
    }
  }

  // The tick controller's timers: thirst falls by its 3 of 100 after 90 s, hunger by its 2 of
  // 100 after 120 s.
  const float hunger = MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedHunger();
  const float thirst = MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedThirst();
  ASSERT_TRUE(PlayUntil([&] { return MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedThirst() < thirst; }, 100.0));
  EXPECT_NEAR(MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedThirst(), thirst - 0.03f, 1e-4);
  ASSERT_TRUE(PlayUntil([&] { return MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedHunger() < hunger; }, 40.0));
  EXPECT_NEAR(MemberOf<HungerAndThirstModuleCmd>(*cmd)->GetNormalizedHunger(), hunger - 0.02f, 1e-4);
  EXPECT_TRUE(TakeErrors().empty());
}

// What the shipped game asks of itself, collected from the client's code, the bundled
// definitions and the bundled remote configuration (shipped_asks.h), resolves in the assembly the shipped installers booted: every
// window, template, picture, definition id and English text; a miss names what was asked and
// where. The boot itself found every resource it loaded, and every registered window key's
// template makes its window.
TEST_P(ShippedGameTest, EveryWindowTemplateDefinitionAndTextTheGameAsksForResolves) {
  std::vector<ShippedAsk> asks = testsupport::CodeAsks(testsupport::SourceDir() / "client");
  const std::vector<ShippedAsk> content = testsupport::ContentAsks(*core->GetDefinitions());
  asks.insert(asks.end(), content.begin(), content.end());
  const std::vector<ShippedAsk> remote = testsupport::RemoteConfigAsks(testsupport::BundledDataDir() / "RemoteConfig");
  EXPECT_FALSE(remote.empty()) << "the bundled external offers ask for their pop-ups";
  asks.insert(asks.end(), remote.begin(), remote.end());
  std::vector<std::string> problems = testsupport::Misses(
      asks, testsupport::AssemblyOf(world, *core->GetDefinitions(), testsupport::BundledDataDir() / "Localization" / "en.json"));
  for (const std::string& name : ui::WindowTypes::Of(world).Names()) {
    if (ui::WindowByKey(world, name, "the check of registered windows") == nullptr) {
      problems.push_back("the registered window \"" + name + "\" is not made by its template");
    }
  }
  for (const std::string& warning : bootWarnings) {
    if (warning.starts_with("Resources: nothing to load at")) problems.push_back("the boot: " + warning);
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " misses:\n" << ::testing::PrintToString(problems);
  EXPECT_TRUE(TakeErrors().empty());
}

// The storage box at home, used as the player uses it: its storage window opens on the box's
// storage, the logic hears of the visit, and nothing is logged.
// The network mode signs in on the game's start screen: the run's player accepted its terms and
// pressed the device's button there, which signed in at the account service. The local mode
// needs no sign-in and never shows it.
TEST_P(ShippedGameTest, TheNetworkModeSignsInOnTheStartScreenAfterItsTermsAreAccepted) {
  const bool network = GetParam() == LoadModes::Network;
  EXPECT_EQ(ui::TermsOfServiceAcceptWindow::IsAccepted(world), network);
  EXPECT_EQ(HeadlessSignIn::Of(world).Told.empty(), !network);
  EXPECT_TRUE(HeadlessSignIn::Of(world).Failure.empty()) << HeadlessSignIn::Of(world).Failure;
  EXPECT_EQ(app.Prefs().HasKey(auth::SavedAuthTypeKey), network) << "the device's sign-in is the one kept";
}

TEST_P(ShippedGameTest, TheHomeStorageBoxsUseOpensItsStorageWindow) {
  BoxInteraction* box = nullptr;
  for (BoxInteraction* found : world.FindObjectsOfType<BoxInteraction>()) box = found;
  ASSERT_NE(box, nullptr) << "a new game's home has its storage box";
  engine::GameObject* player = world.FindGameObjectsWithTag("Player").front();
  AnimatorSyncContext* anim = player->GetComponentInChildren<AnimatorSyncContext>();
  ASSERT_NE(anim, nullptr);
  int uses = 0;
  int ends = 0;
  User::AddOnUse(*box, [&] { ++uses; });
  User::AddOnEndUse(*box, [&] { ++ends; });
  BoxVisitsHeard visits;
  core->GetService<SharedLogicCore>()->GetRequiredService<EventManager>()->SubscribeTo(
      BindEventHandler<&BoxVisitsHeard::On>(&visits));
  ASSERT_NO_THROW({
    box->Using(*anim, true, User::UseID::PickUp);
    Play(1.0);
  });
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(visits.Boxes, (std::vector<std::string>{"furniture_box_copper_old"})) << "the logic heard of the visit";
  auto* storage = dynamic_cast<ui::OtherStorageWindow*>(ui::UiWindowsManager::Instance(world).Get<OtherStorageUI>());
  ASSERT_NE(storage, nullptr) << "the shipped storage window, not a stand-in";
  EXPECT_TRUE(storage->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(storage->_otherStorage->CurrentOtherStorageId(), box->InventoryID());
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// The HUD's settings button opens the settings window, whose back key applies and closes it.
TEST_P(ShippedGameTest, TheHudsSettingsButtonOpensTheSettingsWindow) {
  auto* button = world.FindObjectOfType<ui::SettingsButton>();
  ASSERT_NE(button, nullptr);
  button->GetComponent<engine::Button>()->Press();
  Play(0.5);
  auto* settings = ui::UiWindowsManager::Instance(world).Get<ui::SettingsUI>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(settings->_languageDropDown->Options().size(), 16u);
  EXPECT_NE(settings->GetComponentInChildren<ui::DeleteUserBtn>(), nullptr);
  EXPECT_NE(settings->GetComponentInChildren<ui::SocialNetworkButtonsGroup>(), nullptr);
  EXPECT_NE(settings->GetComponentInChildren<ui::SwitchEnvironmentView>(), nullptr);
  settings->HandleBackButton();
  Play(0.5);
  EXPECT_FALSE(settings->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// A new game's home asks for the character: the gender window, whose free choice stores the
// gender through the facade and opens the appearance window, whose save stores the looks.
class NewGameLooksTest : public engine::test::EngineTest {};

TEST_F(NewGameLooksTest, ANewGamesHomeAsksForTheGenderThenTheLooks) {
  testsupport::ShippedGame game(engine);
  game.chooseFirstLooks = false;
  ASSERT_TRUE(game.BootToHome());
  Commands* cmd = game.cmd;
  TakeErrors();
  auto& windows = ui::UiWindowsManager::Instance(world);
  auto* gender = windows.Get<ui::ChangeGenderView>();
  ASSERT_NE(gender, nullptr) << "the scene loader opened the gender window";
  EXPECT_TRUE(gender->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(gender->_freeChange->GetGameObject().ActiveSelf());
  gender->_freeChange->Press();
  StepFrames(4);
  EXPECT_EQ(MemberOf<CustomizationModuleCmd>(*cmd)->GetGender(), 1);
  EXPECT_EQ(windows.Get<ui::ChangeGenderView>(), nullptr);
  auto* looks = windows.Get<ui::CustomizationView>();
  ASSERT_NE(looks, nullptr) << "the exit action opened the appearance window";
  EXPECT_TRUE(looks->GetGameObject().ActiveInHierarchy());
  looks->_saveBtn->Press();
  StepFrames(4);
  EXPECT_FALSE(MemberOf<CustomizationModuleCmd>(*cmd)->NeedShowOnStart());
  EXPECT_EQ(windows.Get<ui::CustomizationView>(), nullptr);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// The reset window's exact code wipes the game and asks the app to start again: the local save
// goes and the engine's reload is requested.
TEST_F(NewGameLooksTest, TheResetCodeTypedExactlyWipesTheSaveAndReloadsTheApp) {
  testsupport::ShippedGame game(engine);
  ASSERT_TRUE(game.BootToHome());
  const fs::path save = app.PersistentDataPath() / SaveFileName;
  ASSERT_TRUE(fs::exists(save));
  ui::GameResetView::Show(world);
  auto* view = ui::UiWindowsManager::Instance(world).Get<ui::GameResetView>();
  ASSERT_NE(view, nullptr);
  view->_inputText->SetText(" " + view->Code());
  EXPECT_FALSE(app.ReloadRequested());
  view->_inputText->SetText(view->Code());
  EXPECT_FALSE(view->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(engine.driver.RunUntilServed([&] { return app.ReloadRequested(); }, std::chrono::seconds(60)));
  EXPECT_FALSE(fs::exists(save));
}

}  // namespace
}  // namespace cairn
