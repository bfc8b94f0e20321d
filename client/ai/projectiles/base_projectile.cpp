#include "client/ai/projectiles/base_projectile.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

engine::Vector3 BaseProjectile::ArcPositionGetter(float t) {
  return {0.0f, std::sin((1.0f - t) * std::numbers::pi_v<float>), t};
}

void BaseProjectile::SetupProjectile(float speed, float range, FlightCurve flightFunc, bool destroyOnHit) {
  if (!(speed > 0.0f)) throw std::invalid_argument("BaseProjectile: a flight needs a speed above 0");
  if (!flightFunc) throw std::invalid_argument("BaseProjectile: a flight needs a curve");
  _isFlying = false;
  _speed = speed;
  _range = range;
  _positionGetter = std::move(flightFunc);
  _startPosition = GetTransform().Position();
  _toDestroy = destroyOnHit;
  OnFlyingFinished = [] {};
  OnTargetReached = [](BaseProjectile&) {};
}

void BaseProjectile::StartProjectile(engine::Transform* target, engine::Transform*) {
  if (target == nullptr) throw std::invalid_argument("BaseProjectile: a flight needs a target");
  if (!_positionGetter) throw std::logic_error("BaseProjectile: SetupProjectile comes first");
  _finalTarget = target;
  _targetPosition = target->Position();
  GetTransform().LookAt(_targetPosition);
  _currentTime = 0.0f;
  _isFlying = true;
  _toTargetDistance = engine::Vector3::Distance(_startPosition, _targetPosition);
  _targetTime = _toTargetDistance / _speed;
}

void BaseProjectile::FixedUpdate() {
  if (!_isFlying) return;
  _currentTime += GetWorld().Time().DeltaTime();
  // A target on the start point: the whole flight at once.
  const float t = _targetTime > 0.0f ? _currentTime / _targetTime : 1.0f;
  const engine::Vector3 c = _positionGetter(t);
  const float d = _toTargetDistance;
  engine::Transform& self = GetTransform();
  self.SetPosition(_startPosition);
  self.Translate({c.x * d, c.y * d / 5.0f, c.z * d});
  bool happened = false;
  if (_targetTime - _currentTime < kFinishingTime) {
    const std::function<void()> finished = std::exchange(OnFlyingFinished, [] {});
    finished();
    happened = true;
  }
  const engine::Transform* target = _finalTarget.Get();
  if (target != nullptr && engine::Vector3::Distance(self.Position(), target->Position()) <= _range) {
    const std::function<void(BaseProjectile&)> reached = std::exchange(OnTargetReached, [](BaseProjectile&) {});
    reached(*this);
    happened = true;
  }
  if (happened && _toDestroy) GetWorld().Destroy(GetGameObject());
}

}  // namespace cairn
