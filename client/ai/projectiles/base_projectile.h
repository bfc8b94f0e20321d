#pragma once
// A stand-alone arc flight, outside the pool: SetupProjectile gives the speed, the reach at which
// the target counts as reached, the flight curve and whether the object goes on a hit;
// StartProjectile faces the target and flies. Each physics step the object is put at
// start + D × (c.x, c.y / 5, c.z) in its own frame, c being the curve at the share of the flight
// time gone and D the start-to-target distance. OnFlyingFinished is raised once when under 0.03 s
// of the flight are left, OnTargetReached once when the target is within reach; on either, an
// object set to go on a hit is destroyed.
//
// The flight time is the start-to-target distance over the speed, taken when the flight starts:
// the target is known only then.
//
//   projectile.SetupProjectile(8.0f, 0.5f, &BaseProjectile::ArcPositionGetter, true);
//   projectile.OnTargetReached = [](BaseProjectile& p) { ... };
//   projectile.StartProjectile(&target, &source);

#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class BaseProjectile : public engine::Behaviour {
 public:
  using FlightCurve = std::function<engine::Vector3(float)>;
  static constexpr float kFinishingTime = 0.03f;

  BaseProjectile() = default;
  BaseProjectile(const BaseProjectile& original) = default;

  // Forward progress t with a height of up to D / 5 at mid-flight.
  static engine::Vector3 ArcPositionGetter(float t);

  virtual void SetupProjectile(float speed, float range, FlightCurve flightFunc, bool destroyOnHit);
  // source is not used.
  virtual void StartProjectile(engine::Transform* target, engine::Transform* source);

  bool IsFlying() const { return _isFlying; }
  float TargetTime() const { return _targetTime; }

  std::function<void()> OnFlyingFinished = [] {};
  std::function<void(BaseProjectile&)> OnTargetReached = [](BaseProjectile&) {};

 protected:
  void FixedUpdate() override;

 private:
  FlightCurve _positionGetter;
  float _speed = 0.0f;
  float _range = 0.0f;
  float _targetTime = 0.0f;
  engine::Vector3 _startPosition;
  engine::Vector3 _targetPosition;
  engine::Ref<engine::Transform> _finalTarget;
  float _toTargetDistance = 0.0f;
  float _currentTime = 0.0f;
  bool _isFlying = false;
  bool _toDestroy = false;
};

}  // namespace cairn
