// The home region laid out in the scene: its cells, the point-to-cell geometry, the highlight
// following creatures on a cell, and the foundation anchors' verdicts as the logic decides them.

#include <gtest/gtest.h>

#include <string>

#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/building_templates.h"
#include "client/world/building/foundation_region.h"
#include "core/defs/definitions.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "tests/client/world/building/building_fixture.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::BuildingTest;

// A cell is found by row and column: rows run along x and columns along z, both from 0, so 12 rows
// by 14 columns give indices up to [11,13] and 168 children under the region.
TEST_F(BuildingTest, TheRegionMakesItsCellsFromItsDefinitionNamedByRowAndColumn) {
  EXPECT_EQ(region->RegionId(), kHome);
  EXPECT_TRUE(region->IsOpened());
  ASSERT_EQ(region->Rows(), 12);
  ASSERT_EQ(region->Columns(), 14);
  EXPECT_EQ(region->GetTransform().ChildCount(), 12u * 14u);
  EXPECT_EQ(region->GetCell(3, 7)->GetGameObject().Name(), std::string(kHome) + "[3,7]");
  EXPECT_EQ(region->GetCell(0, 0)->GetTransform().LocalPosition(), Vector3(1.5f, 0, 1.5f));
  // With cells 3 units wide, row 11 is centred at 11 * 3 + 1.5 = 34.5 and column 13 at 13 * 3 +
  // 1.5 = 40.5, added to the region's own place at (100, 0, 100).
  EXPECT_EQ(region->GetCell(11, 13)->GetTransform().Position(), Vector3(100 + 34.5f, 0, 100 + 40.5f));
  EXPECT_EQ(region->GetCell(12, 0), nullptr);

  // Set up again: fresh cells, none of the old ones left.
  engine::Ref<FoundationCell> old(region->GetCell(0, 0));
  // The Ref taken from the first layout outlives its cell and reads false once that cell is
  // destroyed, which a plain pointer could not tell.
  region->Setup(*Defs().Get<FoundationRegionDef>(kHome));
  EXPECT_FALSE(old) << "the old cell is gone";
  EXPECT_EQ(region->GetTransform().ChildCount(), 12u * 14u);
  // The anchors are counted across the world, so cells left over from the first set-up would make
  // 336 here instead of 168.
  EXPECT_EQ(Anchor::Anchors(world).size(), 12u * 14u) << "destroyed cells leave the anchors";
}

TEST_F(BuildingTest, APointFindsTheCellItLiesInAndNoneOutside) {
  struct Case {
    Vector3 Local;
    int X, Y;  // -1: no cell
  };
  // A cell owns its lower edges and leaves its upper ones to the next: 2.99 is still in cell 0,
  // while 3 is in cell 1. The region ends the same way, at 12 * 3 = 36 and 14 * 3 = 42, and
  // anything below 0 is outside. Height does not count, as the point 5 units up shows.
  const Case cases[] = {
      {{0, 0, 0}, 0, 0},        {{2.99f, 0, 0.1f}, 0, 0}, {{3, 0, 3}, 1, 1},   {{35.9f, 5, 41.9f}, 11, 13},
      {{36, 0, 1}, -1, -1},     {{1, 0, 42}, -1, -1},     {{-0.01f, 0, 1}, -1, -1}, {{1, 0, -0.01f}, -1, -1},
  };
  for (const Case& c : cases) {
    FoundationCell* cell = nullptr;
    const bool found = region->GetCellContainingPoint(Vector3(100, 0, 100) + c.Local, cell);
    EXPECT_EQ(found, c.X >= 0) << c.Local.x << "," << c.Local.z;
    if (c.X >= 0 && cell != nullptr) {
      EXPECT_EQ(cell->X, c.X);
      EXPECT_EQ(cell->Y, c.Y);
    }
  }
}

TEST_F(BuildingTest, ACreatureOnAFreeCellTurnsItsHighlightAndRefusesATapUntilItLeaves) {
  FoundationCell& cell = *region->GetCell(1, 1);
  FoundationAnchor& anchor = CellAnchor(1, 1);
  BuildUnit& floor = Preview("building_tier2_base");
  auto* highlight = cell._vfxRenderer.Get();
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->SharedMaterial()->Name(), "Build_Allowed_mtl");
  EXPECT_EQ(anchor.CompareCorrectAnchor(floor), CanBuildResult::CanBuild);

  // The flag is set by hand in place of a creature, then a frame is stepped before the highlight
  // is read.
  cell.IsObjectOnCell = true;
  Step();
  EXPECT_EQ(highlight->SharedMaterial()->Name(), "Build_NotAllowed_mtl");
  // The two questions name the same refusal differently: comparing anchors answers NotEmpty,
  // asking to build answers NotFreeVolume.
  EXPECT_EQ(anchor.CompareCorrectAnchor(floor), CanBuildResult::NotEmpty);
  EXPECT_EQ(anchor.CanBuildOnAnchor(floor), CanBuildResult::NotFreeVolume);

  cell.IsObjectOnCell = false;
  Step();
  EXPECT_EQ(highlight->SharedMaterial()->Name(), "Build_Allowed_mtl");
  EXPECT_EQ(anchor.CompareCorrectAnchor(floor), CanBuildResult::CanBuild);
}

