// Whole NPC templates read through the real reader: states by their tags with configs, switches
// and transitions found by name, the any-state, every decision's tag, a fresh set per NPC, a
// table of malformed templates refused with the template's name and the place, and a template
// among the resources carried by an enemy's scene template into a running controller (or, with a
// decision its config cannot serve, into one that never starts).

#include "client/ai/npc/npc_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/any_state.h"
#include "client/ai/npc/complex_npc_state.h"
#include "client/ai/npc/npc_decisions.h"
#include "client/ai/npc/state_config_types.h"
#include "client/ai/npc/state_configs.h"
#include "engine/resources/resources.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace npctest;
using Names = std::vector<std::string>;

// A composed state: it holds only a patrol config.
class RoamState final : public ComplexNPCState<PatrolStateConfig> {};

// The configs and the machine's own classes, with the test states in place of the game's.
std::shared_ptr<NpcTemplateRegistry> Registry() {
  // Each call builds a new registry, so a test that adds a tag of its own, as the one with
  // OtherIdleState does, leaves the other tests' registries unchanged. It is held by a shared_ptr
  // because NpcTemplateAsset and AddNpcTemplate are given it in that form, while ReadNpcTemplate
  // takes it by reference.
  auto registry = std::make_shared<NpcTemplateRegistry>();
  RegisterStateConfigTypes(*registry);
  RegisterNpcMachineTypes(*registry);
  // The second argument is the tag a document writes under "type". It is a separate string from
  // the state's name, so a transition to this state says "Idle", not "IdleState".
  RegisterNpcState<IdleState>(*registry, "IdleState");
  RegisterNpcState<ChaseState>(*registry, "ChaseState");
  RegisterNpcState<AttackState>(*registry, "AttackState");
  RegisterNpcState<DeadState>(*registry, "DeadState");
  // RoamState holds a PatrolStateConfig and nothing else, which the refusal table relies on:
  // giving it an IdleStateConfig or null is an error, while the test states on JournalState accept
  // null.
  RegisterNpcState<RoamState>(*registry, "RoamState");
  return registry;
}

// The names keep the order of the list, so comparing them with an expected list checks order and
// count as well as spelling.
Names NamesOf(const std::vector<std::shared_ptr<IState>>& states) {
  Names names;
  for (const auto& s : states) names.push_back(s->StateName());
  return names;
}

// The cast is to a reference, so a transition of another class throws std::bad_cast and fails the
// test instead of returning a null. typeid is applied to a reference to the interface, which
// yields the class of the actual decision object and not IDecision itself.
std::string DecisionClass(const ITransition& transition) {
  const IDecision& decision = dynamic_cast<const FSMTransition&>(transition).Decision();
  return StateClassName(typeid(decision));
}

// Several targets are named before they are defined: the any-state leads to Dead, the last state,
// and Idle leads to Chase two entries further on. Targets must therefore be found whatever the
// order of the states. The three ways to treat a config also appear here: given for Roam, null for
// Chase, absent for Idle, Attack and Dead.
constexpr const char* kCrab = R"({"type": "NpcTemplate",
  "anyState": {"type": "AnyState", "transitions": [
    {"type": "FSMTransition", "to": "Dead", "decision": {"type": "IsDeadDecision"}}]},
  "states": [
    {"type": "IdleState", "transitions": [
      {"type": "FSMTransition", "to": "Chase", "decision": {"type": "FindPlayerDecision"}},
      {"type": "FSMTransition", "to": "Idle", "decision": {"type": "AfterDamageDecision"}}]},
    {"type": "RoamState", "config": {"type": "PatrolStateConfig", "_patrolData": {"type": "PatrolData", "StuckTimeToRenewTarget": 7}}},
    {"type": "ChaseState", "blockIn": true, "config": null,
     "transitions": [{"type": "FSMTransition", "to": "Attack", "decision": {"type": "PlayerNearDecision"}}]},
    {"type": "AttackState", "blockOut": true},
    {"type": "DeadState", "blockIn": false, "blockOut": true}]})";

TEST(NpcMachineTemplate, ReadsStatesTheirConfigsAndTransitionsByName) {
  const auto registry = Registry();
  const AuthoredStates crab = ReadNpcTemplate(*registry, "crab", kCrab);
  ASSERT_NE(crab.AnyState, nullptr);
  EXPECT_NE(dynamic_cast<AnyState*>(crab.AnyState.get()), nullptr);
  EXPECT_EQ(NamesOf(crab.States), (Names{"Idle", "Roam", "Chase", "Attack", "Dead"}));
  // These references borrow from crab.States, which keeps the states alive until the test ends.
  // The indexes follow the order in the document, checked by the line above, so inserting a state
  // into kCrab shifts them.
  IState& idle = *crab.States[0];
  IState& roam = *crab.States[1];
  IState& chase = *crab.States[2];
  IState& attack = *crab.States[3];
  IState& dead = *crab.States[4];

  ASSERT_EQ(crab.AnyState->Transitions().size(), 1u);
  // Pointers are compared here, not names: the transition has to lead to the very object in the
  // list, since a second Dead state built on the side would have the same name.
  EXPECT_EQ(crab.AnyState->Transitions()[0]->To(), &dead);
  EXPECT_EQ(DecisionClass(*crab.AnyState->Transitions()[0]), "IsDeadDecision");
  EXPECT_EQ(TargetsOf(idle), (Names{"Chase", "Idle"}));
  // A state may lead to itself; the name is looked up among all states of the template, including
  // the one that owns the transition.
  EXPECT_EQ(idle.Transitions()[1]->To(), &idle);
  EXPECT_EQ(DecisionClass(*idle.Transitions()[0]), "FindPlayerDecision");
  EXPECT_EQ(DecisionClass(*idle.Transitions()[1]), "AfterDamageDecision");
  EXPECT_EQ(TargetsOf(chase), (Names{"Attack"}));
  EXPECT_EQ(DecisionClass(*chase.Transitions()[0]), "PlayerNearDecision");
  EXPECT_TRUE(attack.Transitions().empty());

  // A config given replaces the class's default, null empties it, an absent one stays.
  const auto& patrol = dynamic_cast<const PatrolStateConfig&>(*roam.StateConfig());
  // The field is set to 7 in kCrab, so finding it here shows that the config written in the
  // document reached the state, down to its nested record.
  EXPECT_EQ(dynamic_cast<const PatrolData&>(*patrol._patrolData).StuckTimeToRenewTarget, 7);
  EXPECT_EQ(chase.StateConfig(), nullptr);
  // A dynamic_cast of a null pointer gives null, so this check and the next fail both for a config
  // of the wrong class and for a missing one.
  EXPECT_NE(dynamic_cast<const NearConfig*>(attack.StateConfig()), nullptr);
  EXPECT_NE(dynamic_cast<const TestConfig*>(idle.StateConfig()), nullptr);

  EXPECT_TRUE(chase.BlockIn() && attack.BlockOut() && dead.BlockOut());
  // Idle writes neither flag, Attack writes only blockOut, and Dead writes blockIn as false. An
  // absent flag thus reads as false, and setting one flag does not set the other.
  EXPECT_FALSE(idle.BlockIn() || idle.BlockOut() || dead.BlockIn() || attack.BlockIn());

  // Without an any-state the list makes its own; without states the template is empty.
  const AuthoredStates bare = ReadNpcTemplate(*registry, "bare", R"({"type": "NpcTemplate"})");
  EXPECT_EQ(bare.AnyState, nullptr);
  EXPECT_TRUE(bare.States.empty());
}

