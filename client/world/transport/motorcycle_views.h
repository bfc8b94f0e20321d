#pragma once
// What the player sees of a ride: the rider's and the bike's animations from the ride's and the
// mover's callbacks, and collisions at speed told apart into a hard crash and a crash into a
// creature (no damage is dealt). Neither changes game state.
//
//   MotorcycleAnimator       binds the bike's animation context to the player once the player is
//                            up; "OnMotorcycle" on getting in and off getting out; the move and
//                            turn states posed by smoothed speeds while the rider sits
//   MotorcycleCrashDetector  a collision at a squared speed of at least _speedValueForCrash
//   MotorcycleSoundPlayer    the engine's and the crashes' sounds
//
// Handlers are attached when a component is enabled and detached when it is disabled. Main
// thread and the physics step only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/world/transport/motorcycle.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {

class MotorcycleAnimatorSyncContext;
class ObjectSoundController;

class MotorcycleCrashDetector final : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  MotorcycleCrashDetector() = default;
  MotorcycleCrashDetector(const MotorcycleCrashDetector& original)
      : engine::Behaviour(original), _mover(original._mover), _speedValueForCrash(original._speedValueForCrash) {}

  engine::Ref<MotorcycleMover> _mover;
  float _speedValueForCrash = 4.0f;  // squared speed

  engine::Signal<> OnCrashHard;
  engine::Signal<> OnCrashMeat;

  void OnCollisionEnter(const engine::Collision& collision) override;
  // The crash of a collision with other at the mover's speed now: none below the threshold.
  void Classify(const engine::GameObject* other);
};

class MotorcycleAnimator final : public engine::Behaviour {
 public:
  static const int32_t kOnMotorcycle;
  static const int32_t kOnMotorcycleInstance;
  static const int32_t kMotoMoveSpeed;
  static const int32_t kMotoRotateSpeed;
  static const int32_t kForward;
  static const int32_t kBack;
  static const int32_t kRight;
  static const int32_t kLeft;
  static const int32_t kCrash;

  MotorcycleAnimator() = default;
  MotorcycleAnimator(const MotorcycleAnimator& original);

  engine::Ref<MotorcycleAnimatorSyncContext> _animatorSyncContext;
  engine::Ref<Motorcycle> _motorcycle;
  engine::Ref<MotorcycleMover> _mover;
  engine::Ref<MotorcycleCrashDetector> _crashDetector;
  float _stepAnimation = 5.0f;  // per second
  float _animationMoveForwardSpeedBorder = 2.0f;
  float _animationMoveBackSpeedBorder = 1.0f;
  float _animationRotationSpeedBorder = 2.0f;

  void PlayGetInAnimation();
  void PlayGetOutAnimation();
  void PlayGetInImmediatelyAnimation();
  void PlayCrashAnimation();
  void StopAnimations();
  void PlayOnMoveAnimation(MotorcycleMover::MoveDirection direction, float sqrSpeed);
  void PlayOnRotateAnimation(MotorcycleMover::RotationDirection direction, float sqrSpeed);
  float MoveSpeedForAnimation() const { return _moveSpeedForAnimation; }
  float RotationSpeedForAnimation() const { return _rotationSpeedForAnimation; }
  bool IsBound() const { return bound_; }
  // The handlers attached now, over every callback it listens to.
  std::size_t HandlerCount() const { return connections_.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Riding();
  std::vector<std::function<void()>> connections_;  // each detaches one handler
  float _moveSpeedForAnimation = 0.0f;
  float _rotationSpeedForAnimation = 0.0f;
  bool bound_ = false;
};

// What the player hears of a ride: the engine's start, idle, run and stop, and the two crashes,
// through the bike's sound controller.
class MotorcycleSoundPlayer final : public engine::Behaviour {
 public:
  MotorcycleSoundPlayer() = default;
  MotorcycleSoundPlayer(const MotorcycleSoundPlayer& original);

  engine::Ref<ObjectSoundController> _soundController;
  engine::Ref<Motorcycle> _motorcycle;
  engine::Ref<MotorcycleMover> _mover;
  engine::Ref<MotorcycleCrashDetector> _crashDetector;

  void PlayMotorcycleGetInSound();
  void PlayMotorcycleIdleSound();
  void PlayMoveSound();
  void StopMoveSound();
  void PlayMotorcycleGetOutSound();
  void PlayHardCrashSound();
  void PlayMeatCrashSound();
  std::size_t HandlerCount() const { return connections_.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::function<void()>> connections_;  // each detaches one handler
};

void AddMotorcycleViews(engine::GameObject& root);

}  // namespace cairn