TEST_F(BuildingTest, FoundationVerdictsFollowTheLogicFirstFailingStepFirst) {
  BuildUnit& floor = Preview("building_tier2_base");
  BuildUnit& pen = Preview("pet_enclosure_lvl_1");  // size 2
  BuildUnit& wall = Preview("building_tier2_wall");
  // The default base stands on (4, 6).
  EXPECT_EQ(CellAnchor(4, 6).CanBuildOnAnchor(floor), CanBuildResult::NotEmpty);
  EXPECT_EQ(CellAnchor(4, 6).CompareCorrectAnchor(floor), CanBuildResult::NotEmpty);
  EXPECT_FALSE(CellAnchor(4, 6).IsCorrectAnchor(floor));
  // A size-2 object on the last row does not fit.
  EXPECT_EQ(CellAnchor(11, 0).CanBuildOnAnchor(pen), CanBuildResult::NotFreeVolume);
  // From row 11 a size-2 object would need row 12, which does not exist. From row 10 it covers
  // rows 10 and 11 and fits.
  EXPECT_EQ(CellAnchor(11, 0).CompareCorrectAnchor(pen), CanBuildResult::NotEmpty);
  EXPECT_EQ(CellAnchor(10, 0).CanBuildOnAnchor(pen), CanBuildResult::CanBuild);
  // A wall stands on sides only.
  EXPECT_EQ(CellAnchor(0, 0).CompareCorrectAnchor(wall), CanBuildResult::NotCorrectAnchorType);
  EXPECT_FALSE(CellAnchor(0, 0).IsCorrectAnchor(wall));
  // The ground under the region blocks nothing.
  engine::GameObject& ground = world.CreateObject("Ground");
  // One unit thick and centred at -0.5, the box has its top at height 0 and reaches from 0 to 200
  // along x and z, so it lies under the whole region.
  ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
  ground.GetTransform().SetPosition({100, -0.5f, 100});
  EXPECT_EQ(CellAnchor(2, 2).CanBuildOnAnchor(floor), CanBuildResult::CanBuild);
  // Once the preview stands on the anchor, it can ask the same question about its own place.
  floor.GoToAnchor(&CellAnchor(2, 2));
  EXPECT_EQ(floor.CanBuildOnCurrentAnchor(), CanBuildResult::CanBuild);
  // A blocked volume comes before the logic's answer.
  engine::GameObject& rock = world.CreateObject("Rock");
  rock.AddComponent<engine::BoxCollider>();
  // The rock is lifted slightly off the anchor, into the volume the floor would fill. The logic
  // still allows this cell, so the refusal below comes from the collider.
  rock.GetTransform().SetPosition(CellAnchor(2, 2).GetTransform().Position() + Vector3(0, 0.3f, 0));
  EXPECT_EQ(CellAnchor(2, 2).CanBuildOnAnchor(floor), CanBuildResult::NotFreeVolume);
  EXPECT_EQ(commands, 0) << "verdicts only read";
}

TEST_F(BuildingTest, ARegionTheLogicHoldsClosedRefusesBuilding) {
  engine::GameObject& object = world.CreateObject("Shore region");
  object.GetTransform().SetPosition({200, 0, 100});
  FoundationRegion& shore = object.AddComponent<FoundationRegion>();
  // The template has to be in place before Setup, which makes the cells from it.
  shore._cellTemplate = region->_cellTemplate;
  shore.Setup(*Defs().Get<FoundationRegionDef>("location_home_shore_region"));
  EXPECT_FALSE(shore.IsOpened());
  BuildUnit& floor = Preview("building_tier2_base");
  // A closed region still lays out its cells; the refusal comes from the anchor's verdict.
  EXPECT_EQ(shore.GetCell(0, 0)->GetComponent<FoundationAnchor>()->CanBuildOnAnchor(floor), CanBuildResult::RegionClosed);
}

TEST_F(BuildingTest, ARegionWithoutACellTemplateSaysSoAndHasNoCells) {
  engine::GameObject& object = world.CreateObject("Bare region");
  FoundationRegion& bare = object.AddComponent<FoundationRegion>();
  // With no template, Setup logs an error and leaves the region empty, so asking for a cell gives
  // null.
  bare.Setup(*Defs().Get<FoundationRegionDef>(kHome));
  EXPECT_EQ(bare.GetCell(0, 0), nullptr);
  const auto errors = TakeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("no cell template"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace cairn
