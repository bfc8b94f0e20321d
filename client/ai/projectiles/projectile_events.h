#pragma once
// How callers ask the one pool of enemy projectiles for a flight: they push one of these two
// events on the client event bridge and never touch a projectile object. The spawn path hands a
// target and a full attack (the projectile hits and damages by itself); the run path hands two
// points, a speed and a hit rule that gets the landing point.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/events/event.h"
#include "engine/math/vector.h"
#include "logic/items/equipment_defs.h"

namespace cairn {

namespace engine {
class Transform;
}  // namespace engine

// The hit rule of a run-path flight.
class IProjectileProcessor {
 public:
  virtual ~IProjectileProcessor() = default;
  // Applies the rule to a flight that ended at currentPos.
  virtual void TryProcess(engine::Vector3 currentPos) = 0;
  // The radius the rule covers (the ground indicator's).
  virtual float Range() const = 0;
};

class ProjectileController;

// Only a key: which class and look answer a type is decided by the controller's templates.
enum class ProjectileType : int32_t {
  ShamanMagic = 0,
  BomberBomb = 1,
  PoisonProjectile = 2,
  SpecialProjectile = 3,
  PlayerProjectile = 4,
  Arrow = 5,
  Remains = 6,
  NewArrow = 7,
};

// A reference record: one object per request.
struct SpawnProjectileEvent : ReferenceRecord<SpawnProjectileEvent> {
  ProjectileType Type = ProjectileType::ShamanMagic;
  engine::Vector3 SpawnPosition;
  engine::Transform* Target = nullptr;
  AttackInfo Attack;
  std::string OwnerNameKey;
  std::optional<engine::Vector3> OverrideProjectileSpawnOffset;
  CAIRN_EVENT(SpawnProjectileEvent, "Core.CairnEnemy", ProjectileController);
};

struct RunProjectileEvent {
  ProjectileType Type = ProjectileType::ShamanMagic;
  float Speed = 0;
  engine::Vector3 SpawnPosition;
  engine::Vector3 TargetPosition;
  // May be absent; the flight shares it until it lands.
  std::shared_ptr<IProjectileProcessor> Processor;
  std::optional<engine::Vector3> OverrideProjectileSpawnOffset;
  CAIRN_EVENT(RunProjectileEvent, "Core.CairnEnemy", ProjectileController);
};

}  // namespace cairn
