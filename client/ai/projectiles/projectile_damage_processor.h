#pragma once
// The hit rule of an NPC's real throw: when the flight ends within the attack's Range of where
// its one target stands now (the edge counts), the attack is resolved against the target's
// armour and the target applies it, coming from the thrower. The attack is used as it was
// handed in (already marked remote, with the projectile's range); the rule rolls on its own copy
// of the thrower's roll state, so the thrower's next blows are not moved by its projectiles.
//
//   auto processor = std::make_shared<ProjectileDamageProcessor>(npc, player, attack, random, rolls);
//   events.PushEvent(RunProjectileEvent{type, speed, from, to, processor, std::nullopt});
//
// A target destroyed, or one without a damage receiver when the rule was made, is never hit.
// The random is the world's and outlives the flight. Main thread only.

#include "client/ai/projectiles/projectile_events.h"
#include "engine/scene/engine_object.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class IDamageable;
class SharedLogicRandom;
namespace engine {
class Transform;
}

class ProjectileDamageProcessor final : public IProjectileProcessor {
 public:
  ProjectileDamageProcessor(engine::Transform* source, engine::Transform* target, AttackInfo attackInfo,
                            SharedLogicRandom& random, DamageRandomObject randomDamage);

  void TryProcess(engine::Vector3 currentPos) override;
  float Range() const override { return _attackInfo.Range; }

  const AttackInfo& Attack() const { return _attackInfo; }
  const DamageRandomObject& RandomDamage() const { return _randomDamage; }

 private:
  engine::Ref<engine::Transform> _source;
  engine::Ref<engine::Transform> _target;
  engine::Ref<IDamageable> _damageable;
  AttackInfo _attackInfo;
  SharedLogicRandom* _random;
  DamageRandomObject _randomDamage;
};

}  // namespace cairn
