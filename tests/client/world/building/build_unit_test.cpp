// Build units on the home region: building through the anchors' commands, walls on a floor's
// sides, rotating, committing a move (and refusing one), upgrading with what stands on the old
// object, and the unit templates of the bundled definitions.

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <string>

#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_events.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "core/defs/definitions.h"
#include "engine/math/shapes.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/client/world/building/building_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::BuildingTest;

// The bundled walls with a record that lists no sub-anchor types, as an older document had them.
std::shared_ptr<Definitions> WallsListingNoSideTypes() {
  // The lambda runs once, on the first call, and later callers share the same parsed definitions.
  static const std::shared_ptr<Definitions> defs = [] {
    std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string from = R"("buildingAnchorTypes": "[1]", "subAnchorTypes": "[0]")";
    const std::string to = R"("buildingAnchorTypes": "[1]", "subAnchorTypes": "[]")";
    // The match is on the exact text, spaces included; if nothing matches, the definitions come
    // out as bundled. The search resumes behind each replacement, so a replaced spot is not
    // scanned again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    return testsupport::GameDefinitionsFromText(text);
  }();
  return defs;
}

class BuildUnitTest : public BuildingTest {
 protected:
  BuildUnitTest() = default;
  // Gives a reference, so a test can hand the side straight to Built or compare its address with
  // what another lookup returns.
  Building::SubAnchor& Side(BuildUnit& floor, const std::string& id) {
    Building::SubAnchor* anchor = floor.GetAnchor(id);
    EXPECT_NE(anchor, nullptr) << id;
    return *anchor;
  }
};

// The floor has to be built first: the wall's anchor belongs to the floor unit, and the logic
// knows that anchor by the floor's container id plus the anchor's name.
TEST_F(BuildUnitTest, AFloorBuildsOnACellAndAWallOnItsSideThroughTheLogic) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  EXPECT_TRUE(floor.IsBuilt());
  EXPECT_FALSE(CellEmpty(1, 1));
  EXPECT_EQ(floor.GetTransform().Parent(), &region->GetTransform()) << "it moves with its region";
  EXPECT_EQ(floor.GetTransform().Position(), CellAnchor(1, 1).GetTransform().Position());
  EXPECT_EQ(floor.RegionId(), kHome);
  EXPECT_FALSE(CellAnchor(1, 1).IsBuildAllowed()) << "a built unit stands there";

  BuildUnit& wall = Built("building_tier2_wall", Side(floor, "anchor_1_Wall"));
  EXPECT_EQ(wall.GetTransform().Parent(), &floor.GetTransform()) << "it moves with the floor";
  // The arrow on a command member reads the module's state, while the dot, as in Add or
  // RemoveBuild, runs a command. This query therefore does not add to the count checked below.
  EXPECT_FALSE(MemberOf<BuildingModuleCmd>(Cmd())->IsAnchorEmpty(kHome, floor.BuildContainerId(), "anchor_1_Wall"));
  EXPECT_EQ(Side(floor, "anchor_1_Wall").CompareCorrectAnchor(Preview("building_tier2_wall")), CanBuildResult::NotEmpty);
  // Comparing addresses shows that the lookup by container id and anchor name finds the very
  // object the floor holds, not an equal one.
  EXPECT_EQ(Building::SubAnchor::GetSubAnchor(world, floor.BuildContainerId(), "anchor_2_Wall"), &Side(floor, "anchor_2_Wall"));
  // One command for each of the two Built calls; placing previews and asking for verdicts sent
  // none.
  EXPECT_EQ(commands, 2);

  // Top down: the region's cells, the floor with its wall and a second floor with two.
  BuildUnit& next = Built("building_tier2_base", CellAnchor(2, 1));
  Built("building_tier2_wall", Side(next, "anchor_2_Wall"));
  Built("building_tier2_wall_window", Side(next, "anchor_3_Wall"));
  // The region stands at (100, 0, 100), so the rectangle starting at (99, 99) leaves a margin of
  // one unit before it. The picture is for looking at; no expectation depends on it.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{99, 99, 14, 10}, 40.0f)
      .Colliders()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "home_region_floors_and_walls.png");
}

