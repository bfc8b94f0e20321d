// The map's points as scene nodes and back: a record written onto a point node and read again
// is the record (angles brought into [0, 360)), with its patrol points as child nodes; the
// node is named by the kinds its presets allow; an unknown preset or id is named in the error.

#include <gtest/gtest.h>

#include <string>

#include "client/core/game_core.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/location_map_point.h"
#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_maps.h"
#include "tests/support/client/population_fixture.h"

namespace cairn {
namespace {

class MapPointsTest : public testsupport::PopulationTest {};

TEST_F(MapPointsTest, ARecordWrittenOntoAPointReadsBackTheSame) {
  OpenAndLoad();
  LocationMapPointDef record = Map().Objects.At(4);  // the crab's point
  record.IsFixedRotation = true;
  record.SpawnRotation = SharedVector3{0, -90, 0};
  record.SpawnScale = SharedVector3{1, 2, 1};
  record.FogPoints = {7};
  record.LeverPoints = {2, 3};
  record.MobData.Group = MobGroupData{5, MobGroupRole::Leader};
  record.MobData.Patrol.Type = MobPatrolType::Loop;
  record.MobData.Patrol.PatrolPoints = {{SharedVector3{12, 0, 2}, 1, 0.5f}, {SharedVector3{10, 0, 6}, 2, 0.0f}};

  LocationMapPoint& point = GenerateSphereFromObjectData(Tool(), record);
  EXPECT_EQ(point.GetGameObject().Name(), "mobs_4");
  EXPECT_EQ(point.GetTransform().Parent()->GetGameObject().Name(), "mobs_points_parent");
  EXPECT_EQ(point.GetTransform().Parent()->Parent()->GetGameObject().Name(), "objects_points_parent");
  ASSERT_EQ(point.GetTransform().Children().size(), 2u);
  EXPECT_EQ(point.GetTransform().Children()[1]->GetGameObject().Name(), "patrol_1");

  point.RefreshMobData();
  const LocationMapPointDef back = point.GetData();
  LocationMapPointDef expected = record;
  expected.SpawnRotation = SharedVector3{0, 270, 0};
  EXPECT_TRUE(LocationMapPointDef::Compare(back, expected));
  EXPECT_NEAR(back.SpawnRotation.Y, 270.0f, 1e-3f);
  EXPECT_EQ(back.PresetIds, record.PresetIds);
  EXPECT_EQ(back.FogPoints, record.FogPoints);
  EXPECT_EQ(back.LeverPoints, record.LeverPoints);
  EXPECT_TRUE(back.IsFixedRotation);
  EXPECT_EQ(back.SpawnScale.Y, 2.0f);
  EXPECT_EQ(back.MobData.Group.GroupId, 5);
  EXPECT_EQ(back.MobData.Group.Role, MobGroupRole::Leader);
  ASSERT_EQ(back.MobData.Patrol.PatrolPoints.size(), 2u);
  EXPECT_EQ(back.MobData.Patrol.PatrolPoints[1].Order, 2);
  EXPECT_EQ(back.MobData.Patrol.PatrolPoints[0].Delay, 0.5f);

  // A patrol node removed by the designer drops out of the route.
  world.DestroyImmediate(point.GetTransform().Children()[0]->GetGameObject());
  point.RefreshMobData();
  EXPECT_EQ(point.GetData().MobData.Patrol.PatrolPoints.size(), 1u);
}

TEST_F(MapPointsTest, APointsKindsComeFromItsPresetsAndUnknownOnesAreNamed) {
  const Definitions& defs = *game.Root().GetDefinitions();
  LocationMapPointDef point;
  point.PresetIds = {"preset_mobs", "preset_chests"};
  EXPECT_EQ(GetPointFilter(defs, point), IslandMapTool::PointsFilter::Mobs | IslandMapTool::PointsFilter::Chests);
  EXPECT_EQ(PointsFilterName(GetPointFilter(defs, point)), "mobs, chests");
  EXPECT_EQ(GetMaxPriorityRadius(defs, point), 6.0f) << "the chest keeps mobs 6 off";
  point.PresetIds = {"preset_ghosts"};
  try {
    GetPointFilter(defs, point);
    ADD_FAILURE() << "an unknown preset is refused";
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Not found island preset with id preset_ghosts");
  }
}

}  // namespace
}  // namespace cairn
