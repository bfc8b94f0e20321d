// The state machine's change protocol as a table of scenarios over recording states (first
// change, self change, veto, change to none, reverting, nested changes), then the identifier
// errors for enum and class keys, unregistering and registering twice.

#include "client/ai/fsm/finite_state_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cairn {
namespace {

using FSM::FiniteStateMachine;
using FSM::FSMState;
using FSM::StateType;

// The one log that all states of a machine write to through their entity, so the order of calls
// across different states can be compared.
struct Owner {
  std::vector<std::string> log;
};

namespace BotAi {
// Dead is left unregistered by the fixture, which makes it a named value that the machine does not
// know.
enum class AllStates : int32_t { Idle = 0, Attack = 1, Stun = 2, Dead = 3 };
}  // namespace BotAi
using Id = BotAi::AllStates;

// Writes a line for each call the machine makes and can refuse to be left. Its hooks reach the log
// through _entity, so they may run only on a state that has been given its owner.
class RecordingState : public FSMState<Owner, Id> {
 public:
  RecordingState(Id id, std::string name) : _id(id), _name(std::move(name)) {}
  Id StateID() const override { return _id; }
  // Asked of the state being left. A null target means a change to none, and the log marks just
  // that case.
  bool ProceedTransition(FSMState* to) override {
    Log("proceed " + _name + (to ? "" : " to none"));
    return !veto;
  }
  void Enter() override {
    Log("enter " + _name);
    // Runs after the line is logged, so the lines of a nested change follow the line of the call
    // that caused it.
    if (onEnter) onEnter();
  }
  void Execute() override { Log("execute " + _name); }
  void Exit() override {
    Log("exit " + _name);
    if (onExit) onExit();
  }
  Owner* Entity() const { return _entity; }

  bool veto = false;
  std::function<void()> onEnter;
  std::function<void()> onExit;

 private:
  void Log(const std::string& line) { _entity->log.push_back(line); }
  Id _id;
  std::string _name;
};

// Gives each scenario its own machine with three registered states and none current. The owner is
// declared before the machine and so outlives it.
struct Fixture {
  Owner owner;
  FiniteStateMachine<Owner, Id> machine{&owner};
  std::map<std::string, std::shared_ptr<RecordingState>> states;

