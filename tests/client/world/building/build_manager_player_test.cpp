// The build manager with a player on the island: build mode hands the camera to the drag
// camera and back, and the cell the player stands on is blocked, frame by frame, while build
// mode is on.

#include <gtest/gtest.h>

#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

class BuildManagerPlayerTest : public engine::test::EngineTest {
 protected:
  BuildManagerPlayerTest() : isle(world) {
    const Definitions& defs = *GameCore::Instance(world)->GetDefinitions();
    InstallBuildingTemplates(world, defs);
    // A region laid out round the start, so that the player stands in its cell (0, 0).
    engine::GameObject& object = world.CreateObject("Yard");
    object.GetTransform().SetPosition(CharacterIsland::kStart - Vector3(1.5f, 0.0f, 1.5f));
    region = &object.AddComponent<FoundationRegion>();
    region->_cellTemplate = world.App().Resources().Load<FoundationCell>(kFoundationCellTemplate);
    region->Setup(*defs.Get<FoundationRegionDef>("location_home_opened_region"));
    player = isle.MakeControlledPlayer(CharacterIsland::kStart).GetComponent<PlayerController>();
    world.CreateObject("BuildManager").AddComponent<BuildManager>();
    StepFrames(2);
  }
  using CharacterIsland = testsupport::CharacterIsland;

  testsupport::CharacterIsland isle;
  FoundationRegion* region = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(BuildManagerPlayerTest, BuildModeTakesTheDragCameraAndBlocksTheCellThePlayerStandsOn) {
  ASSERT_NE(player, nullptr);
  BuildManager& manager = *BuildManager::Instance(world);
  FoundationCell& under = *region->GetCell(0, 0);
  FoundationCell& beside = *region->GetCell(2, 2);
  EXPECT_FALSE(under.IsObjectOnCell) << "outside build mode nothing is marked";

  manager.Activate(BuildMode::Home);
  EXPECT_EQ(player->GetCameraType(), PlayerController::CameraType::Drag);
  Step();
  EXPECT_TRUE(under.IsObjectOnCell);
  EXPECT_FALSE(beside.IsObjectOnCell);
  EXPECT_FALSE(under.GetComponent<FoundationAnchor>()->IsBuildAllowed());
  // Carried two cells on: the mark goes with the player.
  player->GetTransform().SetPosition(player->GetTransform().Position() + Vector3(6.0f, 0.0f, 6.0f));
  Step();
  EXPECT_FALSE(under.IsObjectOnCell);
  EXPECT_TRUE(beside.IsObjectOnCell);

  manager.Deactivate();
  EXPECT_EQ(player->GetCameraType(), PlayerController::CameraType::TopDown);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn
