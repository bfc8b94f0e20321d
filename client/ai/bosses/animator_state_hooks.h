#pragma once
// Hooks on the states and sub-state machines of animator controllers: they keep the attack, use
// and idle bookkeeping of an animator consistent, pick random animation variants, pin the
// motorcycle poses to speed parameters, and tell the client when the player's attacks and uses
// start and end. Only the player's main animator (bool "IsMain" true) pushes events, so a rig
// of several animators reports each phase once; enemy rigs lack "IsMain" altogether, so it is
// asked for with HasParameter rather than read with a warning every time.
//
// Controllers name the hooks through AnimatorHookCatalog() (and the configured variants made
// with the Factory helpers below), in code or in their JSON documents. Random draws use the
// world's cosmetic random source.

#include <cstdint>
#include <string>
#include <vector>

#include "core/events/event.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/math/vector.h"

namespace cairn {

class RandomAnimBehaviour final : public engine::StateHook {
 public:
  struct Settings {
    std::string ParametrName = "attackAnimID";
    std::vector<int> StateIDArray = {0, 1, 2};
  };
  RandomAnimBehaviour();
  explicit RandomAnimBehaviour(Settings settings);
  static engine::StateHookFactory Factory(std::string name, Settings settings);
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;

 private:
  Settings settings_;
  std::int32_t hash_;
};

class AttackStateBehaviour final : public engine::StateHook {
 public:
  static const std::int32_t InAttackStateHash;

  // An attack animation of the player's main animator has started.
  struct AttackStart {
    float AttackSpeed = 0.0f;
    CAIRN_EVENT(AttackStart, "", AttackStateBehaviour);
  };
  // An attack state of the main animator was left.
  struct ChangeWeaponAnim {
    CAIRN_EVENT(ChangeWeaponAnim, "", AttackStateBehaviour);
  };
  // The main animator left the attack sub-state machine.
  struct AttackEnd {
    CAIRN_EVENT(AttackEnd, "", AttackStateBehaviour);
  };

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateMachineExit(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
};

class BotAttackStateBehaviour final : public engine::StateHook {
 public:
  static const std::int32_t AttackInProcess;  // the animator's "AttackInProcces"
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateMachineExit(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
};

class UsingStateBehaviour final : public engine::StateHook {
 public:
  static const std::int32_t InUseState;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateMachineExit(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
};

// Cross-fades a character that stands still, unstunned, to "Idle" every 5 s.
class IdleStateBehaviour final : public engine::StateHook {
 public:
  static constexpr float ChangeIdleTimer = 5.0f;
  static constexpr float AnimFloatCompasionDelta = 1e-8f;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;

 private:
  float time_ = 0.0f;
};

// Pins the state's clip each frame to the normalised time the float parameter gives.
class OnMotorcycleMovementBehaviour final : public engine::StateHook {
 public:
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};
class OnMotorcycleRotationBehaviour final : public engine::StateHook {
 public:
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

class OnMotorcycleStateBehaviour final : public engine::StateHook {
 public:
  explicit OnMotorcycleStateBehaviour(bool motorcycleOnEnterStateValueSetted = false)
      : value_(motorcycleOnEnterStateValueSetted) {}
  static engine::StateHookFactory Factory(std::string name, bool motorcycleOnEnterStateValueSetted);
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;

 private:
  bool value_;
};

class RandomAnimationStateBehaviour final : public engine::StateHook {
 public:
  struct Settings {
    std::string ParamName;
    int AnimationsCount = 0;
  };
  RandomAnimationStateBehaviour();
  explicit RandomAnimationStateBehaviour(Settings settings);
  static engine::StateHookFactory Factory(std::string name, Settings settings);
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;

 private:
  Settings settings_;
};

// While the animator is inside the hooked sub-state machine, a routine re-draws the float
// parameter after random intervals. The routine belongs to no component: it holds the animator
// by handle and ends once the animator is gone, inactive, or the machine was left (at the end of
// the wait it is in, which may still switch once).
class RandomTimeStateSwitchBehaviour final : public engine::StateHook {
 public:
  struct Settings {
    std::string ParamName;
    int AnimationsCount = 0;
    engine::Vector2 IntervalTimeRange;  // milliseconds: minimum, maximum
    float SwitchProbability = 0.0f;     // 0 to 1
  };
  RandomTimeStateSwitchBehaviour();
  explicit RandomTimeStateSwitchBehaviour(Settings settings);
  ~RandomTimeStateSwitchBehaviour() override;
  static engine::StateHookFactory Factory(std::string name, Settings settings);
  void OnStateMachineEnter(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
  void OnStateMachineExit(engine::Animator& animator, std::int32_t stateMachinePathHash) override;
  void UpdateInterval(engine::World& world);
  bool InCheck() const;
  int CurrentInterval() const;

 struct Shared;

 private:
  Settings settings_;
  std::shared_ptr<Shared> shared_;  // shared with the running routine, which may outlive the hook
};

// On the casting states of an enemy: "InMagicCast" is true while such a state plays.
class DoCastAnimatorHook final : public engine::StateHook {
 public:
  DoCastAnimatorHook();
  std::function<void()> OnStartCast;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// On the idle state: leaves it at once (to "SafeMoveTree") when the stick moves, an attack
// starts or a stun begins.
class ExitIdleBehaviour final : public engine::StateHook {
 public:
  static constexpr float AnimFloatCompasionDelta = 1e-8f;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// The hooks without settings, by their class names.
const engine::StateHookCatalog& AnimatorHookCatalog();

}  // namespace cairn
