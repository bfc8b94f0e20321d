#pragma once
// A sample of the game's small state machine (client/ai/fsm/finite_state_machine.h): a scene
// component that switches between an idle and a behaviour state on the space key, logging each
// step. Holding the key in the idle state switches to the behaviour in that frame; releasing it
// there switches back. A developer's sample, not part of the game.

#include <cstdint>
#include <memory>

#include "client/ai/fsm/finite_state_machine.h"
#include "engine/scene/component.h"

namespace cairn {

class TestStateController;

enum class TestStates : int32_t { Idle = 0, SomeBehaviour = 1 };

class TestInitState final : public FSM::FSMState<TestStateController, TestStates> {
 public:
  TestStates StateID() const override { return TestStates::Idle; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  TestStates nextState = TestStates::SomeBehaviour;
};

class TestBehaviourState final : public FSM::FSMState<TestStateController, TestStates> {
 public:
  TestStates StateID() const override { return TestStates::SomeBehaviour; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  TestStates nextState = TestStates::Idle;
};

class TestStateController final : public engine::Behaviour {
 public:
  using States = TestStates;

  TestStateController() = default;
  TestStateController(const TestStateController& original);

  void ChangeState(States newState);
  FSM::FiniteStateMachine<TestStateController, States>* Machine() const { return FSM.get(); }
  void Say(const char* line);

  std::shared_ptr<TestInitState> _initState = std::make_shared<TestInitState>();
  std::shared_ptr<TestBehaviourState> _behState = std::make_shared<TestBehaviourState>();
  std::unique_ptr<FSM::FiniteStateMachine<TestStateController, States>> FSM;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace cairn
