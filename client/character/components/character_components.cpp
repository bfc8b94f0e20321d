/*
 * Turns a character's inputs into animator parameters, body yaw, weapon calls and bone rotations,
 * and handles its hits and death. The mover's aim point is shared: it steers the look-at and the
 * body's turn, and the aimer reads it for the bones. The attacker passes the same mover to a newly
 * set weapon. Init comes before the updates, and scene objects are held as handles tested at use,
 * since they can be gone by then.
 */
#include "client/character/components/character_components.h"

#include <cmath>

#include "client/character/animation/animator_hashes.h"
#include "client/character/combat/weapon_behaviours.h"
#include "client/character/components/main_character_controller.h"
#include "client/character/components/player_input_flags.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {

PlayerInputFlags& PlayerInputFlags::Of(engine::World& world) { return world.Statics().Get<PlayerInputFlags>(); }

// ---- Mover ----

Mover::Moving::Moving(engine::Animator* anim, const cairn::Move& move, const MovingInputParams& params)
    : _inputParams(params), _anim(anim), _sens(move.AnimSens), _luft(move.RotationLuft) {}

void Mover::Moving::SetState(float state, float deltaTime) {
  if (engine::Animator* a = _anim.Get()) a->SetFloat(_inputParams.State, state, 1.0f / _sens, deltaTime);
}

void Mover::Moving::Move(engine::Vector3 moveInput, engine::Vector3 targetPos, float deltaTime) {
  engine::Animator* a = _anim.Get();
  if (a == nullptr) return;
  a->SetFloat(_inputParams.Vert, moveInput.z, 1.0f / _sens, deltaTime);
  a->SetFloat(_inputParams.Hor, moveInput.x, 1.0f / _sens, deltaTime);
  a->SetLookAtWeight(1.0f, 0.7f, 0.9f, 1.0f, 1.0f);
  a->SetLookAtPosition(targetPos);
}

void Mover::Moving::Rot(engine::Transform& body, engine::Vector3 target, bool isRot, float deltaTime) {
  const engine::Vector3 euler = body.EulerAngles();
  const float y0 = euler.y;
  // LookAt only probes the yaw toward the target; the final rotation is written below with the
  // earlier pitch and roll.
  body.LookAt(target);
  const float y1 = body.EulerAngles().y;
  // The signed shortest turn from the aim's yaw back to the body's.
  const float c = engine::DeltaAngle(y1, y0);
  engine::Animator* a = _anim.Get();
  if (a != nullptr) a->SetFloat(_inputParams.Rot, c < 0.0f ? 1.0f : -1.0f, 1.0f / _sens, deltaTime);
  // The share of the remaining angle turned this frame: 7 * 0.016 s = 0.112, so from yaw 10 toward
  // 350 the body goes to 7.76. The clamp below keeps a long frame from overshooting.
  const float k = _sens * deltaTime;
  float yaw = y0;
  if (isRot) {
    // While standing, the yaw is left to the animation. A turn starts beyond _luft and runs until
    // the angle is within k radians, about 6.4 degrees at k = 0.112, so it does not flicker around
    // the threshold.
    if (std::fabs(c) > _luft) _isRotation = true;
  } else {
    yaw = y0 + engine::DeltaAngle(y0, y1) * engine::Clamp01(k);
  }
  body.SetEulerAngles({euler.x, yaw, euler.z});
  if (_isRotation) {
    bool value = isRot;
    // The remaining angle, in radians, within one frame's turn.
    if (std::fabs(c) * 0.017453292f <= k) {
      _isRotation = false;
      value = false;
    }
    // Written only while a turn runs, with a last false in the frame that ends it. Moving off in
    // mid-turn drops the bool at once, but _isRotation holds until the angle closes.
    if (a != nullptr) a->SetBool(_inputParams.IsRot, value);
  }
}

void Mover::Init(engine::Transform& selfTrans, engine::Animator* anim, PlayerStats* charStats) {
  _selfTrans = &selfTrans;
  _anim = anim;
  _charStats = charStats;
  cairn::Move move;
  if (charStats != nullptr) {
    move.MoveSpeed = charStats->MoveSpeed;
    move.AnimSens = charStats->AnimSens;
    move.RotationLuft = charStats->RotationLuft;
  }
  // Settings and parameter names are copied, so later changes need another Init, which also drops
  // a running turn.
  _moving = Moving(anim, move, _inputParams);
}

void Mover::SetAggroState(AggroState state) {
  if (engine::Animator* a = _anim.Get()) {
    a->SetFloat(AnimatorHashes::AggroState, state == AggroState::Safe ? 0.0f : 1.0f);
  }
}

void Mover::OnUpdate(float deltaTime) {
  _moving.SetState(_state, deltaTime);
  _moving.Move(_moveInput, _targetPos, deltaTime);
  engine::Transform* self = _selfTrans.Get();
  if (self == nullptr) return;
  const bool standing = std::fabs(_moveInput.x) + std::fabs(_moveInput.z) < kInputCheckSens;
  _moving.Rot(*self, _targetPos, standing && !_isSimpleRot, deltaTime);
}

// ---- Attacker ----

Attacker::Attacker() : _emptyWeapon(std::make_unique<EmptyWeapon>()) {}
// Defined here because unique_ptr needs the complete EmptyWeapon to delete it.
Attacker::~Attacker() = default;
// A copy keeps the empty weapon's settings; the rest is bound again by Init.
Attacker::Attacker(const Attacker& original) : _emptyWeapon(std::make_unique<EmptyWeapon>(*original._emptyWeapon)) {}

