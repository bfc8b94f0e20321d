#include "client/ai/projectiles/magic_projectile.h"

#include <stdexcept>

#include "client/character/combat/damageable.h"
#include "client/character/player_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

void MagicProjectile::StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                                      std::optional<engine::Vector3> overrideFlyOffset) {
  if (target == nullptr) throw std::invalid_argument("MagicProjectile: a shot needs a target");
  if (overrideFlyOffset) _flyOffset = *overrideFlyOffset;
  _ownerNameKey = ownerNameKey;
  _damageStat = attack;
  _startFly = true;
  GetGameObject().SetActive(true);
  engine::Transform& self = GetTransform();
  self.SetPosition(self.Position() + _flyOffset);
  _targetPos = target->Position() + _flyOffset;
  self.LookAt(_targetPos);
  _timer = 0.0f;
  RaiseStart();
}

void MagicProjectile::RefreshPlayer() {
  PlayerController* player = PlayerController::Instance(GetWorld());
  _playerTrans = player != nullptr ? &player->GetTransform() : nullptr;
}

void MagicProjectile::End() {
  RaiseFinish();
  GetGameObject().SetActive(false);
}

void MagicProjectile::FixedUpdate() {
  if (!_startFly) return;
  const float step = GetWorld().Time().DeltaTime();
  _timer += step;
  RefreshPlayer();
  engine::Transform& self = GetTransform();
  const float length = _projectileSpeed * step;
  engine::Transform* player = _playerTrans.Get();
  const engine::Vector3 at = self.Position();
  const float playerDistance =
      player != nullptr ? engine::Vector2::Distance({at.x, at.z}, {player->Position().x, player->Position().z}) : kNearPlayer;

  if (const auto hit = engine::PhysicsWorld::Of(GetWorld()).Raycast(at, self.Forward(), length, _hitLayers,
                                                                     engine::QueryTriggerInteraction::Collide)) {
    if (IDamageable* receiver = hit->GetTransform().GetComponent<IDamageable>()) {
      ApplyHit(*receiver, _damageStat, _ownerNameKey, _random, _randomDamage);
    }
    End();
  } else if (playerDistance < kNearPlayer) {
    if (auto* controller = player->GetComponent<PlayerController>()) {
      ApplyHit(*controller, _damageStat, _ownerNameKey, _random, _randomDamage);
    }
    End();
  }
  if (_timer > lifeTime) GetGameObject().SetActive(false);
  self.SetPosition(self.Position() + self.Forward() * length);
}

}  // namespace cairn
