#pragma once
// The player's attacks on the character model: CharacterAttacker paces the attack animation by
// the weapon's attack speed and, at the attack clip's moment of impact (SendEvent,
// SendEventSecondWeapon), resolves the strike. A melee weapon hits every enemy inside its cone,
// each with its own PlayerAttackModule.CreateAttack command (so its own hit and critical rolls),
// the result applied through the target's IDamageable and then confirmed with
// ApplyAfterAttackEffect; a ranged weapon launches its projectile (IPlayerProjectile). It also
// reflects damage onto an attacker when the player has a reflecting effect, and answers the
// player controller's questions about the weapon (search radius, reach).
//
// Pacing, each frame: period = 1 / attack speed; a clip no longer than the period plays at its
// own speed and a pause fills the rest (speed 0.5, clip 0.8 s: 1.2 s of pause); a longer one is
// sped up to fit ("AttackSpeed" = length / period: speed 2, clip 0.8 s gives 1.6).
//
// The sweep walks a snapshot of the enemy registry, each handle taken only while its target is
// still there and enabled: a kill inside the sweep disables that target (it leaves the registry)
// and must not make the next enemy escape the blow. An enemy target without a damage interface
// is skipped, with a warning naming it.
//
// Every state change is a command through the facade; main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "client/character/combat/player_projectile.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class AnimatedWeapon;
class AnimatorSyncContext;
class Commands;
class MainGameAnimationSwitcher;
class Weapon;
struct BuffAddEvent;
struct BuffAddStackEvent;
struct BuffRemoveEvent;
struct BuffRemoveStackEvent;
struct Damage;
struct WeaponChangeEvent;
enum class EquipType : uint8_t;
namespace engine {
class Transform;
class World;
}  // namespace engine

// How an attack clip fits the attack period: a pause after it (seconds), or the animator speed
// that makes it last exactly one period.
struct AttackPace {
  float RateTime = 0.0f;
  std::optional<float> AnimatorSpeed;
};
AttackPace PaceOf(float attackSpeed, float clipLength);

// The attack clips' methods, declared once per world.
void DeclareAttackerClipMethods(engine::World& world);

// Attacks per second: the main hand's, or for a pair weapon half the mean of both hands'.
float AttackSpeedOf(float mainHandApS, float offHandApS, bool isPairWeapon);

class CharacterAttacker final : public engine::Behaviour {
 public:
  CharacterAttacker();
  ~CharacterAttacker() override;
  // After every melee strike (the player's sounds listen); each listener removes only its own
  // connection.
  engine::Signal<> OnSimpleAttack;

  // The main animator's "InAttackState".
  bool IsAttacking();
  // The target is taken (and the tutorial told) only when an attack starts.
  void SetAttackState(bool isAttack, AimingTarget* target);

  // ---- called by the attack clips ----
  void SendEvent() { AttackCurrentTarget(); }
  void SendEventSecondWeapon() { AttackCurrentTarget(); }
  void SendEventWeaponSwing() { PushSwing(); }
  void SendEventWeaponSwingSecondWeapon() { PushSwing(); }

  const Weapon* GetWeapon() const;
  // The weapon's OverrideReachDistance for a distance weapon, else none.
  std::optional<float> GetOverrideReachDistance() const;
  float GetFindEnemyTargetRadius() const;
  // Reflects part of a received hit onto its attacker when the player may.
  void TryReflectDamage(const Damage& damage, engine::Transform* attacker);
  void SetAnimatedWeapon(AnimatedWeapon* weapon);
  AnimatedWeapon* CurrentAnimatedWeapon() const;

  float AttackSpeed() const { return _attackSpeed; }
  float AttackRateTime() const { return _attackRateTime; }
  AimingTarget* AttackTarget() const;
  engine::Vector3 LastShotDirection() const { return _direction; }

  // ---- events ----
  template <class AttackEndEvent>
  void OnAttackEnd(const AttackEndEvent&) {
    EndAttack();
  }
  void OnWeaponChange(const WeaponChangeEvent&) { SetAttackSpeed(); }
  void OnBuffAdd(const BuffAddEvent&) { SetAttackSpeed(); }
  void OnBuffRemove(const BuffRemoveEvent&) { SetAttackSpeed(); }
  void OnBuffAddStack(const BuffAddStackEvent&) { SetAttackSpeed(); }
  void OnBuffRemoveStack(const BuffRemoveStackEvent&) { SetAttackSpeed(); }

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetAttackSpeed();
  void UpdateAttackSpeed();
  void Attacking(float deltaTime);
  void EndAttack();
  void AttackCurrentTarget();
  void RangedShot(EquipType slot, const Weapon& weapon);
  void MeleeSweep(EquipType slot, const Weapon& weapon);
  void PushSwing();
  Commands& Facade() const;

  engine::Ref<AnimatorSyncContext> _anim;
  engine::Ref<MainGameAnimationSwitcher> _animationSwitcher;
  engine::Ref<AimingTarget> _attackTarget;
  bool _isAttack = false;
  float _attackID = 0.0f;
  float _attackSpeed = 1.0f;
  float _lastAttackTime = 0.0f;
  float _attackRateTime = 0.0f;
  engine::Ref<AnimatedWeapon> _currentAnimatedWeapon;
  engine::Vector3 _direction;
  bool _subscribed = false;
  Lifetime _lifetime;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn
