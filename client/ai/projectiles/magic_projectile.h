#pragma once
// The shaman's and the spider's magic shot (spawn path): lifted by its fly offset, it flies
// straight at where its target stood (lifted likewise) and does not follow it. Each physics step
// it casts a ray of one step's length ahead on its hit layers, trigger volumes included: the first
// thing hit takes the stored attack when it can be damaged, and the shot ends either way. A shot
// that passes within 0.33 of the player in the horizontal plane (height ignored) hits the player.
// After lifeTime it just goes. OnStart is OnStartFly, OnFinish is OnHit. Physics step.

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

class MagicProjectile final : public PooledProjectile {
 public:
  static constexpr float kNearPlayer = 0.33f;

  MagicProjectile() = default;
  MagicProjectile(const MagicProjectile& original) = default;

  const Callback& OnStartFly() const { return OnStart(); }
  const Callback& OnHit() const { return OnFinish(); }

  void StartProjectile(engine::Transform* target, const AttackInfo& attack, const std::string& ownerNameKey,
                       std::optional<engine::Vector3> overrideFlyOffset) override;
  void RunProjectile(float, engine::Vector3, engine::Vector3, std::shared_ptr<IProjectileProcessor>,
                     std::optional<engine::Vector3>) override {
    ThrowUnsupportedStart("MagicProjectile", "RunProjectile");
  }

  // Template.
  float _projectileSpeed = 12.0f;
  engine::Vector3 _flyOffset{0.0f, 1.2f, 0.0f};
  engine::LayerMask _hitLayers = engine::LayerMask::Everything();
  float lifeTime = 5.0f;

 protected:
  void Start() override { RefreshPlayer(); }
  void FixedUpdate() override;

 private:
  void RefreshPlayer();
  void End();

  engine::Ref<engine::Transform> _playerTrans;
  engine::Vector3 _targetPos;
  AttackInfo _damageStat;
  bool _startFly = false;
  std::string _ownerNameKey;
  float _timer = 0.0f;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage{};
};

}  // namespace cairn
