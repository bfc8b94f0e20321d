#include "client/world/population/arena_island_scene.h"

#include <cmath>
#include <string>

#include "client/ai/bosses/boss_arena.h"
#include "client/world/building/sense_blocks.h"
#include "client/world/objects/doors.h"
#include "client/world/population/island_scenes.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

using engine::Vector3;
using Arena = ArenaIslandLayout;

constexpr float kWallThickness = 1.0f;
// Senses are blocked along each wall at about the height of a head.
constexpr float kSensesHeight = 1.0f;
// The gate's leaf fills the gap when shut and is drawn up over the walls when open.
constexpr float kLeafLift = Arena::kWallHeight + 0.5f;

// A wall from one point of the ground to another (x or z constant), its senses block with it.
void AddWall(engine::World& world, const char* name, Vector3 from, Vector3 to) {
  engine::GameObject& wall = world.CreateObject(name);
  wall.SetLayer(kIslandWallsLayer);
  const Vector3 middle{(from.x + to.x) / 2, Arena::kWallHeight / 2, (from.z + to.z) / 2};
  wall.GetTransform().SetPosition(middle);
  // Each end reaches half a thickness past its point, so that walls meet at the corners.
  wall.AddComponent<engine::BoxCollider>().SetSize(
      {std::abs(to.x - from.x) + kWallThickness, Arena::kWallHeight, std::abs(to.z - from.z) + kWallThickness});
  auto& senses = wall.AddComponent<StaticSensesBlock>();
  senses._blockMin = senses._blockMinRev = {from.x, kSensesHeight, from.z};
  senses._blockMax = senses._blockMaxRev = {to.x, kSensesHeight, to.z};
  senses.SetBlocks(/*hearing*/ true, /*sight*/ true, /*aiming*/ false);
}

void AddGate(engine::World& world) {
  engine::GameObject& gate = world.CreateObject("ArenaGate");
  gate.GetTransform().SetPosition(Arena::kGateAt);
  auto& trigger = gate.AddComponent<engine::BoxCollider>();
  trigger.SetIsTrigger(true);
  trigger.SetCenter({0.0f, 1.0f, 0.0f});
  trigger.SetSize({2 * Arena::kGapHalfWidth, 2.0f, 1.0f});
  // Over the gap itself, from the gate back to the south wall.
  auto& obstacle = gate.AddComponent<engine::NavMeshObstacle>();
  obstacle.SetCenter({0.0f, 1.0f, Arena::kSouthWallZ - Arena::kGateAt.z});
  obstacle.SetSize({2 * Arena::kGapHalfWidth, 2.0f, kWallThickness});
  obstacle.SetEnabled(false);
  engine::GameObject& corpse = world.CreateObject("ArenaCorpsePoint");
  corpse.GetTransform().SetPosition(Arena::kCorpseAt);
  // The leaf, in the gap: shut it blocks the player; the arena's rule moves it.
  engine::GameObject& leaf = world.CreateObject("ArenaGateLeaf", &gate.GetTransform());
  leaf.GetTransform().SetLocalPosition({0.0f, Arena::kWallHeight / 2, Arena::kSouthWallZ - Arena::kGateAt.z});
  leaf.GetTransform().SetLocalScale({2 * Arena::kGapHalfWidth, Arena::kWallHeight, kWallThickness / 2});
  auto& looks = leaf.AddComponent<engine::MeshRenderer>();
  looks.SetMesh(engine::BuiltinMesh(world, engine::PrimitiveType::Cube));
  looks.SetSharedMaterial(engine::DefaultMaterial(world));
  leaf.AddComponent<engine::BoxCollider>();
  // Its fields are the template's: set before the door wakes and takes its closed pose.
  gate.SetActive(false);
  auto& leafDoor = gate.AddComponent<Door>();
  leafDoor._doorTransform = &leaf.GetTransform();
  leafDoor._movePosition = true;
  leafDoor._openedPosition = leaf.GetTransform().LocalPosition() + engine::Vector3{0.0f, kLeafLift, 0.0f};
  leafDoor._immediately = true;  // open from the first frame
  gate.SetActive(true);
  auto& door = gate.AddComponent<BossArenaDoor>();
  door._triggerBoxCollider = &trigger;
  door._navMeshObstacle = &obstacle;
  door._deadPlayerSpawnPoint = &corpse.GetTransform();
}

void AddSpawnPoint(engine::World& world, int index, Vector3 at, Vector3 gathering) {
  engine::GameObject& point = world.CreateObject("BossAdSpawnPoint" + std::to_string(index));
  point.SetTag("BossAdSpawnPoint");
  point.GetTransform().SetPosition(at);
  engine::GameObject& gather = world.CreateObject("BossAdGathering" + std::to_string(index));
  gather.GetTransform().SetPosition(gathering);
  auto& spawn = point.AddComponent<BossAdsSpawnPoint>();
  spawn._spawnPoint = &point.GetTransform();
  spawn._positionToMoveTransform = &gather.GetTransform();
}

}  // namespace

void BuildArenaIslandScene(engine::World& world) {
  if (world.Layers().LayerToName(kIslandWallsLayer).empty()) world.Layers().Define(kIslandWallsLayer, "Walls");
  const float x = Arena::kSideWallX;
  const float south = Arena::kSouthWallZ;
  const float north = Arena::kNorthWallZ;
  AddWall(world, "ArenaWallSouthWest", {-x, 0, south}, {-Arena::kGapHalfWidth - kWallThickness / 2, 0, south});
  AddWall(world, "ArenaWallSouthEast", {Arena::kGapHalfWidth + kWallThickness / 2, 0, south}, {x, 0, south});
  AddWall(world, "ArenaWallWest", {-x, 0, south}, {-x, 0, north});
  AddWall(world, "ArenaWallEast", {x, 0, south}, {x, 0, north});
  AddWall(world, "ArenaWallNorth", {-x, 0, north}, {x, 0, north});
  AddGate(world);
  AddSpawnPoint(world, 0, {-6.0f, 0.0f, 26.0f}, {-3.0f, 0.0f, 19.0f});
  AddSpawnPoint(world, 1, {6.0f, 0.0f, 26.0f}, {3.0f, 0.0f, 19.0f});
  // The ground, its mesh (baked with the walls once the scene is built) and the map tool.
  BuildIslandScene(world);
}

}  // namespace cairn
