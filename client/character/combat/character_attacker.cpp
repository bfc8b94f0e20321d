/*
 * Paces the player's attacks and carries out their blows. SetAttackState records the wish and the
 * target; each Update fits the attack clip to the weapon's attack speed and lets the wish through
 * to the animator once the pause since the last blow is over. AttackCurrentTarget then shoots a
 * projectile or sweeps the enemies in front, depending on the weapon in hand, with damage figures
 * made by the command facade. EndAttack restarts the pause and drops the wish. Whatever goes
 * through the facade needs an initialised game core.
 */
#include "client/character/combat/character_attacker.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/in_sense_block.h"
#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/combat/damageable.h"
#include "client/character/combat/scene_weapons.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/shell/game_item_extensions.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/clip_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/items/equipment_events.h"
#include "logic/items/item_types.h"
#include "logic/survival/buff_defs.h"

namespace cairn {
namespace {

using engine::Vector3;


// A vector not longer than this counts as zero.
constexpr float kNormalizeEpsilon = 0.00001f;

// Very short vectors give zero instead of a division by almost nothing.
Vector3 NormalizedOrZero(Vector3 v) {
  const float length = std::sqrt(v.SqrMagnitude());
  return length > kNormalizeEpsilon ? v * (1.0f / length) : Vector3();
}

// Chooses between RangedShot and MeleeSweep. A type not listed here falls through to melee, so a
// new shooting type needs its own case.
bool ShootsProjectiles(ItemType type) {
  switch (type) {
    case ItemType::OnehandedDistance:
    case ItemType::TwohandedDistance:
    case ItemType::Bow:
    case ItemType::Slingshot:
    case ItemType::WindPipe:
    case ItemType::OnehandedCrossbow:
    case ItemType::TwohandedCrossbow:
    case ItemType::DualCrossbow:
      return true;
    default:
      return false;  // DualDistance and Trident strike as melee weapons
  }
}

}  // namespace

// The guard asks for the name that is declared last, so finding it means the other three are there
// as well. Keep that name last when adding a method.
void DeclareAttackerClipMethods(engine::World& world) {
  // The declarations are the world's and outlive its statics (the app's in-process reload).
  if (world.ClipMethods().IsDeclared("SendEventWeaponSwingSecondWeapon")) return;
  world.ClipMethods().Declare("SendEvent", &CharacterAttacker::SendEvent);
  world.ClipMethods().Declare("SendEventSecondWeapon", &CharacterAttacker::SendEventSecondWeapon);
  world.ClipMethods().Declare("SendEventWeaponSwing", &CharacterAttacker::SendEventWeaponSwing);
  world.ClipMethods().Declare("SendEventWeaponSwingSecondWeapon", &CharacterAttacker::SendEventWeaponSwingSecondWeapon);
}

// For a pair the mean of both hands is halved again: 1.2 and 0.8 give 1.0, then 0.5. Without a
// pair offHandApS is ignored.
float AttackSpeedOf(float mainHandApS, float offHandApS, bool isPairWeapon) {
  return isPairWeapon ? (mainHandApS + offHandApS) * 0.5f * 0.5f : mainHandApS;
}

// Attack speed 0.5 means a period of 2 s: a clip of 1.5 s plays unchanged and leaves a pause of
// 0.5. Attack speed 2 means 0.5 s: a clip of 1 s is played at double speed with no pause.
// attackSpeed must be above zero, since it is divided by.
AttackPace PaceOf(float attackSpeed, float clipLength) {
  const float period = 1.0f / attackSpeed;
  if (clipLength <= period) return {period - clipLength, std::nullopt};  // its own speed, then a pause
  return {0.0f, clipLength / period};
}

CharacterAttacker::CharacterAttacker() = default;
CharacterAttacker::~CharacterAttacker() = default;

void CharacterAttacker::SetAnimatedWeapon(AnimatedWeapon* weapon) { _currentAnimatedWeapon = weapon; }
AnimatedWeapon* CharacterAttacker::CurrentAnimatedWeapon() const { return _currentAnimatedWeapon.Get(); }
AimingTarget* CharacterAttacker::AttackTarget() const { return _attackTarget.Get(); }

// Throws rather than returning null, so code that can run before the core is initialised, such as
// OnEnable and PushSwing, checks first. Update does not come here and works from the stored speed.
Commands& CharacterAttacker::Facade() const {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) {
    throw std::logic_error("the character attacker strikes before the game core is initialised");
  }
  return core->SharedLogicCommands();
}

