// The island's mobs bound to their table entries: the death reported to the logic, the corpse at
// the stored death position, searched while its storage window is open and sinking only once it
// is empty and the window closed; a lootless corpse's delay; a mob dead at load; and the group
// and patrol the map hands over.

#include "client/world/mobs/island_mob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/npc/position_generator.h"
#include "client/character/components/aiming_target.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/mobs/add_mob.h"
#include "client/world/mobs/island_mob_templates.h"
#include "client/world/mobs/mob_groups.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/location_object_states.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/client/world_objects_fixture.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

// The crab's drop exactly as its entry in the bundled definitions spells it, escaped quotes
// included. LootlessCrabTest looks for this text to put an empty list in its place, so the two
// must stay identical.
const char* const kLootlessCrab = R"("dropId": "[\"driftwood_finds\"]")";

// Rig for one crab at a time. SpawnCrab and Keep set what the helpers read: the table point for
// State and the object for Gone, so a test that spawns by hand calls Keep itself if it wants Gone
// to follow the new object.
class IslandMobTest : public testsupport::WorldObjectsTest {
 protected:
  // The default hands on to the constructor below, so a derived fixture can bring edited
  // definitions and still get the same templates installed.
  IslandMobTest() : IslandMobTest(testsupport::BundledGameDefinitions()) {}
  explicit IslandMobTest(std::shared_ptr<Definitions> definitions) : WorldObjectsTest(std::move(definitions)) {
    InstallIslandMobTemplates(world);
    InstallBotHealthBarTemplate(world);
  }

  // Reads the logic's own record through the command layer, not the component, so a check on it
  // shows that the death really was reported. The cast gives null when the point has no entry or
  // one of another kind.
  const LocationMobObjectState* State(int32_t point) {
    return dynamic_cast<const LocationMobObjectState*>(
        MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(CharacterIsland::kScene, point));
  }
  // The reference returned is a plain one: once the corpse has been destroyed it must not be
  // touched, and only Gone may be asked. A second call moves the rig on to the new crab.
  IslandMob& SpawnCrab(Vector3 at = {10, 0, 2}) {
    point = PointOf("crab");
    // An EXPECT, because the ASSERT macros return void and cannot stand in a function that returns
    // a reference.
    EXPECT_GE(point, 0);
    Keep(Spawn(point, at));
    return *object->GetComponent<IslandMob>();
  }
  // Both handles name the same object, but the raw pointer dangles after destruction while the Ref
  // then reads null.
  void Keep(engine::GameObject& made) {
    object = &made;
    kept = &made;
  }
  bool Gone() const { return kept.Get() == nullptr; }
  // The death is handled inside this call: the tests read the logic's state straight after it,
  // without running a frame.
  void Kill(IslandMob& mob) { mob.GetComponent<BotController>()->ForceDeath(); }

  int32_t point = -1;
  engine::GameObject* object = nullptr;
  engine::Ref<engine::GameObject> kept;
};

