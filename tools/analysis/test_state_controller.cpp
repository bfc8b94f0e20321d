/*
 * Drives two states through a state machine that exists only after Start; until then Update and
 * ChangeState do nothing. Each state logs its steps through its owner and asks the owner to switch
 * to its nextState.
 */
#include "tools/analysis/test_state_controller.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

engine::Input& InputOf(TestStateController& owner) { return engine::Input::Of(owner.GetWorld()); }

}  // namespace

TestStateController::TestStateController(const TestStateController& original)
    : engine::Behaviour(original),
      _initState(std::make_shared<TestInitState>()),
      _behState(std::make_shared<TestBehaviourState>()) {
  // The copy has state objects of its own and takes over just their targets. The machine is not
  // copied; the copy's Start builds one.
  _initState->nextState = original._initState->nextState;
  _behState->nextState = original._behState->nextState;
}

void TestStateController::Say(const char* line) { GetWorld().Log().Log(line); }

void TestStateController::Start() {
  FSM = std::make_unique<FSM::FiniteStateMachine<TestStateController, States>>(this);
  FSM->RegisterState(_initState);
  FSM->RegisterState(_behState);
  // Both states are registered by now, so the machine has the one asked for.
  ChangeState(States::Idle);
}

void TestStateController::Update() {
  if (FSM) FSM->Update();
}

void TestStateController::ChangeState(States newState) {
  if (FSM) FSM->ChangeState(newState);
}

void TestInitState::Enter() { _entity->Say("idle started"); }

void TestInitState::Execute() {
  // The line below is logged even when the switch was just made.
  if (InputOf(*_entity).GetKey(engine::KeyCode::Space)) _entity->ChangeState(nextState);
  _entity->Say(" idle executed");
}

void TestInitState::Exit() { _entity->Say("idle ended"); }

void TestBehaviourState::Enter() { _entity->Say("beh started"); }

void TestBehaviourState::Execute() {
  _entity->Say("beh executed");
  if (InputOf(*_entity).GetKeyUp(engine::KeyCode::Space)) _entity->ChangeState(nextState);
}

void TestBehaviourState::Exit() { _entity->Say("beh ended"); }

}  // namespace cairn
