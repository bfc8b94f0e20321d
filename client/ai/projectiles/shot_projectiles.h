#pragma once
// The straight shots of the spawn path, lifted by their fly offset and flying at where their
// target stood (lifted likewise); they do not follow it. Each physics step a shot casts a ray of
// one step's length ahead on its hit layers, trigger volumes included: the first thing hit takes
// the stored attack when it can be damaged, and the shot ends either way. After lifeTime it just
// goes. OnStart is OnStartFly, OnFinish is OnHit. Physics step.
//
// MagicProjectile (the shaman's and the spider's magic): a shot that passes within 0.33 of the
// player in the horizontal plane (height ignored) hits the player, through the player
// controller. SpecialProjectile (the spider's web): no near-player hit, it keeps its template's
// fly offset, and a hit on a damage receiver first webs the player (the world's web stun, see
// SetWebStun), then damages the receiver.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/ai/projectiles/pooled_projectile.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

namespace engine {
class GameObject;
class World;
}  // namespace engine

class ShotProjectile : public PooledProjectile {
 public:
  const Callback& OnStartFly() const { return OnStart(); }
  const Callback& OnHit() const { return OnFinish(); }

  void RunProjectile(float, engine::Vector3, engine::Vector3, std::shared_ptr<IProjectileProcessor>,
                     std::optional<engine::Vector3>) override {
    ThrowUnsupportedStart(Type().Name.c_str(), "RunProjectile");
  }

  // Template.
  float _projectileSpeed = 12.0f;
  engine::Vector3 _flyOffset{0.0f, 1.2f, 0.0f};
  engine::LayerMask _hitLayers = engine::LayerMask::Everything();
  float lifeTime = 5.0f;

 protected:
  ShotProjectile() = default;
  ShotProjectile(const ShotProjectile& original) = default;

  void Launch(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey);
  void FixedUpdate() override;
  // Before the step's ray.
  virtual void BeforeStep() {}
  // The ray met a damage receiver.
  virtual void HitReceiver(IDamageable& receiver) = 0;
  // The ray met nothing: whether the shot ends on the player nearby.
  virtual bool HitNearPlayer() { return false; }
  void Hit(IDamageable& receiver) { ApplyHit(receiver, _damageStat, _ownerNameKey, _random, _randomDamage); }

  engine::Ref<engine::Transform> _playerTrans;

 private:
  void End();

  engine::Vector3 _targetPos;
  AttackInfo _damageStat;
  bool _startFly = false;
  std::string _ownerNameKey;
  float _timer = 0.0f;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage{};
};

class MagicProjectile final : public ShotProjectile {
 public:
  static constexpr float kNearPlayer = 0.33f;

  MagicProjectile() = default;
  MagicProjectile(const MagicProjectile& original) = default;

  void StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                       std::optional<engine::Vector3> overrideFlyOffset) override;

 protected:
  void Start() override { BeforeStep(); }
  void BeforeStep() override;
  void HitReceiver(IDamageable& receiver) override { Hit(receiver); }
  bool HitNearPlayer() override;
};

class SpecialProjectile final : public ShotProjectile {
 public:
  // Webs the player's object; the spider's web stun, set once per world.
  using WebStun = std::function<void(engine::GameObject& player)>;
  static void SetWebStun(engine::World& world, WebStun stun);

  SpecialProjectile() { _projectileType = cairn::ProjectileType::SpecialProjectile; }
  SpecialProjectile(const SpecialProjectile& original) = default;

  // The override is not used: the template's fly offset is.
  void StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                       std::optional<engine::Vector3> overrideFlyOffset) override;

 protected:
  void Start() override;
  void HitReceiver(IDamageable& receiver) override;

 private:
  void FindPlayer();
};

}  // namespace cairn