TEST_F(IslandMobTest, ALootedCorpseWaitsForTheWindowToCloseThenSinksAndGoes) {
  IslandMob& mob = SpawnCrab();
  EXPECT_FALSE(mob.IsDead());
  EXPECT_EQ(mob.ConfigId(), "crab");
  EXPECT_TRUE(mob.GetComponent<BotController>()->IsSetUp());
  // The spawn point was (10, 0, 2), so the (11, 3) expected below can only come from where the
  // crab stood when it died.
  mob.GetTransform().SetPosition({11, 0, 3});  // walked off its spawn point
  Kill(mob);

  const LocationMobObjectState* state = State(point);
  // Fatal on failure, since the lines after it dereference the state.
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->IsAlive);
  ASSERT_TRUE(state->DieCoords.has_value());
  EXPECT_EQ(state->DieCoords->X, 11.0f);
  EXPECT_EQ(state->DieCoords->Z, 3.0f);
  EXPECT_TRUE(mob.IsDead());
  // An id of 0 or more names a container; the lootless crab and a container already removed both
  // show a negative one. The test needs real loot from here on.
  ASSERT_GE(state->InventoryId, 0) << "the crab's drop gave loot";
  EXPECT_EQ(mob.InventoryID(), state->InventoryId);
  // One target answers for the corpse: the body's enemy target is gone rather than disabled
  // beside the new one, so whatever asks the object for its target (the interaction parts, the
  // selector colour, the panels that follow the body's target) finds the one to search.
  AimingTarget* aiming = mob.GetComponent<AimingTarget>();
  ASSERT_NE(aiming, nullptr);
  EXPECT_EQ(mob.GetComponents<AimingTarget>().size(), 1u);
  EXPECT_EQ(aiming->GetTargetType(), AimingTarget::TargetType::Usable);
  EXPECT_EQ(aiming->InteractionID(), User::UseID::PickUp);
  EXPECT_TRUE(aiming->Enabled());
  EXPECT_EQ(mob.GetComponent<BotController>()->GetAimingTarget(), nullptr) << "the enemy target the panels followed is gone";
  EXPECT_EQ(mob.GetComponent<MiniMapReceiver>()->Sprite(), IslandMob::kDeadMiniMapIcon);

  // Searched: the storage window opens; emptied while it is open, the corpse stays.
  mob.GetComponent<BoxInteraction>()->Using(*anim, true, User::UseID::PickUp);
  RunFor(1);
  ASSERT_TRUE(Windows().IsActive<OtherStorageUI>());
  // The loot is taken by command, not through the window, which therefore stays open over an empty
  // container.
  MemberOf<StoragesModuleCmd>(Cmd()).TakeAllFromToPlayerInventory(state->InventoryId);
  // Well past the 2 s that lead to sinking once the window is shut, so the corpse's staying is
  // owed to the open window and not to a delay still running.
  RunFor(5);
  ASSERT_FALSE(Gone());
  EXPECT_TRUE(mob.DeadActive());
  // The logic already agrees that the container may go; the open window is all that holds it back.
  EXPECT_TRUE(MemberOf<LocationObjectsModuleCmd>(Cmd())->NeedRemoveDeadMobContainer(CharacterIsland::kScene, point));

  // Closed: the container goes at once, the sinking after 2 s, the corpse 8 s into it.
  Windows().Hide<OtherStorageUI>();
  // Taken before the sinking starts, as the level the later heights are measured from.
  const float ground = mob.GetTransform().Position().y;
  // One frame is enough for the closed window to be noticed and the empty container dropped, which
  // the state shows as -1.
  Step();
  EXPECT_EQ(State(point)->InventoryId, -1);
  RunFor(1.9f);
  EXPECT_TRUE(mob.DeadActive());
  EXPECT_FLOAT_EQ(mob.GetTransform().Position().y, ground);
  // 2.2 s since the window closed: just past the 2 s wait, so the corpse has only now stopped
  // being active.
  RunFor(0.3f);
  EXPECT_FALSE(mob.DeadActive());
  engine::Renderer* mesh = mob.GetTransform().Find(IslandMob::kCombinedMeshName)->GetGameObject().GetComponent<engine::Renderer>();
  // The sinking switches a shader pass and a property on the mesh's material. They must land on a
  // copy of its own, or other meshes sharing that material would change with it.
  ASSERT_TRUE(mesh->HasOwnMaterial());
  EXPECT_FALSE(mesh->GetMaterial()->GetShaderPassEnabled("Always"));
  EXPECT_EQ(mesh->GetMaterial()->GetInt("_UseGround"), 1);
  // About 5.2 s into the sinking. The height is checked against a band of 0.5 to 2.0 below the
  // ground, not an exact value, so the test does not fix the speed.
  RunFor(5);
  EXPECT_LT(mob.GetTransform().Position().y, ground - 0.5f) << "sinking";
  EXPECT_GT(mob.GetTransform().Position().y, ground - 2.0f);
  // 9.7 s since the window closed, still short of 2 + 8 = 10 s; the half second after it crosses
  // that mark.
  RunFor(2.5f);
  EXPECT_FALSE(Gone()) << "7.8 s into the sinking";
  RunFor(0.5f);
  EXPECT_TRUE(Gone());
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(IslandMobTest, ACorpseWithLootLeftIsShownAgainAtItsDeathPositionStillSearchable) {
  IslandMob& mob = SpawnCrab();
  // Differs from both the first spawn and the (10, 0, 2) given at the second, so the position
  // found later must have come from the stored state.
  mob.GetTransform().SetPosition({9, 0, -1});
  Kill(mob);
  const int32_t inventory = State(point)->InventoryId;
  ASSERT_GE(inventory, 0);
  // Only the scene object goes. The logic keeps the dead state and its container, which is what
  // the next spawn at this point reads.
  world.DestroyImmediate(*object);

  // The island loaded again.
  IslandMob& again = *Spawn(point, {10, 0, 2}).GetComponent<IslandMob>();
  EXPECT_TRUE(again.IsDead());
  EXPECT_TRUE(again.GetComponent<BotController>()->IsDead());
  EXPECT_EQ(again.GetTransform().Position(), Vector3(9, 0, -1));
  EXPECT_EQ(again.InventoryID(), inventory);
  // Hides the fixture's member of the same name, which still follows the crab destroyed above;
  // Gone would be true here whatever became of the new one.
  const engine::Ref<IslandMob> kept(&again);
  // Twice the 10 s an emptied corpse takes from wait to end of sinking.
  RunFor(20);
  EXPECT_NE(kept.Get(), nullptr) << "loot left: it stays";
}