// The cases share one floor whose first side is taken and whose other sides are free, and asking
// for a verdict changes neither, so their order does not matter.
TEST_F(BuildUnitTest, ASidesTapVerdictNamesTheFirstFailingStep) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  BuildUnit& standing = Built("building_tier2_wall", Side(floor, "anchor_1_Wall"));
  // The second floor supplies a wall that is already built but whose own side is elsewhere. It
  // must be judged like a newcomer on the first floor.
  BuildUnit& other = Built("building_tier2_base", CellAnchor(5, 1));
  BuildUnit& otherWall = Built("building_tier2_wall", Side(other, "anchor_1_Wall"));
  BuildUnit& wall = Preview("building_tier2_wall");
  BuildUnit& box = Preview("furniture_box_copper_old");
  struct Case {
    const char* What;
    BuildUnit* Unit;
    const char* Side;
    CanBuildResult Expected;
  };
  // The box is tried on a free side, so its refusal can only come from the anchor type. The
  // standing wall is tried on the side it occupies itself: a unit must not count as its own
  // obstacle, or a moved wall could never be put back.
  const Case cases[] = {
      {"a box on a wall's side", &box, "anchor_2_Wall", CanBuildResult::NotCorrectAnchorType},
      {"a preview on a taken side", &wall, "anchor_1_Wall", CanBuildResult::NotEmpty},
      {"a preview on a free side", &wall, "anchor_2_Wall", CanBuildResult::CanBuild},
      {"the wall back on its own side", &standing, "anchor_1_Wall", CanBuildResult::CanBuild},
      {"another built wall onto a taken side", &otherWall, "anchor_1_Wall", CanBuildResult::NotEmpty},
      {"another built wall onto a free side", &otherWall, "anchor_3_Wall", CanBuildResult::CanBuild},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Side(floor, c.Side).CompareCorrectAnchor(*c.Unit), c.Expected) << c.What;
  }
}

// Runs the same fixture over the altered definitions, so the logic and the scene both see walls
// without side types.
class OldWallsTest : public BuildingTest {
 protected:
  OldWallsTest() : BuildingTest(WallsListingNoSideTypes()) {}
};

// The side is free and the wall still lists its building anchor type, so the check passes those
// steps and the empty sub-anchor list alone decides the verdict.
TEST_F(OldWallsTest, AWallWhoseRecordListsNoSideTypesIsRefusedOnATapOfASide) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  EXPECT_EQ(floor.GetAnchor("anchor_1_Wall")->CompareCorrectAnchor(Preview("building_tier2_wall")),
            CanBuildResult::NotCorrectSubAnchorType);
}

// Whatever stands on a floor's side says it takes sides, whatever stands on its centre says it
// takes centres: else a tap there is refused and a wall never steps round its floor.
TEST_F(BuildingTest, EveryBundledThingThatStandsOnAFloorNamesTheFloorAnchorItTakes) {
  // Counts the definitions the rules apply to. Without the check at the end, the test would also
  // pass if no definition took a wall or floor-stuff anchor.
  int checked = 0;
  for (std::string_view id : Defs().GetAllGameItemDefNames()) {
    const BuildableObject* def = nullptr;
    // Game items that cannot be built have no anchor types to compare and are passed over.
    if (!Defs().TryGetValue<BuildableObject>(id, def)) continue;
    const auto takes = [&](BuildingAnchorType anchor) {
      return std::find(def->BuildingAnchorTypes.begin(), def->BuildingAnchorTypes.end(), anchor) != def->BuildingAnchorTypes.end();
    };
    const auto lists = [&](SubAnchorType type) {
      return std::find(def->SubAnchorTypes.begin(), def->SubAnchorTypes.end(), type) != def->SubAnchorTypes.end();
    };
    // Reads as an implication: a definition that does not take the anchor passes, one that does
    // must also list the matching sub-anchor type.
    EXPECT_TRUE(!takes(BuildingAnchorType::Wall) || lists(SubAnchorType::Side)) << id;
    EXPECT_TRUE(!takes(BuildingAnchorType::FloorStuff) || lists(SubAnchorType::Center)) << id;
    // The condition adds 0 or 1, so a definition that takes both anchors still counts once.
    checked += takes(BuildingAnchorType::Wall) || takes(BuildingAnchorType::FloorStuff);
  }
  EXPECT_GT(checked, 0);
}

