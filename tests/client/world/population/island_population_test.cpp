// The island's population from its object map: every registered point becomes its template's
// object under "<config id>_parent", set up with its point, island, location and config, in
// the map's order and all in the first frame; the island is loaded only after its waits, then
// the spawn controller reads the location; a point whose config id has no record is skipped
// with an error and the rest still comes up; placement by fixed angles or a whole random yaw.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/island_scenes.h"
#include "client/world/population/spawn_controller.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "tests/support/client/population_fixture.h"

namespace cairn {
namespace {

using testsupport::kDriftwood;
using testsupport::kDriftwoodScene;
using testsupport::ProbeIslandObject;
using testsupport::ProbeMobData;

// Expected values come from the logic's registered objects and the map, and are compared with the
// probes found in the scene, so the tests follow the bundled map instead of repeating its ids.
class IslandPopulationTest : public testsupport::PopulationTest {
 protected:
  // The points the logic registered that have a template to show, in the map's order.
  std::vector<int32_t> ShownPoints() {
    // A point has to pass three checks: it is registered, it has a state, and that state resolves
    // to a prefab name. The states exist only once the island is created, so calling this earlier
    // gives an empty list.
    std::vector<int32_t> points;
    const auto& objects = MemberOf<LocationObjectsModuleCmd>(Cmd());
    for (const auto& [id, def] : Map().Objects) {
      if (!objects->IsObjectRegistered(kDriftwoodScene, def.Id)) continue;
      const LocationObjectState* state = objects->GetIslandObjectInfo(kDriftwoodScene, def.Id);
      if (state != nullptr && objects->GetPrefabName(*state).has_value()) points.push_back(def.Id);
    }
    return points;
  }
  // What the spawn controller read of the island: the location and the triggers it tracks
  // (empty before the island is read).
  std::string SpawnsRead() {
    const SpawnController& spawns = SpawnController::Instance(world);
    // Joins the location id and each tracked trigger with spaces, so one string comparison covers
    // both, and an empty string means that nothing was read.
    std::string read = spawns.LocationId();
    for (const std::string& trigger : spawns.TrackedTriggers()) read += " " + trigger;
    return read;
  }
};

TEST_F(IslandPopulationTest, EveryRegisteredPointBecomesItsObjectAfterTheIslandIsCreated) {
  auto& objects = MemberOf<LocationObjectsModuleCmd>(Cmd());
  // Guards the premise: if something had already created the states, the check after the first
  // frame would prove nothing.
  ASSERT_EQ(objects->GetIslandInfo(kDriftwoodScene), nullptr);
  Open();
  // Exactly one frame. Waiting for the load here would hide the stage in which all the objects
  // stand but the island is not yet loaded.
  Step();  // the tool's first frame: the island's states and every object, not yet loaded
  ASSERT_NE(objects->GetIslandInfo(kDriftwoodScene), nullptr) << "states made when missing";
  EXPECT_FALSE(Tool().IsLoaded());
  const std::vector<int32_t> points = ShownPoints();
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GE(points.size(), 5u);
  for (int32_t point : points) {
    const std::vector<ProbeIslandObject*> made = Probes(point);
    ASSERT_EQ(made.size(), 1u) << "point " << point;
    const LocationObjectState* state = objects->GetIslandObjectInfo(kDriftwoodScene, point);
    const std::string config = state->ConfigID.value_or("");
    // The whole list is compared with a single entry, so an object that was set up twice fails
    // here as well as one given wrong values.
    EXPECT_EQ(made[0]->Inits, (std::vector<std::string>{std::to_string(point) + " " + kDriftwoodScene + " " + kDriftwood +
                                                        " " + config + " []"}));
    EXPECT_EQ(made[0]->GetTransform().Parent()->GetGameObject().Name(), config + "_parent");
    // The chain is object, config root, map tool: every config root hangs directly under the tool.
    EXPECT_EQ(made[0]->GetTransform().Parent()->Parent(), &Tool().GetTransform());
    const SharedVector3& at = Map().Objects.At(point).SpawnPosition;
    EXPECT_EQ(made[0]->Position(), (engine::Vector3{at.X, at.Y, at.Z}));
  }
  EXPECT_EQ(SpawnsRead(), "") << "the island is read once it is loaded";

  ASSERT_TRUE(RunUntil([this] { return Loaded(); }, 10));
  EXPECT_EQ(SpawnsRead(), std::string(kDriftwood) + " driftwood_crabs");
  EXPECT_EQ(SpawnController::Instance(world).SpawnPoints().size(), 3u);
  // Holds because every object here reports itself alive; the next test shows a dead one being
  // left out of this list.
  EXPECT_EQ(Tool().Spawned().size(), points.size());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(IslandPopulationTest, AMobTakesItsPointsGroupAndPatrolAndADeadObjectIsSpawnedButNotRecorded) {
  // The template has to be replaced before the island opens, since the rock is made from it during
  // the load.
  OwnTemplate("rock_a", [](engine::GameObject& root) { root.AddComponent<ProbeIslandObject>().Alive = false; });
  OpenAndLoad();
  std::vector<ProbeMobData*> mobs = world.FindObjectsOfType<ProbeMobData>();
  ASSERT_EQ(mobs.size(), 1u);
  // The mob data and the probe sit on the same object, so the probe tells which map point the crab
  // came from.
  const int32_t crabPoint = mobs[0]->GetComponent<ProbeIslandObject>()->ObjectId;
  // A list with one element also proves that the group was handed over once; the patrol type below
  // is checked the same way.
  EXPECT_EQ(mobs[0]->GroupIds, (std::vector<int>{0}));
  EXPECT_EQ(mobs[0]->PatrolTypes, (std::vector<int>{1}));  // the bundled crab walks a loop
  EXPECT_EQ(mobs[0]->Groups, Tool().MobsGroups());
  const SharedVector3& at = Map().Objects.At(crabPoint).SpawnPosition;
  EXPECT_EQ(mobs[0]->PatrolFrom, (engine::Vector3{at.X, at.Y, at.Z}));

  int32_t rockPoint = -1;
  for (ProbeIslandObject* probe : world.FindObjectsOfType<ProbeIslandObject>()) {
    // The rock is found by its flag, as it is the one object whose template sets Alive to false.
    if (!probe->Alive) rockPoint = probe->ObjectId;
  }
  ASSERT_GE(rockPoint, 0) << "the dead rock stays in the scene";
  for (const auto& spawned : Tool().Spawned()) EXPECT_NE(spawned->Def.Id, rockPoint);
}

// A saved island may name a record the definitions no longer have.
TEST_F(IslandPopulationTest, AConfigIdWithoutARecordLeavesOnlyItsPointEmpty) {
  // Created ahead of the load so that there is a state to spoil; the load then has to work with
  // the edited island.
  MemberOf<LocationObjectsModuleCmd>(Cmd()).CreateIslandInfo(kDriftwood);
  // Taken before the edit, while the point about to be lost still resolves to a template and so is
  // still in the list.
  const std::vector<int32_t> points = ShownPoints();
  const int32_t lost = points.front();
  EditIsland([lost](auto& objects) { objects[lost]->ConfigID = "washed_away"; });

  OpenAndLoad();
  const std::vector<std::string> errors = TakeErrors();
  // One bad point gives one error. The checks below want the scene, the point and the quoted
  // config id in it, so that whoever reads the log can find the record.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(kDriftwoodScene), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("point " + std::to_string(lost)), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"washed_away\""), std::string::npos) << errors[0];
  EXPECT_TRUE(Probes(lost).empty());
  for (int32_t point : points) {
    if (point != lost) {
      EXPECT_EQ(Probes(point).size(), 1u) << "point " << point;
    }
  }
  // The spawn controller reads the island only after loading, so this also shows that the bad
  // point did not hold the load up.
  EXPECT_EQ(SpawnsRead(), std::string(kDriftwood) + " driftwood_crabs");
}

TEST_F(IslandPopulationTest, ASceneWithoutAnObjectMapSaysSoAndStaysUnloaded) {
  // The usual scene builder under a name that has no object map, so the map is the only thing
  // lacking.
  world.RegisterScene("Location_Nowhere", &BuildIslandScene);
  world.LoadScene("Location_Nowhere");
  // A fixed number of frames, because waiting for the load would never end well here: the island
  // is meant to stay unloaded.
  StepFrames(6);
  EXPECT_FALSE(Tool().IsLoaded());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"island map tool: no object map for the scene \"Location_Nowhere\""}));
  EXPECT_EQ(SpawnsRead(), "") << "an island that cannot be played is not read";
}