TEST_F(IslandMobTest, ACorpseDeadAtLoadWhoseLootWasTakenLosesItsMarkerAndGoesNextFrame) {
  IslandMob& mob = SpawnCrab();
  Kill(mob);
  const int32_t inventory = State(point)->InventoryId;
  ASSERT_GE(inventory, 0);
  world.DestroyImmediate(*object);
  // Emptied while no object stands for the corpse, so the new one finds itself dead with nothing
  // left to search from the moment it is bound.
  MemberOf<StoragesModuleCmd>(Cmd()).TakeAllFromToPlayerInventory(inventory);

  Keep(Spawn(point, {10, 0, 2}));
  // Checked before a frame runs: the searchable part is not added at all, rather than added and
  // then removed.
  EXPECT_EQ(object->GetComponent<BoxInteraction>(), nullptr) << "nothing to search";
  // The marker and the container go in this one frame, while the object itself is still there to
  // be asked.
  Step();
  EXPECT_EQ(object->GetComponent<MiniMapReceiver>(), nullptr) << "marker removed";
  EXPECT_EQ(State(point)->InventoryId, -1) << "removal started";
  // Longer than the 2 s wait and 8 s of sinking together.
  RunFor(11);
  EXPECT_TRUE(Gone());
}

// The same rig with the crab's drop list emptied, so that its death leaves no container.
class LootlessCrabTest : public IslandMobTest {
 protected:
  LootlessCrabTest() : IslandMobTest(testsupport::BundledWithEdits("crab", {{kLootlessCrab, R"("dropId": "[]")"}})) {}
};

TEST_F(LootlessCrabTest, ALootlessCorpseGoesAfterItsDelayAtOnceWhenDeadAtLoadAndNeverWhenNegative) {
  IslandMob& mob = SpawnCrab();
  Kill(mob);
  EXPECT_LT(State(point)->InventoryId, 0);
  EXPECT_EQ(mob.GetComponent<BoxInteraction>(), nullptr);
  // Switched off but still present, unlike the marker of a corpse being removed or never to be
  // removed, where the component itself is gone.
  EXPECT_FALSE(mob.GetComponent<MiniMapReceiver>()->Enabled());
  // 14.8 s and then 15.2 s after death: the two checks bracket the moment of removal without
  // depending on the exact frame.
  RunFor(14.8f);
  EXPECT_FALSE(Gone());
  RunFor(0.4f);
  EXPECT_TRUE(Gone());

  // Loaded dead: gone in the first frame.
  Keep(Spawn(point, {10, 0, 2}));
  EXPECT_TRUE(object->GetComponent<IslandMob>()->IsDead());
  Step();
  EXPECT_TRUE(Gone());
}