TEST(NpcMachineTemplate, EveryDecisionIsReadUnderItsClassName) {
  // The tag is the full class name, with no rule about its ending: four of these do not end in
  // "Decision". A new decision class needs a line here to be covered, as the list is written by
  // hand.
  const Names decisions = {"EmptyDecision", "PlayerNearDecision", "PlayerInDistanceRangeDecision",
                           "PlayerNearMinDistanceRangeDecision", "HPLowerDecision", "NotFullHPDecision",
                           "IsStunDecision", "IsDeadDecision", "IsDeadFromStartDecision", "CastCooldownTimeFinished",
                           "CooldownTimeFinished", "IsFinishedByTime", "CastIsFinished", "CastFinished",
                           "TargetReachedDecision", "IsStuckDecision", "LosingPlayerDecision", "FindPlayerDecision",
                           "DeadPlayerDecision", "ByChanceAfterDamageDecision", "AfterDamageDecision"};
  std::string transitions;
  for (const std::string& d : decisions) {
    // The comma goes in front of every entry but the first, because JSON does not allow one after
    // the last element.
    if (!transitions.empty()) transitions += ", ";
    // For "IsDeadDecision" this appends {"type": "FSMTransition", "to": "Idle", "decision":
    // {"type": "IsDeadDecision"}}. All of them lead to Idle, so a single state is enough, and the
    // reader has to accept many transitions with the same target.
    transitions += R"({"type": "FSMTransition", "to": "Idle", "decision": {"type": ")" + d + R"("}})";
  }
  const auto registry = Registry();
  const AuthoredStates read = ReadNpcTemplate(
      *registry, "all", R"({"type": "NpcTemplate", "states": [{"type": "IdleState", "transitions": [)" + transitions + "]}]}");
  Names classes;
  for (const auto& t : read.States[0]->Transitions()) classes.push_back(DecisionClass(*t));
  // Comparing whole lists also checks that transitions keep the order of the document, and a
  // failure prints both lists, which shows the tag that went wrong.
  EXPECT_EQ(classes, decisions);
}

TEST(NpcMachineTemplate, EveryReadingMakesStatesConfigsAndDecisionsOfItsOwn) {
  NpcTemplateAsset crab("AI/Crab", kCrab, Registry());
  // The author is a function that yields a complete set of states each time it is called. It is
  // called twice below to stand for two NPCs made from one asset.
  const NpcAiStates::Author author = crab.Author();
  const AuthoredStates first = author();
  const AuthoredStates second = author();
  ASSERT_EQ(first.States.size(), second.States.size());
  for (std::size_t i = 0; i < first.States.size(); ++i) {
    EXPECT_NE(first.States[i], second.States[i]);
    // Chase has a null config in kCrab, and two nulls would compare equal, so states without a
    // config are left out of the comparison.
    if (first.States[i]->StateConfig() != nullptr) {
      EXPECT_NE(first.States[i]->StateConfig(), second.States[i]->StateConfig());
    }
  }
  EXPECT_NE(first.AnyState, second.AnyState);
  // Decision() gives a reference, so the addresses are taken to compare the identity of the two
  // objects and not their class.
  EXPECT_NE(&dynamic_cast<const FSMTransition&>(*first.States[0]->Transitions()[0]).Decision(),
            &dynamic_cast<const FSMTransition&>(*second.States[0]->Transitions()[0]).Decision());
  // Each set's transitions lead into its own states.
  EXPECT_EQ(first.States[0]->Transitions()[0]->To(), first.States[2].get());
  // Index 2 is Chase, the target of Idle's first transition. The first set is checked after the
  // second was read, so a later reading must not redirect earlier transitions.
  EXPECT_EQ(second.States[0]->Transitions()[0]->To(), second.States[2].get());
}