TEST_F(IslandPopulationTest, PlacementKeepsFixedAnglesOrDrawsAWholeYawAndSharesOneRootPerConfig) {
  // The template's scale is uneven on purpose. With a point scale of (2, 3, 4) the result must be
  // (1*2, 2*3, 1*4) = (2, 6, 4), which tells multiplying apart from overwriting. Both palm
  // templates are replaced alike, so it does not matter which one the state names.
  OwnTemplate("palm_a", [](engine::GameObject& root) {
    root.AddComponent<ProbeIslandObject>();
    root.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
  });
  OwnTemplate("palm_b", [](engine::GameObject& root) {
    root.AddComponent<ProbeIslandObject>();
    root.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
  });
  OpenAndLoad();
  int32_t palmPoint = -1;
  for (const auto& spawned : Tool().Spawned()) {
    const LocationObjectState* state = spawned->State(world);
    if (state != nullptr && state->ConfigID == "palm_tree") palmPoint = spawned->Def.Id;
  }
  ASSERT_GE(palmPoint, 0);
  const LocationObjectState& state = *MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(kDriftwoodScene, palmPoint);

  // A copy, so the changes below leave the map's own point as it was.
  LocationMapPointDef fixed = Map().Objects.At(palmPoint);
  fixed.IsFixedRotation = true;
  fixed.SpawnRotation = SharedVector3{10, 20, 30};
  fixed.SpawnScale = SharedVector3{2, 3, 4};
  IIslandObject* placed = Tool().SpawnIslandObject(fixed, kDriftwood, state);
  ASSERT_NE(placed, nullptr);
  const engine::Transform& at = placed->GetSceneObject().GetTransform();
  EXPECT_EQ(at.Rotation(), engine::Quaternion::Euler(10, 20, 30));
  EXPECT_EQ(at.LocalScale(), (engine::Vector3{2, 6, 4}));
  EXPECT_EQ(at.Parent()->GetGameObject().Name(), "palm_tree_parent");
  // One palm from the load and one placed just now. A root made anew for each spawn would have a
  // single child.
  EXPECT_EQ(at.Parent()->Children().size(), 2u) << "one root for every palm";

  // The map's point unchanged, which leaves its rotation to the random draw.
  LocationMapPointDef turning = Map().Objects.At(palmPoint);
  bool sawTurned = false;
  // A single draw may rightly be 0, so the test asks only that one of twenty is not. Each must be
  // a whole degree about y with no tilt, within a small tolerance because the angles are recovered
  // from a rotation.
  for (int i = 0; i < 20; ++i) {
    IIslandObject* made = Tool().SpawnIslandObject(turning, kDriftwood, state);
    const engine::Vector3 euler = made->GetSceneObject().GetTransform().EulerAngles();
    EXPECT_NEAR(euler.y, std::round(euler.y), 1e-3f) << "whole degrees";
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    sawTurned = sawTurned || std::round(euler.y) != 0.0f;
    // Removed at once, so the trial palms do not pile up in the scene.
    world.DestroyImmediate(made->GetSceneObject());
  }
  EXPECT_TRUE(sawTurned) << "a new draw on every spawn";

  // Here the config id is good but the prefab it names has no template. The spawn must give null
  // and log the prefab's name, instead of leaving a half-made object.
  LocationSimpleObjectState missing;
  missing.Id = palmPoint;
  missing.ConfigID = "palm_tree";
  missing.PrefabName = "palm_c";
  EXPECT_EQ(Tool().SpawnIslandObject(turning, kDriftwood, missing), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"prefab palm_c not exists"}));
}