// ---- lifecycle ----

void CharacterAttacker::Awake() {
  _anim = GetComponent<AnimatorSyncContext>();
  _animationSwitcher = GetComponent<MainGameAnimationSwitcher>();
}

void CharacterAttacker::OnEnable() {
  // Done before the early return, so the clips find their methods even when there is no core to
  // subscribe to.
  DeclareAttackerClipMethods(GetWorld());
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&CharacterAttacker::OnAttackEnd<AttackStateBehaviour::AttackEnd>>(this));
  events.SubscribeTo(BindEventHandler<&CharacterAttacker::OnWeaponChange>(this));
  events.SubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffAdd>(this));
  events.SubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffRemove>(this));
  events.SubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffAddStack>(this));
  events.SubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffRemoveStack>(this));
  // Set only after subscribing, so OnDisable has nothing to undo when the core was absent.
  _subscribed = true;
  // Weapon and buff changes made while the component was disabled were not heard, so the speed is
  // read afresh.
  if (core->IsInitialized()) SetAttackSpeed();
}

void CharacterAttacker::OnDisable() {
  if (!_subscribed) return;
  // Cleared before the core is looked up, so the flag is right even if the core has already gone
  // and there is nothing to unsubscribe from.
  _subscribed = false;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  // These must mirror the list in OnEnable; a handler added there and forgotten here would stay on
  // the bus while the component is disabled.
  events.UnSubscribeTo(BindEventHandler<&CharacterAttacker::OnAttackEnd<AttackStateBehaviour::AttackEnd>>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterAttacker::OnWeaponChange>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffAdd>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffRemove>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffAddStack>(this));
  events.UnSubscribeTo(BindEventHandler<&CharacterAttacker::OnBuffRemoveStack>(this));
}

void CharacterAttacker::Update() {
  // Comes first so that Attacking compares the timer with the pause worked out for this frame's
  // clip.
  UpdateAttackSpeed();
  Attacking(GetWorld().Time().DeltaTime());
}

// ---- pacing ----

void CharacterAttacker::SetAttackSpeed() {
  Commands& commands = Facade();
  const float main = MemberOf<PlayerAttackModuleCmd>(commands)->GetMainHandAttackInfoWithSkills().ApS;
  // The off hand is queried only for a pair; otherwise AttackSpeedOf does not use the 0 passed for
  // it.
  const bool pair = MemberOf<EquipmentModuleCmd>(commands)->IsPairWeapon();
  const float off = pair ? MemberOf<PlayerAttackModuleCmd>(commands)->GetOffHandAttackInfoWithSkills().ApS : 0.0f;
  _attackSpeed = AttackSpeedOf(main, off, pair);
}

void CharacterAttacker::UpdateAttackSpeed() {
  MainGameAnimationSwitcher* switcher = _animationSwitcher.Get();
  const engine::ClipPtr clip = switcher != nullptr ? switcher->GetAttackAnimationClip() : nullptr;
  // Without a clip the last pause stays in force.
  if (!clip) return;
  const AttackPace pace = PaceOf(_attackSpeed, clip->Length);
  _attackRateTime = pace.RateTime;
  // A clip that fits leaves "AttackSpeed" as it was.
  if (AnimatorSyncContext* anim = _anim.Get(); anim != nullptr && pace.AnimatorSpeed) {
    anim->ExecuteSetFloat(AnimatorHashes::AttackSpeed, *pace.AnimatorSpeed);
  }
}

void CharacterAttacker::Attacking(float deltaTime) {
  _lastAttackTime += deltaTime;
  AnimatorSyncContext* anim = _anim.Get();
  if (anim == nullptr) return;
  // With a pause of 0.5 and frames of 0.2 s after EndAttack, the timer reads 0.2 and 0.4, which
  // hold the flag down, then 0.6, which passes _isAttack on. The timer is not reset here, so the
  // flag follows the wish until EndAttack.
  if (_attackRateTime > _lastAttackTime) {
    anim->ExecuteSetBool(AnimatorHashes::isAttack, false);
  } else {
    anim->ExecuteSetBool(AnimatorHashes::isAttack, _isAttack);
    anim->ExecuteSetFloat(AnimatorHashes::AttackID, _attackID);
  }
}

// Both fields matter: the zeroed timer starts the pause, and the dropped wish means another blow
// needs a new SetAttackState(true).
void CharacterAttacker::EndAttack() {
  _lastAttackTime = 0.0f;
  _isAttack = false;
}