TEST(NpcMachineTemplate, RefusesMalformedTemplatesNamingThePlace) {
  const auto registry = Registry();
  // The head leaves the states array and the document open, so each text built on it has to close
  // them itself with "]}".
  const std::string head = R"({"type": "NpcTemplate", "states": [)";
  const std::string idle = R"({"type": "IdleState"})";
  // The decision is pasted in as raw JSON, not as a quoted string, so a case can pass an object or
  // the word null. Without a second argument it is a valid EmptyDecision, which leaves the target
  // as the only thing that can be wrong.
  const auto to = [](const std::string& target, const std::string& decision = R"({"type": "EmptyDecision"})") {
    return R"({"type": "FSMTransition", "to": ")" + target + R"(", "decision": )" + decision + "}";
  };
  // Each text should hold one mistake, so that the expected message does not depend on which check
  // runs first. In the first case the second line reads up to the closing quote of "IdleState" at
  // column 33, and the "]" that comes before the object is closed stands at column 34, the place
  // the parser reports.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"{\"type\": \"NpcTemplate\",\n  \"states\": [{\"type\": \"IdleState\"]}",
       "NPC template \"crab\": it is not JSON: [json.exception.parse_error.101] parse error at line 2, column 34"},
      {R"({"type": "IdleState"})", "NPC template \"crab\": type: a \"IdleState\" cannot stand here"},
      {head + R"({"type": "WanderState"}]})", "NPC template \"crab\": states[0].type: no class has the type tag \"WanderState\""},
      {head + R"({"type": "IdleStateConfig"}]})", "NPC template \"crab\": states[0].type: a \"IdleStateConfig\" cannot stand here"},
      {head + R"({"type": "IdleState", "config": {"type": "IdleState"}}]})",
       "NPC template \"crab\": states[0].config.type: a \"IdleState\" cannot stand here"},
      {head + R"({"type": "IdleState", "config": {"type": "MoveData"}}]})",
       "NPC template \"crab\": states[0].config.type: a \"MoveData\" cannot stand here"},
      {head + idle + R"(, {"type": "RoamState", "config": {"type": "IdleStateConfig"}}]})",
       "NPC template \"crab\": states[1].config: a RoamState cannot hold the config IdleStateConfig"},
      {head + R"({"type": "RoamState", "config": null}]})", "NPC template \"crab\": states[0].config: a RoamState needs a config"},
      {head + R"({"type": "IdleState", "blockIn": 1}]})", "NPC template \"crab\": states[0].blockIn: expected a boolean, got an integer"},
      {head + R"({"type": "IdleState", "Transitions": []}]})", "NPC template \"crab\": states[0]: unknown member \"Transitions\""},
      {head + R"({"type": "IdleState", "transitions": [)" + to("Chase") + "]}]}",
       "NPC template \"crab\": states[0].transitions[0].to: no state of this template is named \"Chase\""},
      {head + R"({"type": "IdleState", "transitions": [)" + to("IdleState") + "]}]}",
       "NPC template \"crab\": states[0].transitions[0].to: no state of this template is named \"IdleState\""},
      {R"({"type": "NpcTemplate", "anyState": {"type": "AnyState", "transitions": [)" + to("Any") + "]}}",
       "NPC template \"crab\": anyState.transitions[0].to: no state of this template is named \"Any\""},
      {head + R"({"type": "IdleState", "transitions": [{"type": "FSMTransition", "decision": {"type": "EmptyDecision"}}]}]})",
       "NPC template \"crab\": states[0].transitions[0].to: a transition needs the name of the state it leads to"},
      {head + R"({"type": "IdleState", "transitions": [{"type": "FSMTransition", "to": "Idle"}]}]})",
       "NPC template \"crab\": states[0].transitions[0].decision: a transition needs a decision"},
      {head + R"({"type": "IdleState", "transitions": [)" + to("Idle", "null") + "]}]}",
       "NPC template \"crab\": states[0].transitions[0].decision: a transition needs a decision"},
      {head + R"({"type": "IdleState", "transitions": [)" + to("Idle", R"({"type": "NearDecision"})") + "]}]}",
       "NPC template \"crab\": states[0].transitions[0].decision.type: no class has the type tag \"NearDecision\""},
      {head + R"({"type": "IdleState", "transitions": [)" + to("Idle", R"({"type": "BaseStateConfig"})") + "]}]}",
       "NPC template \"crab\": states[0].transitions[0].decision.type: a \"BaseStateConfig\" cannot stand here"},
      {head + R"({"type": "IdleState", "transitions": [)" + to("Idle", R"({"type": "EmptyDecision", "Chance": 1})") + "]}]}",
       "NPC template \"crab\": states[0].transitions[0].decision: unknown member \"Chance\""},
      {head + R"({"type": "IdleState", "transitions": [{"type": "IdleState"}]}]})",
       "NPC template \"crab\": states[0].transitions[0].type: a \"IdleState\" cannot stand here"},
      {head + idle + ", " + R"({"type": "ChaseState"}, {"type": "IdleState", "blockIn": true}]})",
       "NPC template \"crab\": states[2]: the state class \"IdleState\" is given twice (first at states[0])"},
      {head + R"({"type": "AnyState"}]})", "NPC template \"crab\": states[0]: an AnyState stands only in anyState"},
      {R"({"type": "NpcTemplate", "anyState": {"type": "DeadState"}})",
       "NPC template \"crab\": anyState: only an AnyState can stand here, not a DeadState"},
      {R"({"type": "NpcTemplate", "anyState": {"type": "FSMTransition", "to": "Idle"}})",
       "NPC template \"crab\": anyState.type: a \"FSMTransition\" cannot stand here"},
      {R"({"type": "NpcTemplate", "states": {"type": "IdleState"}})", "NPC template \"crab\": states: expected an array, got an object"},
  };
  for (const auto& c : cases) {
    try {
      ReadNpcTemplate(*registry, "crab", c.text);
      // This line is reached only when the reading did not throw. The message names the case,
      // since a loop gives no other hint which row failed.
      ADD_FAILURE() << c.message << ": read";
    } catch (const NpcTemplateError& e) {
      // Position 0 means that the error begins with the expected text. The rest is left open
      // because the JSON library adds its own wording after the line and column.
      EXPECT_EQ(std::string(e.what()).find(c.message), 0u) << e.what();
    }
  }
}

