/*
 * Gives the bosses a cached way to the player and a logged lookup of definition records. The
 * player handle lives in the world's statics, so each world keeps its own, and the damage receiver
 * is looked up from it on each call. Both record finders go through one template that answers null
 * for any failure.
 */
#include "client/ai/bosses/boss_support.h"

#include "client/core/core_reach.h"
#include "client/character/combat/damageable.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/defs/definitions.h"
#include "logic/locations/island_object_defs.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

// One per world, created through Statics(); the reference reads empty once its object is
// destroyed.
struct BossPlayerHandle {
  engine::Ref<engine::Transform> Chest;
};

}  // namespace

engine::Transform* BossPlayerChest(engine::World& world) {
  BossPlayerHandle& handle = world.Statics().Get<BossPlayerHandle>();
  // The tag search runs only while the handle is empty, so a living player costs one search, while
  // a world without a player is searched on each call.
  if (!handle.Chest) {
    if (engine::GameObject* player = world.FindWithTag("Player")) handle.Chest = &player->GetTransform();
  }
  return handle.Chest.Get();
}

IDamageable* BossPlayerDamageable(engine::World& world) {
  engine::Transform* chest = BossPlayerChest(world);
  return chest != nullptr ? chest->GetGameObject().GetComponentInParent<IDamageable>() : nullptr;
}

namespace {

// A missing core, an uninitialised core and an unknown id all end in the same logged error and
// null, so callers need a single check. The kind serves the message only.
template <class Record>
const Record* FindBossRecord(engine::World& world, const std::string& id, const char* kind) {
  GameCore* core = GameCore::Instance(world);
  const Definitions* definitions = core != nullptr && core->IsInitialized() ? core->GetDefinitions().get() : nullptr;
  const Record* record = definitions != nullptr ? definitions->Get<Record>(id) : nullptr;
  if (record == nullptr) world.Log().LogError(std::string("the ") + kind + " \"" + id + "\" does not exist");
  return record;
}

}  // namespace

const BotStatesVariant* FindBossStatesVariant(engine::World& world, const std::string& id) {
  return FindBossRecord<BotStatesVariant>(world, id, "bot states variant");
}

const MobSpawnBehaviorVariants* FindBossSpawnBehaviour(engine::World& world, const std::string& id) {
  return FindBossRecord<MobSpawnBehaviorVariants>(world, id, "spawn behaviour");
}

// The reason is set in mid-sentence, so it should be a clause without a full stop, such as "it
// lists no Dead state" from MissingBossStates.
std::string BossRefusalMessage(const std::string& bossName, const std::string& configId, const std::string& statesVariantId,
                               const std::string& spawnBehaviourId, const std::string& reason) {
  return "the " + bossName + " \"" + configId + "\" cannot start (states variant \"" + statesVariantId +
         "\", spawn behaviour \"" + spawnBehaviourId + "\"): " + reason + "; it stays a passive target";
}

}  // namespace cairn
