// A play session on the games platform's fake, through the achievement bridge and the game-stats
// reporter over a local game: signed in, a stage completion, a level-up, kills and harvests
// reach the achievements with their steps and the game stats as events with their properties; a
// pause flushes and uploads; a second start on the same save and preferences adds no step;
// signed out, steps go to the cache and come with the next signed-in start.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/architecture_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/play/game_stats_reporter.h"
#include "client/play/google_play_achievement_system.h"
#include "core/defs/definitions.h"
#include "core/di/service_collection.h"
#include "core/events/client_events.h"
#include "engine/async/main_loop.h"
#include "engine/sdk/main_loop_answers.h"
#include "framework/services/service_controllers.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/commands_service.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/survival/experience_module.h"
#include "platform/sdk/fake_games_platform.h"
#include "services/gamestats/game_stats_service.h"
#include "services/play/achievement_service.h"
#include "services/play/google_play_games_service.h"
#include "services/services_types.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/platform/sdk_fakes.h"

namespace cairn {
namespace {

using client::GameStatsReporter;
using client::GooglePlayAchievementSystem;

constexpr const char* kSessionArchitecture = "SessionArchitecture";

class PlatformProgressSessionTest : public ::testing::Test {
 protected:
  PlatformProgressSessionTest() {
    platform->ScriptAll(sdk::FakeAnswer::Success(sdk::Latency::Frames(1)));
    platform->SetSignedIn(true);
    GooglePlayGamesService::SetPlatform(world, platform);
    GooglePlayGameStatsBootstrap::Register(world);
    engine.host->PingAnswers["1.1.1.1"] = 15;
    RegisterArchitectureResources(world);
    // The activation, the achievements and the game statistics as the build lists them.
    world.App().Resources().AddTemplate(kSessionArchitecture, [this](engine::GameObject& root) {
      ArchitectureManager& manager = AddArchitectureManager(root, world.App().Resources());
      std::vector<ServiceSettings> entries;
      const std::shared_ptr<ServiceSettingsCollection> bundled = BundledServiceSettings();
      for (const ServiceSettings& entry : bundled->ServiceSettingsList()) {
        const std::string& name = entry.ServiceTypeName();
        if (name.find("GameStatsService") != std::string::npos && adjustStats) {
          GameStatsConfig config = BundledGameStatsConfig();
          adjustStats(config);
          entries.push_back(ServiceEntry(std::make_shared<GameStatsService>(std::make_shared<GameStatsConfig>(config),
                                                                            std::make_shared<GooglePlayGamesGameStats>())));
        } else if (name.find("GooglePlayGamesService") != std::string::npos ||
                   name.find("AchievementService") != std::string::npos ||
                   name.find("GameStatsService") != std::string::npos) {
          entries.push_back(entry);
        }
      }
      manager.servicesSettings = std::make_shared<ServiceBuildSettings>(
          std::make_shared<ServiceSettingsCollection>(std::move(entries)));
    });
  }
  ~PlatformProgressSessionTest() override {
    Stop();
    bridge.reset();
    reporter.reset();
    world.DestroyAllObjects();
  }

  // A start of the app on the same save and preferences: the services, then the bridge and the
  // reporter as the bootstrap makes them; the game's initialisation comes before the services are
  // up (as at a cold start) or once they are.
  void Start(bool initializedBeforeServices = false) {
    Stop();
    engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kSessionArchitecture);
    architecture = &world.Instantiate(*original);
    ArchitectureManager& core = *architecture->GetComponent<ArchitectureManager>();
    if (!bridge) bridge = std::make_unique<GooglePlayAchievementSystem>(world, Events(), *defs, game.Facade());
    reporter = std::make_unique<GameStatsReporter>(world, Events(), *defs, game.Facade());
    if (initializedBeforeServices) Events().PushEvent(GameCoreInitializeEvent{});
    ASSERT_TRUE(engine.driver.RunUntil([&] { return core.Services() && core.Services()->IsInitialzied(); }, 600));
    if (!initializedBeforeServices) Events().PushEvent(GameCoreInitializeEvent{});
    Frames(5);
  }
  void Stop() {
    // The platform's answers to the steps still under way come first: a step is never dropped
    // halfway by the test.
    if (architecture == nullptr) return;  // not started: what the test made before stays
    Frames(150);
    bridge.reset();
    reporter.reset();
    world.DestroyImmediate(*architecture);
    architecture = nullptr;
    Frames(2);
  }
  void Frames(int count) { engine.driver.StepFrames(count); }
  InGameEventManager& Events() { return game.Root().GameEvents(); }

