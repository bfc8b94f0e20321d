/*
 * Plays a building session through a home scene's build manager and checks step by step that the
 * scene's units and the logic's containers agree. Play drives it, while the queries above it turn
 * a yard cell into its anchor, its world position and its state in both places. Taps go from a
 * world point through the main camera to the screen and into the simulated input. The steps depend
 * on each other, since the floor built first is the one later moved, walled and upgraded. The
 * object holds only references to the world, the driver and the commands, which must outlive it.
 */
#include "tests/support/client/home_base_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/foundation_region.h"
#include "engine/math/shapes.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::testsupport {

using engine::Vector3;

BuildManager* HomeBaseRoad::Manager() const { return BuildManager::Instance(world_); }

// Searched anew on each call and never cached, so the answer follows the manager's present
// regions. Null covers both a missing manager and a manager without this region.
FoundationRegion* HomeBaseRoad::Yard() const {
  BuildManager* manager = Manager();
  if (manager == nullptr) return nullptr;
  for (FoundationRegion* region : manager->Regions()) {
    if (region->RegionId() == kYard) return region;
  }
  return nullptr;
}

// Dereferences the yard, the cell and its anchor without a check. Callers first make sure that the
// yard exists and keep x below Rows() and y below Columns().
FoundationAnchor& HomeBaseRoad::CellAnchor(int x, int y) const {
  return *Yard()->GetCell(x, y)->GetComponent<FoundationAnchor>();
}

bool HomeBaseRoad::CellEmpty(int x, int y) const {
  return MemberOf<BuildingModuleCmd>(commands_)->IsRegionCellEmpty(kYard, x, y);
}

bool HomeBaseRoad::Free(int x, int y) const {
  return CellEmpty(x, y) && CellAnchor(x, y).CurrentUnit() == nullptr && Yard()->IsSectorEmpty(x, y, 1);
}

// FindFreeCells tests this very point for visibility and Play taps it, so a cell that was accepted
// can also be tapped as long as the camera stays where it was.
Vector3 HomeBaseRoad::CellCentre(int x, int y) const {
  return CellAnchor(x, y).GetTransform().Position() + Vector3(0.0f, 0.3f, 0.0f);
}

// The depth test rejects points behind the camera, whose projected x and y could still fall inside
// the screen. On a screen 1000 pixels wide, x must lie between 100 and 900.
bool HomeBaseRoad::OnScreen(Vector3 at) const {
  const engine::Camera* camera = engine::Camera::Main(world_);
  if (camera == nullptr) return false;
  const Vector3 s = camera->WorldToScreenPoint(at);
  const float marginX = 0.1f * static_cast<float>(camera->PixelWidth());
  const float marginY = 0.1f * static_cast<float>(camera->PixelHeight());
  return s.z > 0.0f && s.x >= marginX && s.x <= static_cast<float>(camera->PixelWidth()) - marginX && s.y >= marginY &&
         s.y <= static_cast<float>(camera->PixelHeight()) - marginY;
}

// Tries every cell of the yard as the shape's origin and keeps the fitting one nearest to the
// point the camera looks at. The comparison is strict, so of two equally near cells the first one
// scanned wins. When nothing fits, x and y keep the caller's values.
bool HomeBaseRoad::FindFreeCells(std::initializer_list<std::pair<int, int>> shape, int& x, int& y) const {
  const engine::Camera* camera = engine::Camera::Main(world_);
  const FoundationRegion* yard = Yard();
  if (camera == nullptr || yard == nullptr) return false;
  // Where the middle of the screen meets the yard's ground.
  const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
  const float ground = yard->GetTransform().Position().y;
  // A ray nearly parallel to the ground meets it very far away or not at all, and the division
  // below would blow up.
  if (std::fabs(ray.direction.y) < 1e-4f) return false;
  // Solves origin.y + t * direction.y = ground for t. From a height of 10 over ground at 0, with
  // direction.y at -0.5, t is 20.
  const Vector3 looked = ray.GetPoint((ground - ray.origin.y) / ray.direction.y);
  float best = std::numeric_limits<float>::max();
  for (int cx = 0; cx < yard->Rows(); ++cx) {
    for (int cy = 0; cy < yard->Columns(); ++cy) {
      bool fits = true;
      for (const auto& [dx, dy] : shape) {
        const int px = cx + dx;
        const int py = cy + dy;
        // The bounds must come first, because Free and CellCentre dereference the cell's anchor.
        // Only the upper bounds are tested, so a shape's offsets must not lead below zero. With 8
        // columns and the offset (0, 2), cy = 5 reaches column 7 and may fit, while cy = 6 reaches
        // 8 and is refused.
        fits = px < yard->Rows() && py < yard->Columns() && Free(px, py) && OnScreen(CellCentre(px, py));
        if (!fits) break;
      }
      const float distance = (CellCentre(cx, cy) - looked).Magnitude();
      if (fits && distance < best) {
        best = distance;
        x = cx;
        y = cy;
      }
    }
  }
  return best < std::numeric_limits<float>::max();
}

