#include "client/ai/bosses/boss_support.h"

#include "client/character/combat/damageable.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

struct BossPlayerHandle {
  engine::Ref<engine::Transform> Chest;
};

}  // namespace

engine::Transform* BossPlayerChest(engine::World& world) {
  BossPlayerHandle& handle = world.Statics().Get<BossPlayerHandle>();
  if (!handle.Chest) {
    if (engine::GameObject* player = world.FindWithTag("Player")) handle.Chest = &player->GetTransform();
  }
  return handle.Chest.Get();
}

IDamageable* BossPlayerDamageable(engine::World& world) {
  engine::Transform* chest = BossPlayerChest(world);
  return chest != nullptr ? chest->GetGameObject().GetComponentInParent<IDamageable>() : nullptr;
}

std::string BossRefusalMessage(const std::string& bossName, const std::string& configId, const std::string& statesVariantId,
                               const std::string& spawnBehaviourId, const std::string& reason) {
  return "the " + bossName + " \"" + configId + "\" cannot start (states variant \"" + statesVariantId +
         "\", spawn behaviour \"" + spawnBehaviourId + "\"): " + reason + "; it stays a passive target";
}

}  // namespace cairn