  std::int64_t Steps(const std::string& name) const {
    return gamesCloud->AchievementOf(platform->Player().Id, "CgkIcairn_" + name).Steps;
  }
  std::size_t Steps() const {
    return platform->CallCount("IncrementAchievement") + platform->CallCount("UnlockAchievement") +
           platform->CallCount("RevealAchievement");
  }
  std::vector<std::string> Uploaded() const {
    std::vector<std::string> events;
    for (const sdk::PlayerEvent& event : gamesCloud->UploadedEvents(platform->Player().Id)) {
      std::string text = event.Name;
      for (const sdk::PlayerEventProperty& property : event.Properties)
        text += " " + property.Key + "=" + std::to_string(property.Integer);
      events.push_back(text);
    }
    return events;
  }

  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  std::shared_ptr<Definitions> defs = testsupport::BundledGameDefinitions();
  testsupport::LocalGame game{world, defs};
  std::shared_ptr<sdk::FakeGamesCloud> gamesCloud =
      std::make_shared<sdk::FakeGamesCloud>(engine::PlatformClockOf(*engine.wallClock));
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeGamesPlatform> platform =
      std::make_shared<sdk::FakeGamesPlatform>(gamesCloud, answers, test::FailTheTest());
  // Changes the game-stats catalogue the services start with.
  std::function<void(GameStatsConfig&)> adjustStats;
  engine::GameObject* architecture = nullptr;
  std::unique_ptr<GooglePlayAchievementSystem> bridge;
  std::unique_ptr<GameStatsReporter> reporter;
};

TEST_F(PlatformProgressSessionTest, ProgressReachesThePlatformOnceAndWhatWasRefusedComesWithTheNextStart) {
  Start(true);
  EXPECT_EQ(bridge->BasicResourceIds(), (std::vector<std::string>{"wood", "stone", "fiber"}));
  EXPECT_FALSE(bridge->Backfilled());
  EXPECT_TRUE(Uploaded().empty());

  // The stage completes in the save; its event runs the backfill, which applies it, and the
  // stage is not applied a second time.
  MemberOf<AchievementModuleCmd>(game.Facade()).CompleteCurrent("Hunting");
  Events().PushEvent(AchievementCompleteEvent{"Hunting_1", 1});
  MemberOf<ExperienceModuleCmd>(game.Facade()).AddExp(10, ExperienceModule::XPReason::Kill);
  for (int i = 0; i < 3; ++i) Events().PushEvent(OnMobDeathRegistrationEvent{});
  Events().PushEvent(HarvestItemEvent{"wood", 7});
  Events().PushEvent(HarvestItemEvent{"rope", 2});  // no basic resource
  Frames(5);
  EXPECT_EQ(platform->CallCount("UnlockAchievement"), 1u);
  EXPECT_TRUE(gamesCloud->AchievementOf(platform->Player().Id, "CgkIcairn_achievementHuntingTime").Unlocked);
  for (const char* tier : {"I", "II", "III"}) {
    EXPECT_EQ(Steps(std::string("achievementForwardToTheHeights") + tier), 2) << "levels 1 and 2";
    EXPECT_EQ(Steps(std::string("achievementIAmYourLord") + tier), 3);
    EXPECT_EQ(Steps(std::string("achievementBasicResources") + tier), 7);
  }

  // The pause sends the delta and uploads it.
  Events().PushEvent(GameCorePauseEvent{true});
  Frames(3);
  EXPECT_EQ(Uploaded(), (std::vector<std::string>{"progressUpdate currentProgress=2", "enemiesKilled kills=3 bosses=0",
                                                  "resourcesGathered resources=9"}));

  // A second start on the same save and preferences: nothing more reaches the achievements.
  const std::size_t steps = Steps();
  Start();
  EXPECT_TRUE(bridge->Backfilled());
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Steps("achievementForwardToTheHeightsI"), 2);
  EXPECT_EQ(Steps("achievementIAmYourLordI"), 3);

