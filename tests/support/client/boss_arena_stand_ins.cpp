/*
 * Builds a boss area in a given world from plain engine objects, filling by hand the fields of the
 * door and spawn components. The constructor makes the gate with its trigger, obstacle and panel,
 * then the lines that block the senses, then two spawn points with their gathering points. The
 * struct keeps pointers to components that live on the world's objects, so it is of use only while
 * these exist.
 */
#include "tests/support/client/boss_arena_stand_ins.h"

#include <string>
#include <utility>

#include "client/world/building/sense_blocks.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/engine/test_island.h"

namespace cairn::testsupport {

BossArena::BossArena(engine::World& world) {
  using engine::Vector3;
  // The gate object stands just inside the gap; its own box is the trigger the player crosses.
  Gate = &world.CreateObject("ArenaGate");
  Gate->GetTransform().SetPosition({kGateAt.x, 0.0f, 6.5f});
  auto& trigger = Gate->AddComponent<engine::BoxCollider>();
  trigger.SetIsTrigger(true);
  trigger.SetCenter({0.0f, 1.0f, 0.0f});
  trigger.SetSize({1.5f, 2.0f, 1.0f});
  auto& obstacle = Gate->AddComponent<engine::NavMeshObstacle>();
  // Centres are relative to the gate at z 6.5: the trigger covers world z 6 to 7, past the gap,
  // while -1.5 puts the obstacle at z 4.5 to 5.5, in the gap itself.
  obstacle.SetCenter({0.0f, 1.0f, -1.5f});
  obstacle.SetSize({1.5f, 2.0f, 1.0f});
  obstacle.SetEnabled(false);
  engine::GameObject& panel = engine::test::TestIsland::AddBox(world, "ArenaGatePanel", {kGateAt.x, 1.5f, kGateAt.z}, {1.5f, 3.0f, 1.0f},
                                                               engine::test::TestIsland::kWallsLayer);
  panel.GetTransform().SetParent(&Gate->GetTransform(), true);
  engine::GameObject& corpse = world.CreateObject("ArenaCorpsePoint");
  corpse.GetTransform().SetPosition(kCorpseAt);
  Sounds = &Gate->AddComponent<RecordingObjectSounds>();
  // Inactive while the two door components are added, so that they wake at SetActive(true) with
  // their fields already set.
  Gate->SetActive(false);
  GateDoor = &Gate->AddComponent<cairn::Door>();
  GateDoor->_doorTransform = &panel.GetTransform();
  GateDoor->_movePosition = true;
  // Computed after SetParent, because the local position is relative to the gate. The panel spans
  // y 0 to 3 when closed and 3.5 to 6.5 when open, which clears the gap.
  GateDoor->_openedPosition = panel.GetTransform().LocalPosition() + Vector3{0.0f, 3.5f, 0.0f};
  GateDoor->_immediately = true;
  Door = &Gate->AddComponent<BossArenaDoor>();
  Door->_triggerBoxCollider = &trigger;
  Door->_navMeshObstacle = &obstacle;
  Door->_deadPlayerSpawnPoint = &corpse.GetTransform();
  Gate->SetActive(true);

  // The island's wall and fence stop hearing and sight into the arena; the gap stays open.
  for (const auto& [from, to] : {std::pair{Vector3{-10.0f, 1.0f, 5.0f}, Vector3{10.0f, 1.0f, 5.0f}},
                                 std::pair{Vector3{11.5f, 1.0f, 5.0f}, Vector3{20.0f, 1.0f, 5.0f}}}) {
    engine::GameObject& line = world.CreateObject("ArenaWallSenses");
    auto& block = line.AddComponent<StaticSensesBlock>();
    block._blockMin = block._blockMinRev = from;
    block._blockMax = block._blockMaxRev = to;
    block.SetBlocks(/*hearing*/ true, /*sight*/ true, /*aiming*/ false);
  }

  const Vector3 spawns[] = {{1.0f, 0.0f, 18.0f}, {8.0f, 0.0f, 18.0f}};
  const Vector3 gathers[] = {{3.0f, 0.0f, 11.0f}, {7.0f, 0.0f, 11.0f}};
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& point = world.CreateObject("BossAdSpawnPoint" + std::to_string(i));
    point.SetTag("BossAdSpawnPoint");
    point.GetTransform().SetPosition(spawns[i]);
    engine::GameObject& gather = world.CreateObject("BossAdGathering" + std::to_string(i));
    gather.GetTransform().SetPosition(gathers[i]);
    auto& spawn = point.AddComponent<BossAdsSpawnPoint>();
    spawn._spawnPoint = &point.GetTransform();
    spawn._positionToMoveTransform = &gather.GetTransform();
    SpawnPoints.push_back(&spawn);
    // Pushed in the same pass as SpawnPoints, so equal indexes belong together.
    GatheringPoints.push_back(gathers[i]);
  }
}

}  // namespace cairn::testsupport
