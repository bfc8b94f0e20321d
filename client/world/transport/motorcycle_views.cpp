/*
 * Turns what the motorcycle's ride and physics driver report into poses and sounds. Collisions
 * pass through a speed test and come out as one of two crash signals, hard or meat. The animator
 * and the sound player subscribe to those signals, to the mover's and to the ride's while they are
 * enabled, and neither knows of the other. Pose changes go through a sync context that is bound
 * once to the player's animation switcher, sounds through an object sound controller. Control
 * flows one way, since nothing here drives the bike. AddMotorcycleViews wires it all onto a root
 * that already carries the ride and the mover.
 */
#include "client/world/transport/motorcycle_views.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/combat/damageable.h"
#include "client/sound/object_sound_controller.h"
#include "client/sound/object_sound_settings.h"
#include "client/character/player_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

// These strings must match the parameter and state names in MotorcycleController letter for
// letter. The two lists are joined only by the hash, so renaming one side alone leaves the
// handlers addressing a name the controller does not have.
const int32_t MotorcycleAnimator::kOnMotorcycle = engine::Animator::StringToHash("OnMotorcycle");
const int32_t MotorcycleAnimator::kOnMotorcycleInstance = engine::Animator::StringToHash("OnMotorcycleInstance");
const int32_t MotorcycleAnimator::kMotoMoveSpeed = engine::Animator::StringToHash("MotoMoveSpeed");
const int32_t MotorcycleAnimator::kMotoRotateSpeed = engine::Animator::StringToHash("MotoRotateSpeed");
const int32_t MotorcycleAnimator::kForward = engine::Animator::StringToHash("MotorcycleForward");
const int32_t MotorcycleAnimator::kBack = engine::Animator::StringToHash("MotorcycleBack");
const int32_t MotorcycleAnimator::kRight = engine::Animator::StringToHash("MotorcycleRight");
const int32_t MotorcycleAnimator::kLeft = engine::Animator::StringToHash("MotorcycleLeft");
const int32_t MotorcycleAnimator::kCrash = engine::Animator::StringToHash("MotorcycleCrash");

namespace {

// The bike's own animator: the ride's parameters and the states they pose.
engine::ControllerPtr MotorcycleController() {
  // The states get no transitions here: the handlers enter the direction and crash states by name
  // through PlayAnimation, and the parameters are set beside them.
  engine::AnimatorControllerDefinition d;
  d.Name = "Motorcycle";
  const auto parameter = [&d](const char* name, engine::AnimatorParameterType type) {
    engine::AnimatorParameterDefinition p;
    p.Name = name;
    p.Type = type;
    d.Parameters.push_back(p);
  };
  parameter("OnMotorcycle", engine::AnimatorParameterType::Bool);
  parameter("OnMotorcycleInstance", engine::AnimatorParameterType::Trigger);
  parameter("MotoMoveSpeed", engine::AnimatorParameterType::Float);
  parameter("MotoRotateSpeed", engine::AnimatorParameterType::Float);
  engine::AnimatorLayerDefinition base;
  base.Name = "Base";
  base.Machine.DefaultState = "Idle";
  // Each name serves as both clip and state, and the state finds its clip by that name, so the two
  // must stay equal.
  for (const char* name : {"Idle", "MotorcycleForward", "MotorcycleBack", "MotorcycleRight", "MotorcycleLeft", "MotorcycleCrash"}) {
    engine::AnimationClip clip;
    clip.Name = name;
    clip.Length = 1.0f;
    d.Clips.push_back(clip);
    engine::AnimatorStateDefinition state;
    state.Name = name;
    state.Clip = name;
    // The string_view makes this a comparison of text; two plain char pointers would be compared
    // by address. The crash plays once, the other five states loop.
    state.Loop = std::string_view(name) != "MotorcycleCrash";
    base.Machine.States.push_back(state);
  }
  d.Layers.push_back(std::move(base));
  return engine::AnimatorController::Build(std::move(d));
}

}  // namespace

// ---- MotorcycleCrashDetector ----

void MotorcycleCrashDetector::OnCollisionEnter(const engine::Collision& collision) {
  Classify(collision.Collider != nullptr ? &collision.Collider->GetGameObject() : nullptr);
}

// The limit is held against the squared speed, so a value of 9 means a speed of 3, and a hit at
// exactly the limit counts as a crash. A null object, from a collision without a collider, falls
// through to the hard crash.
void MotorcycleCrashDetector::Classify(const engine::GameObject* other) {
  const MotorcycleMover* mover = _mover.Get();
  if (mover == nullptr || mover->GetSqrMoveSpeed() < _speedValueForCrash) return;
  if (other != nullptr && other->GetComponent<IDamageable>() != nullptr) {
    OnCrashMeat.Raise();
  } else {
    OnCrashHard.Raise();
  }
}

