#pragma once
// The state controller of the newer bosses: one state machine over the boss's listed states,
// with each state's entry count and time of its last entry or completed cast on the boss's own
// clock. The boss gives it its priority list and a states builder; a scan (MoveToNextState)
// enters the first listed state whose condition holds, so the list's order is the bosses'
// whole decision. The default state, Idle when listed and else the last one, is entered at once.
//
//   StateMachineController controller(boss, {CastRage, GroundAttack, MeleeAttack, Idle, Dead}, builder);
//   controller.StateChanged.Add([](AIStateType from, AIStateType to) { ... });
//   controller.UpdateState(clock);   // once a frame: the current state's Execute
//
// An entry is counted, stamped and announced even when the machine stays where it is (the
// current state forced again, or refused by a final state). Main thread only.

#include <memory>
#include <vector>

#include "client/ai/bosses/new_ai.h"
#include "client/ai/fsm/finite_state_machine.h"
#include "engine/scene/signal.h"

namespace cairn::new_ai {

struct StateInfo {
  AIStateType StateType = AIStateType::Idle;
  std::shared_ptr<IAIStateCondition> Condition;  // may be none
  float LastCastTime = 0;
  int CastCount = 0;
};

class StateMachineController final : public IAIStatesController {
 public:
  // Throws the machine's error when the default state has no state object.
  StateMachineController(IBot& bot, std::vector<AIStateType> states, IStatesBuilder& builder);
  StateMachineController(const StateMachineController&) = delete;
  StateMachineController& operator=(const StateMachineController&) = delete;

  // (previous type, new type) after every entry.
  engine::Signal<AIStateType, AIStateType> StateChanged;

  AIStateType CurrentStateType() const override { return _currentStateType; }
  void SetCurrentStateType(AIStateType type) { _currentStateType = type; }
  bool MoveToNextState() override;
  int GetStateCastCount(AIStateType type) const override;
  float GetTimeFromLastCast(AIStateType type) const override;

  void UpdateState(float time);
  // Enters a listed type; an unlisted one changes nothing.
  void ForceChangeState(AIStateType type);
  const std::vector<StateInfo>& StatesInfos() const { return _statesInfos; }
  AIStateType DefaultStateType() const { return _defaultStateType; }
  BossState* CurrentState() const { return _finiteStateMachine.GetCurrentState(); }

 private:
  bool CheckNextState();
  void ChangeTo(StateInfo& info);
  void UpdateCastTime(AIStateType type);
  StateInfo* InfoOf(AIStateType type);
  const StateInfo* InfoOf(AIStateType type) const;

  AIStateType _currentStateType = AIStateType::Idle;
  std::vector<AIStateType> _states;
  IBot& _bot;
  FSM::FiniteStateMachine<IBot, AIStateType> _finiteStateMachine;
  AIStateType _defaultStateType = AIStateType::Idle;
  std::vector<StateInfo> _statesInfos;
  AIStateType _nextStateType = AIStateType::Idle;
  float _timer = 0;
};

}  // namespace cairn::new_ai
