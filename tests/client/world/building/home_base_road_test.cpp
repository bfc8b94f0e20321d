// The home base played the way a player builds: the home scene's building part installed, build
// mode entered, a cell tapped through the real input, a floor built, turned and carried
// elsewhere, a wall put on its side, the floor upgraded (the wall follows), the wall taken back into the
// inventory, build mode left; the scene loaded again shows the same base. The fixture checks both
// cores after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/world/building/build_manager.h"
#include "client/world/building/home_building.h"
#include "engine/render/camera.h"
#include "engine/ui/scene_picture.h"
#include "logic/locations/locations_generator_module.h"
#include "tests/client/world/building/building_fixture.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;

constexpr const char* kHomeScene = "Location_Home_Building";

class HomeBaseRoadTest : public testsupport::BuildingTest {
 protected:
  HomeBaseRoadTest() {
    if (Cmd().LocationsGeneratorModuleCommands->GetCurrentLocationId().value_or("") != "home_location") {
      Cmd().LocationsGeneratorModuleCommands.EnterLocation("home_location");
    }
    world.RegisterScene(kHomeScene, [](engine::World& w) {
      engine::GameObject& eye = w.CreateObject("Main Camera");
      eye.SetTag("MainCamera");
      eye.AddComponent<engine::Camera>();
      eye.GetTransform().SetPosition({0.0f, 45.0f, 0.0f});
      eye.GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
      InstallHomeBuilding(w);
    });
    LoadHome();
  }