TEST_F(LootlessCrabTest, WithANegativeDelayNoCorpseIsEverRemoved) {
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>("crab_red");
  engine::GameObject* blue = world.App().Resources().Load<engine::GameObject>("crab_blue");
  // Set on the loaded templates before anything is spawned, so the copy carries it. Both colours
  // are changed, which leaves the test independent of the one the spawn uses.
  original->GetComponent<IslandMob>()->_corpceDestroyDelay = -1;
  blue->GetComponent<IslandMob>()->_corpceDestroyDelay = -1;
  IslandMob& mob = SpawnCrab();
  // True while the crab is still alive: it follows from the negative delay, not from the death.
  EXPECT_TRUE(mob.NeedSkipDeadHiding());
  Kill(mob);
  // Twice the time in which the lootless corpse of the test before this one is gone.
  RunFor(30);
  EXPECT_EQ(mob.GetComponent<MiniMapReceiver>(), nullptr) << "marker removed";
  EXPECT_FALSE(Gone());
}

TEST_F(IslandMobTest, TheMapsGroupAndPatrolDataBecomeTheMobsMembershipAndRoute) {
  // Local to the test, so it ends before the fixture's mobs do. Members may outlive their group,
  // as AMemberOutlivingItsGroupTellsNoOne in the group tests shows.
  MobsGroupsCollection<MobsGroup> groups;
  IslandMob& first = SpawnCrab();
  EXPECT_EQ(first.GroupedMob(), nullptr);
  EXPECT_EQ(first.Patrol(), nullptr);
  // Null stands for a map point without such data: the call is allowed and leaves the mob with
  // neither membership nor patrol.
  first.SetGroupData(nullptr, groups);
  first.SetPatrolData(nullptr, {});
  EXPECT_EQ(first.GroupedMob(), nullptr);
  EXPECT_EQ(first.Patrol(), nullptr);

  const auto groupData = [](int32_t id, MobGroupRole role) {
    MobGroupData data;
    data.GroupId = id;
    data.Role = role;
    return data;
  };
  const MobGroupData leader = groupData(3, MobGroupRole::Leader);
  first.SetGroupData(&leader, groups);
  MobPatrolData loop;
  loop.Type = MobPatrolType::Loop;
  // The loop has no points of its own, yet the trajectory is not empty, because the position
  // passed in joins the route as its home point.
  first.SetPatrolData(&loop, {10, 0, 2});
  ASSERT_NE(first.GroupedMob(), nullptr);
  EXPECT_EQ(first.GroupedMob()->Role(), MobGroupRole::Leader);
  ASSERT_NE(first.Patrol(), nullptr);
  EXPECT_FALSE(first.Patrol()->TrajectoryIsEmpty());

  // All three crabs share one table point and differ only in position; the group is joined by the
  // id in the data, not by the point.
  IslandMob& second = *Spawn(point, {12, 0, 2}).GetComponent<IslandMob>();
  const MobGroupData follower = groupData(3, MobGroupRole::None);
  second.SetGroupData(&follower, groups);
  // Id 0 means no group. The mob still gets a membership to be asked, but nobody else's aggression
  // reaches it.
  const MobGroupData none = groupData(0, MobGroupRole::None);
  IslandMob& third = *Spawn(point, {14, 0, 2}).GetComponent<IslandMob>();
  third.SetGroupData(&none, groups);
  ASSERT_NE(third.GroupedMob(), nullptr) << "a membership of no group";

  // The first crab is the group's leader, so its raise spreads to the second through id 3 and
  // passes the third by.
  first.GroupedMob()->SetAggressionState(true);
  EXPECT_TRUE(second.GroupedMob()->NeedAggression());
  EXPECT_FALSE(third.GroupedMob()->NeedAggression());
  // Id 3 was asked for twice and made one group; id 0 made none.
  EXPECT_EQ(groups.Count(), 1u);
}