// ---- MotorcycleAnimator ----

MotorcycleAnimator::MotorcycleAnimator(const MotorcycleAnimator& original)
    : engine::Behaviour(original),
      _animatorSyncContext(original._animatorSyncContext),
      _motorcycle(original._motorcycle),
      _mover(original._mover),
      _crashDetector(original._crashDetector),
      _stepAnimation(original._stepAnimation),
      _animationMoveForwardSpeedBorder(original._animationMoveForwardSpeedBorder),
      _animationMoveBackSpeedBorder(original._animationMoveBackSpeedBorder),
      _animationRotationSpeedBorder(original._animationRotationSpeedBorder) {}

// Each subscription stores its own remover in connections_, which OnDisable runs. Turning the
// component off and on again therefore leaves one handler per signal, not two. A source that is
// unset at this moment is skipped and not looked for again until the next enable.
void MotorcycleAnimator::OnEnable() {
  const engine::Ref<MotorcycleAnimator> self(this);
  const auto attach = [this](engine::Signal<>& signal, void (MotorcycleAnimator::*handler)()) {
    // The handler holds a Ref instead of a bare this, so a signal raised after the component has
    // gone finds null and does nothing.
    const engine::Signal<>::Connection id = signal.Add([self = engine::Ref<MotorcycleAnimator>(this), handler] {
      if (MotorcycleAnimator* animator = self.Get()) (animator->*handler)();
    });
    // Capturing the signal by reference binds to the signal object itself, not to the parameter,
    // so the remover still works after attach has returned.
    connections_.push_back([&signal, id] { signal.Remove(id); });
  };
  // OnMove and OnRotate carry a direction and a squared speed, which attach cannot take as it
  // handles signals without arguments; they are connected by hand with the same guard.
  if (MotorcycleMover* mover = _mover.Get()) {
    const auto onMove = mover->OnMove.Add([self](MotorcycleMover::MoveDirection d, float s) {
      if (MotorcycleAnimator* animator = self.Get()) animator->PlayOnMoveAnimation(d, s);
    });
    connections_.push_back([mover, onMove] { mover->OnMove.Remove(onMove); });
    const auto onRotate = mover->OnRotate.Add([self](MotorcycleMover::RotationDirection d, float s) {
      if (MotorcycleAnimator* animator = self.Get()) animator->PlayOnRotateAnimation(d, s);
    });
    connections_.push_back([mover, onRotate] { mover->OnRotate.Remove(onRotate); });
    attach(mover->OnStop, &MotorcycleAnimator::StopAnimations);
  }
  if (MotorcycleCrashDetector* crash = _crashDetector.Get()) {
    attach(crash->OnCrashHard, &MotorcycleAnimator::PlayCrashAnimation);
    attach(crash->OnCrashMeat, &MotorcycleAnimator::PlayCrashAnimation);
  }
  if (Motorcycle* bike = _motorcycle.Get()) {
    attach(bike->OnGetInImmediately, &MotorcycleAnimator::PlayGetInImmediatelyAnimation);
    attach(bike->OnGetInStart, &MotorcycleAnimator::PlayGetInAnimation);
    attach(bike->OnGetOutStart, &MotorcycleAnimator::PlayGetOutAnimation);
  }
}

void MotorcycleAnimator::OnDisable() {
  // The sources outlive the handlers only while they live themselves: every one is on this bike.
  for (const auto& detach : connections_) detach();
  // Without the clear, the next disable would run removers for connections that are already gone.
  connections_.clear();
}

void MotorcycleAnimator::Update() {
  // Bound once, to the first animation switcher on the player, as soon as the player is up.
  if (bound_) return;
  MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get();
  PlayerController* player = PlayerController::Instance(GetWorld());
  if (context == nullptr || player == nullptr || !player->IsInitialized()) return;
  // Set before the switcher is looked up, so a player without one is not searched again every
  // frame. The copy constructor leaves the flag out, so a copied bike does its own binding.
  bound_ = true;
  if (IAnimationSwitcher* switcher = player->GetGameObject().GetComponentInChildren<IAnimationSwitcher>()) {
    context->Bind(*switcher);
  }
}

// The ride is not recorded in a member but read back from the main animator's bool, which the
// get-in handler sets and the get-out handler clears. Move and turn poses thus cease as soon as
// getting out starts, even if the body is still rolling. The main animator is tested first because
// the query needs one.
bool MotorcycleAnimator::Riding() {
  MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get();
  return context != nullptr && context->GetMainAnimator() != nullptr && context->ExecuteForMainGetBool(kOnMotorcycle);
}

void MotorcycleAnimator::PlayGetInAnimation() {
  if (MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get()) context->ExecuteSetBool(kOnMotorcycle, true);
}

void MotorcycleAnimator::PlayGetOutAnimation() {
  if (MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get()) context->ExecuteSetBool(kOnMotorcycle, false);
}

void MotorcycleAnimator::PlayGetInImmediatelyAnimation() {
  if (MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get()) context->ExecuteSetTrigger(kOnMotorcycleInstance);
}

void MotorcycleAnimator::PlayCrashAnimation() {
  if (MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get()) context->PlayAnimation(kCrash);
}

// The smoothed values are cleared along with the parameters. If a forward value of 3 were left
// over, the next ride backwards would start by easing down from 3 and show the forward pose until
// it passed zero.
void MotorcycleAnimator::StopAnimations() {
  _moveSpeedForAnimation = 0.0f;
  _rotationSpeedForAnimation = 0.0f;
  if (MotorcycleAnimatorSyncContext* context = _animatorSyncContext.Get()) {
    context->ExecuteSetFloat(kMotoMoveSpeed, 0.0f);
    context->ExecuteSetFloat(kMotoRotateSpeed, 0.0f);
  }
}

void MotorcycleAnimator::PlayOnMoveAnimation(MotorcycleMover::MoveDirection direction, float sqrSpeed) {
  if (!Riding()) return;
  // Riding has just shown the context to be non-null, hence the dereference without a test.
  MotorcycleAnimatorSyncContext& context = *_animatorSyncContext.Get();
  // The mover raises its signal once per physics step, so the fixed delta is the matching time.
  // The upper clamp keeps a large rate from overshooting the target.
  const float step = std::clamp(_stepAnimation * GetWorld().Time().FixedDeltaTime(), 0.0f, 1.0f);
  const float target = static_cast<float>(static_cast<int32_t>(direction)) * sqrSpeed;
  _moveSpeedForAnimation += (target - _moveSpeedForAnimation) * step;
  const bool ahead = _moveSpeedForAnimation > 0.0f;
  context.PlayAnimation(ahead ? kForward : kBack);
  const float border = ahead ? _animationMoveForwardSpeedBorder : _animationMoveBackSpeedBorder;
  // The value is a squared speed, so the border is squared too: with a border of 2, a value of
  // -0.4 gives 0.4 / 4 = 0.1. The parameter carries size only, from 0 to 1, and the state carries
  // the direction.
  context.ExecuteSetFloat(kMotoMoveSpeed, std::min(1.0f, std::abs(_moveSpeedForAnimation) / (border * border)));
}

// Works as the move handler does, with right positive, left negative and one border for both
// sides. With a step of 0.5, a value of 0.5 and a left turn at squared speed 1, the value becomes
// -0.25 and the left state plays.
void MotorcycleAnimator::PlayOnRotateAnimation(MotorcycleMover::RotationDirection direction, float sqrSpeed) {
  if (!Riding()) return;
  MotorcycleAnimatorSyncContext& context = *_animatorSyncContext.Get();
  const float step = std::clamp(_stepAnimation * GetWorld().Time().FixedDeltaTime(), 0.0f, 1.0f);
  const float target = static_cast<float>(static_cast<int32_t>(direction)) * sqrSpeed;
  _rotationSpeedForAnimation += (target - _rotationSpeedForAnimation) * step;
  context.PlayAnimation(_rotationSpeedForAnimation > 0.0f ? kRight : kLeft);
  const float border = _animationRotationSpeedBorder;
  context.ExecuteSetFloat(kMotoRotateSpeed, std::min(1.0f, std::abs(_rotationSpeedForAnimation) / (border * border)));
}

// ---- MotorcycleSoundPlayer ----

MotorcycleSoundPlayer::MotorcycleSoundPlayer(const MotorcycleSoundPlayer& original)
    : engine::Behaviour(original),
      _soundController(original._soundController),
      _motorcycle(original._motorcycle),
      _mover(original._mover),
      _crashDetector(original._crashDetector) {}

void MotorcycleSoundPlayer::OnEnable() {
  const auto attach = [this](engine::Signal<>& signal, void (MotorcycleSoundPlayer::*handler)()) {
    const engine::Signal<>::Connection id = signal.Add([self = engine::Ref<MotorcycleSoundPlayer>(this), handler] {
      if (MotorcycleSoundPlayer* player = self.Get()) (player->*handler)();
    });
    connections_.push_back([&signal, id] { signal.Remove(id); });
  };
  // These two signals mark driving input beginning and ending, so the run sound follows the
  // rider's input and not the speed: a bike coasting without input has none.
  if (MotorcycleMover* mover = _mover.Get()) {
    attach(mover->OnMoveStart, &MotorcycleSoundPlayer::PlayMoveSound);
    attach(mover->OnMoveStop, &MotorcycleSoundPlayer::StopMoveSound);
  }
  if (MotorcycleCrashDetector* crash = _crashDetector.Get()) {
    attach(crash->OnCrashHard, &MotorcycleSoundPlayer::PlayHardCrashSound);
    attach(crash->OnCrashMeat, &MotorcycleSoundPlayer::PlayMeatCrashSound);
  }
  if (Motorcycle* bike = _motorcycle.Get()) {
    attach(bike->OnGetInStart, &MotorcycleSoundPlayer::PlayMotorcycleGetInSound);
    attach(bike->OnGetInFinished, &MotorcycleSoundPlayer::PlayMotorcycleIdleSound);
    attach(bike->OnGetOutStart, &MotorcycleSoundPlayer::PlayMotorcycleGetOutSound);
  }
}

void MotorcycleSoundPlayer::OnDisable() {
  for (const auto& detach : connections_) detach();
  connections_.clear();
}

namespace {
using MotoSound = SoundSettingsObject::SoundType;
}  // namespace

void MotorcycleSoundPlayer::PlayMotorcycleGetInSound() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(MotoSound::MotoStart);
}
// The idle sound is asked for once, when getting in has finished, and stopped only on getting out.
// StopMoveSound does not ask for it again.
void MotorcycleSoundPlayer::PlayMotorcycleIdleSound() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(MotoSound::MotoIdle);
}
void MotorcycleSoundPlayer::PlayMoveSound() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(MotoSound::MotoRun);
}
void MotorcycleSoundPlayer::StopMoveSound() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Stop(MotoSound::MotoRun);
}
void MotorcycleSoundPlayer::PlayMotorcycleGetOutSound() {
  ObjectSoundController* sounds = _soundController.Get();
  if (sounds == nullptr) return;
  // The run sound is stopped here as well, so getting out does not depend on the mover having
  // reported the end of input first.
  sounds->Stop(MotoSound::MotoRun);
  sounds->Stop(MotoSound::MotoIdle);
  sounds->Play(MotoSound::MotoStop);
}
void MotorcycleSoundPlayer::PlayHardCrashSound() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(MotoSound::MotoHitHard);
}
void MotorcycleSoundPlayer::PlayMeatCrashSound() {
  if (ObjectSoundController* sounds = _soundController.Get()) sounds->Play(MotoSound::MotoHitMeat);
}

void AddMotorcycleViews(engine::GameObject& root) {
  // Both must already be on the root. A null result is stored as it is, and the views then skip
  // that source when they are enabled.
  Motorcycle* bike = root.GetComponent<Motorcycle>();
  MotorcycleMover* mover = root.GetComponent<MotorcycleMover>();
  MotorcycleCrashDetector& crash = root.AddComponent<MotorcycleCrashDetector>();
  crash._mover = mover;
  // The bike's own animator is the context's main one; the rider's joins it once bound.
  root.AddComponent<engine::Animator>().SetController(MotorcycleController());
  root.AddComponent<MotorcycleAnimationSwitcher>();
  MotorcycleAnimator& animator = root.AddComponent<MotorcycleAnimator>();
  animator._animatorSyncContext = &root.AddComponent<MotorcycleAnimatorSyncContext>();
  // The references are filled in after the component is added, while OnEnable connects only to
  // those set by then. The wiring must therefore be complete before the views are enabled; the
  // sound player below depends on the same order.
  animator._motorcycle = bike;
  animator._mover = mover;
  animator._crashDetector = &crash;
  ObjectSoundController& sounds = root.AddComponent<ObjectSoundController>();
  sounds.SetSoundSettings(MotorcycleSoundSettings());
  MotorcycleSoundPlayer& player = root.AddComponent<MotorcycleSoundPlayer>();
  player._soundController = &sounds;
  player._motorcycle = bike;
  player._mover = mover;
  // The animator and the sound player share one detector, so a single collision gives both the
  // same verdict.
  player._crashDetector = &crash;
}

}  // namespace cairn