  // Signed out, a kill is kept in the preferences and comes with the next signed-in start.
  platform->SetSignedIn(false);
  Events().PushEvent(OnMobDeathRegistrationEvent{});
  Frames(3);
  EXPECT_EQ(world.App().Prefs().GetInt("Achievment_achievementIAmYourLordII_increment"), 1);
  EXPECT_EQ(Steps("achievementIAmYourLordII"), 3);
  platform->SetSignedIn(true);
  Start();
  EXPECT_EQ(Steps("achievementIAmYourLordII"), 4);
  EXPECT_EQ(world.App().Prefs().GetInt("Achievment_achievementIAmYourLordII_increment", -1), 0);
  EXPECT_EQ(Steps("achievementForwardToTheHeightsII"), 2);
}

TEST_F(PlatformProgressSessionTest, MappedStagesUnlockOrAddTheirStepsAndLevelsBeforeTheServiceWaitForIt) {
  // Before the services: a level-up is skipped and the reported level stays, so the next one
  // while ready covers both.
  bridge = std::make_unique<GooglePlayAchievementSystem>(world, Events(), *defs, game.Facade());
  Events().PushEvent(LevelUpEvent{2});
  Start();
  EXPECT_EQ(Steps("achievementForwardToTheHeightsI"), 0);
  Events().PushEvent(LevelUpEvent{3});
  Events().PushEvent(LevelUpEvent{3});
  Frames(3);
  EXPECT_EQ(Steps("achievementForwardToTheHeightsI"), 3);

  Events().PushEvent(AchievementCompleteEvent{"HouseBuilding_1", 1});
  Events().PushEvent(AchievementCompleteEvent{"UpgrageHouseBuilding_1", 1});
  Events().PushEvent(AchievementCompleteEvent{"NotMapped_1", 1});
  Frames(3);
  EXPECT_EQ(Steps("achievementMyHomeIsMyCastle"), 30);
  EXPECT_EQ(Steps("achievementStrongWalls"), 10);
  EXPECT_EQ(platform->CallCount("UnlockAchievement"), 0u);
}

TEST_F(PlatformProgressSessionTest, TheReporterSendsAtFiftyActionsOrWhenAnActionComesAMinuteAfterTheLastSend) {
  Start();
  GameStatsService& stats = *ArchitectureManager::Instance(world)->Services()->GetService<GameStatsService>();
  for (int i = 0; i < 30; ++i) Events().PushEvent(HarvestItemEvent{"rope", 1});
  for (int i = 0; i < 19; ++i) Events().PushEvent(OnMobDeathRegistrationEvent{});
  EXPECT_EQ(stats.PendingCount(), 0u);
  EXPECT_EQ(reporter->PendingActions(), 49);
  Events().PushEvent(HarvestItemEvent{"rope", 0});  // counts nothing, checks nothing
  EXPECT_EQ(reporter->PendingActions(), 49);
  Events().PushEvent(OnMobDeathRegistrationEvent{});
  ASSERT_EQ(stats.PendingCount(), 2u);
  EXPECT_EQ(stats.Pending()[0].ToString(), "enemiesKilled {kills=20, bosses=0}");
  EXPECT_EQ(stats.Pending()[1].ToString(), "resourcesGathered {resources=30}");

  // The reporter has no timer: a minute passing sends nothing of its own (the service's flush
  // driver sends what it holds) until the next action.
  Events().PushEvent(OnEnterLocationEvent{"island_1", "", "", 0});
  engine.driver.Advance(61);
  Frames(1);
  EXPECT_EQ(stats.PendingCount(), 0u);
  EXPECT_EQ(reporter->PendingActions(), 1);
  Events().PushEvent(OnMobDeathRegistrationEvent{});
  EXPECT_EQ(reporter->PendingActions(), 0);
  ASSERT_EQ(stats.PendingCount(), 2u);
  EXPECT_EQ(stats.Pending()[0].ToString(), "enemiesKilled {kills=1, bosses=0}");
  EXPECT_EQ(stats.Pending()[1].ToString(), "locationsVisited {expeditions=1}");

  // Without the service the delta is kept for the next send.
  Stop();
  reporter = std::make_unique<GameStatsReporter>(world, Events(), *defs, game.Facade());
  Events().PushEvent(OnMobDeathRegistrationEvent{});
  Events().PushEvent(OnExitLocationEvent{"island_1"});
  EXPECT_EQ(reporter->PendingActions(), 1);
}