TEST_F(BuildUnitTest, APreviewAsksAboutASideWithoutAContainerZeroAndGetsTheSidesEmptiness) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  Built("building_tier2_wall", Side(floor, "anchor_1_Wall"));
  // The default base's first floor is container 0; take it and what stands on it away.
  auto& building = MemberOf<BuildingModuleCmd>(Cmd());
  ASSERT_TRUE(building->IsBuildContainerExists(0));
  // What stands on container 0 goes before container 0 itself, so no container is left naming a
  // missing one as its main anchor.
  for (const auto& [id, container] : building->GetSubContainers(kHome)) {
    if (container->SectorSubAnchor && container->SectorSubAnchor->MainAnchor.ContainerID == 0) {
      building.RemoveBuild(kHome, id, false);
    }
  }
  building.RemoveBuild(kHome, 0, false);
  ASSERT_FALSE(building->IsBuildContainerExists(0));

  BuildUnit& wall = Preview("building_tier2_wall");
  // Read after the removals, which are commands too, so the comparison covers just the two
  // questions below.
  const int before = commands;
  // The floor asked about has its own container id, so the answers must reflect its sides and not
  // depend on container 0 being there.
  EXPECT_FALSE(Side(floor, "anchor_1_Wall").IsCorrectAnchor(wall)) << "taken";
  EXPECT_TRUE(Side(floor, "anchor_2_Wall").IsCorrectAnchor(wall)) << "empty";
  EXPECT_EQ(commands, before) << "no state changes";
}

// NextRotation has two meanings: for a wall it moves to another side of the same owner and leaves
// the angle alone, for the box it turns the unit on its anchor.
TEST_F(BuildUnitTest, AWallCyclesThroughItsOwnersFreeSidesAndOtherObjectsStepThroughTheirRotations) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  Built("building_tier2_wall", Side(floor, "anchor_2_Wall"));
  BuildUnit& wall = Preview("building_tier2_wall");
  wall.SetBuild(false);
  wall.GoToAnchor(&Side(floor, "anchor_1_Wall"));
  std::vector<std::string> visited;
  // Starting on side 1 with side 2 taken, the first call lands on 3, the second wraps round to 1
  // and the third reaches 3 again.
  for (int i = 0; i < 3; ++i) {
    wall.NextRotation();
    visited.push_back(wall.CurrentAnchor()->GetAnchorId());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"anchor_3_Wall", "anchor_1_Wall", "anchor_3_Wall"}))
      << "the taken side is skipped and the last wraps to the first";
  EXPECT_EQ(wall.Rotation(), 0) << "a wall does not turn";

  BuildUnit& box = Preview("furniture_box_copper_old");
  box.SetBuild(false);
  box.GoToAnchor(&CellAnchor(3, 3));
  std::vector<int> turns;
  // Four quarter turns from 0 give 90, 180, 270 and then 0, which shows the wrap.
  for (int i = 0; i < 4; ++i) {
    box.NextRotation();
    turns.push_back(box.Rotation());
  }
  EXPECT_EQ(turns, (std::vector<int>{90, 180, 270, 0}));
  // 45 is not one of the four variants, so there is no next one to step to; the unit keeps the
  // angle instead of jumping to a variant.
  box.SetRotation(45);
  box.NextRotation();
  EXPECT_EQ(box.Rotation(), 45) << "a rotation outside the variants stays";
  EXPECT_NEAR(box.GetTransform().EulerAngles().y, 45.0f, 0.01f);
}