// Two test states of one name, for the refusal of a name a transition could not tell apart.
namespace other {
// The namespace allows a second class called IdleState beside the one from npctest. The state's
// name leaves the namespace out, so both are "Idle".
class IdleState final : public JournalState<> {};
}  // namespace other

TEST(NpcMachineTemplate, RefusesTwoStatesOfOneName) {
  const auto registry = Registry();
  // The class needs a tag of its own, as a tag can be registered only once. With different tags
  // and different classes, the check for a state class given twice does not apply, and the clash
  // of names is what remains.
  RegisterNpcState<other::IdleState>(*registry, "OtherIdleState");
  try {
    ReadNpcTemplate(*registry, "crab", R"({"type": "NpcTemplate", "states": [{"type": "IdleState"}, {"type": "OtherIdleState"}]})");
    ADD_FAILURE() << "read";
  } catch (const NpcTemplateError& e) {
    // The later state is the one blamed, with the earlier given in brackets. No library text is
    // involved, so the whole message is compared.
    EXPECT_STREQ(e.what(), "NPC template \"crab\": states[1]: two states are named \"Idle\" (the other at states[0])");
  }
}

class NpcMachineTemplateTest : public engine::test::EngineTest {
 protected:
  // The enemy's scene template: its state list authored by the template at npcTemplate.
  engine::GameObject& Enemy(const std::string& npcTemplate) {
    // The scene template and the NPC template live under separate paths: for "Crab" they are
    // "Enemies/Crab" and "AI/Crab".
    const std::string path = "Enemies/" + npcTemplate;
    // npcTemplate is captured by copy, so the function stays valid after Enemy returns, whenever
    // the resources run it.
    app.Resources().AddTemplate(path, [this, npcTemplate](engine::GameObject& root) {
      // The NPC template has to be among the resources by the time this runs, so the tests call
      // AddNpcTemplate before Enemy.
      app.Resources().Load<NpcTemplateAsset>("AI/" + npcTemplate)->AuthorOn(root.AddComponent<NpcAiStates>());
      root.AddComponent<StateController>().SetComponentsBuilder(RecordingComponents(log));
    });
    return *app.Resources().Load<engine::GameObject>(path);
  }

  // The recording components keep a reference to this journal and append to it on each update.
  // States read from a template have a null Log and write nothing here.
  Journal log;
};