TEST_F(PlatformProgressSessionTest, AGroupTheServiceRefusesKeepsItsCountsAndTheOthersGo) {
  adjustStats = [](GameStatsConfig& config) {
    std::erase_if(config.Events, [](const GameStatEventDefinition& event) { return event.Name == "enemiesKilled"; });
  };
  Start();
  GameStatsService& stats = *ArchitectureManager::Instance(world)->Services()->GetService<GameStatsService>();
  Events().PushEvent(OnMobDeathRegistrationEvent{});
  Events().PushEvent(OnMobDeathRegistrationEvent{});
  Events().PushEvent(HarvestItemEvent{"wood", 4});
  Events().PushEvent(OnExitLocationEvent{"island_1"});
  ASSERT_EQ(stats.PendingCount(), 1u);
  EXPECT_EQ(stats.Pending()[0].ToString(), "resourcesGathered {resources=4}");
  EXPECT_EQ(reporter->PendingActions(), 2) << "the kills wait for the next send";
  Events().PushEvent(OnGlobalMapEnterEvent{});
  EXPECT_EQ(reporter->PendingActions(), 2);
  EXPECT_EQ(stats.PendingCount(), 1u);
}

// A stage of the bundled achievements completed by playing: the action runs through the facade
// until the stage's tracker reports it, and the platform gets that stage's unlock or steps and
// nothing for the other mapped stages.
struct PlayedStage {
  const char* Achievement;  // the logic's achievement holding the stage
  const char* PlatformName;
  int Steps;  // 0: unlocked
  // One play step: resources given, then the action; false when it was refused.
  std::function<bool(Commands&, int attempt)> Play;

  friend void PrintTo(const PlayedStage& stage, std::ostream* out) { *out << stage.Achievement; }
};

constexpr const char* kHome = "location_home_opened_region";

const char* const kMappedNames[] = {"achievementHuntingTime", "achievementMeleeWarrior", "achievementRangeWarrior",
                                    "achievementAlchemy",     "achievementMoreSpace",    "achievementHomeFactory",
                                    "achievementMyHomeIsMyCastle", "achievementStrongWalls"};

// A floor tile on the free cells at the east edge of the home region, one cell per attempt.
int32_t BuildTile(Commands& c, int attempt) {
  MemberOf<StoragesModuleCmd>(c).Add(0, "wood", 4, 0, 1.0f);
  return MemberOf<BuildingModuleCmd>(c).SpendAndApplyOnFoundationBuild(kHome, "building_tier2_base", 0, 10 + attempt % 2,
                                                                 2 + attempt / 2);
}

class PlayedStageTest : public PlatformProgressSessionTest, public ::testing::WithParamInterface<PlayedStage> {
 protected:
  bool StageComplete() const {
    std::shared_ptr<AchievementDataStateWrapper> wrapper;
    if (!MemberOf<AchievementModuleCmd>(game.Facade())->GetData().TryGetValue(GetParam().Achievement, wrapper)) return false;
    return wrapper->GetCompletedCount() >= 1;
  }
};

