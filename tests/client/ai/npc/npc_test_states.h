#pragma once
// States and decisions built in code for the NPC machine's tests: each state writes what it is
// asked into a shared journal, each decision holds when its switch says so and counts its
// calls. An NPC object carries the state list and the controller; its components are a real
// player tracker and statistics with recording stand-ins in the places of movement, attack and
// visuals.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/npc_ai_states.h"
#include "client/ai/npc/npc_decision.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "client/character/components/pet_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_doubles.h"
#include "logic/items/equipment_defs.h"

namespace cairn::npctest {

using Journal = std::vector<std::string>;

class TestConfig : public IBaseStateConfig {
 public:
  bool IsSafe() const override { return true; }
};

// A config that also tells how near the player must come.
class NearConfig final : public TestConfig, public IFromPlayerConfig {
 public:
  float MinDistance() const override { return 5.0f; }
};

template <class Config = TestConfig>
class JournalState : public NPCState<Config> {
 public:
  Journal* Log = nullptr;
  int Enters = 0;
  void Enter() override {
    ++Enters;
    Write("enter ");
  }
  void Execute() override { Write("execute "); }
  void Exit() override { Write("exit "); }

 private:
  void Write(const std::string& what) {
    if (Log != nullptr) Log->push_back(what + this->StateName());
  }
};

class IdleState final : public JournalState<>, public IStartingState {};
class EvadeState final : public JournalState<>, public IStartingState {};
class PatrolState final : public JournalState<> {};
class ChaseState final : public JournalState<> {};
class AttackState final : public JournalState<NearConfig> {};
class DeadState final : public JournalState<> {};

// A simple cast state: the statistics keep a cast record of it.
class CastState final : public JournalState<>, public ICastableState {
 public:
  bool CanStartCast() override { return true; }
  void StartCast() override {}
  bool CanCast() override { return true; }
  void Cast() override {}
  bool CanFinishCast() override { return true; }
  void FinishCast() override {}
  const ICastableConfig* Config() const override { return nullptr; }
};

// Holds while its switch is on; writes each call to the journal.
class SwitchDecision final : public Decision {
 public:
  SwitchDecision(std::shared_ptr<bool> holds, Journal* log, std::string name)
      : _holds(std::move(holds)), _log(log), _name(std::move(name)) {}
  bool Decide(StateControllerComponents&, IState&, IState&) override {
    if (_log != nullptr) _log->push_back("decide " + _name);
    return *_holds;
  }

 private:
  std::shared_ptr<bool> _holds;
  Journal* _log;
  std::string _name;
};

// Reads the target's distance capability, as the player-near decision does.
class NeedsNearDecision final : public FSMDecision<IFromPlayerConfig> {
 public:
  bool Decide(StateControllerComponents&, IState&, IState&) override { return false; }
};

// A transition from one state to another; returns the switch of its decision (off).
inline std::shared_ptr<bool> Link(IState& from, IState& to, Journal* log = nullptr, std::string name = "") {
  auto holds = std::make_shared<bool>(false);
  if (name.empty()) name = from.StateName() + ">" + to.StateName();
  dynamic_cast<NPCStateBase&>(from).AddTransition(
      std::make_unique<FSMTransition>(&from, &to, std::make_unique<SwitchDecision>(holds, log, name)));
  return holds;
}

// The names of a state's targets, in order.
inline std::vector<std::string> TargetsOf(IState& state) {
  std::vector<std::string> names;
  for (const auto& t : state.Transitions()) names.push_back(t->To()->StateName());
  return names;
}

// An AI component that writes its updates to the journal.
class RecordingComponent final : public AIComponent {
 public:
  RecordingComponent(Journal& log, std::string name) : _log(&log), _name(std::move(name)) {}
  void Update(float) override { _log->push_back("update " + _name); }

 private:
  Journal* _log;
  std::string _name;
};

// The bundle of the tests: the real tracker and statistics around three recording stand-ins.
inline StateController::BuildComponents RecordingComponents(Journal& log) {
  return [&log](StateController& controller) {
    auto c = std::make_unique<StateControllerComponents>();
    testsupport::TestNpcBody* body = controller.GetComponent<testsupport::TestNpcBody>();
    if (body == nullptr) body = &controller.GetGameObject().AddComponent<testsupport::TestNpcBody>();
    c->PlayerTracker = c->Keep(std::make_unique<PlayerTracker>(*body, controller));
    c->StateStatistics = c->Keep(std::make_unique<StatesRuntimeStatistics>(controller, controller));
    c->Activity = c->Keep(std::make_unique<ComponentsActivityHandler>());
    c->AllAIComponents = {c->PlayerTracker, c->Keep(std::make_unique<RecordingComponent>(log, "movement")),
                          c->Keep(std::make_unique<RecordingComponent>(log, "attack")),
                          c->Keep(std::make_unique<RecordingComponent>(log, "visuals")), c->StateStatistics};
    for (AIComponent* component : c->AllAIComponents) c->Activity->AddComponent(*component);
    c->Activity->ChangeActivity(true);
    return c;
  };
}

template <class S>
std::shared_ptr<S> Make(Journal& log) {
  auto state = std::make_shared<S>();
  state->Log = &log;
  return state;
}

// A state of class S holding config; the test fails when S cannot hold it.
template <class S, class C>
std::shared_ptr<S> Make(std::shared_ptr<C> config) {
  auto state = std::make_shared<S>();
  EXPECT_TRUE(state->SetConfig(std::move(config)));
  return state;
}

}  // namespace cairn::npctest
