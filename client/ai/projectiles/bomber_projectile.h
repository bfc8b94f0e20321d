#pragma once
// The thrown bomb (spawn path): it flies along the straight line to where its target stood at
// the throw, lifted by up to its fly offset at mid-flight, lands there and burns its fuse
// (_blowTimer, 2 s) while its ground circle of the attack's Range fills, then explodes: a player
// strictly within Range of the landing point takes one hit (through the player's damage
// receiver, so through the logic's damage command), a blast effect is shown, and the bomb
// switches itself off. A bomb still in flight after lifeTime (10 s when 0 or less) just goes.
//
// A flight step that would carry the bomb past its target ends on the target, so a fast bomb
// (a step of 0.2 or more overshoots the 0.1 landing distance) lands too instead of flying on
// until lifeTime. OnStart is OnStartBurn (the fuse starts), OnFinish is OnExplode. Physics step.

#include <memory>
#include <optional>
#include <string>

#include "client/ai/projectiles/pooled_projectile.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class CastIndicator;

class BomberProjectile final : public PooledProjectile {
 public:
  static constexpr float kLandingDistance = 0.1f;
  static constexpr float kDefaultLifeTime = 10.0f;

  BomberProjectile() { _projectileType = cairn::ProjectileType::BomberBomb; }
  BomberProjectile(const BomberProjectile& original) = default;

  const Callback& OnStartBurn() const { return OnStart(); }
  const Callback& OnExplode() const { return OnFinish(); }

  void StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                       std::optional<engine::Vector3> overrideFlyOffset) override;
  void RunProjectile(float, engine::Vector3, engine::Vector3, std::shared_ptr<IProjectileProcessor>,
                     std::optional<engine::Vector3>) override {
    ThrowUnsupportedStart("BomberProjectile", "RunProjectile");
  }

  // The share of the fuse burnt.
  float GetNormalizedProgress() const { return _currentTimer / _blowTimer; }
  bool IsBurnStarted() const { return _isBurnStarted; }
  // The point moving on the straight line.
  engine::Vector3 FakePosition() const { return _fakePos; }

  // Template.
  float _projectileSpeed = 10.0f;
  engine::Vector3 _flyOffset{0.0f, 3.0f, 0.0f};
  float _blowTimer = 2.0f;
  engine::Ref<CastIndicator> _castIndicator;
  float lifeTime = 0.0f;

 protected:
  void FixedUpdate() override;

 private:
  void Fly(float step);
  void Explode();

  float _timer = 0.0f;
  float _currentTimer = 0.0f;
  bool _isBurnStarted = false;
  engine::Vector3 _targetPos;
  engine::Ref<engine::Transform> _playerTrans;
  AttackInfo _damageStat;
  std::string _ownerNameKey;
  bool _startFly = false;
  float _distanceOverall = 0.0f;
  float _currentDistance = 0.0f;
  engine::Vector3 _fakePos;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage{};
};

}  // namespace cairn
