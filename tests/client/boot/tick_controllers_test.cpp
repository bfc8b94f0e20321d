/*
 * Runs the controllers that turn passing game time into logic commands, on a local game in a test
 * world, and counts the commands they cause. The fixture hooks the facade's command start, so a
 * command from any source raises the same counter; tests therefore set it back to zero after their
 * own preparations. Time moves only by the frames a test steps, with lengths chosen to land just
 * before or just after a one-second limit. The scene, the time scale and the player's life each
 * decide whether a tick may happen. Where a test expects silence, it often first checks that
 * something was due, so that the silence has one cause.
 */
#include "client/boot/tick_controllers.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "client/boot/world_content.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_names.h"
#include "client/core/game_core.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/population/island_scenes.h"
#include "core/executors/action.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/stats_tick_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/survival/module_drivers.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Answers for the player object on the scene only. The tests that kill the player through the
// Health stat leave this flag false.
struct ScriptedPlayer final : IScenePlayer {
  bool IsDead() const override { return Dead; }
  bool Dead = false;
};

class TickControllersTest : public engine::test::EngineTest {
 protected:
  // The members declared below are built before this body runs, so the game and the player can be
  // used here. Content and scenes are registered before any test enters a scene.
  TickControllersTest() {
    InstallWorldContent(world);
    InstallIslandDefinedContent(world, *game.Root().GetDefinitions());
    RegisterClientScenes(world);
    // Home's built fire shows its waiting product's icon.
    ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions());
    // An island with nothing on it: it counts as a location by its name and adds no commands of
    // its own.
    world.RegisterScene("Location_Isle", [](engine::World&) {});
    FacadeBase(game.Facade()).OnCommandStart() += Action<>([this] { ++commands; });
    // The scene does not keep the player alive: once the fixture's pointer is reset, the scene has
    // no player.
    PlayerOnScene::Of(world).Player = player;
  }
  // Home's island states made ahead: its map tool then has nothing to create, and every
  // command counted at home is the ticker's.
  void MakeHomeStates() { MemberOf<LocationObjectsModuleCmd>(game.Facade()).CreateIslandInfo("home_location"); }
  // The new scene is current only after the step that follows the load. A failed check returns
  // from this helper but does not stop the calling test.
  void Enter(const std::string& scene) {
    world.LoadScene(scene);
    Step();
    ASSERT_EQ(SceneNames::Of(world).CurrentSceneName(), scene);
  }
  float Stat(Stats stat) { return MemberOf<PlayerStatModuleCmd>(game.Facade())->GetStatValue(stat); }

  testsupport::LocalGame game{world};
  std::shared_ptr<ScriptedPlayer> player = std::make_shared<ScriptedPlayer>();
  int commands = 0;
};

TEST_F(TickControllersTest, TheModesFollowTheSceneAndThePlayerMustLiveOnIt) {
  // Made once, before the first scene, and kept through all the loads, so its modes have to follow
  // the current scene.
  auto& ticks = SingletonComponents::Create<client::TickController>(world);
  const struct {
    const char* scene;
    bool all, gameScene, locations, globalMap;
  } cases[] = {
      {"StartScene", true, false, false, false},
      {"SceneLoader", true, false, false, false},
      {"Location_Isle", true, true, true, false},
      {"GlobalMap2", true, true, false, true},
  };
  for (const auto& c : cases) {
    Enter(c.scene);
    EXPECT_EQ(ticks.IsModeActive(TickMode::All), c.all) << c.scene;
    EXPECT_EQ(ticks.IsModeActive(TickMode::GlobalMapAndLocations), c.gameScene) << c.scene;
    EXPECT_EQ(ticks.IsModeActive(TickMode::OnlyLocations), c.locations) << c.scene;
    EXPECT_EQ(ticks.IsModeActive(TickMode::OnlyGlobalMap), c.globalMap) << c.scene;
  }
  // A value that is no mode is refused with an exception and not answered with false.
  EXPECT_THROW(ticks.IsModeActive(static_cast<TickMode>(9)), std::out_of_range);

  EXPECT_TRUE(ticks.IsPlayerAliveOnScene());
  player->Dead = true;
  EXPECT_FALSE(ticks.IsPlayerAliveOnScene());
  player.reset();
  EXPECT_FALSE(ticks.IsPlayerAliveOnScene()) << "no player on the scene counts as not alive";
}