TEST_F(IslandMobTest, AMobBoundToNoTableEntrySaysSoAndStaysAlive) {
  // Instantiated straight from the template instead of through Spawn, so that Init can be given an
  // id the island's table does not hold.
  engine::GameObject& made = world.Instantiate(*world.App().Resources().Load<engine::GameObject>("crab_red"),
                                               Vector3(1, 0, 1), engine::Quaternion::Identity());
  IslandMob& mob = *made.GetComponent<IslandMob>();
  mob.Init(9999, CharacterIsland::kScene, CharacterIsland::kLocation, "crab", "");
  // The whole list is compared, so the missing entry must be reported exactly once and nothing
  // else may go wrong beside it.
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"island mob \"crab\": no mob object 9999 on island \"" +
                                                   std::string(CharacterIsland::kScene) + "\""});
  EXPECT_FALSE(mob.IsDead());
  const engine::Ref<IslandMob> kept(&mob);
  // Outlasts the removal of a lootless corpse, so a mob wrongly taken for dead would have
  // disappeared by now.
  RunFor(20);
  EXPECT_NE(kept.Get(), nullptr);
}

// ---- adds ----

TEST_F(IslandMobTest, AddsAreListedWhileAliveReportTheirKillAndSinkAway) {
  // Builds an add by hand: the crab's body first, then the AddMob on top of it. Its controller is
  // set up only by the Init that follows.
  const auto makeAdd = [&](Vector3 at) -> AddMob& {
    engine::GameObject& add = world.CreateObject("Add", nullptr);
    add.GetTransform().SetPosition(at);
    BuildCrabTemplate(add);
    return add.AddComponent<AddMob>();
  };
  AddMob& plain = makeAdd({3, 0, 3});
  AddMob& rewarding = makeAdd({4, 0, 3});
  // Having the component is not enough to be listed; that takes Init.
  EXPECT_TRUE(AddMob::AllAddMobs(world).empty());
  plain.Init("crab", 0, nullptr);
  rewarding.Init("crab", 7, nullptr);
  // Deliberately repeated, as the list must not hold the same add twice.
  rewarding.Init("crab", 7, nullptr);
  EXPECT_EQ(AddMob::AllAddMobs(world), (std::vector<AddMob*>{&plain, &rewarding})) << "listed once each";
  EXPECT_TRUE(plain.GetComponent<BotController>()->IsSetUp());

  // One baseline for both kills: the first must leave it exactly as it is, the second must raise
  // it. The amount is not checked, only that it grew.
  const float xp = MemberOf<ExperienceModuleCmd>(Cmd())->GetXP();
  plain.GetComponent<BotController>()->ForceDeath();
  EXPECT_TRUE(plain.IsDead());
  // The dead add leaves the list at once, though its body stays in the world for many seconds
  // more.
  EXPECT_EQ(AddMob::AllAddMobs(world), std::vector<AddMob*>{&rewarding});
  EXPECT_EQ(MemberOf<ExperienceModuleCmd>(Cmd())->GetXP(), xp) << "an add of 0 experience grants none";
  rewarding.GetComponent<BotController>()->ForceDeath();
  EXPECT_TRUE(AddMob::AllAddMobs(world).empty()) << "the last add dead: a boss may summon again";
  EXPECT_GT(MemberOf<ExperienceModuleCmd>(Cmd())->GetXP(), xp);

  // A Ref, because the plain reference dangles once the corpse is destroyed at the end of this
  // timeline.
  engine::Ref<AddMob> corpse(&plain);
  RunFor(6.9f);
  EXPECT_FLOAT_EQ(plain.GetTransform().Position().y, 0.0f) << "5 + 2 s before sinking";
  // 12.1 s after death, about 5 s into the sinking.
  RunFor(5.2f);
  EXPECT_LT(plain.GetTransform().Position().y, -0.5f);
  RunFor(4.6f);
  ASSERT_NE(corpse.Get(), nullptr) << "16.7 s after death";
  // 17.3 s after death, so the corpse went between this and the 16.7 s of the check before.
  RunFor(0.6f);
  EXPECT_EQ(corpse.Get(), nullptr);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(IslandMobTest, TheBundledDriftwoodCrabWalksALoopFromItsSpawnPoint) {
  const auto* map = isle.Game.Root().GetDefinitions()->Get<LocationObjectsMapDef>(CharacterIsland::kScene);
  ASSERT_NE(map, nullptr);
  const LocationMapPointDef* crabPoint = nullptr;
  // Finds the crab's point by its preset, not by a fixed id. The pointer leads into the map held
  // by the definitions, and if several points matched, the last would be used.
  for (const auto& [id, p] : map->GetMap().Objects) {
    for (const std::string& preset : p.PresetIds) {
      if (preset == "preset_mobs") crabPoint = &p;
    }
  }
  ASSERT_NE(crabPoint, nullptr);
  const Vector3 spawn(crabPoint->SpawnPosition.X, crabPoint->SpawnPosition.Y, crabPoint->SpawnPosition.Z);
  IslandMob& mob = SpawnCrab(spawn);
  mob.SetPatrolData(&crabPoint->MobData.Patrol, spawn);
  ASSERT_NE(mob.Patrol(), nullptr);
  ASSERT_FALSE(mob.Patrol()->TrajectoryIsEmpty());
  EXPECT_LT(mob.Patrol()->MoveSpeedCoefficient(), 1.0f) << "it ambles";

  const EmptyPositionGenerator ground;
  std::vector<Vector3> route;
  int waitsOver = 0;
  mob.Patrol()->PointDelayFinishEvent().Add([&] { ++waitsOver; });
  // GetNextPoint only looks at the point ahead; HandlePointReach moves the route on and starts the
  // wait. The 2.1 s let each wait end before the next point is reached, since reaching one cancels
  // a wait still running and the count would fall short of 4.
  for (int i = 0; i < 4; ++i) {
    const Vector3 next = mob.Patrol()->Trajectory().GetNextPoint(ground).Position;
    route.push_back({next.x, 0, next.z});  // the points as the map gives them, on the ground
    mob.Patrol()->HandlePointReach();
    RunFor(2.1f);
  }
  // Four steps over three points: the fourth is home again, which shows the route closing into a
  // loop.
  EXPECT_EQ(route, (std::vector<Vector3>{{spawn.x, 0, spawn.z}, {13, 0, 2}, {11, 0, 6}, {spawn.x, 0, spawn.z}}));
  EXPECT_EQ(waitsOver, 4);
}

// ---- on the island ----

class IslandCrabPlayTest : public testsupport::WorldObjectsTest {
 protected:
  // Made without the fixture's own body, as the test brings a controlled player instead.
  IslandCrabPlayTest() : WorldObjectsTest(testsupport::BundledGameDefinitions(), /*withBody*/ false) {
    InstallIslandMobTemplates(world);
    InstallBotHealthBarTemplate(world);
  }
};

TEST_F(IslandCrabPlayTest, TheDriftwoodCrabWalksItsLoopAndTurnsOnThePlayerWhoComesNear) {
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  const auto* map = isle.Game.Root().GetDefinitions()->Get<LocationObjectsMapDef>(CharacterIsland::kScene);
  const LocationMapPointDef& crabPoint = map->GetMap().Objects.At(4);
  const Vector3 spawn(crabPoint.SpawnPosition.X, crabPoint.SpawnPosition.Y, crabPoint.SpawnPosition.Z);
  // A lambda run on the spot, so the id can be checked against the map's and still be const.
  const int32_t point = [&] {
    const int32_t p = PointOf("crab");
    EXPECT_EQ(p, crabPoint.Id);
    return p;
  }();
  engine::GameObject& crab = Spawn(point, spawn);
  IslandMob& mob = *crab.GetComponent<IslandMob>();
  mob.SetPatrolData(&crabPoint.MobData.Patrol, spawn);
  BotAi& ai = *crab.GetComponent<BotAi>();
  int pointsDone = 0;
  mob.Patrol()->PointDelayFinishEvent().Add([&] { ++pointsDone; });

  // It walks its loop: home, then the first point and on.
  float farthest = 0;
  std::vector<Vector3> trail;
  // The predicate also records the trail and the greatest distance from home, so both cover each
  // check up to the third finished wait.
  ASSERT_TRUE(RunUntil([&] {
    trail.push_back(crab.GetTransform().Position());
    farthest = std::max(farthest, (crab.GetTransform().Position() - spawn).Magnitude());
    return pointsDone >= 3;
  }, 1800)) << ai.GetState() << " after " << pointsDone << " points";
  // The crab's walk round its loop, to look at.
  isle.SaveTrail(trail, "driftwood_crab_patrol.png");
  EXPECT_GT(farthest, 2.0f) << "it left home";
  // The player has stood at the start all along without being noticed, so the turn later on is
  // owed to its coming near.
  EXPECT_NE(ai.GetState(), "MeleeAttack");

  // The player walks up to it: it turns on the player.
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 1).Axis(1, "Vertical", 0.3f));
  // The result is kept instead of asserted at once, so the axes are let go first, whether or not
  // the crab turned.
  const bool turned = RunUntil([&] { return ai.GetState() == "MeleeAttack"; }, 900);
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  EXPECT_TRUE(turned) << "the player at (" << player.GetTransform().Position().x << ", "
                      << player.GetTransform().Position().z << "), the crab " << ai.GetState();
  EXPECT_TRUE(isle.Game.CoresAgree());
}