  // The home scene afresh: the manager builds the base from the logic at its start.
  void LoadHome() {
    world.LoadScene(kHomeScene);
    StepFrames(3);
    region = BuildManager::Instance(world)->Regions().front();
    ASSERT_EQ(region->RegionId(), kHome);
    for (const std::string& e : TakeErrors()) ADD_FAILURE() << e;
  }
  BuildManager& Manager() { return *BuildManager::Instance(world); }
  void TapOn(Vector3 at) {
    const Vector3 s = engine::Camera::Main(world)->WorldToScreenPoint(at);
    engine::test::Tap(world, engine.driver, {s.x, s.y});
  }
  Vector3 CellCentre(int x, int y) { return CellAnchor(x, y).GetTransform().Position() + Vector3(0.0f, 0.3f, 0.0f); }
  bool Free(int x, int y) { return CellEmpty(x, y) && CellAnchor(x, y).CurrentUnit() == nullptr; }
  // What the scene shows, one line a unit: its definition, the cell or sub-anchor it stands on, its rotation.
  std::vector<std::string> SceneBase() {
    std::vector<std::string> out;
    for (BuildUnit* unit : BuildUnit::BuildUnits(world)) {
      if (!unit->IsBuilt()) continue;
      const Anchor* anchor = unit->CurrentAnchor();
      std::string on = "nowhere";
      if (const auto* f = dynamic_cast<const FoundationAnchor*>(anchor); f != nullptr && f->Cell() != nullptr) {
        on = "cell " + std::to_string(f->Cell()->X) + "," + std::to_string(f->Cell()->Y);
      } else if (anchor != nullptr) {
        on = anchor->GetAnchorId();
      }
      out.push_back(unit->GetConfigId() + " on " + on + " turned " + std::to_string(unit->Rotation()));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(HomeBaseRoadTest, AFloorIsBuiltTurnedMovedWalledUpgradedAndLoadedAgain) {
  // Two free cells side by side in the yard, away from the default base.
  int x = 0;
  int y = 0;
  while (!(Free(x, y) && Free(x, y + 2))) {
    if (++y > 10) {
      y = 0;
      ++x;
    }
    ASSERT_LT(x, 12) << "no two free cells";
  }
  Manager().Activate(BuildMode::Home);

  // A floor: chosen in the window, carried to the tapped cell, built.
  Manager().GenerateNewPrebuild("building_tier2_base");
  StepFrames(3);
  BuildUnit* floor = Manager().ActualPreBuild();
  ASSERT_NE(floor, nullptr);
  TapOn(CellCentre(x, y));
  ASSERT_EQ(floor->CurrentAnchor(), &CellAnchor(x, y));
  Manager().Build();
  ASSERT_TRUE(floor->IsBuilt());
  EXPECT_FALSE(CellEmpty(x, y));
  Manager().CancelBuild();  // the fresh preview that followed

  // The floor selected by a tap, turned and carried two cells on.
  TapOn(CellCentre(x, y) + Vector3(-0.9f, 0.0f, -0.9f));  // off the centre anchor
  ASSERT_EQ(Manager().ActualBuild(), floor);
  Manager().SetMoveMode();
  ASSERT_TRUE(floor->IsMoving());
  Manager().NextBuildRotation();
  TapOn(CellCentre(x, y + 2));
  ASSERT_EQ(floor->CurrentAnchor(), &CellAnchor(x, y + 2));
  Manager().SaveMoved();
  EXPECT_TRUE(CellEmpty(x, y));
  EXPECT_FALSE(CellEmpty(x, y + 2));
  const int32_t floorId = floor->BuildContainerId();
  EXPECT_EQ(Cmd().BuildingModuleCommands->GetBuildContainer(floorId).LocalRotationY, 90);
  Manager().SelectBuiltObject(floor);  // tapped again: unselected
  ASSERT_EQ(Manager().ActualBuild(), nullptr);

  // A wall on the floor's side.
  Manager().GenerateNewPrebuild("building_tier2_wall");
  StepFrames(3);
  BuildUnit* wall = Manager().ActualPreBuild();
  ASSERT_NE(wall, nullptr);
  Building::SubAnchor* side = floor->GetAnchor("anchor_2_Wall");
  ASSERT_NE(side, nullptr);
  TapOn(side->GetTransform().Position());
  ASSERT_EQ(wall->CurrentAnchor(), side);
  Manager().Build();
  ASSERT_TRUE(wall->IsBuilt());
  Manager().CancelBuild();

  // With a wall on it the floor stays where it is: the logic moves only what carries nothing.
  Manager().SelectBuiltObject(floor);
  Manager().SetMoveMode();
  EXPECT_FALSE(floor->IsMoving());

  // Upgraded: a new floor takes its place and the wall stands on the new one's same side.
  Manager().TryUpgrade();
  Step();
  BuildUnit* upgraded = CellAnchor(x, y + 2).CurrentUnit();
  ASSERT_NE(upgraded, nullptr);
  EXPECT_EQ(upgraded->GetConfigId(), "building_tier3_base");
  EXPECT_EQ(wall->CurrentAnchor(), upgraded->GetAnchor("anchor_2_Wall"));
  EXPECT_EQ(Manager().ActualBuild(), nullptr) << "the old unit went, and the selection with it";

  // The wall back into the inventory.
  const int32_t wallsBefore = Cmd().StoragesModuleCommands->Count(0, "building_tier2_wall");
  const Vector3 wallAt = wall->GetTransform().Position();
  TapOn(wallAt + Vector3(0.0f, 2.0f, 0.0f));
  ASSERT_EQ(Manager().ActualBuild(), wall);
  Manager().Remove();
  Step();
  EXPECT_EQ(Cmd().StoragesModuleCommands->Count(0, "building_tier2_wall"), wallsBefore + 1);
  EXPECT_TRUE(Cmd().BuildingModuleCommands->IsAnchorEmpty(kHome, floorId, "anchor_2_Wall"));
  // Top down over the yard in build mode: the cells, the default base and the upgraded floor.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-18, -21, 36, 42}, 20.0f)
      .Colliders()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "home_base_road.png");
  Manager().Deactivate();
  EXPECT_FALSE(Manager().IsActive());
  const std::vector<std::string> shown = SceneBase();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "building_tier3_base on cell " + std::to_string(x) + "," + std::to_string(y + 2) + " turned 90"),
            shown.end());
  EXPECT_GT(commands, 6);


  LoadHome();
  EXPECT_EQ(SceneBase(), shown) << "the home scene loaded again shows the same base";
}

}  // namespace
}  // namespace cairn