TEST_F(IslandPopulationTest, PointKindsMapToTheirFiltersAndAnUnknownKindIsRefused) {
  // The mapping needs just the definitions, so no scene is opened.
  const Definitions& defs = *game.Root().GetDefinitions();
  EXPECT_EQ(IslandMapTool::ToFilter(defs.Get<IslandSpawnable>("crab")), IslandMapTool::PointsFilter::Mobs);
  EXPECT_EQ(IslandMapTool::ToFilter(defs.Get<IslandSpawnable>("palm_tree")), IslandMapTool::PointsFilter::Resources);
  EXPECT_EQ(IslandMapTool::ToFilter(defs.Get<IslandSpawnable>("driftwood_chest")), IslandMapTool::PointsFilter::Chests);
  EXPECT_EQ(IslandMapTool::ToFilter(defs.Get<IslandSpawnable>("sea_fog")), IslandMapTool::PointsFilter::Fog);
  EXPECT_EQ(IslandMapTool::ToFilter(defs.Get<IslandSpawnable>("beach_trader")), IslandMapTool::PointsFilter::ResourcesTrader);
  // Null is what a lookup without a record would pass on. It must throw and not fall into one of
  // the real filters.
  EXPECT_THROW(IslandMapTool::ToFilter(nullptr), std::out_of_range);
}

}  // namespace
}  // namespace cairn
