/*
 * Flies a fired projectile straight ahead, one fixed step at a time, until it hits an enemy, meets
 * an obstacle or runs out of flight time. Setup has to come first: it stores the weapon and the
 * hand and sets _startFly, without which FixedUpdate does nothing. Each step then checks time,
 * enemies and obstacles in that order, and moves only when none of them ended the flight. Every
 * ending goes through End, which destroys the object.
 */
#include "client/character/player_distance_weapon.h"

#include <memory>
#include <string>

#include "client/ai/senses/in_fov.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

// A copy is a projectile not yet fired.
PlayerDistanceWeapon::PlayerDistanceWeapon(const PlayerDistanceWeapon& original)
    : engine::Behaviour(original), IPlayerProjectile(original), _lifeTime(original._lifeTime) {}

void PlayerDistanceWeapon::Setup(EquipType weaponHand, const Weapon& weapon) {
  // The negated comparison also turns away a NaN speed, which a plain "<= 0" test would let
  // through, and it stands before the division that gives _lifeTime.
  if (!(weapon.ProjectileSpeed > 0.0f)) {
    GetWorld().Log().LogError("Definitions: the distance weapon \"" + weapon.Id + "\" has a projectile speed of " +
                              std::to_string(weapon.ProjectileSpeed) + ", not above 0: it fires nothing");
    End();
    return;
  }
  _weaponHand = weaponHand;
  _weapon = std::make_shared<const Weapon>(weapon);
  _startFly = true;
  GetGameObject().SetActive(true);
  _timer = 0.0f;
  _projectileSpeed = _weapon->ProjectileSpeed;
  // Replaces the value the template or the copy brought along: a fly distance of 20 at speed 10
  // gives 2 seconds.
  _lifeTime = _weapon->ProjectileFlyDistance / _weapon->ProjectileSpeed;
}

void PlayerDistanceWeapon::End() {
  _startFly = false;
  GetGameObject().SetActive(false);
  GetWorld().Destroy(GetGameObject());
}

void PlayerDistanceWeapon::FixedUpdate() {
  if (!_startFly) return;
  engine::World& world = GetWorld();
  const float step = world.Time().DeltaTime();
  _timer += step;
  if (_timer > _lifeTime) {
    End();
    return;
  }

  engine::Transform& self = GetTransform();
  const engine::Vector3 at = self.Position();
  const engine::Vector3 forward = self.Forward();
  AimingTarget* hit = nullptr;
  AimingTargets::Of(world).Enemy.ForEach([&](AimingTarget& target) {
    if (target.GetTargetType() != AimingTarget::TargetType::Enemy || target.GetDamagable() == nullptr) return true;
    engine::Vector3 flat = target.GetTransform().Position();
    // The target is tested at the projectile's own height, so a difference in height alone never
    // rules it out.
    flat.y = at.y;
    if (!InFOV::IsInFOV(at, forward, flat, _weapon->Angle, _weapon->Range)) return true;
    hit = &target;
    return false;
  });
  if (hit != nullptr) {
    IDamageable& damageable = *hit->GetDamagable();
    GameCore* core = GameCore::Instance(world);
    if (core == nullptr || !core->IsInitialized()) {
      world.Log().LogError("PlayerDistanceWeapon: no game core to attack with");
    } else {
      Commands& commands = core->SharedLogicCommands();
      const cairn::Damage damage = MemberOf<PlayerAttackModuleCmd>(commands).CreateAttack(
          damageable.GetArmorInfo(), _weaponHand == EquipType::OffhandWeapon);
      damageable.Damage(damage, &self);
      MemberOf<PlayerAttackModuleCmd>(commands).ApplyAfterAttackEffect(damage);
      core->GameEvents().PushEvent(OnHitEvent{_weapon->GetItemType(), hit->GetTransform().Position()});
    }
    // Reached with or without a game core, so one projectile strikes at most one target.
    End();
    return;
  }

  const float length = _projectileSpeed * step;
  // The ray is as long as the coming move, so an obstacle in between is found before the
  // projectile passes it: speed 10 and a step of 0.02 check 0.2 ahead.
  if (engine::PhysicsWorld::Of(world).Raycast(at, forward, length, engine::LayerMask::Everything(),
                                              engine::QueryTriggerInteraction::Ignore)) {
    End();
    return;
  }
  self.SetPosition(at + forward * length);
}

}  // namespace cairn
