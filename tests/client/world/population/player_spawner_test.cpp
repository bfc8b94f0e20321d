// Placing the player when an island has loaded: the first visit of home at its fixed place and
// nothing else, elsewhere at a spawn point of the island's map (none of the sub-location kind
// on the driftwood isle: an error), through the scene loader's road; the corpse on the
// navigation mesh near where the player died, or exactly there far from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/character/components/spawn_points.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_object_indicators.h"
#include "client/character/dead_player.h"
#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/scene_loader.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/building/build_manager.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/player_spawner.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/math_text.h"
#include "engine/math/shapes.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "client/world/transport/motorcycle.h"
#include "tests/support/client/population_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using testsupport::kDriftwood;
using testsupport::kDriftwoodScene;
using testsupport::ProbeIslandObject;

class IslandWithoutPlayerTest : public testsupport::PopulationTest {};

class PlayerSpawnerTest : public testsupport::PopulationTest {
 protected:
  PlayerSpawnerTest() {
    app.Resources().AddTemplate(PlayerSpawner::kNewPlayerTemplate, [](engine::GameObject& root) { root.SetTag("Player"); });
  }
  std::vector<engine::GameObject*> Players() { return world.FindGameObjectsWithTag("Player"); }
};

TEST_F(PlayerSpawnerTest, TheFirstVisitOfHomeWakesThePlayerAtItsFixedPlaceAmongHomesPalmRockAndCaravanChest) {
  MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation("home_location");
  world.RegisterScene("Location_Home", &BuildHomeScene);
  // Home's buildings are aimed at: their markers and icons, as the game installs them.
  InstallSelectorTemplates(world);
  InstallWorldObjectIndicatorTemplates(world);
  // Home's built fire shows its waiting product's icon.
  ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions());
  InstallProbes();
  world.LoadScene("Location_Home");
  ASSERT_TRUE(RunUntil([this] { return Loaded(); }, 10));
  EXPECT_NE(world.Find(kHomeStatsObject), nullptr) << "home's stamina refill";
  // Home's yard and shore strip stand ready for building.
  const BuildManager* builder = BuildManager::Instance(world);
  ASSERT_NE(builder, nullptr) << "home's build manager";
  EXPECT_EQ(builder->Regions().size(), 2u);
  // Home's palm, rock and caravan chest stand at their points; its pet point has nothing to show.
  const LocationObjectsMapVariant& home = game.Root().GetDefinitions()->Get<LocationObjectsMapDef>("Location_Home")->GetMap();
  std::vector<std::string> shown;
  for (ProbeIslandObject* probe : world.FindObjectsOfType<ProbeIslandObject>()) {
    const SharedVector3& at = home.Objects.At(probe->ObjectId).SpawnPosition;
    EXPECT_EQ(probe->Position(), (engine::Vector3{at.X, at.Y, at.Z}));
    const LocationObjectState* state = MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo("Location_Home", probe->ObjectId);
    shown.push_back(state->ConfigID.value_or(""));
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"caravan_chest", "palm_tree", "rock"}));

  IslandMapTool::SpawnPlayer(world, false);
  const std::vector<engine::GameObject*> players = Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->GetTransform().Position(), PlayerSpawner::kFirstVisitPosition);
  EXPECT_EQ(world.FindObjectsOfType<PlayerSpawnPoint>().size(), 0u) << "no spawn point";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PlayerSpawnerTest, AwayFromHomeThePlayerStandsAtTheMapsSpawnPointThroughTheSceneLoader) {
  OpenAndLoad();
  SceneLoaderServices::Of(world).SpawnPlayer(false);
  const std::vector<engine::GameObject*> players = Players();
  ASSERT_EQ(players.size(), 1u);
  const SharedVector3& point = Map().PlayerSpawnPoints.front().SpawnPosition;
  EXPECT_EQ(players[0]->GetTransform().Position(), (engine::Vector3{point.X, point.Y, point.Z}));
  const std::vector<PlayerSpawnPoint*> points = world.FindObjectsOfType<PlayerSpawnPoint>();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0]->GetGameObject().Name(), "[PlayerSpawnPoint]_0");
  EXPECT_EQ(points[0]->GetTransform().Parent()->GetGameObject().Name(), "PlayerSpawnPoint_parent");
  EXPECT_TRUE(points[0]->CanSpawnMotorcycle);
  EXPECT_NE(points[0]->MotorcyclePoint(), nullptr);
  EXPECT_FALSE(MemberOf<MotorcycleModuleCmd>(Cmd())->IsPlayerOnMotorcycle());
  EXPECT_TRUE(game.CoresAgree());
}