// Asks the animator and not _isAttack, because a wish can be waiting out the pause and a blow can
// still be playing after its wish was withdrawn.
bool CharacterAttacker::IsAttacking() {
  AnimatorSyncContext* anim = _anim.Get();
  return anim != nullptr && anim->ExecuteForMainGetBool(AttackStateBehaviour::InAttackStateHash);
}

// Withdrawing the wish leaves the target in place, so a blow already under way can still aim at
// it.
void CharacterAttacker::SetAttackState(bool isAttack, AimingTarget* target) {
  if (isAttack) {
    _attackTarget = target;
    ui::TutorialController::PlayerAttacked(GetWorld());
  }
  _isAttack = isAttack;
}

// ---- reads ----

const Weapon* CharacterAttacker::GetWeapon() const {
  return MemberOf<EquipmentModuleCmd>(Facade())->GetCurrentWeapon();
}

// An empty hand or a weapon that is not a distance type gives nullopt, telling the caller that
// there is no override.
std::optional<float> CharacterAttacker::GetOverrideReachDistance() const {
  const Weapon* weapon = GetWeapon();
  if (weapon == nullptr || !ItemTypeExt::IsDistance(weapon->ItemType)) return std::nullopt;
  return weapon->OverrideReachDistance;
}

float CharacterAttacker::GetFindEnemyTargetRadius() const {
  const Weapon* weapon = GetWeapon();
  return weapon != nullptr ? weapon->FindTargetRadius : 0.0f;
}

// ---- strikes ----

void CharacterAttacker::PushSwing() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  // Before the core is initialised GetWeapon would throw, so the swing is reported with
  // ItemType::None instead.
  const Weapon* weapon = core->IsInitialized() ? GetWeapon() : nullptr;
  core->GameEvents().PushEvent(
      OnWeaponSwingEvent{weapon != nullptr ? weapon->ItemType : ItemType::None, GetTransform().Position()});
}

// Slot and weapon are read at the moment of the blow, not when the attack was requested. An empty
// hand does nothing and raises no OnSimpleAttack.
void CharacterAttacker::AttackCurrentTarget() {
  Commands& commands = Facade();
  const EquipType slot = MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeaponSlot();
  const Weapon* weapon = GetWeapon();
  if (weapon == nullptr) return;
  if (ShootsProjectiles(weapon->ItemType)) {
    RangedShot(slot, *weapon);
  } else {
    MeleeSweep(slot, *weapon);
  }
}

// Works out the muzzle point, gives up if something stands in front of it, then creates the
// projectile, turns it and starts its flight.
void CharacterAttacker::RangedShot(EquipType slot, const Weapon& weapon) {
  engine::Transform& self = GetTransform();
  const Vector3 position = self.Position();
  const Vector3 forward = NormalizedOrZero(self.Forward());
  const Vector3 right = NormalizedOrZero(self.Right());
  const Vector3 offset =
      weapon.ProjectileOffset ? Vector3(weapon.ProjectileOffset->X, weapon.ProjectileOffset->Y, weapon.ProjectileOffset->Z)
                              : Vector3();
  // The offset's y raises the origin; z and x are laid along the body's forward and right.
  // Standing at (0, 0, 0) and facing +z, an offset of (0.2, 1.5, 0.8) gives origin (0, 1.5, 0) and
  // spawn (0.2, 1.5, 0.8).
  const Vector3 origin = position + Vector3(0.0f, offset.y, 0.0f);
  const Vector3 spawn = origin + forward * offset.z + right * offset.x;

  AimingTarget* target = _attackTarget.Get();
  // A target that is gone or disabled counts as none, and the shot goes straight ahead.
  const bool targetLive = target != nullptr && target->IsActiveAndEnabled();
  // Nothing may stand between the body and the muzzle, unless it is the target itself.
  const Vector3 toSpawn = spawn - origin;
  if (const auto hit = engine::PhysicsWorld::Of(GetWorld())
                           .Raycast(origin, toSpawn, std::sqrt(toSpawn.SqrMagnitude()), engine::LayerMask::Everything(),
                                    engine::QueryTriggerInteraction::Ignore)) {
    // A blocked shot ends here silently, before anything is created. Transforms are compared, so
    // only a hit on the target's own object lets the shot through.
    if (!targetLive || &hit->GetTransform() != &target->GetTransform()) return;
  }

  engine::GameObject* model = ui::GameItemExtensions::LoadProjectilePrefab(GetWorld(), weapon);
  if (model == nullptr) {
    throw std::runtime_error("the projectile model \"" + weapon.ProjectilePrefab + "\" of " + weapon.Id +
                             " is missing");
  }
  // Created unrotated, because the direction to the target is measured from the projectile's own
  // position.
  engine::GameObject& projectile = GetWorld().Instantiate(*model, spawn, engine::Quaternion::Identity());
  _direction = forward;
  if (targetLive) {
    // Only a living mob is aimed at; for other targets the shot keeps the body's forward.
    if (IMob* mob = target->AsIMob(); mob != nullptr && !mob->IsDead()) {
      Vector3 toTarget = target->GetTransform().Position() - projectile.GetTransform().Position();
      // Height is dropped so that the shot flies level: from (0, 1.5, 0) to a mob at (3, 0, 4) the
      // direction is (0.6, 0, 0.8).
      toTarget.y = 0.0f;
      _direction = NormalizedOrZero(toTarget);
    }
  }
  projectile.GetTransform().SetRotation(engine::Quaternion::LookRotation(NormalizedOrZero(_direction)));
  IPlayerProjectile* flight = projectile.GetComponent<IPlayerProjectile>();
  if (flight == nullptr) {
    throw std::runtime_error("the projectile model \"" + weapon.ProjectilePrefab + "\" of " + weapon.Id +
                             " does not fly");
  }
  // Called last, when position and rotation are already set.
  flight->Setup(slot, weapon);
}