  Fixture() {
    for (auto [id, name] : {std::pair{Id::Idle, "idle"}, {Id::Attack, "attack"}, {Id::Stun, "stun"}}) {
      states[name] = std::make_shared<RecordingState>(id, name);
      machine.RegisterState(states[name]);
    }
  }
  // Uses at, so a misspelt name throws instead of quietly adding a null state.
  std::shared_ptr<RecordingState> operator[](const std::string& name) { return states.at(name); }
  // Finds the name by comparing objects, not identifiers. A current state that is not one of the
  // fixture's three gives "?", so a different object with the same identifier is noticed.
  std::string Current() const {
    for (const auto& [name, state] : states) {
      if (machine.GetCurrentState() == state.get()) return name;
    }
    return machine.GetCurrentState() ? "?" : "none";
  }
};

// A row passes when the result, the log, the current state and the state after a revert all match.
// The last column reveals what the machine kept as its previous state, which it is not asked for
// directly.
struct Scenario {
  const char* name;
  std::function<void(Fixture&)> setup;  // run before the log is cleared
  std::function<bool(Fixture&)> act;
  bool result;
  std::vector<std::string> log;
  std::string current;
  std::string afterRevert;  // the state current after one RevertToPreviousState
};

TEST(FiniteStateMachine, ChangeProtocol) {
  const std::vector<Scenario> scenarios = {
      {"first change only enters", [](Fixture&) {},
       [](Fixture& f) { return f.machine.ChangeState(f["idle"]); }, true, {"enter idle"}, "idle",
       "idle"},
      {"change to the current state does nothing",
       [](Fixture& f) {
         f.machine.ChangeState(f["idle"]);
         // Leaves idle as the previous state. If the change to itself recorded a previous state,
         // the revert would stay on attack instead of reaching idle.
         f.machine.ChangeState(f["attack"]);
       },
       [](Fixture& f) { return f.machine.ChangeState(f["attack"]); }, true, {}, "attack", "idle"},
      {"change exits before it enters", [](Fixture& f) { f.machine.ChangeState(f["idle"]); },
       [](Fixture& f) { return f.machine.ChangeState(f["attack"]); }, true,
       {"proceed idle", "exit idle", "enter attack"}, "attack", "idle"},
      {"a veto keeps current and previous",
       [](Fixture& f) {
         f.machine.ChangeState(f["idle"]);
         f.machine.ChangeState(f["attack"]);
         f["attack"]->veto = true;
       },
       [](Fixture& f) { return f.machine.ChangeState(f["stun"]); }, false, {"proceed attack"}, "attack",
       "idle"},
      {"a veto by id is silent",
       [](Fixture& f) {
         f.machine.ChangeState(f["idle"]);
         // Idle is the first state entered, so there is nothing to go back to and the revert is
         // expected to stay on idle.
         f["idle"]->veto = true;
       },
       [](Fixture& f) {
         f.machine.ChangeState(Id::Stun);
         // The result of a change by identifier is not examined. This fixed value fits the row's
         // signature, and the log and current state carry the check.
         return false;
       },
       false, {"proceed idle"}, "idle", "idle"},
      {"change to none exits and leaves none", [](Fixture& f) { f.machine.ChangeState(f["idle"]); },
       [](Fixture& f) { return f.machine.ChangeState(nullptr); }, true, {"proceed idle to none", "exit idle"},
       "none", "idle"},
      {"none to none is the same state", [](Fixture&) {},
       [](Fixture& f) { return f.machine.ChangeState(nullptr); }, true, {}, "none", "none"},
      {"a change in Enter runs inside the outer change",
       [](Fixture& f) {
         f.machine.ChangeState(f["idle"]);
         // Attack is already current when its Enter runs, so the nested change leaves attack for
         // stun. The outer change still reports success although stun is current when it returns.
         f["attack"]->onEnter = [&f] { f.machine.ChangeState(Id::Stun); };
       },
       [](Fixture& f) { return f.machine.ChangeState(f["attack"]); }, true,
       {"proceed idle", "exit idle", "enter attack", "proceed attack", "exit attack", "enter stun"}, "stun",
       "attack"},
      {"a change in Exit runs while the leaving state is current",
       [](Fixture& f) {
         f.machine.ChangeState(f["idle"]);
         // The nested change calls idle's Exit a second time, because idle is still current. The
         // flag lets the first call through and stops the second, which would otherwise recurse
         // without end. Stun is entered first, then the outer change carries on and enters attack
         // with no exit of stun.
         f["idle"]->onExit = [&f, nested = false]() mutable {
           if (!std::exchange(nested, true)) f.machine.ChangeState(Id::Stun);
         };
       },
       [](Fixture& f) { return f.machine.ChangeState(f["attack"]); }, true,
       {"proceed idle", "exit idle", "proceed idle", "exit idle", "enter stun", "enter attack"}, "attack",
       "idle"},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Fixture f;
    s.setup(f);
    // Drops the lines that the setup caused, so the expected log holds the calls of the tested
    // change alone.
    f.owner.log.clear();
    EXPECT_EQ(s.act(f), s.result);
    EXPECT_EQ(f.owner.log, s.log);
    EXPECT_EQ(f.Current(), s.current);
    for (auto& [name, state] : f.states) {
      // Vetoes and callbacks are removed before the revert, since a leftover one could block or
      // redirect it and hide which state was kept as previous.
      state->veto = false;
      state->onEnter = state->onExit = nullptr;
    }
    f.machine.RevertToPreviousState();
    EXPECT_EQ(f.Current(), s.afterRevert);
  }
}

TEST(FiniteStateMachine, RevertSwapsTheLastTwoAndUpdateExecutesTheCurrentOnce) {
  Fixture f;
  // With no state ever entered, both calls must do nothing rather than fail on a missing state.
  f.machine.Update();
  f.machine.RevertToPreviousState();
  EXPECT_TRUE(f.owner.log.empty());
  EXPECT_EQ(f["idle"]->Entity(), &f.owner);

  f.machine.ChangeState(Id::Idle);
  f.machine.ChangeState(Id::Attack);
  f.machine.RevertToPreviousState();
  EXPECT_EQ(f.Current(), "idle");
  // The first revert made attack the previous state, so a second one returns to it: the pair swaps
  // and is not a longer history.
  f.machine.RevertToPreviousState();
  EXPECT_EQ(f.Current(), "attack");
  f.owner.log.clear();
  f.machine.Update();
  EXPECT_EQ(f.owner.log, (std::vector<std::string>{"execute attack"}));

  // Forgets both the current and the previous state, so the update runs nothing and the revert
  // finds nothing. The log gains no exit line, so attack is dropped without its Exit.
  f.machine.Awake();
  f.machine.Update();
  f.machine.RevertToPreviousState();
  EXPECT_EQ(f.Current(), "none");
  EXPECT_EQ(f.owner.log, (std::vector<std::string>{"execute attack"}));
}

// Compares the whole message, letter for letter. An out_of_range is not a runtime_error, so it
// would pass this catch and fail the test as the wrong kind of error.
void ExpectUnknown(const std::function<void()>& change, const std::string& typeName) {
  try {
    change();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "There is no State assiciated with that definition " + typeName);
  }
}