// GoToAnchor and SetRotation change the unit in the scene, and the two Save calls bring the result
// to the logic. That is why the expectations on cells and container come after them.
TEST_F(BuildUnitTest, AMoveTheLogicAcceptsIsCommittedWithItsRotation) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  floor.SetIsMoving(true);
  floor.GoToAnchor(&CellAnchor(2, 1));
  floor.SetRotation(90);
  floor.SaveRotation();
  floor.SaveAnchor();
  floor.SetIsMoving(false);
  EXPECT_TRUE(CellEmpty(1, 1));
  EXPECT_FALSE(CellEmpty(2, 1));
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(floor.BuildContainerId()).LocalRotationY, 90);
  EXPECT_EQ(floor.GetAnchorForBuilt(), &CellAnchor(2, 1));
  // The journal was empty until the move began, so the exact list also proves that an accepted
  // move announces no refusal.
  EXPECT_EQ(journal->Lines, (std::vector<std::string>{"OnSetMoveMode true", "OnSetMoveMode false"}));
}

TEST_F(BuildUnitTest, AMoveTheLogicRefusesKeepsTheRotationAndPutsTheUnitBackWhereTheLogicHoldsIt) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  Built("building_tier2_base", CellAnchor(2, 1));
  // Leaves just the lines of the move below for the exact comparison.
  journal->Lines.clear();
  floor.SetIsMoving(true);
  floor.GoToAnchor(&CellAnchor(2, 1));  // taken
  floor.SetRotation(180);
  // Rotation and anchor are saved separately. The turn to 180 is kept although the anchor is
  // refused right after it.
  floor.SaveRotation();
  floor.SaveAnchor();
  EXPECT_EQ(floor.CurrentAnchor(), &CellAnchor(1, 1)) << "back on the stored anchor";
  EXPECT_EQ(floor.GetTransform().Position(), CellAnchor(1, 1).GetTransform().Position());
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(floor.BuildContainerId()).LocalRotationY, 180);
  EXPECT_FALSE(CellEmpty(1, 1));
  // There is no closing move-mode line because the unit is still being moved; the steps below go
  // on in that mode.
  EXPECT_EQ(journal->Lines,
            (std::vector<std::string>{"OnSetMoveMode true",
                                      "CanNotBuildOnCurrentAnchorEvent " + std::to_string(static_cast<int>(CanBuildResult::NotEmpty))}));

  // Turned in place (the player on the tile): the rotation saves and nothing is announced.
  journal->Lines.clear();
  // An object on the cell would speak against building there, but this unit already stands on it.
  // Saving the anchor it has must not be treated as a refused move.
  region->GetCell(1, 1)->IsObjectOnCell = true;
  floor.SetRotation(270);
  floor.SaveRotation();
  floor.SaveAnchor();
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(floor.BuildContainerId()).LocalRotationY, 270);
  EXPECT_EQ(floor.CurrentAnchor(), &CellAnchor(1, 1));
  EXPECT_TRUE(journal->Lines.empty());
}

TEST_F(BuildUnitTest, AnUpgradeReplacesTheUnitAndMovesWhatStoodOnItToTheSameNamedSides) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  BuildUnit& wall = Built("building_tier2_wall", Side(floor, "anchor_3_Wall"));
  // Taken now because the floor reference must not be used once the upgrade has destroyed the
  // unit. The container keeps its id through the upgrade, so it leads to the replacement.
  const int32_t id = floor.BuildContainerId();
  // The reference turns false when its object is destroyed, which lets the test ask about the old
  // unit afterwards.
  engine::Ref<BuildUnit> old(&floor);
  ASSERT_TRUE(floor.TryUpgrade());
  Step();
  EXPECT_FALSE(old) << "the old unit is gone";
  // Looked up again, since the old side went with the old unit; the new one has the same container
  // id and name but is another object.
  Building::SubAnchor* side = Building::SubAnchor::GetSubAnchor(world, id, "anchor_3_Wall");
  ASSERT_NE(side, nullptr);
  BuildUnit* upgraded = side->OwnerUnit();
  EXPECT_EQ(upgraded->GetConfigId(), "building_tier3_base");
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(id).ItemConfigID, "building_tier3_base");
  EXPECT_EQ(wall.CurrentAnchor(), side);
  EXPECT_EQ(wall.GetTransform().Parent(), &upgraded->GetTransform());

  // Fully upgraded: refused with the logic's reason, nothing changes.
  const int before = commands;
  EXPECT_FALSE(upgraded->TryUpgrade());
  EXPECT_EQ(journal->Lines.back(),
            "CanNotUpgradeBuildEvent " + std::to_string(static_cast<int>(BuildObjectUpgradeState::FullUpgrade)));
  // The refusal is decided before a command is sent, so the count stays as it was.
  EXPECT_EQ(commands, before);
}