// A failed assertion here only leaves this function, which is why Play wraps its calls in
// ASSERT_NO_FATAL_FAILURE to stop as well. OnScreen is false without a main camera, so the camera
// used after it is there.
void HomeBaseRoad::TapOn(Vector3 at) const {
  ASSERT_TRUE(OnScreen(at)) << "a tap lands on the screen, where a person can see what they tap";
  const Vector3 s = engine::Camera::Main(world_)->WorldToScreenPoint(at);
  engine::test::Tap(world_, driver_, {s.x, s.y});
}

// Previews are left out, and the sorting makes two lists comparable whatever order the units are
// held in, for instance before and after the scene is loaded again.
std::vector<std::string> HomeBaseRoad::SceneBase() const {
  std::vector<std::string> out;
  for (BuildUnit* unit : BuildUnit::BuildUnits(world_)) {
    if (!unit->IsBuilt()) continue;
    const Anchor* anchor = unit->CurrentAnchor();
    std::string on = "nowhere";
    // Cells are named by their coordinates. A foundation anchor that has no cell falls through to
    // the next branch and is named by its anchor id.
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

void HomeBaseRoad::Play(const std::filesystem::path& picture, std::vector<std::string>& shown,
                        const std::function<void()>& inBuildMode) const {
  ASSERT_NE(Manager(), nullptr) << "the home scene runs a build manager";
  ASSERT_NE(Yard(), nullptr) << "the home scene lays out the yard";
  BuildManager& manager = *Manager();
  manager.Activate(BuildMode::Home);
  if (inBuildMode) inBuildMode();
  driver_.Step();  // the camera where build mode puts it
  // Two free cells in the yard, a cell between them, in sight and away from the default base.
  int x = 0;
  int y = 0;
  ASSERT_TRUE(FindFreeCells({{0, 0}, {0, 2}}, x, y)) << "no two free cells in sight";

  // A floor: chosen in the window, carried to the tapped cell, built.
  manager.GenerateNewPrebuild("building_tier2_base");
  driver_.StepFrames(3);
  // The preview and the built floor are the same object, so this pointer serves for selecting and
  // moving the floor until the upgrade replaces it.
  BuildUnit* floor = manager.ActualPreBuild();
  ASSERT_NE(floor, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapOn(CellCentre(x, y)));
  ASSERT_EQ(floor->CurrentAnchor(), &CellAnchor(x, y));
  manager.Build();
  ASSERT_TRUE(floor->IsBuilt());
  EXPECT_FALSE(CellEmpty(x, y));
  manager.CancelBuild();  // the fresh preview that followed

  // The floor selected by a tap, turned and carried two cells on.
  ASSERT_NO_FATAL_FAILURE(TapOn(CellCentre(x, y) + Vector3(-0.9f, 0.0f, -0.9f)));  // off the centre anchor
  ASSERT_EQ(manager.ActualBuild(), floor);
  manager.SetMoveMode();
  ASSERT_TRUE(floor->IsMoving());
  manager.NextBuildRotation();
  ASSERT_NO_FATAL_FAILURE(TapOn(CellCentre(x, y + 2)));
  ASSERT_EQ(floor->CurrentAnchor(), &CellAnchor(x, y + 2));
  manager.SaveMoved();
  EXPECT_TRUE(CellEmpty(x, y));
  EXPECT_FALSE(CellEmpty(x, y + 2));
  // Kept as a number because the upgrade swaps the scene's unit, while the last check on the
  // wall's anchor still asks the logic for this container.
  const int32_t floorId = floor->BuildContainerId();
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(commands_)->GetBuildContainer(floorId).LocalRotationY, 90);
  manager.SelectBuiltObject(floor);  // tapped again: unselected
  ASSERT_EQ(manager.ActualBuild(), nullptr);

  // A wall on the floor's side.
  manager.GenerateNewPrebuild("building_tier2_wall");
  driver_.StepFrames(3);
  BuildUnit* wall = manager.ActualPreBuild();
  ASSERT_NE(wall, nullptr);
  Building::SubAnchor* side = floor->GetAnchor("anchor_2_Wall");
  ASSERT_NE(side, nullptr);
  ASSERT_NO_FATAL_FAILURE(TapOn(side->GetTransform().Position()));
  ASSERT_EQ(wall->CurrentAnchor(), side);
  manager.Build();
  ASSERT_TRUE(wall->IsBuilt());
  manager.CancelBuild();

  // With a wall on it the floor stays where it is: the logic moves only what carries nothing.
  manager.SelectBuiltObject(floor);
  manager.SetMoveMode();
  EXPECT_FALSE(floor->IsMoving());

  // Upgraded: a new floor takes its place and the wall stands on the new one's same side.
  manager.TryUpgrade();
  driver_.Step();
  // The new unit is found through the cell, since the old floor pointer must not be used once the
  // upgrade has gone through.
  BuildUnit* upgraded = CellAnchor(x, y + 2).CurrentUnit();
  ASSERT_NE(upgraded, nullptr);
  EXPECT_EQ(upgraded->GetConfigId(), "building_tier3_base");
  EXPECT_EQ(wall->CurrentAnchor(), upgraded->GetAnchor("anchor_2_Wall"));
  EXPECT_EQ(manager.ActualBuild(), nullptr) << "the old unit went, and the selection with it";

  // The wall back into the inventory.
  const int32_t wallsBefore = MemberOf<StoragesModuleCmd>(commands_)->Count(0, "building_tier2_wall");
  const Vector3 wallAt = wall->GetTransform().Position();
  ASSERT_NO_FATAL_FAILURE(TapOn(wallAt + Vector3(0.0f, 2.0f, 0.0f)));
  ASSERT_EQ(manager.ActualBuild(), wall);
  manager.Remove();
  driver_.Step();
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(commands_)->Count(0, "building_tier2_wall"), wallsBefore + 1);
  EXPECT_TRUE(MemberOf<BuildingModuleCmd>(commands_)->IsAnchorEmpty(kYard, floorId, "anchor_2_Wall"));
  // Top down over the yard in build mode: the cells, the default base and the upgraded floor.
  const Vector3 corner = Yard()->GetTransform().Position();
  // World x runs along the rows and world z along the columns, so the rectangle's second
  // coordinate is the corner's z and its height comes from Columns().
  const engine::Rect yard{corner.x, corner.z, FoundationRegion::CellSize * static_cast<float>(Yard()->Rows()),
                          FoundationRegion::CellSize * static_cast<float>(Yard()->Columns())};
  engine::ui::ScenePicture::TopDown(world_, yard, 20.0f).Colliders().SavePng(picture);
  // Comes after the picture, which is to show build mode, and before the list, which is to show
  // the scene as it stands once build mode is left.
  manager.Deactivate();
  EXPECT_FALSE(manager.IsActive());
  shown = SceneBase();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "building_tier3_base on cell " + std::to_string(x) + "," + std::to_string(y + 2) + " turned 90"),
            shown.end());
}

}  // namespace cairn::testsupport
