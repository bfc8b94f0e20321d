#pragma once
// The run-path projectiles: they fly from a start point to a target point at a given speed and
// hand the point they end at (their visible child's, fly offset included) to the hit rule they
// were given, which they keep until then.
//
// FixedHeightProjectile: its visible child flies straight, lifted by the fly offset the whole
// way, taking distance / speed; without a hit rule it hits nothing.
// TargetAreaProjectile: a throw along an arc of up to the fly offset's height that lasts at least
// one second (short throws fly slower), with a ground circle of the rule's Range at the target
// filling as it flies, and an optional impact effect. Without a hit rule (the show throws) the
// circle has no size and nothing is hit.
//
// A speed of 0 or less is refused (std::invalid_argument): such a flight would never end and its
// object would never be free again. Physics step.

#include <memory>
#include <optional>
#include <string>

#include "client/ai/projectiles/pooled_projectile.h"
#include "client/events/player_controller_events.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class CastIndicator;

// The part both share: the path they take, what flies, and the rule they keep until they land.
class RunPathProjectile : public PooledProjectile {
 public:
  void StartProjectile(engine::Transform*, const AttackInfo&, const std::string&, std::optional<engine::Vector3>) override {
    ThrowUnsupportedStart(Type().Name.c_str(), "StartProjectile");
  }

  // Template.
  engine::Ref<engine::Transform> _projectileTransform;
  engine::Vector3 _flyOffset{0.0f, 6.0f, 0.0f};

 protected:
  RunPathProjectile() = default;
  RunPathProjectile(const RunPathProjectile& original) = default;

  void OnDisable() override { _processor.reset(); }
  // The visible child, or the object itself on a template that names none.
  engine::Transform& Visible() const;
  // Hands the landing point to the rule, if any.
  void Process(engine::Vector3 at) const;

  float _targetTime = 0.0f;
  float _currentTime = 0.0f;
  engine::Vector3 _targetDirection;
  float _speed = 0.0f;
  std::shared_ptr<IProjectileProcessor> _processor;
};

class FixedHeightProjectile final : public RunPathProjectile {
 public:
  FixedHeightProjectile() { _projectileType = cairn::ProjectileType::Arrow; }
  FixedHeightProjectile(const FixedHeightProjectile& original) = default;

  void RunProjectile(float speed, engine::Vector3 startPos, engine::Vector3 targetPos,
                     std::shared_ptr<IProjectileProcessor> processor,
                     std::optional<engine::Vector3> overrideFlyOffset) override;

 protected:
  void FixedUpdate() override;
};

class TargetAreaProjectile final : public RunPathProjectile {
 public:
  static constexpr float kShortestFlight = 1.0f;

  TargetAreaProjectile() { _projectileType = cairn::ProjectileType::Remains; }
  TargetAreaProjectile(const TargetAreaProjectile& original) = default;

  void RunProjectile(float speed, engine::Vector3 startPos, engine::Vector3 targetPos,
                     std::shared_ptr<IProjectileProcessor> processor,
                     std::optional<engine::Vector3> overrideFlyOffset) override;

  float TargetTime() const { return _targetTime; }

  // Template.
  engine::Ref<CastIndicator> _castIndicator;
  EffectsController::EffectType _effectType = EffectsController::EffectType::Remains;
  bool _useEffectType = false;

 protected:
  void FixedUpdate() override;

 private:
  engine::Vector3 _startPosition;
  engine::Vector3 _targetPosition;
  engine::Vector3 _fakePos;
  float _toTargetDistance = 0.0f;
};

}  // namespace cairn
