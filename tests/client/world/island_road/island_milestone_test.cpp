// The island milestone as one road, on a new game: the driftwood isle played (the fixture's
// PlayTheDriftwoodIsle), then home the way the game goes there, through the scene loader to the
// global map and on to the home scene the client registers (its build manager and regions), where
// the home base is built as a player builds it (testsupport::HomeBaseRoad); the home scene loaded
// again shows the same base. Both cores agree after every command.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/character/input/camera_inputs.h"
#include "client/character/input/character_object.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/building/build_manager.h"
#include "client/world/population/island_map_tool.h"
#include "core/defs/definitions.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/motorcycle_module.h"
#include "tests/client/world/island_road/driftwood_fixture.h"
#include "tests/support/client/home_base_road.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

class IslandMilestoneTest : public testsupport::DriftwoodIsleTest {
 protected:
  // As the game does before it first travels: the desktop player carries no item pictures, so
  // what shows an item (the base's factories among them) shows a plain one.
  IslandMilestoneTest() { ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions()); }

  bool AtHome() {
    IslandMapTool* tool = IslandMapTool::Get(world);
    return world.ActiveScene().Name == SceneNames::HomeScene && tool != nullptr && tool->IsLoaded() &&
           Player() != nullptr && BuildManager::Instance(world) != nullptr;
  }
  // Home through the scene loader, until the home scene has loaded with the player on it.
  void GoHome() {
    const engine::Ref<BuildManager> before(BuildManager::Instance(world));
    SceneLoader::LoadSceneByLocationId(world, kHomeLocationName, false);
    ASSERT_TRUE(RunUntil([&] { return before.Get() == nullptr && AtHome(); }, 2000));
    StepFrames(3);  // the manager has built the base from the logic
  }
  // The home scene carries no camera yet: the test's eye, in a scene loaded beside it, which the
  // player's cameras take as theirs. The bundled player's drag camera has no room to move; this
  // one has the base's, stays 45 above what it looks at and gets there at once.
  void OpenTheEye() {
    world.RegisterScene("TestEye", [](engine::World& w) {
      engine::GameObject& eye = w.CreateObject("Main Camera");
      eye.SetTag("MainCamera");
      eye.AddComponent<engine::Camera>();
    });
    world.LoadScene("TestEye", engine::LoadSceneMode::Additive);
    Step();
    Step();
    ASSERT_NE(engine::Camera::Main(world), nullptr);
    engine::Camera& camera = *engine::Camera::Main(world);
    ASSERT_TRUE(Player()->GetComponent<PlayerController>()->CamerasInitialized());
    CharacterObject::DragCameraSettings settings;
    settings.CamBounds = {/*MinY*/ 45, /*MaxY*/ 45, /*UpZ*/ 40, /*DownZ*/ -40, /*LeftX*/ -40, /*RightX*/ 40};
    settings.MoveCamSpeed = 1.0f / engine::test::kFrameSeconds;
    settings.CamOffset = {0.0f, 45.0f, 0.0f};
    Player()->GetComponent<PlayerController>()->DragCamera().Init(Player()->GetTransform(), camera, settings);
  }
  int32_t Count(const char* item) {
    return MemberOf<StoragesModuleCmd>(Cmd())->Count(StoragesModule::PlayerInventoryId, item);
  }
  // What the inventory lacks of the units, given through the storage.
  void TopUp(const char* item, int32_t units) {
    const int32_t lacking = units - Count(item);
    if (lacking > 0) MemberOf<StoragesModuleCmd>(Cmd()).Add(StoragesModule::PlayerInventoryId, item, lacking, 0, 1.0f);
    ASSERT_EQ(Count(item), units);
  }
};

TEST_F(IslandMilestoneTest, TheIsleIsPlayedThenTheBaseIsBuiltAtHomeAndLoadedAgain) {
  const std::filesystem::path pictures = testsupport::BuildDir() / "scene_pictures";
  ASSERT_NO_FATAL_FAILURE(PlayTheDriftwoodIsle(pictures / "island_milestone_isle.png"));
  const int onTheIsle = commands;

  // Off the island to the global map, and home from there.
  SceneLoader::LoadSceneByLocationId(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(RunUntil([&] { return world.ActiveScene().Name == SceneNames::GlobalMapScene; }, 2000));
  EXPECT_FALSE(MemberOf<LocationsGeneratorModuleCmd>(Cmd())->GetCurrentLocationId().has_value()) << "the island was left";
  ASSERT_NO_FATAL_FAILURE(GoHome());
  EXPECT_EQ(MemberOf<LocationsGeneratorModuleCmd>(Cmd())->GetCurrentLocationId().value_or(""), kHomeLocationName);
  ASSERT_NO_FATAL_FAILURE(OpenTheEye());

  // A new game holds no wood or stone and the isle's crab leaves none: what the base costs (a
  // floor 4 wood, a wall 2, the floor's upgrade 3 stone) is topped up through the storage.
  ASSERT_NO_FATAL_FAILURE(TopUp("wood", 6));
  ASSERT_NO_FATAL_FAILURE(TopUp("stone", 3));

  // In build mode the eye looks straight down on the yard: the drag camera keeps the angle it
  // is given.
  testsupport::HomeBaseRoad road(world, engine.driver, Cmd());
  std::vector<std::string> shown;
  ASSERT_NO_FATAL_FAILURE(road.Play(pictures / "island_milestone.png", shown, [&] {
    engine::Camera::Main(world)->GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  }));
  EXPECT_GT(commands - onTheIsle, 6);

  ASSERT_NO_FATAL_FAILURE(GoHome());
  EXPECT_EQ(road.SceneBase(), shown) << "the home scene loaded again shows the same base";

  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