TEST_P(PlayedStageTest, PlayingTheStageReachesItsPlatformAchievementOnce) {
  const PlayedStage& stage = GetParam();
  Start();
  ASSERT_FALSE(StageComplete()) << "a new game has not reached it";
  for (int attempt = 0; attempt < 10 && !StageComplete(); ++attempt) {
    ASSERT_TRUE(stage.Play(game.Facade(), attempt)) << "attempt " << attempt;
    Frames(3);
  }
  ASSERT_TRUE(StageComplete());
  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
  EXPECT_TRUE(game.CoresAgree());
  Frames(5);

  const auto& cloud = *gamesCloud;
  for (const char* name : kMappedNames) {
    const auto achievement = cloud.AchievementOf(platform->Player().Id, std::string("CgkIcairn_") + name);
    const bool mine = std::string(name) == stage.PlatformName;
    EXPECT_EQ(achievement.Unlocked, mine && stage.Steps == 0) << name;
    EXPECT_EQ(achievement.Steps, mine ? stage.Steps : 0) << name;
  }
  EXPECT_EQ(platform->CallCount("UnlockAchievement"), stage.Steps == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    BundledStages, PlayedStageTest,
    ::testing::Values(
        PlayedStage{"CraftMeleeWeapons", "achievementMeleeWarrior", 0,
                    [](Commands& c, int) {
                      MemberOf<StoragesModuleCmd>(c).Add(0, "wood", 3, 0, 1.0f);
                      return MemberOf<InHandCraftModuleCmd>(c).Craft("recipe_wooden_club");
                    }},
        PlayedStage{"CraftRangeWeapons", "achievementRangeWarrior", 0,
                    [](Commands& c, int) {
                      MemberOf<StoragesModuleCmd>(c).Add(0, "wood", 2, 0, 1.0f);
                      MemberOf<StoragesModuleCmd>(c).Add(0, "rope", 1, 0, 1.0f);
                      return MemberOf<InHandCraftModuleCmd>(c).Craft("wooden_bow_craft");
                    }},
        PlayedStage{"UpgradeChests", "achievementMoreSpace", 2,
                    [](Commands& c, int) {
                      const List<const BoxContainer*> boxes = MemberOf<BuildingModuleCmd>(c)->GetAllBoxContainersOnHomeLocation();
                      if (boxes.empty()) return false;
                      MemberOf<StoragesModuleCmd>(c).Add(0, "wood", 5, 0, 1.0f);
                      const int32_t box = boxes[0]->ContainerID;
                      if (!MemberOf<BuildingModuleCmd>(c).SpendForUpgrade(box)) return false;
                      MemberOf<BuildingModuleCmd>(c).Upgrade(box);
                      return true;
                    }},
        PlayedStage{"HomeManufacturies", "achievementHomeFactory", 2,
                    [](Commands& c, int attempt) {
                      MemberOf<StoragesModuleCmd>(c).Add(0, "workbench_1", 1, 0, 1.0f);  // furniture is built from its item
                      return MemberOf<BuildingModuleCmd>(c).SpendAndApplyOnFoundationBuild(kHome, "workbench_1", 0,
                                                                                     10 + attempt, 2) >= 0;
                    }},
        PlayedStage{"HouseBuilding", "achievementMyHomeIsMyCastle", 30,
                    [](Commands& c, int attempt) { return BuildTile(c, attempt) >= 0; }},
        PlayedStage{"UpgrageHouseBuilding", "achievementStrongWalls", 10,
                    [](Commands& c, int attempt) {
                      const int32_t tile = BuildTile(c, attempt);
                      if (tile < 0) return false;
                      MemberOf<StoragesModuleCmd>(c).Add(0, "stone", 3, 0, 1.0f);
                      if (!MemberOf<BuildingModuleCmd>(c).SpendForUpgrade(tile)) return false;
                      MemberOf<BuildingModuleCmd>(c).Upgrade(tile);
                      return true;
                    }}),
    [](const ::testing::TestParamInfo<PlayedStage>& info) { return std::string(info.param.Achievement); });

// The final container makes both over its own facade, and one without a facade says so.
TEST_F(PlatformProgressSessionTest, TheFinalContainerMakesBothOverItsFacadeAndNamesTheFacadeItLacks) {
  for (const bool withFacade : {true, false}) {
    SCOPED_TRACE(withFacade ? "with a facade" : "without a facade");
    di::ServiceCollection services;
    services.AddSingletonInstance<InGameEventManager>(std::shared_ptr<InGameEventManager>(&Events(), [](auto*) {}));
    services.AddSingletonInstance<Definitions>(defs);
    if (withFacade)
      services.Add({CommandsServiceKey(), CommandsServiceName(), di::ServiceLifetime::Singleton,
                    std::shared_ptr<void>(&game.Facade(), [](void*) {}), nullptr, {}});
    GameStatsReporter::Register(services, world);
    GooglePlayAchievementSystem::Register(services, world);
    di::ServiceContainer container(std::move(services));
    if (!withFacade) {
      try {
        container.GetRequiredService<GameStatsReporter>();
        ADD_FAILURE() << "made without a facade";
      } catch (const di::ServiceNotRegisteredError& e) {
        EXPECT_NE(std::string(e.what()).find(CommandsServiceName()), std::string::npos) << e.what();
      }
      EXPECT_THROW(container.GetRequiredService<GooglePlayAchievementSystem>(), di::ServiceNotRegisteredError);
      continue;
    }
    ASSERT_NE(container.GetRequiredService<GameStatsReporter>(), nullptr);
    ASSERT_NE(container.GetRequiredService<GooglePlayAchievementSystem>(), nullptr);
  }
}

}  // namespace
}  // namespace cairn