// A cove of three crabs in one group: the leader nearest the player's start, on a yo-yo patrol,
// and two followers out of the player's sight and hearing.
// A cove of three crabs in one group: the leader nearest the player's start, on a yo-yo patrol,
// and two followers out of the player's sight and hearing.
const char* const kCrabCoveMap = R"({"Name": "crab_cove_scene", "Objects": {
  "1": {"Id": 1, "SpawnPosition": {"X": 9, "Y": 0, "Z": 1}, POINT,
        "MobData": {"Group": {"GroupId": 7, "Role": 1},
                    "Patrol": {"Type": 2, "PatrolPoints": [{"Position": {"X": 11, "Y": 0, "Z": 1}, "Order": 0, "Delay": 0.5}],
                               "MoveSpeedCoefficient": 0.8, "Delay": 0.5, "Range": 0}}},
  "2": {"Id": 2, "SpawnPosition": {"X": 17, "Y": 0, "Z": 6}, POINT,
        "MobData": {"Group": {"GroupId": 7, "Role": 0}, "Patrol": NO_PATROL}},
  "3": {"Id": 3, "SpawnPosition": {"X": 17, "Y": 0, "Z": -4}, POINT,
        "MobData": {"Group": {"GroupId": 7, "Role": 0}, "Patrol": NO_PATROL}}},
  "PlayerSpawnPoints": [], "MotorcycleHomePoints": []})";

