#pragma once
// The player's target scans over the world's aiming-target registries (aiming_target.h), and the
// two lists auto-harvest picks its next fight and its next resource from.
//
//   FindTargetEnemy: the enemy of lowest priority value, then the nearest; a candidate about as
//     near as the best (squared distances within 1) replaces it only when it lies no farther
//     off the player's facing. The current target holds its place until such a candidate comes.
//   FindNearestUsable: the usable target of lowest priority value, then the nearest; on a full
//     tie the later one.
//   SearchResources: refills the lists; when both come out empty it switches auto-harvest off
//     with the reason (NoTool, FullInventory, LocationEmpty).
// Each scan is one pass over a registry and allocates nothing but the lists' growth. Main
// thread only; the lists live with the world.

#include <functional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn {

class AimingTarget;

class AutoPlay {
 public:
  using Condition = std::function<bool(AimingTarget&)>;

  // What auto-harvest may gather now (collectable resources, chests it can empty) and the live
  // mobs within the search radius, as the last search left them.
  static std::vector<engine::Ref<AimingTarget>>& Resources(engine::World& world);
  static std::vector<engine::Ref<AimingTarget>>& EnemyList(engine::World& world);

  static void SearchResources(engine::World& world, engine::Vector3 playerPos, float maxEnemyDist);
  // condition, when given, must accept a target for it to count.
  static AimingTarget* FindTargetEnemy(AimingTarget* currentTarget, const engine::Transform& playerTrans,
                                       float maxDistance, bool autoplay, const Condition& condition = {});
  static AimingTarget* FindNearestUsable(engine::World& world, engine::Vector3 position, float maxDistance,
                                         const Condition& condition = {});
  // The chest behind the target, if any, takes all its loot at its next use.
  static void SetToUseResource(AimingTarget* target, bool toUse);
};

}  // namespace cairn
