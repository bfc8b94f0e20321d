/*
 * Mounts weapon models on a character and moves what they shoot. A weapon's Start finds the
 * controller, hands its behaviour to the attacker and mounts the model, parenting it first and
 * posing it second; ZombieType later asks the player's attacker for the current weapon and swings
 * it. Bullets fly on their own, checking each step before taking it. Attack events drive the
 * model's animator, and a changed preset is passed on to the handlers below its setter.
 */
#include "client/character/combat/scene_weapons.h"

#include <stdexcept>
#include <string>

#include "client/character/animation/animator_hashes.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/main_character_controller.h"
#include "client/character/components/player_input_flags.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

namespace weapons {

void Weapon::WeaponLocalPosition::SetLocalParams(engine::Transform& node) const {
  node.SetLocalPosition(_localPos);
  node.SetLocalEulerAngles(_localRot);
  node.SetLocalScale(_localScale);
}

// The attacker is a plain pointer taken from the controller, while the controller is held by a
// handle that can empty. Callers therefore test _controller before they use _attacker.
MainCharacterController* Weapon::FindController() {
  if (MainCharacterController* known = _controller.Get()) return known;
  MainCharacterController* found = GetGameObject().GetComponentInParent<MainCharacterController>(true);
  _controller = found;
  _attacker = found != nullptr ? &found->GetAttacker() : nullptr;
  return found;
}

void Weapon::Start() {
  _anim = GetGameObject().GetComponentInParent<engine::Animator>(true);
  if (FindController() == nullptr) {
    GetWorld().Log().LogWarning("Weapon " + GetGameObject().Name() + ": no MainCharacterController above it");
  }
}

void Weapon::SetEmptyWeapon() {
  if (_controller.Get() == nullptr) FindController();
  if (_controller.Get() != nullptr && _attacker != nullptr) _attacker->SetEmptyWeapon();
}

// The attacker was given this component at start, so it goes back to bare hands before the object
// is destroyed; the other order would leave it with a weapon that is going away.
void Weapon::DropWeapon() {
  SetEmptyWeapon();
  GetWorld().Destroy(GetGameObject());
}

void Melee::Start() {
  Weapon::Start();
  if (_controller.Get() == nullptr) return;
  _attacker->SetNewWeapon(_attack, this);
  engine::Animator* anim = _anim.Get();
  engine::Transform* bone = anim != nullptr ? anim->GetBoneTransform(_boneForWeapon) : nullptr;
  if (bone != nullptr) {
    GetTransform().SetParent(bone, false);
  } else {
    GetWorld().Log().LogWarning("Melee " + GetGameObject().Name() + ": the character has no bone for the weapon");
  }
  // The pose is relative to the parent, so it is set after the bone is attached. Without a bone it
  // applies under the parent the model already had.
  _weaponLocalPosition.SetLocalParams(GetTransform());
}

void Distance::Start() {
  Weapon::Start();
  MainCharacterController* controller = _controller.Get();
  if (controller == nullptr) return;
  if (engine::Transform* point = controller->GetAimer().GetWeaponPoint()) {
    GetTransform().SetParent(point, false);
  } else {
    GetWorld().Log().LogWarning("Distance " + GetGameObject().Name() + ": the character has no weapon aiming point");
  }
  engine::Transform& t = GetTransform();
  _weaponLocalPosition.SetLocalParams(t);
  // Shoot takes the mounted pose as its start, so this follows SetLocalParams; read sooner, the
  // values would be those from before mounting.
  _shoot.SetStartingParams(GetWorld(), t.LocalPosition(), t.LocalEulerAngles());
  _attacker->SetNewWeapon(_shoot, this);
}

void WeaponGetter::SetWeapon(engine::Transform& parent) {
  if (const engine::GameObject* original = _weaponPref.Get()) GetWorld().Instantiate(*original, &parent);
}

void WeaponGetter::Start() { SetWeapon(GetTransform()); }

// ---- Bullet ----

void Bullet::Start() {
  engine::World& world = GetWorld();
  const engine::Transform& t = GetTransform();
  _shootTime = world.Time().Time();
  const engine::Vector3 position = t.Position();
  // The first step, worked out before any move: at the default speed of 30 and a frame of 0.02 s
  // it is 0.6 forward and 0.0002 down.
  _newPos = position + (t.Forward() * _startingSpeed + engine::Vector3::Down() * _startingGravity) * world.Time().DeltaTime();
  _distance = engine::Vector3::Distance(position, _newPos);
}

void Bullet::LateUpdate() {
  engine::World& world = GetWorld();
  engine::Transform& t = GetTransform();
  const engine::Vector3 forward = t.Forward();
  const engine::Vector3 direction = forward.Magnitude() > 0.00001f ? forward.Normalized() : engine::Vector3::Zero();
  // The ray is as long as the step about to be taken, so a thin collider between two positions is
  // still met. Triggers are ignored.
  const auto hit = engine::PhysicsWorld::Of(world).Raycast(t.Position(), direction, _distance, _damageableLayers,
                                                             engine::QueryTriggerInteraction::Ignore);
  if (hit) {
    if (auto* damageable = hit->Collider->GetGameObject().GetComponentInParent<IDamageable>(true)) {
      damageable->Damage(cairn::Damage{}, &t);
    }
    if (const engine::GameObject* effect = _impactEffectPref.Get()) {
      engine::GameObject& copy =
          world.Instantiate(*effect, hit->Point, engine::Quaternion::FromToRotation(engine::Vector3::Up(), hit->Normal));
      world.Destroy(copy, _impactEffectLifeTime);
    }
    world.Destroy(GetGameObject());
  } else {
    // Turning comes before moving, since from _newPos itself there would be no direction to look
    // in. The next step then starts from the turned forward, which lets the drop build up.
    t.LookAt(_newPos);
    t.SetPosition(_newPos);
    // The step keeps its length from frame to frame; only the pull of gravity is added.
    const engine::Vector3 step =
        t.Forward() * _distance + engine::Vector3::Down() * (_startingGravity * world.Time().DeltaTime());
    _newPos = _newPos + step;
    _distance = step.Magnitude();
  }
  if (world.Time().Time() - _shootTime > _bulletLifeTime) world.Destroy(GetGameObject());
}

}  // namespace weapons

// ---- ZombieType ----

void ZombieType::Attacking(engine::Animator& anim, bool isAttack) {
  engine::World& world = GetWorld();
  PlayerInputFlags& input = PlayerInputFlags::Of(world);
  // Movement input and a released attack both go through StopAttacking, which gives IsCanMove
  // back; a plain return would leave the player's inputs held.
  if (!isAttack || input.IsInput) {
    StopAttacking(anim);
    return;
  }
  input.IsCanMove = false;
  MainCharacterController* player = MainCharacterController::PlayerMainCharacterController(world);
  if (player == nullptr) return;
  const engine::Vector3 at = GetTransform().Position();
  const float d = engine::Vector3::Distance(anim.PivotPosition(), at);
  // Forward when farther than 0.9 of the radius, back when nearer, at most full input.
  const float v = engine::Clamp(d - 0.9f * _attackRadius, -1.0f, 1.0f);
  Mover& mover = player->GetMover();
  mover._isSimpleRot = false;
  // With a radius of 3 the character stands still at 2.7: a distance of 5 gives 2.3, clamped to 1,
  // a distance of 3 gives 0.3, and 2 gives -0.7, a step back.
  mover._moveInput = engine::Vector3(0.0f, 0.0f, 1.0f) * v;
  mover._targetPos = at + _targetOffset;
  // The resting distance of 0.9 of the radius lies within reach, so a character that has settled
  // keeps swinging. Out of reach the weapon is still called, with false.
  if (Attacker::IAttackable* weapon = player->GetAttacker().GetWeapon()) weapon->Attacking(anim, d < _attackRadius);
}

void ZombieType::StopAttacking(engine::Animator& anim) {
  engine::World& world = GetWorld();
  if (MainCharacterController* player = MainCharacterController::PlayerMainCharacterController(world)) {
    if (Attacker::IAttackable* weapon = player->GetAttacker().GetWeapon()) weapon->Attacking(anim, false);
  }
  PlayerInputFlags::Of(world).IsCanMove = true;
}

// ---- AnimatedWeapon ----

void AnimatedWeapon::SetPlayState(bool play) {
  if (engine::Animator* a = _animator.Get()) a->SetBool(AnimatorHashes::WeaponAttack, play);
}

// The handlers are bound to this component, so OnDisable has to take off the same two; left on, a
// disabled model would go on reacting to attacks.
void AnimatedWeapon::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&AnimatedWeapon::OnAttackStart>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&AnimatedWeapon::OnAttackEnd>(this));
}

void AnimatedWeapon::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->HasGameEvents()) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&AnimatedWeapon::OnAttackStart>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&AnimatedWeapon::OnAttackEnd>(this));
}

void AnimatedWeapon::OnAttackStart(const AttackStateBehaviour::AttackStart& e) {
  engine::Animator* a = _animator.Get();
  if (a == nullptr) return;
  a->SetFloat(AnimatorHashes::AttackSpeed, e.AttackSpeed);
  a->SetTrigger(AnimatorHashes::WeaponAttack);
}

// ---- visual presets ----

void ParticleWeaponVisualChangeHandler::ChangeVisualByPreset(weapons::Weapon::WeaponVisualPreset preset) {
  using Preset = weapons::Weapon::WeaponVisualPreset;
  engine::Color color;
  switch (preset) {
    case Preset::Standard:
      color = StartColor;
      break;
    case Preset::Poison:
      color = StartColorPoison;
      break;
    case Preset::Bleeding:
      color = StartColorBleeding;
      break;
    default:
      throw std::out_of_range("ParticleWeaponVisualChangeHandler: no look for preset " +
                              std::to_string(static_cast<int>(preset)));
  }
  if (auto* particles = GetGameObject().GetComponent<engine::ParticleSystem>()) particles->SetStartColor(color);
}

void WeaponVisualPresetSetter::SetPreset(Preset preset) {
  for (VisualPresetChangeHandler* handler : GetGameObject().GetComponentsInChildren<VisualPresetChangeHandler>(true)) {
    handler->ChangeVisualByPreset(preset);
  }
  // Both fields are written after the handlers have run, so a handler that throws leaves them as
  // they were.
  _preset = preset;
  _currentPreset = preset;
}

// Both fields begin as Standard, so Update would see no change and the handlers would not hear of
// the first preset without this call.
void WeaponVisualPresetSetter::Start() { SetPreset(_preset); }

void WeaponVisualPresetSetter::Update() {
  if (_preset != _currentPreset) SetPreset(_preset);
}

}  // namespace cairn
