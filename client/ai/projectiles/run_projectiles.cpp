/*
 * Flies projectiles along a path settled at the start: RunProjectile turns two points and a speed
 * into a direction and a duration, and FixedUpdate advances until that time has passed. Arrival is
 * decided by the clock alone, never by touching anything. Landing then goes in a fixed order: the
 * hit rule, the finish signal, and last switching the object off, which returns it to the pool and
 * drops the rule.
 */
#include "client/ai/projectiles/run_projectiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "client/character/components/cast_indicators.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Points closer than this count as one, which avoids dividing by a distance near zero and looking
// at one's own position.
constexpr float kSamePoint = 1e-5f;

void CheckSpeed(const char* className, float speed) {
  // Written as a negation so that a NaN speed is refused as well; "speed <= 0" would let it
  // through.
  if (!(speed > 0.0f)) {
    throw std::invalid_argument(std::string(className) + ": a flight needs a speed above 0, not " + std::to_string(speed));
  }
}

// The unit vector from start to target, zero when the two are one point.
engine::Vector3 DirectionOf(engine::Vector3 start, engine::Vector3 target, float distance) {
  return distance > kSamePoint ? (target - start) / distance : engine::Vector3{};
}

}  // namespace

// ---- RunPathProjectile ----

engine::Transform& RunPathProjectile::Visible() const {
  engine::Transform* visible = _projectileTransform.Get();
  return visible != nullptr ? *visible : GetTransform();
}

// Holds the rule for the call: whatever the rule does, the flight lets go of it only after.
void RunPathProjectile::Process(engine::Vector3 at) const {
  if (const std::shared_ptr<IProjectileProcessor> rule = _processor) rule->TryProcess(at);
}

// ---- FixedHeightProjectile ----

void FixedHeightProjectile::RunProjectile(float speed, engine::Vector3 startPos, engine::Vector3 targetPos,
                                          std::shared_ptr<IProjectileProcessor> processor,
                                          std::optional<engine::Vector3> overrideFlyOffset) {
  // Comes before any change, so a refused request leaves the object as it was, still off.
  CheckSpeed("FixedHeightProjectile", speed);
  engine::Transform& visible = Visible();
  GetTransform().SetPosition(startPos);
  // The view moves apart from the root and still stands where its last flight ended, so placing
  // the root alone would not bring it to the start.
  visible.SetPosition(startPos);
  const float distance = engine::Vector3::Distance(startPos, targetPos);
  _targetDirection = DirectionOf(startPos, targetPos, distance);
  if (distance > kSamePoint) visible.LookAt(targetPos);
  _speed = speed;
  _processor = std::move(processor);
  if (overrideFlyOffset) _flyOffset = *overrideFlyOffset;
  // Lifted only after it has been turned, so it faces along the line from start to target and
  // flies parallel to it instead of tilting down.
  visible.SetPosition(visible.Position() + _flyOffset);
  _currentTime = 0.0f;
  // 20 units at speed 10 take 2 seconds. When start and target are one point the time is 0, and
  // the flight lands on its first step.
  _targetTime = distance / _speed;
  GetGameObject().SetActive(true);
  RaiseStart();
}

void FixedHeightProjectile::FixedUpdate() {
  const float step = GetWorld().Time().DeltaTime();
  engine::Transform& visible = Visible();
  _currentTime += step;
  // The last step is flown in full, so the end can lie slightly past the target: 0.5 units at
  // speed 10 with steps of 0.02 seconds ends after 0.06 seconds, at 0.6 units.
  visible.SetPosition(visible.Position() + _targetDirection * (_speed * step));
  if (_targetTime <= _currentTime) {
    // Must precede switching off, because OnDisable releases the rule.
    Process(visible.Position());
    RaiseFinish();
    GetGameObject().SetActive(false);
  }
}

// ---- TargetAreaProjectile ----

void TargetAreaProjectile::RunProjectile(float speed, engine::Vector3 startPos, engine::Vector3 targetPos,
                                         std::shared_ptr<IProjectileProcessor> processor,
                                         std::optional<engine::Vector3> overrideFlyOffset) {
  CheckSpeed("TargetAreaProjectile", speed);
  engine::Transform& visible = Visible();
  _fakePos = _startPosition = startPos;
  GetTransform().SetPosition(startPos);
  CastIndicator* indicator = _castIndicator.Get();
  // Placed after the root has moved: the circle is built as the root's child, and moving the root
  // later would carry it off the target.
  if (indicator != nullptr) indicator->GetTransform().SetPosition(targetPos);
  _targetPosition = targetPos;
  _toTargetDistance = engine::Vector3::Distance(startPos, targetPos);
  _targetDirection = DirectionOf(startPos, targetPos, _toTargetDistance);
  if (_toTargetDistance > kSamePoint) visible.LookAt(targetPos);
  _speed = speed;
  _processor = std::move(processor);
  if (overrideFlyOffset) _flyOffset = *overrideFlyOffset;
  _currentTime = 0.0f;
  _targetTime = std::max(_toTargetDistance / _speed, kShortestFlight);
  // Recomputed so that a throw stretched to the minimum time still ends at its target: 3 units at
  // speed 10 would take 0.3 seconds, so it gets 1 second and speed 3. For 20 units at 10 the time
  // is 2 seconds and the speed stays 10.
  _speed = _toTargetDistance / _targetTime;
  if (indicator != nullptr) {
    if (!indicator->IsInitialized()) indicator->Init();
    // A show throw carries no rule: a circle of no size, and nothing is hit at the end.
    indicator->SetRadius(_processor ? _processor->Range() : 0.0f);
    indicator->SetRange(360.0f);
    indicator->SetProgress(0.0f);
    indicator->SetActiveState(true);
  }
  GetGameObject().SetActive(true);
  RaiseStart();
}

void TargetAreaProjectile::FixedUpdate() {
  const float step = GetWorld().Time().DeltaTime();
  engine::Transform& visible = Visible();
  _currentTime += step;
  const float r = _currentTime / _targetTime;
  // The track without the lift is kept separately, so the arc is added to it afresh each step and
  // never accumulates.
  _fakePos += _targetDirection * (_speed * step);
  // The sine is 0 at both ends and 1 in the middle. With an offset of 4, a quarter of the way
  // gives sin(0.75 pi), about 0.71, and a lift of about 2.8.
  visible.SetPosition(_fakePos + _flyOffset * std::sin((1.0f - r) * std::numbers::pi_v<float>));
  if (CastIndicator* indicator = _castIndicator.Get()) indicator->SetProgress(r);
  if (_targetTime <= _currentTime) {
    Process(visible.Position());
    if (_useEffectType) {
      GameCore* core = GameCore::Instance(GetWorld());
      // Without a core or its events only the effect is skipped; the landing still finishes and
      // frees the projectile.
      if (core != nullptr && core->HasGameEvents()) {
        // Uses the track's point, not the view's, so the effect appears without any remaining
        // lift.
        core->GameEvents().PushEvent(EffectsController::SpawnEffectEvent(_effectType, _fakePos));
      }
    }
    RaiseFinish();
    GetGameObject().SetActive(false);
  }
}

}  // namespace cairn