void Attacker::Init(engine::Animator* anim, Mover& mover) {
  _anim = anim;
  // Set before the weapon, since SetNewWeapon skips SetState without a mover. The pointer is
  // plain, so the mover must outlive its use here.
  _mover = &mover;
  SetNewWeapon(*_emptyWeapon);
}

Attacker::IAttackable* Attacker::GetWeapon() {
  // An empty owner handle could also mean a weapon that never had an owner; the flag tells the two
  // apart.
  if (_weaponOwned && !_weaponOwner) {
    // The scene weapon went without handing the character back its bare hands.
    SetEmptyWeapon();
  }
  return _weapon;
}

void Attacker::SendEvent(engine::GameObject* attacker) {
  if (IAttackable* weapon = GetWeapon()) weapon->Hit(attacker, _damagable.Get());
}

void Attacker::SendUseEvent(engine::GameObject* user) {
  IAttackable* weapon = GetWeapon();
  engine::Animator* a = _anim.Get();
  if (weapon != nullptr && a != nullptr) weapon->HitUse(*a, user);
}

void Attacker::SetNewTarget(ITargetable* target, IDamageable* damageable) {
  ITargetable* old = _target.Get();
  // Setting the same target again does not interrupt its attack; a different or null one first
  // lets the old target stop.
  if (old != nullptr && old != target) {
    if (engine::Animator* a = _anim.Get()) old->StopAttacking(*a);
  }
  _target = target;
  _damagable = damageable;
}

void Attacker::SetNewWeapon(IAttackable& weapon, const engine::EngineObject* owner) {
  _weapon = &weapon;
  _weaponOwner = const_cast<engine::EngineObject*>(owner);
  _weaponOwned = owner != nullptr;
  if (_mover != nullptr) weapon.SetState(*_mover);
}

void Attacker::SetEmptyWeapon() { SetNewWeapon(*_emptyWeapon); }

void Attacker::OnUpdate() {
  IAttackable* weapon = GetWeapon();
  engine::Animator* a = _anim.Get();
  if (weapon == nullptr || a == nullptr) return;
  weapon->ChangeHandIK(*a);
  ITargetable* target = _target.Get();
  // A target with its own behaviour takes over the attack unless the weapon is a distance one. A
  // false flag is passed on too, so the receiver learns that the attack input ended.
  if (target != nullptr && weapon->GetWeaponType() != WeaponType::Distance) {
    target->Attacking(*a, _isAttack);
  } else {
    weapon->Attacking(*a, _isAttack);
  }
  weapon->Using(*a, _isUse);
}

// ---- Aimer ----

void Aimer::OnUpdate(float deltaTime) {
  if (_charMover == nullptr) return;
  const engine::Vector3 aim = _charMover->GetTargetPos();
  // At speed 5, a 0.016 s frame covers 0.08 of the turn; a frame of 0.2 s or more covers it whole.
  const float t = engine::Clamp01(_aimingSpeed * deltaTime);
  for (const engine::Ref<engine::Transform>* point : {&_chestAimingPoint, &_handAimingPoint, &_weaponAimingPoint}) {
    engine::Transform* bone = point->Get();
    if (bone == nullptr) continue;
    const engine::Quaternion before = bone->LocalRotation();
    bone->LookAt(aim);
    bone->SetLocalRotation(engine::Quaternion::Slerp(before, bone->LocalRotation(), t));
  }
}

// ---- User ----

void User::Init(engine::Animator* anim) { _anim = anim; }

// ---- Dier ----

void Dier::Init(engine::Animator* anim, engine::CapsuleCollider* capsule, engine::NavMeshAgent* navAgent,
                const std::vector<engine::Rigidbody*>& rigidBodies) {
  _anim = anim;
  _capsuleColl = capsule;
  _navAgent = navAgent;
  // Cleared so that a repeated Init does not list bodies twice. The bodies passed in must not be
  // null.
  _rigidBodyes.clear();
  for (engine::Rigidbody* body : rigidBodies) {
    body->SetIsKinematic(true);
    _rigidBodyes.emplace_back(body);
  }
}

void Dier::Damaged() {
  if (engine::Animator* a = _anim.Get()) a->SetTrigger(_impactInputParam);
}

void Dier::Die() {
  // The animator goes off before the bodies are released, so it no longer poses bones that physics
  // is to move. Nothing in this class switches these parts back on.
  if (engine::Animator* a = _anim.Get()) a->SetEnabled(false);
  if (engine::CapsuleCollider* c = _capsuleColl.Get()) c->SetEnabled(false);
  if (engine::NavMeshAgent* n = _navAgent.Get()) n->SetEnabled(false);
  for (const auto& body : _rigidBodyes) {
    if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(false);
  }
}

void Dier::SetBonesActive(bool active) {
  for (const auto& body : _rigidBodyes) {
    // Switches the bone's whole game object and leaves the kinematic setting alone.
    if (engine::Rigidbody* b = body.Get()) b->GetGameObject().SetActive(active);
  }
}

void Dier::DisableAllBones() { SetBonesActive(false); }
void Dier::EnableAllBones() { SetBonesActive(true); }

// ---- ImpactEffect ----

void ImpactEffect::ReleaseEffect(const engine::Transform& at) const {
  engine::GameObject* effect = _effectPref.Get();
  if (effect == nullptr) return;
  engine::World& world = at.GetWorld();
  engine::GameObject& copy =
      world.Instantiate(*effect, at.Position(), engine::Quaternion::LookRotation(at.Forward()));
  // The world removes the copy after its lifetime, so no reference to it is kept.
  world.Destroy(copy, _effectLifeTime);
}

}  // namespace cairn
