#include "client/ai/projectiles/bomber_projectile.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "client/character/combat/damageable.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

void BomberProjectile::StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                                       std::optional<engine::Vector3>) {
  if (target == nullptr) throw std::invalid_argument("BomberProjectile: a bomb needs a target");
  if (lifeTime <= 0.0f) lifeTime = kDefaultLifeTime;
  _ownerNameKey = ownerNameKey;
  PlayerController* player = PlayerController::Instance(GetWorld());
  _playerTrans = player != nullptr ? &player->GetTransform() : nullptr;
  _targetPos = target->Position();
  _damageStat = attack;
  _startFly = true;
  GetGameObject().SetActive(true);
  engine::Transform& self = GetTransform();
  self.LookAt(_targetPos);

  _distanceOverall = engine::Vector3::Distance(self.Position(), _targetPos);
  _currentDistance = _distanceOverall;
  _fakePos = self.Position();
  _currentTimer = 0.0f;
  _timer = 0.0f;
  _isBurnStarted = false;

  if (CastIndicator* indicator = _castIndicator.Get()) {
    if (!indicator->IsInitialized()) indicator->Init();
    indicator->SetActiveState(false);
    indicator->SetRadius(attack.Range);
    indicator->SetRange(360.0f);
    // Flat on the ground, whatever the slope of the throw the bomb faces along.
    indicator->GetTransform().SetRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  }
}

void BomberProjectile::FixedUpdate() {
  if (!_startFly) return;
  const float step = GetWorld().Time().DeltaTime();
  _timer += step;
  if (engine::Vector3::Distance(_fakePos, _targetPos) < kLandingDistance) {
    _currentTimer += step;
    if (CastIndicator* indicator = _castIndicator.Get()) {
      indicator->SetActiveState(true);
      indicator->SetProgress(_currentTimer / _blowTimer);
    }
    if (_currentTimer < _blowTimer) {
      if (!_isBurnStarted) {
        _isBurnStarted = true;
        RaiseStart();
      }
      GetTransform().SetPosition(_targetPos);
      return;
    }
    Explode();
  }
  if (_timer > lifeTime) GetGameObject().SetActive(false);
  Fly(step);
}

void BomberProjectile::Explode() {
  engine::Transform* player = _playerTrans.Get();
  if (player != nullptr && engine::Vector3::Distance(_fakePos, player->Position()) < _damageStat.Range) {
    if (IDamageable* receiver = player->GetComponent<IDamageable>()) {
      AttackInfo attack = _damageStat;
      attack.IgnoreEvasion = true;
      ApplyHit(*receiver, std::move(attack), _ownerNameKey, _random, _randomDamage);
    }
  }
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(
        EffectsController::SpawnEffectEvent(EffectsController::EffectType::BombBlast, GetTransform().Position()));
  }
  RaiseFinish();
  GetGameObject().SetActive(false);
}

void BomberProjectile::Fly(float step) {
  const float length = _projectileSpeed * step;
  // Ending a step on the target rather than past it: the landing test above only looks
  // within kLandingDistance of it.
  if (length >= engine::Vector3::Distance(_fakePos, _targetPos)) {
    _fakePos = _targetPos;
  } else {
    _fakePos += GetTransform().Forward() * length;
  }
  _currentDistance = engine::Vector3::Distance(_fakePos, _targetPos);
  const float h = _distanceOverall > 0.0f
                      ? std::sin((1.0f - _currentDistance / _distanceOverall) * std::numbers::pi_v<float>)
                      : 0.0f;
  GetTransform().SetPosition(_fakePos + _flyOffset * h);
}

}  // namespace cairn