TEST_F(BuildUnitTest, APreviewGoesToTheNearestSuitableAnchorOrSaysThereIsNone) {
  BuildUnit& floor = Preview("building_tier2_base");
  // A unit looks for an anchor by itself only once it has started, which takes frames; Preview
  // alone leaves it unplaced.
  StepFrames(3);
  ASSERT_NE(floor.CurrentAnchor(), nullptr) << "no camera: the nearest correct anchor, even off screen";
  EXPECT_NE(dynamic_cast<FoundationAnchor*>(floor.CurrentAnchor()), nullptr);
  // The logic is asked as well, so the chosen cell is known to be free there and not just in the
  // scene.
  EXPECT_TRUE(CellEmpty(dynamic_cast<FoundationAnchor*>(floor.CurrentAnchor())->Cell()->X,
                        dynamic_cast<FoundationAnchor*>(floor.CurrentAnchor())->Cell()->Y));

  // A wall with no built floor of ours in the scene has no side to go to.
  engine::Ref<BuildUnit> wall(&Preview("building_tier2_wall"));
  StepFrames(3);
  EXPECT_FALSE(wall);
  EXPECT_EQ(journal->Lines.back(), "CanNotAutoFindPrebuildAnchor");
}

TEST_F(BuildUnitTest, ABuildTheLogicCannotPayForLeavesAPreviewAndLooksFollowTheUnitsState) {
  // Takes away the 40 wood the fixture put into storage 0.
  MemberOf<StoragesModuleCmd>(Cmd()).Remove(0, "wood", 40);
  BuildUnit& floor = Preview("building_tier2_base");
  floor.SetBuild(false);
  floor.GoToAnchor(&CellAnchor(1, 1));
  // Joins the names of the active looks, so comparing with a single name also proves that the
  // other three are off.
  const auto shown = [&floor] {
    std::string on;
    for (const char* name : {"Built", "Marked", "CanBuild", "CantBuild"}) {
      if (floor.GetTransform().Find(name)->GetGameObject().ActiveSelf()) on += on.empty() ? name : std::string(" ") + name;
    }
    return on;
  };
  EXPECT_EQ(shown(), "CanBuild") << "the cell is free: the logic pays only on building";
  EXPECT_FALSE(floor.TryBuild());
  EXPECT_FALSE(floor.IsBuilt());
  EXPECT_TRUE(CellEmpty(1, 1));

  // The same preview is built at the second try: the failed one left it on its anchor, ready to be
  // paid for.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 4, 0, 1.0f);
  ASSERT_TRUE(floor.TryBuild());
  EXPECT_EQ(shown(), "Built");
  floor.SetMarked(true);
  EXPECT_EQ(shown(), "Marked");
  floor.SetMarked(false);

  // The translucent look takes the given material and hides the meshes to hide; normal restores.
  auto glass = std::make_shared<engine::Material>("Glass");
  // Puts the mesh of one look on the list of those to hide, so that both effects of the
  // translucent mode can be seen on one unit.
  floor._meshBuildings.emplace_back(floor.GetTransform().Find("Marked")->GetGameObject().GetComponent<engine::MeshRenderer>());
  auto* body = floor.GetTransform().Find("Built/Body")->GetGameObject().GetComponent<engine::MeshRenderer>();
  const auto before = body->SharedMaterial();
  floor.SetVisibleMode(BuildUnit::VisibleMode::Translucent, glass);
  EXPECT_EQ(body->SharedMaterial(), glass);
  EXPECT_FALSE(floor._meshBuildings.front()->Enabled());
  // The material is passed again on purpose: in normal mode the body must get back the one it had,
  // not the one given.
  floor.SetVisibleMode(BuildUnit::VisibleMode::Normal, glass);
  EXPECT_EQ(body->SharedMaterial(), before);
  EXPECT_TRUE(floor._meshBuildings.front()->Enabled());
}

