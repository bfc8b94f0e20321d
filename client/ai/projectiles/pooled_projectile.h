#pragma once
// The part every pooled projectile class shares: its callbacks, the type it serves and its own
// transform, and the resolution of one hit of the spawn-path classes.

#include <string>
#include <utility>

#include "client/ai/projectiles/projectile.h"
#include "engine/scene/component.h"

namespace cairn {

class IDamageable;
class SharedLogicRandom;
struct DamageRandomObject;

class PooledProjectile : public engine::Behaviour, public IProjectile {
 public:
  const Callback& OnStart() const override { return startCallback_; }
  void SetOnStart(Callback callback) override { startCallback_ = std::move(callback); }
  const Callback& OnFinish() const override { return finishCallback_; }
  void SetOnFinish(Callback callback) override { finishCallback_ = std::move(callback); }
  cairn::ProjectileType ProjectileType() const override { return _projectileType; }
  engine::Transform& ProjectileTransform() const override { return GetTransform(); }

  // Template.
  cairn::ProjectileType _projectileType = cairn::ProjectileType::ShamanMagic;

 protected:
  PooledProjectile() = default;
  PooledProjectile(const PooledProjectile& original)
      : engine::Behaviour(original),
        IProjectile(original),
        _projectileType(original._projectileType),
        startCallback_(original.startCallback_),
        finishCallback_(original.finishCallback_) {}

  void RaiseStart() const {
    if (startCallback_) startCallback_();
  }
  void RaiseFinish() const {
    if (finishCallback_) finishCallback_();
  }

  // One hit of a spawn-path projectile on one receiver: the stored attack, named after its
  // thrower and marked remote, resolved against the receiver's armour with the projectile's own
  // random and roll state, applied with the projectile as the attacker. Whether it was applied.
  bool ApplyHit(IDamageable& receiver, AttackInfo attack, const std::string& ownerNameKey, SharedLogicRandom& random,
                DamageRandomObject& randomDamage);

 private:
  Callback startCallback_;
  Callback finishCallback_;
};

}  // namespace cairn