TEST(FiniteStateMachine, UnknownIdentifierNamesTheIdentifierType) {
  Fixture f;
  // The second value has no name in the enum, but is a valid one because the underlying type is
  // fixed. Both must be reported with the bare type name, without its namespace.
  for (Id id : {Id::Dead, static_cast<Id>(77)}) {
    ExpectUnknown([&] { f.machine.ChangeState(id); }, "AllStates");
  }
  // A missing key inside a state's Enter or Exit is that state's fault, not an unknown state: it
  // reaches the caller as it was raised.
  for (const char* where : {"enter", "exit"}) {
    SCOPED_TRACE(where);
    Fixture g;
    g.machine.ChangeState(Id::Attack);
    // Throws out_of_range, the same error a lookup of an unregistered state in a map would raise.
    // The machine must not mistake one for the other.
    const auto fault = [] { std::map<int, int>().at(1); };
    if (std::string(where) == "enter") {
      g["idle"]->onEnter = fault;
    } else {
      g["attack"]->onExit = fault;
    }
    EXPECT_THROW(g.machine.ChangeState(Id::Idle), std::out_of_range);
  }

  // Unregistering the current state keeps it current and reachable only as an object.
  f["idle"]->onEnter = nullptr;
  f.machine.ChangeState(Id::Attack);
  f.machine.UnregisterState(*f["attack"]);
  EXPECT_EQ(f.Current(), "attack");
  f.machine.ChangeState(Id::Idle);
  ExpectUnknown([&] { f.machine.ChangeState(Id::Attack); }, "AllStates");
  // The change by object needs no lookup, so it works where the change by identifier just failed.
  EXPECT_TRUE(f.machine.ChangeState(f["attack"]));
  EXPECT_EQ(f.Current(), "attack");
}

TEST(FiniteStateMachine, RegisteringAnIdentifierTwiceFailsAndKeepsTheFirst) {
  Fixture f;
  auto second = std::make_shared<RecordingState>(Id::Idle, "second idle");
  EXPECT_THROW(f.machine.RegisterState(second), std::invalid_argument);
  f.machine.ChangeState(Id::Idle);
  // The second object would show here as "?", since Current compares objects.
  EXPECT_EQ(f.Current(), "idle");
}

// Machines keyed by each state's own class.
struct ClassOwner {
  int executed = 0;
};
class ClassKeyed : public FSMState<ClassOwner, StateType> {
 public:
  // Takes the class of the actual object, so this one override gives Patrol and Chase different
  // identifiers.
  StateType StateID() const override { return StateType::OfObject(*this); }
  void Execute() override { ++_entity->executed; }
};
class Patrol final : public ClassKeyed {};
class Chase final : public ClassKeyed {};

TEST(FiniteStateMachine, ClassKeyedStatesAndAutoRegistration) {
  ClassOwner owner;
  FiniteStateMachine<ClassOwner, StateType> machine(&owner);
  FSM::StateClasses<ClassOwner, StateType> classes;
  classes.Add<Patrol>();
  classes.Add<Chase>();
  // The filter lets Patrol alone into this machine, so Chase stays unknown to it although it is in
  // the list.
  classes.ProcessStatesAutoRegistration(machine, [](const StateType& t) { return t == StateType::Of<Patrol>(); });

  machine.ChangeState(StateType::Of<Patrol>());
  EXPECT_NE(dynamic_cast<Patrol*>(machine.GetCurrentState()), nullptr);
  machine.Update();
  EXPECT_EQ(owner.executed, 1);
  ExpectUnknown([&] { machine.ChangeState(StateType::Of<Chase>()); }, "StateType");

  // The same list fills a second machine, this time without a filter, so both classes can be
  // reached.
  FiniteStateMachine<ClassOwner, StateType> all(&owner);
  classes.ProcessStatesAutoRegistration(all);
  all.ChangeState(StateType::Of<Chase>());
  EXPECT_NE(dynamic_cast<Chase*>(all.GetCurrentState()), nullptr);
}

}  // namespace
}  // namespace cairn