// The island's content brings the motorcycle's template, so a bike left on the island stands
// at the spawn point's bike place when the player arrives.
TEST_F(PlayerSpawnerTest, AMotorcycleLeftOnTheIslandStandsBesideTheArrivingPlayer) {
  InstallSelectorTemplates(world);  // the bike's usable points show them
  MemberOf<MotorcycleModuleCmd>(Cmd()).CreatePlayerMotorcycle();
  MemberOf<MotorcycleModuleCmd>(Cmd()).SetPlayerMotorcycleLocation(kDriftwood);
  OpenAndLoad();
  SceneLoaderServices::Of(world).SpawnPlayer(false);
  ASSERT_EQ(Players().size(), 1u);
  const std::vector<PlayerSpawnPoint*> points = world.FindObjectsOfType<PlayerSpawnPoint>();
  ASSERT_EQ(points.size(), 1u);
  ASSERT_NE(points[0]->SpawnedMotorcycle(), nullptr);
  EXPECT_NE(points[0]->SpawnedMotorcycle()->GetComponent<Motorcycle>(), nullptr);
  EXPECT_TRUE(game.CoresAgree());
}

// Without the player's template the spawn point places nobody, and says so.
TEST_F(IslandWithoutPlayerTest, ASpawnPointWithoutThePlayersTemplateSaysSo) {
  OpenAndLoad();
  IslandMapTool::SpawnPlayer(world, false);
  EXPECT_TRUE(world.FindGameObjectsWithTag("Player").empty());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"prefab MainCharacterNew not exists"}));
}

TEST_F(PlayerSpawnerTest, ComingBackFromASubLocationWithoutSuchPointsPlacesNobody) {
  OpenAndLoad();
  IslandMapTool::SpawnPlayer(world, true);
  EXPECT_TRUE(Players().empty());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"No spawn points for player for scene driftwood_isle_scene from subLoc True"}));
}

TEST_F(PlayerSpawnerTest, TheCorpseLiesOnTheNavigationMeshNearWhereThePlayerDied) {
  struct Case {
    engine::Vector3 DiedAt;
    engine::Vector3 LiesAt;
  };
  // The ground's top is at 0; its edge at 30.
  const std::vector<Case> cases{{{4, 1.5f, 4}, {4, 0, 4}}, {{40, 1.5f, 40}, {40, 1.5f, 40}}};
  OpenAndLoad();
  for (const Case& c : cases) {
    MemberOf<StoragesModuleCmd>(Cmd()).Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
    MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("drowned", SharedVector3{c.DiedAt.x, c.DiedAt.y, c.DiedAt.z});
    MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation(kDriftwood);
    for (DeadPlayer* old : world.FindObjectsOfType<DeadPlayer>()) world.DestroyImmediate(old->GetGameObject());
    IslandMapTool::SpawnPlayerCorpse(world);
    const std::vector<DeadPlayer*> corpses = world.FindObjectsOfType<DeadPlayer>();
    ASSERT_EQ(corpses.size(), 1u);
    EXPECT_NEAR(engine::Vector3::Distance(corpses[0]->GetTransform().Position(), c.LiesAt), 0.0f, 0.2f)
        << engine::ToString(corpses[0]->GetTransform().Position());
    EXPECT_EQ(corpses[0]->InventoryId(), MemberOf<DeathModuleCmd>(Cmd())->GetState().Storage);
  }
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// The scene loader's whole road: the loading scene, the logic entering the island, the island's
// scene, its objects, then the player at the map's spawn point.
TEST_F(PlayerSpawnerTest, TheSceneLoaderOpensTheIslandWithItsObjectsAndThePlayer) {
  app.Resources().AddText("ResourcesMap", "{}");
  RegisterClientScenes(world);
  InstallProbes();
  SceneLoader::LoadSceneByLocationId(world, kDriftwood, false);
  ASSERT_TRUE(RunUntil([this] { return Loaded() && !Players().empty(); }, 2000));
  EXPECT_EQ(world.ActiveScene().Name, kDriftwoodScene);
  EXPECT_GE(Tool().Spawned().size(), 5u);
  const SharedVector3& point = Map().PlayerSpawnPoints.front().SpawnPosition;
  EXPECT_EQ(Players()[0]->GetTransform().Position(), (engine::Vector3{point.X, point.Y, point.Z}));
  EXPECT_TRUE(game.CoresAgree());
  // The island as it came up, from above: its objects' names about the player.
  const std::filesystem::path picture = testsupport::BuildDir() / "scene_pictures" / "driftwood_isle_populated.png";
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-16, -16, 32, 32}, 20.0f).Everything().SavePng(picture);
  EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
}

}  // namespace
}  // namespace cairn
