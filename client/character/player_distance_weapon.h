#pragma once
// The projectile of a distance weapon the player fires: it flies straight ahead from Setup on, in
// the fixed physics step, hits the first enemy of the enemy registry (in registration order) that
// lies within the weapon's range and half its angle of its flight, applies the player's attack to
// it through the logic (CreateAttack, the target's damage, ApplyAfterAttackEffect) and pushes
// OnHitEvent; an obstacle one step ahead, or a flight longer than the fly distance over the
// speed, ends it. The hit test runs before the move.
//
// A weapon whose projectile speed is 0 or less (a definition fault: such a projectile would never
// move nor end) fires nothing: Setup logs a definition error naming the weapon and destroys the
// projectile.

#include <cstdint>
#include <memory>

#include "client/character/combat/player_projectile.h"
#include "engine/scene/component.h"

namespace cairn {

class PlayerDistanceWeapon final : public engine::Behaviour, public IPlayerProjectile {
 public:
  PlayerDistanceWeapon() = default;
  PlayerDistanceWeapon(const PlayerDistanceWeapon& original);

  // Starts the flight; the attacker calls it right after it made the projectile and turned it
  // toward its target.
  void Setup(EquipType weaponHand, const Weapon& weapon) override;

  bool IsFlying() const { return _startFly; }
  float Timer() const { return _timer; }

  // Seconds of flight before the projectile vanishes.
  float _lifeTime = 0.0f;

 protected:
  void FixedUpdate() override;

 private:
  void End();

  float _projectileSpeed = 0.0f;
  std::shared_ptr<const Weapon> _weapon;
  bool _startFly = false;
  float _timer = 0.0f;
  EquipType _weaponHand{};
};

}  // namespace cairn