// Needs a transform and no game, so it uses a bare harness instead of the building fixture.
TEST(BuildUnitGeometry, ALargerObjectIsCentredOnTheBlockItStartsAt) {
  engine::test::EngineHarness harness;
  engine::GameObject& object = harness.world.CreateObject("Anchor");
  object.GetTransform().SetPosition({10, 0, 20});
  const engine::Transform& t = object.GetTransform();
  // The results are offsets from the anchor, whose own position of (10, 0, 20) does not show in
  // them. They grow by 1.5 on each axis per extra cell: 0, 1.5 and 3 for sizes 1, 2 and 3.
  EXPECT_EQ(BuildHelper::GetOffsetForSize(t, 1), Vector3(0, 0, 0));
  EXPECT_EQ(BuildHelper::GetOffsetForSize(t, 2), Vector3(1.5f, 0, 1.5f));
  EXPECT_EQ(BuildHelper::GetOffsetForSize(t, 3), Vector3(3, 0, 3)) << "the centre of cell (1, 1)";
  object.GetTransform().SetEulerAngles({0, 90, 0});
  // The offset follows the anchor's rotation. A quarter turn about the vertical axis takes (3, 0,
  // 3) to (3, 0, -3), within rounding.
  const Vector3 turned = BuildHelper::GetOffsetForSize(t, 3);
  EXPECT_NEAR(turned.x, 3, 1e-4f);
  EXPECT_NEAR(turned.z, -3, 1e-4f);
  harness.world.DestroyAllObjects();
}

TEST_F(BuildingTest, EveryBundledUpgradeOffersTheSubAnchorsOfWhatItReplacesAndEveryUnitHasATemplate) {
  for (std::string_view id : Defs().GetAllGameItemDefNames()) {
    const BuildableObject* def = nullptr;
    if (!Defs().TryGetValue<BuildableObject>(id, def)) continue;
    BuildUnit* unit = BuildHelper::InstantiateBuildUnit(world, std::string(id));
    ASSERT_NE(unit, nullptr) << id;
    // The anchors in the scene are found by the names the logic uses, so each one in the
    // definition needs a counterpart of the same type on the template.
    for (const auto& [anchorId, type] : def->SubAnchors) {
      ASSERT_NE(unit->GetAnchor(anchorId), nullptr) << id << " " << anchorId;
      EXPECT_EQ(unit->GetAnchor(anchorId)->Type(), type) << id << " " << anchorId;
    }
    if (!def->CanUpgradeToOtherItem()) continue;
    const BuildableObject* upgrade = nullptr;
    ASSERT_TRUE(Defs().TryGetValue<BuildableObject>(def->UpgradeItem, upgrade)) << id << " -> " << def->UpgradeItem;
    for (const auto& [anchorId, type] : def->SubAnchors) {
      // An upgrade moves what stands on the old object to the side of the same name, so a name
      // lacking here would leave such an object without a place. Additional anchors on the upgrade
      // are allowed.
      EXPECT_TRUE(upgrade->SubAnchors.ContainsKey(anchorId)) << def->UpgradeItem << " lacks " << anchorId << " of " << id;
    }
  }
}

}  // namespace
}  // namespace cairn