TEST_F(TickControllersTest, TicksComeOnceASecondOfGameTimeAndNeverAtTimeScaleZero) {
  Enter("Location_Isle");
  // Made after the scene is entered, so the frame spent on entering does not count towards its
  // first second.
  SingletonComponents::Create<client::TickController>(world);
  // Whatever is due: the modules answer from the logic time, which follows the clock.
  const auto due = [&] {
    // Asks with each mode allowed and the player alive, so the answer depends on the logic time
    // alone and not on the scene.
    return !MemberOf<TickModulesAggregatorCmd>(game.Facade())
                .NeedTick([](TickMode) { return true; }, [] { return true; })
                .empty();
  };
  RunFor(0.9f, 0.1f);
  EXPECT_EQ(commands, 0) << "the first check comes one second after the start";
  RunFor(30.0f, 0.1f);
  ASSERT_TRUE(commands > 0) << "half a minute of survival has something due";
  // About 30.9 s have passed since the controller was made, which leaves room for 30 checks at
  // most.
  EXPECT_LE(commands, 30) << "one check a second, one command at most per check";

  world.Time().SetTimeScale(0);
  const int paused = commands;
  // Frames go by but the scaled time stands still, so the controller's second makes no progress.
  RunFor(120.0f, 0.5f);
  EXPECT_EQ(commands, paused) << "however long the pause lasts";
  // Work has piled up during the pause, which proves that the time scale held the ticks back and
  // not a lack of anything to do.
  EXPECT_TRUE(due());
  world.Time().SetTimeScale(1);
  // The second that was running when the pause began runs on, in game time.
  RunFor(1.05f, 0.1f);
  // One command, although two minutes of pause lie behind: what fell due is not made up in a
  // burst.
  EXPECT_EQ(commands, paused + 1) << "ticks resume within a second of the time scale's return";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(TickControllersTest, HomeStaminaRisesByAQuarterOfTheMaximumEachSecondStrictly) {
  // Far more than the player has. The stat stops at zero, as checked below, so the later quarters
  // are counted from an exact start.
  MemberOf<TemporaryStatsResolverCmd>(game.Facade()).ChangeTemporaryStat(Stats::Stamina, -1000.0f);
  const float max = Stat(Stats::MaxStamina);
  ASSERT_GT(max, 0);
  ASSERT_EQ(Stat(Stats::Stamina), 0);
  Enter("Location_Isle");
  world.CreateObject("ticker").AddComponent<StatsTicker>();
  RunFor(3.0f, 0.25f);
  EXPECT_EQ(Stat(Stats::Stamina), 0) << "away from home the ticker does nothing";

  // Has to come before the scene is entered, or the map tool there would create the states and add
  // commands to the count.
  MakeHomeStates();
  Enter("Location_Home");  // carries its own ticker
  commands = 0;
  // 0.25 s frames: the timer reaches exactly 1 after four of them, which is not yet enough.
  StepFrames(4, 0.25f);
  EXPECT_EQ(Stat(Stats::Stamina), 0);
  // The fifth frame brings the timer to 1.25, past the limit, and the first quarter is given.
  Step(0.25f);
  EXPECT_FLOAT_EQ(Stat(Stats::Stamina), max * 0.25f);
  // Three more rounds, for which five frames each are enough: 0.25 + 3 × 0.25 is the full maximum,
  // in four commands altogether.
  StepFrames(5 * 3, 0.25f);
  EXPECT_FLOAT_EQ(Stat(Stats::Stamina), max);
  const int filled = commands;
  EXPECT_EQ(filled, 4);
  RunFor(5.0f, 0.25f);
  EXPECT_EQ(commands, filled) << "nothing more at the maximum";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(TickControllersTest, ConsumablesTickOnlyOnAGameSceneWhileThePlayerLives) {
  auto& consumables = SingletonComponents::Create<client::ConsumablesTickController>(world);
  EXPECT_TRUE(consumables.IsInitialized()) << "set up at once when the game core is up";
  Enter("StartScene");
  // A coconut heals over three rounds.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "coconut", 1, 0, 1.0f);
  ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(game.Facade()).UseItem(0, 0));
  // The coconut's rounds are waiting from here on, so no command in the next three seconds can
  // only be due to the scene.
  ASSERT_TRUE(MemberOf<StatsTickModuleCmd>(game.Facade())->NeedTick());
  commands = 0;
  EXPECT_FALSE(consumables.NeedTick()) << "not on a game scene";
  RunFor(3.0f, 0.25f);
  EXPECT_EQ(commands, 0);

  Enter("Location_Isle");
  // The frame inside Enter still belongs to the change of scene; the tick comes with the next one.
  EXPECT_EQ(commands, 0);
  Step();
  EXPECT_EQ(commands, 1) << "the timer ran on below zero: the first frame on a game scene ticks";
  RunFor(0.9f, 0.1f);
  EXPECT_EQ(commands, 1);
  // 1.1 s since the last tick, so the second has run out once and not twice.
  RunFor(0.2f, 0.1f);
  EXPECT_EQ(commands, 2) << "then one round per second";

  MemberOf<TemporaryStatsResolverCmd>(game.Facade()).ChangeTemporaryStat(Stats::Health, -100000.0f);
  ASSERT_LE(Stat(Stats::Health), 0);
  // Two of the three rounds are used, so one is still due and only the death can hold it back.
  ASSERT_TRUE(MemberOf<StatsTickModuleCmd>(game.Facade())->NeedTick());
  // Changing the stat was itself a command, so the count starts again after it.
  commands = 0;
  RunFor(3.0f, 0.25f);
  EXPECT_EQ(commands, 0) << "a dead player's rounds wait";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

// The counterpart of the stamina test above: same scene and same frames, but with Health at the
// bottom. Three seconds are twelve frames of 0.25 s, enough for a living player to gain at least
// two quarters.
TEST_F(TickControllersTest, ADeadPlayerGetsNoStaminaAtHome) {
  MemberOf<TemporaryStatsResolverCmd>(game.Facade()).ChangeTemporaryStat(Stats::Stamina, -1000.0f);
  MemberOf<TemporaryStatsResolverCmd>(game.Facade()).ChangeTemporaryStat(Stats::Health, -100000.0f);
  MakeHomeStates();
  Enter("Location_Home");
  commands = 0;
  RunFor(3.0f, 0.25f);
  EXPECT_EQ(commands, 0);
  EXPECT_EQ(Stat(Stats::Stamina), 0);
}

}  // namespace
}  // namespace cairn