TEST_F(NpcMachineTemplateTest, AnEnemyTemplateCarriesItsNpcTemplateIntoARunningMachine) {
  AddNpcTemplate(app.Resources(), "AI/Crab", R"({"type": "NpcTemplate", "states": [
      {"type": "IdleState", "transitions": [{"type": "FSMTransition", "to": "Chase", "decision": {"type": "EmptyDecision"}}]},
      {"type": "ChaseState"}, {"type": "AttackState"}]})",
                 Registry());
  engine::GameObject& crab = Enemy("Crab");
  const Names spawn{"Idle"};
  std::vector<NpcAiStates*> npcs;
  for (int i = 0; i < 2; ++i) {
    npcs.push_back(world.Instantiate(crab).GetComponent<NpcAiStates>());
    // Both NPCs are set up before the frame is stepped, so they start in the same frame, and
    // anything shared between them would show up in the checks below.
    npcs.back()->Setup(&spawn, nullptr);
  }
  Step();
  EXPECT_EQ(TakeErrors(), Names{});
  for (NpcAiStates* states : npcs) {
    EXPECT_EQ(states->Template(), "AI/Crab");
    EXPECT_EQ(states->DefaultState()->StateName(), "Idle");
    // Entered Idle, whose transition held in the same frame.
    const IState* current = states->GetComponent<StateController>()->CurrentState();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->StateName(), "Chase");
    // The template lists Chase second, yet it is at index 2: the running list has one more entry
    // ahead of it, which fits the any-state the list makes when the template gives none.
    EXPECT_EQ(current, states->States()[2].get());
  }
  EXPECT_NE(npcs[0]->DefaultState(), npcs[1]->DefaultState());
}

TEST_F(NpcMachineTemplateTest, ADecisionItsConfigCannotServeKeepsTheControllerFromStarting) {
  // PlayerNearDecision reads the target's distance: Attack's config has one, Chase's has not.
  AddNpcTemplate(app.Resources(), "AI/BrokenCrab", R"({"type": "NpcTemplate", "states": [
      {"type": "ChaseState"}, {"type": "AttackState"},
      {"type": "IdleState", "transitions": [
        {"type": "FSMTransition", "to": "Attack", "decision": {"type": "PlayerNearDecision"}},
        {"type": "FSMTransition", "to": "Chase", "decision": {"type": "PlayerNearDecision"}}]}]})",
                 Registry());
  // Reading this template succeeds, as every tag and name in it is valid. Whether a decision finds
  // what it needs in a config is settled only when the controller starts.
  NpcAiStates& states = *world.Instantiate(Enemy("BrokenCrab")).GetComponent<NpcAiStates>();
  states.Setup(nullptr, nullptr);
  // Two frames are stepped and one error is expected below, so the refusal must be reported once
  // and not repeated each frame.
  StepFrames(2);
  const Names errors = TakeErrors();
  // This has to be an ASSERT, since errors[0] is read next and would be out of range on an empty
  // list.
  ASSERT_EQ(errors.size(), 1u);
  // The message must lead an author to the fault: the template, the state that owns the
  // transition, the decision, and the interface that the target's config lacks.
  for (const char* part : {"\"AI/BrokenCrab\"", "state Idle", "PlayerNearDecision", "IFromPlayerConfig"}) {
    EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in " << errors[0];
  }
  const StateController& controller = *states.GetComponent<StateController>();
  EXPECT_FALSE(controller.IsActive());
  EXPECT_FALSE(controller.IsInitialized());
  EXPECT_EQ(controller.CurrentState(), nullptr);
}

TEST_F(NpcMachineTemplateTest, AMalformedTemplateIsRefusedWhenRegisteredAndNothingIsRegistered) {
  try {
    // "Idle" is the name of a state, valid after "to" but not as a type tag, which would be
    // "IdleState".
    AddNpcTemplate(app.Resources(), "AI/Crab", R"({"type": "NpcTemplate", "states": [{"type": "Idle"}]})", Registry());
    ADD_FAILURE() << "registered";
  } catch (const NpcTemplateError& e) {
    EXPECT_STREQ(e.what(), "NPC template \"AI/Crab\": states[0].type: no class has the type tag \"Idle\"");
  }
  // The error comes out of AddNpcTemplate itself, before the asset is stored, so a failed
  // registration leaves no entry behind under that path.
  EXPECT_FALSE(app.Resources().Contains("AI/Crab"));
}

}  // namespace
}  // namespace cairn
