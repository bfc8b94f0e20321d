/*
 * Flies shots that find their own hits. StartProjectile leads to Launch, which aims once at where
 * the target stands and does not steer afterwards. FixedUpdate then casts a ray over the stretch
 * it is about to fly and, if that meets nothing, asks HitNearPlayer. The subclasses supply the
 * differences: the magic shot also hits by closeness to the player, and the web shot runs a stun
 * callback before its damage.
 */
#include "client/ai/projectiles/shot_projectiles.h"

#include <stdexcept>
#include <utility>

#include "client/character/combat/damageable.h"
#include "client/character/player_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Kept in the world's statics, so the callback belongs to one world and is shared by all its web
// shots.
struct WebStunStatics {
  SpecialProjectile::WebStun Stun;
};

}  // namespace

// ---- ShotProjectile ----

void ShotProjectile::Launch(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey) {
  // Thrown before anything is changed; the controller's spawn handler catches it and logs the
  // request as dropped.
  if (target == nullptr) throw std::invalid_argument(Type().Name + ": a shot needs a target");
  _ownerNameKey = ownerNameKey;
  _damageStat = attack;
  _startFly = true;
  GetGameObject().SetActive(true);
  engine::Transform& self = GetTransform();
  self.SetPosition(self.Position() + _flyOffset);
  // The same offset is added to both ends, so a shot between two points at equal height flies
  // level instead of diving at the target's feet.
  _targetPos = target->Position() + _flyOffset;
  self.LookAt(_targetPos);
  _timer = 0.0f;
  RaiseStart();
}

void ShotProjectile::End() {
  RaiseFinish();
  GetGameObject().SetActive(false);
}

void ShotProjectile::FixedUpdate() {
  if (!_startFly) return;
  const float step = GetWorld().Time().DeltaTime();
  _timer += step;
  // Lets a subclass refresh what HitNearPlayer reads later in this step.
  BeforeStep();
  engine::Transform& self = GetTransform();
  // The ray is exactly as long as the move at the end of the step, 0.24 units for speed 12 and a
  // step of 0.02 seconds, so successive rays join without a gap and a thin obstacle is not jumped
  // over.
  const float length = _projectileSpeed * step;
  if (const auto hit = engine::PhysicsWorld::Of(GetWorld()).Raycast(self.Position(), self.Forward(), length, _hitLayers,
                                                                     engine::QueryTriggerInteraction::Collide)) {
    // Whatever the ray meets ends the shot; without a damage receiver on it, nothing is hurt.
    if (IDamageable* receiver = hit->GetTransform().GetComponent<IDamageable>()) HitReceiver(*receiver);
    End();
  } else if (HitNearPlayer()) {
    End();
  }
  // A shot that runs out of time vanishes without the finish signal that End raises.
  if (_timer > lifeTime) GetGameObject().SetActive(false);
  self.SetPosition(self.Position() + self.Forward() * length);
}

// ---- MagicProjectile ----

void MagicProjectile::StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                                      std::optional<engine::Vector3> overrideFlyOffset) {
  if (overrideFlyOffset) _flyOffset = *overrideFlyOffset;
  Launch(target, attack, ownerNameKey);
}

void MagicProjectile::BeforeStep() {
  // Looked up anew each step, since the player can appear, change or go while the shot is in the
  // air.
  PlayerController* player = PlayerController::Instance(GetWorld());
  _playerTrans = player != nullptr ? &player->GetTransform() : nullptr;
}

bool MagicProjectile::HitNearPlayer() {
  engine::Transform* player = _playerTrans.Get();
  if (player == nullptr) return false;
  const engine::Vector3 at = GetTransform().Position();
  const engine::Vector3 there = player->Position();
  // Height is ignored: only x and z are compared, and a distance of exactly kNearPlayer is still a
  // miss.
  if (engine::Vector2::Distance({at.x, at.z}, {there.x, there.z}) >= kNearPlayer) return false;
  if (auto* controller = player->GetComponent<PlayerController>()) Hit(*controller);
  return true;
}

// ---- SpecialProjectile ----

void SpecialProjectile::SetWebStun(engine::World& world, WebStun stun) {
  // Replaces the previous callback; an empty one leaves web shots with their damage alone.
  world.Statics().Get<WebStunStatics>().Stun = std::move(stun);
}

// The override offset is ignored, so a web shot flies at its own _flyOffset.
void SpecialProjectile::StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                                        std::optional<engine::Vector3>) {
  Launch(target, attack, ownerNameKey);
}

void SpecialProjectile::Start() { FindPlayer(); }

void SpecialProjectile::FindPlayer() {
  engine::GameObject* player = GetWorld().FindWithTag("Player");
  _playerTrans = player != nullptr ? &player->GetTransform() : nullptr;
}

void SpecialProjectile::HitReceiver(IDamageable& receiver) {
  // The pool outlives the scenes: the player found at the first start may be gone since.
  if (_playerTrans.Get() == nullptr) FindPlayer();
  if (engine::Transform* player = _playerTrans.Get()) {
    const WebStun& stun = GetWorld().Statics().Get<WebStunStatics>().Stun;
    if (stun) stun(player->GetGameObject());
  }
  Hit(receiver);
}

}  // namespace cairn
