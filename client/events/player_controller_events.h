#pragma once
// What the player controller tells the client about its targets, and how others ask it to use
// an object at once: value records of the controller's namespace, each carrying one aiming
// target (none when a target was cleared). The blood and other short effects are asked for with
// EffectsController::SpawnEffectEvent.

#include <cstdint>

#include "core/events/event.h"
#include "engine/math/vector.h"

namespace cairn {

class AimingTarget;

struct SetCurrentEnemyAimingTarget {
  SetCurrentEnemyAimingTarget() = default;
  explicit SetCurrentEnemyAimingTarget(cairn::AimingTarget* target) : AimingTarget(target) {}
  cairn::AimingTarget* AimingTarget = nullptr;
  CAIRN_EVENT(SetCurrentEnemyAimingTarget, "Core.CairnCharacter");
};

struct SetCurrentUseAimingTarget {
  SetCurrentUseAimingTarget() = default;
  explicit SetCurrentUseAimingTarget(cairn::AimingTarget* target) : AimingTarget(target) {}
  cairn::AimingTarget* AimingTarget = nullptr;
  CAIRN_EVENT(SetCurrentUseAimingTarget, "Core.CairnCharacter");
};

// Starts the use of the target without walking to it, unless an enemy is targeted.
struct StartUsingUsableObject {
  StartUsingUsableObject() = default;
  explicit StartUsingUsableObject(cairn::AimingTarget* target) : AimingTarget(target) {}
  cairn::AimingTarget* AimingTarget = nullptr;
  CAIRN_EVENT(StartUsingUsableObject, "Core.CairnCharacter");
};

namespace EffectsController {

enum class EffectType : int32_t {
  Blood = 0,
  HitStone = 1,
  BombBlast = 2,
  CritialHit = 3,
  Fire = 4,
  HitStoneOre = 5,
  HitStoneTin = 6,
  TreeBark = 7,
  BuildBase = 8,
  BuildWall = 9,
  InsectoidBlood = 10,
  InsectoidCritialHit = 11,
  InsectoidGas = 12,
  Remains = 13,
  SmokeDissolve = 14,
  EarthCrack = 15,
  EarthCrater = 16,
};

// A pooled effect at a world position; rotation in Euler degrees.
struct SpawnEffectEvent {
  SpawnEffectEvent() = default;
  SpawnEffectEvent(EffectType type, engine::Vector3 position, engine::Vector3 rotation = {},
                   engine::Vector3 scale = engine::Vector3::One())
      : Type(type), SpawnPosition(position), Rotation(rotation), Scale(scale) {}
  EffectType Type = EffectType::Blood;
  engine::Vector3 SpawnPosition;
  engine::Vector3 Rotation;
  engine::Vector3 Scale = engine::Vector3::One();
  CAIRN_EVENT(SpawnEffectEvent, "Core.Character.VFX", EffectsController);
};

}  // namespace EffectsController

}  // namespace cairn
