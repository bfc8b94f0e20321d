#pragma once
// The boss arena built on the character test island:
// - BossArena: north of the island's wall, entered through the gap between wall and fence (x
//   10..11.5, z 5). The gate object there carries the trigger the player crosses (just inside
//   the gap), the obstacle over the gap, the door (a solid panel in the gap, drawn up
//   out of it while open), the sounds and BossArenaDoor; a corpse point
//   inside; two "BossAdSpawnPoint" points in the north with their gathering points; the wall
//   and the fence stop hearing and sight (the gap does not).
//
//   testsupport::BossArena arena(world);
//   arena.Door->PlayerEntered();

#include <vector>

#include "client/ai/bosses/boss_arena.h"
#include "client/world/objects/doors.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

class RecordingObjectSounds;

struct BossArena {
  static constexpr engine::Vector3 kGateAt{10.75f, 0.0f, 5.0f};
  static constexpr engine::Vector3 kInside{10.75f, 0.0f, 8.5f};
  static constexpr engine::Vector3 kCorpseAt{14.0f, 0.0f, 9.0f};
  static constexpr engine::Vector3 kWarchiefAt{5.0f, 0.0f, 13.0f};

  explicit BossArena(engine::World& world);

  engine::GameObject* Gate = nullptr;
  BossArenaDoor* Door = nullptr;
  cairn::Door* GateDoor = nullptr;
  RecordingObjectSounds* Sounds = nullptr;
  std::vector<BossAdsSpawnPoint*> SpawnPoints;
  std::vector<engine::Vector3> GatheringPoints;
};

}  // namespace cairn::testsupport