// What every point of the cove shares.
const char* const kCovePoint =
    R"("SpawnRotation": {"X": 0, "Y": 0, "Z": 0}, "IsFixedRotation": false, "PresetIds": ["preset_mobs"], )"
    R"("RegenerationType": 0, "SpawnBehaviourVariantId": "", "SpawnScale": {"X": 1, "Y": 1, "Z": 1}, "FogPoints": [], )"
    R"("LeverPoints": [], "ActivatorPoints": [], "DeactivatorPoints": [], "AutomaticallyOpenOnAllLeaverSwitch": false)";
// Type 0 is no known route kind, so the followers get a patrol whose trajectory is empty.
const char* const kNoPatrol = R"({"Type": 0, "PatrolPoints": [], "MoveSpeedCoefficient": 1.0, "Delay": 0.0, "Range": 0.0})";

// Replaces each occurrence and goes on searching behind the inserted text, so a replacement that
// contains the searched text is not expanded again. The searched text must not be empty: it would
// match everywhere and the loop would never end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::shared_ptr<Definitions> WithCrabCove() {
  // The search heeds case, so POINT matches the placeholder and leaves keys such as PatrolPoints
  // and PlayerSpawnPoints alone.
  const std::string document = Replaced(Replaced(kCrabCoveMap, "POINT", kCovePoint), "NO_PATROL", kNoPatrol);
  std::string map;
  // The map travels as a JSON string inside a JSON document. Quotes are therefore escaped, {"Id":
  // 1 becoming {\"Id\": 1, and line breaks dropped, as a JSON string may not hold them raw.
  // Backslashes are not escaped, so the map text must contain none.
  for (const char c : document) {
    if (c == '"') map += '\\';
    if (c != '\n') map += c;
  }
  return testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.LocationObjectsMapDef", "Data": [{"id": "\"crab_cove_scene\"", "mapData": ")" + map +
       "\"}]}"});
}

