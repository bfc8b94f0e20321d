/*
 * Gives island objects null-tolerant access to the definitions and to live logic state, plus the
 * random draw for finishing kicks.
 */
#include "client/world/objects/island_object.h"

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/math/engine_random.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"

namespace cairn {

// The pointer is borrowed from the core's handle, so callers must not delete it.
const Definitions* IslandObjectDefinitions(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr ? core->GetDefinitions().get() : nullptr;
}

const LocationObjectState* IslandObjectState(engine::World& world, const std::string& islandName, int32_t objectId) {
  Commands* commands = reach::Facade(world);
  return commands != nullptr ? MemberOf<LocationObjectsModuleCmd>(*commands)->GetIslandObjectInfo(islandName, objectId)
                             : nullptr;
}

bool RollFinishingKick(engine::World& world, bool nextHitFinishes, float specialFinishChance) {
  // Returns before drawing, so the random sequence does not advance. The zero check matters
  // because a draw of exactly 0 would pass the <= below.
  if (!nextHitFinishes || specialFinishChance <= 0.0f) return false;
  return world.Random().Value() <= specialFinishChance;
}

}  // namespace cairn