// Strikes every enemy within the weapon's angle and range that is not behind an obstacle; the
// target chosen in SetAttackState plays no part.
void CharacterAttacker::MeleeSweep(EquipType slot, const Weapon& weapon) {
  Commands& commands = Facade();
  engine::World& world = GetWorld();
  engine::Transform& self = GetTransform();
  // A snapshot of handles: a strike that kills disables its target, which leaves the registry,
  // and the walk must still reach every enemy that was there when the blow fell.
  std::vector<engine::Ref<AimingTarget>> enemies;
  for (AimingTarget* t : AimingTargets::Of(world).Enemy.Items()) enemies.emplace_back(t);
  for (const engine::Ref<AimingTarget>& handle : enemies) {
    AimingTarget* target = handle.Get();
    // Checked at each step and not when the list is built, since an earlier blow of this same
    // sweep may have removed or disabled this enemy.
    if (target == nullptr || !target->IsActiveAndEnabled()) continue;
    if (target->GetTargetType() != AimingTarget::TargetType::Enemy) continue;
    const Vector3 at = target->GetTransform().Position();
    if (!InFOV::IsInFOV(self.Position(), self.Forward(), at, weapon.Angle, weapon.Range)) continue;
    if (InSenseBlock::IsInAimingBlock(world, self.Position(), at)) continue;
    IDamageable* damageable = target->GetDamagable();
    if (damageable == nullptr) {
      // Logged and skipped, so one badly set up enemy does not keep the others from being struck.
      world.Log().LogWarning("the enemy \"" + target->GetGameObject().Name() + "\" has no damage interface: not struck");
      continue;
    }
    // Made anew for each enemy, because the result depends on that enemy's armour and on which
    // hand strikes.
    const Damage result = MemberOf<PlayerAttackModuleCmd>(commands).CreateAttack(damageable->GetArmorInfo(),
                                                                                 slot == EquipType::OffhandWeapon);
    damageable->Damage(result, &self);
    // Follows the damage and runs once per enemy: three struck enemies mean three attacks and
    // three after-effects.
    MemberOf<PlayerAttackModuleCmd>(commands).ApplyAfterAttackEffect(result);
  }
  // Raised once per sweep, even when nobody was hit; ranged shots do not raise it.
  OnSimpleAttack.Raise();
}

// Sends part of a received blow back as a new one. Nothing happens when the attacker is unknown,
// has no damage interface on its own object, or the player cannot reflect at present.
void CharacterAttacker::TryReflectDamage(const Damage& damage, engine::Transform* attacker) {
  if (attacker == nullptr) return;
  IDamageable* damageable = attacker->GetGameObject().GetComponent<IDamageable>();
  Commands& commands = Facade();
  if (damageable == nullptr || !MemberOf<PlayerAttackModuleCmd>(commands)->CanReverseAttack()) return;
  const Damage reflected = MemberOf<PlayerAttackModuleCmd>(commands).CreateReverseAttack(damage);
  // The player's transform is passed as the source, so the attacker sees who struck it.
  damageable->Damage(reflected, &GetTransform());
}

}  // namespace cairn