class CrabCoveTest : public testsupport::WorldObjectsTest {
 protected:
  // The bundled definitions plus the cove's map; the player is again made by the test.
  CrabCoveTest() : WorldObjectsTest(WithCrabCove(), /*withBody*/ false) {
    InstallIslandMobTemplates(world);
    InstallBotHealthBarTemplate(world);
  }
};

TEST_F(CrabCoveTest, TheLeaderNoticesThePlayerAndCallsItsGroupToTheFight) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(2);
  const auto* cove = isle.Game.Root().GetDefinitions()->Get<LocationObjectsMapDef>("crab_cove_scene");
  ASSERT_NE(cove, nullptr);
  MobsGroupsCollection<MobsGroup> groups;
  std::vector<BotAi*> crabs;
  // One list per crab of the states its membership announced, in order.
  std::vector<std::vector<bool>> asked(3);
  for (int32_t id = 1; id <= 3; ++id) {
    const LocationMapPointDef& p = cove->GetMap().Objects.At(id);
    const Vector3 at(p.SpawnPosition.X, p.SpawnPosition.Y, p.SpawnPosition.Z);
    // The cove gives only positions, groups and patrols. The table entry is the bundled crab's for
    // all three, so ids 1 to 3 index the cove's map and not the island's table.
    engine::GameObject& crab = Spawn(PointOf("crab"), at);
    IslandMob& mob = *crab.GetComponent<IslandMob>();
    mob.SetGroupData(&p.MobData.Group, groups);
    mob.SetPatrolData(&p.MobData.Patrol, at);
    // Possible only after SetGroupData, before which there is no membership to listen to. The id
    // is captured by value, since the loop variable changes.
    mob.GroupedMob()->AggressionChanged()->Add([&asked, id](IGroupedMob*, bool state) { asked[id - 1].push_back(state); });
    crabs.push_back(crab.GetComponent<BotAi>());
  }
  EXPECT_EQ(groups.Count(), 1u);
  EXPECT_FALSE(crabs[0]->GetComponent<IslandMob>()->Patrol()->TrajectoryIsEmpty());
  EXPECT_TRUE(crabs[1]->GetComponent<IslandMob>()->Patrol()->TrajectoryIsEmpty()) << "no route: it stays";
  // A quiet spell first: with the player at its start no crab attacks, so the fight below begins
  // with its approach.
  RunFor(3);
  for (BotAi* crab : crabs) EXPECT_NE(crab->GetState(), "MeleeAttack");

  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 1).Axis(1, "Vertical", 0.3f));
  const bool noticed = RunUntil([&] { return crabs[0]->GetState() == "MeleeAttack"; }, 900);
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  ASSERT_TRUE(noticed) << crabs[0]->GetState();
  EXPECT_EQ(asked[0].front(), true) << "the leader turned";
  EXPECT_TRUE(RunUntil([&] { return crabs[1]->GetState() == "MeleeAttack" && crabs[2]->GetState() == "MeleeAttack"; }, 300))
      << crabs[1]->GetState() << " " << crabs[2]->GetState();
  // The first state each follower heard must be a raise; being asked by the leader's group is how
  // they come to the fight.
  for (int follower : {1, 2}) {
    ASSERT_FALSE(asked[follower].empty());
    EXPECT_TRUE(asked[follower].front()) << "called by the group";
  }
  EXPECT_TRUE(isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn
