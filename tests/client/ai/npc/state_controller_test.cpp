// The data-driven NPC machine with states built in code: pruning by the two variants (and every
// transition to a pruned state going with it), the order of one late frame, the any-state's
// change checked on in the same frame, a refused change ending the check, self-transitions,
// blocking, the AI clock, a template whose decision lacks its config, and the statistics.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/npc/any_state.h"
#include "client/ai/npc/complex_npc_state.h"
#include "client/ai/npc/state_configs.h"
#include "core/commands/command_errors.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace npctest;
// The test's own states, not the game's of the same names that a neighbouring file of its batch sees.
using npctest::AttackState;
using npctest::ChaseState;
using npctest::DeadState;
using npctest::EvadeState;
using npctest::IdleState;
using npctest::PatrolState;
using Names = std::vector<std::string>;

// The length of one plain frame. Expected times are written as multiples of it, so they hold if
// the harness changes its frame length.
constexpr float kDt = engine::test::kFrameSeconds;

Names NamesOf(const std::vector<std::shared_ptr<IState>>& states) {
  Names names;
  for (const auto& s : states) names.push_back(s->StateName());
  return names;
}

// States, links and component builder write into one journal, so the order of calls across all of
// them can be compared as a single list. A test builds its states, links them, makes the NPC,
// calls Setup and then steps frames; until Setup the controller waits.
class StateControllerTest : public engine::test::EngineTest {
 protected:
  // An NPC whose template authored any, then states, in that order.
  struct Npc {
    // Both point to components of the created object, which the world owns, so they hold as long
    // as that object does.
    NpcAiStates* States = nullptr;
    StateController* Controller = nullptr;
  };
  // Leaves the list without Setup, so that each test passes its own variants and can still look at
  // the NPC before it is ready.
  Npc MakeNpc(std::shared_ptr<IState> any, std::vector<std::shared_ptr<IState>> states) {
    engine::GameObject& o = world.CreateObject("Crab");
    Npc npc;
    npc.States = &o.AddComponent<NpcAiStates>();
    npc.States->TemplateName = "crab_template";
    // The lambda holds the very state objects the test made, so the test can read their counters
    // and compare pointers. Two NPCs made from such an author would share their states.
    npc.States->SetAuthor([any, states] { return AuthoredStates{any, states}; });
    npc.Controller = &o.AddComponent<StateController>();
    npc.Controller->SetComponentsBuilder(RecordingComponents(log));
    return npc;
  }
  std::shared_ptr<AnyState> Any() { return std::make_shared<AnyState>(); }
  // The journal from now on.
  Journal Frame(float seconds = kDt) {
    // Clears first, so the result holds the entries of this frame alone, and returns a copy that a
    // later frame does not change.
    log.clear();
    Step(seconds);
    return log;
  }

  Journal log;
};

TEST_F(StateControllerTest, VariantsPruneTheListAndChooseTheDefault) {
  // A missing variant and an empty one differ: nullopt reaches Setup as a null pointer and prunes
  // nothing, while an empty states list removes all but the any-state.
  struct Case {
    const char* name;
    std::optional<Names> spawn;
    std::optional<Names> states;
    Names kept;  // after the any-state
    std::string defaultState;
  };
  // The spawn variant prunes just Idle and Evade, the starting states: {"Evade"} drops Idle but
  // keeps Patrol, and {"Patrol"} drops both. The default is the last starting state that is named
  // and kept, and otherwise the last state left, so {"Idle", "Evade"} gives Evade and {"Patrol"}
  // gives Attack. With both variants a state has to pass both: Evade is in the states list but not
  // in the spawn list, and goes.
  const std::vector<Case> cases = {
      {"no variants", std::nullopt, std::nullopt, {"Idle", "Patrol", "Evade", "Chase", "Attack"}, "Attack"},
      {"an empty states variant", std::nullopt, Names{}, {}, "Any"},
      {"a states variant", std::nullopt, Names{"Idle", "Chase"}, {"Idle", "Chase"}, "Chase"},
      {"both starting states kept", Names{"Idle", "Evade"}, std::nullopt, {"Idle", "Patrol", "Evade", "Chase", "Attack"}, "Evade"},
      {"only evade kept", Names{"Evade"}, std::nullopt, {"Patrol", "Evade", "Chase", "Attack"}, "Evade"},
      {"no starting state named", Names{"Patrol"}, std::nullopt, {"Patrol", "Chase", "Attack"}, "Attack"},
      {"both variants", Names{"Idle"}, Names{"Idle", "Evade", "Chase"}, {"Idle", "Chase"}, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Npc npc = MakeNpc(Any(), {Make<IdleState>(log), Make<PatrolState>(log), Make<EvadeState>(log), Make<ChaseState>(log),
                              Make<AttackState>(log)});
    EXPECT_FALSE(npc.States->IsReady());
    npc.States->Setup(c.spawn ? &*c.spawn : nullptr, c.states ? &*c.states : nullptr);
    ASSERT_TRUE(npc.States->IsReady());
    // The any-state stands first whatever the variants name, which is why a state's index in the
    // list is one more than in the authored order.
    Names expected{"Any"};
    expected.insert(expected.end(), c.kept.begin(), c.kept.end());
    EXPECT_EQ(NamesOf(npc.States->States()), expected);
    EXPECT_EQ(npc.States->DefaultState()->StateName(), c.defaultState);
    Step();
    ASSERT_NE(npc.Controller->CurrentState(), nullptr);
    EXPECT_EQ(npc.Controller->CurrentState()->StateName(), c.defaultState);
    // The body sets the list up once; a second set-up changes nothing.
    const Names none{};
    npc.States->Setup(&none, &none);
    // Exactly one error, so the first Setup and the frame after it reported none, and the refused
    // second call did.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(NamesOf(npc.States->States()), expected);
  }
}

TEST_F(StateControllerTest, PruningRemovesEveryTransitionToARemovedState) {
  auto any = Any();
  auto idle = Make<IdleState>(log);
  auto chase = Make<ChaseState>(log);
  auto attack = Make<AttackState>(log);
  // Links to the same target are doubled and stand side by side, so a removal that stopped at the
  // first match, or skipped the neighbour after erasing one, would leave a transition to a state
  // that is no longer listed.
  auto anyToChase1 = Link(*any, *chase);
  auto anyToChase2 = Link(*any, *chase);
  auto toChase1 = Link(*idle, *chase);
  auto toChase2 = Link(*idle, *chase);
  auto toAttack = Link(*idle, *attack);
  auto attackToChase = Link(*attack, *chase);
  Npc npc = MakeNpc(any, {idle, chase, attack});
  const Names states{"Idle", "Attack"};
  const Names spawn{"Idle"};
  // Chase is missing from the states variant, so it goes, and with it five of the six links; Idle
  // to Attack stays. The spawn variant makes Idle the default.
  npc.States->Setup(&spawn, &states);
  EXPECT_EQ(TargetsOf(*any), Names{});
  EXPECT_EQ(TargetsOf(*idle), Names{"Attack"});
  EXPECT_EQ(TargetsOf(*attack), Names{});

  *anyToChase1 = *anyToChase2 = *toChase1 = *toChase2 = *attackToChase = true;
  // All five switches towards Chase are on, yet the NPC stays in Idle, since none of those
  // transitions is left to be asked.
  StepFrames(3);
  EXPECT_EQ(npc.Controller->CurrentState(), idle.get());
  *toAttack = true;
  StepFrames(3);
  EXPECT_EQ(npc.Controller->CurrentState(), attack.get());
  EXPECT_EQ(chase->Enters, 0);
  // A pruned state has no statistics record, so the lookup answers null and callers have to expect
  // that.
  EXPECT_EQ(npc.Controller->Components().StateStatistics->GetStateInfo(*chase), nullptr);
}

TEST_F(StateControllerTest, ALateFrameRunsClockComponentsAnyStateCurrentStateThenExecute) {
  auto any = Any();
  auto idle = Make<IdleState>(log);
  auto chase = Make<ChaseState>(log);
  auto attack = Make<AttackState>(log);
  auto anyToChase = Link(*any, *chase, &log);
  auto idleToAttack = Link(*idle, *attack, &log);
  auto chaseToAttack = Link(*chase, *attack, &log);
  // Idle is put last on purpose of the default: without a spawn variant the last state of the list
  // is the one to start in.
  Npc npc = MakeNpc(any, {chase, attack, idle});
  npc.States->Setup(nullptr, nullptr);

  // The first frame enters the default state before the components are updated. The any-state's
  // transitions are asked before the current state's, and the state executes at the very end.
  EXPECT_EQ(Frame(), (Journal{"enter Idle", "update movement", "update attack", "update visuals", "decide Any>Chase",
                              "decide Idle>Attack", "execute Idle"}));
  // The clock writes no journal entry, so its step is checked by its value: the first frame
  // already counts in full, for the clock and for the state's progress.
  EXPECT_FLOAT_EQ(npc.Controller->CurrentTime(), kDt);
  EXPECT_FLOAT_EQ(npc.Controller->Components().StateStatistics->GetStateProgressTime(*idle), kDt);
  Frame();
  EXPECT_FLOAT_EQ(npc.Controller->Components().StateStatistics->GetStateProgressTime(*idle), 2 * kDt);

  // The any-state's change is checked on from the new state before anything executes.
  *anyToChase = *chaseToAttack = true;
  // Two changes in one frame: Idle to Chase through the any-state, then Chase to Attack through
  // Chase's own transition. Chase is entered and left without being executed; just the state that
  // holds at the end runs.
  EXPECT_EQ(Frame(), (Journal{"update movement", "update attack", "update visuals", "decide Any>Chase", "exit Idle",
                              "enter Chase", "decide Chase>Attack", "exit Chase", "enter Attack", "execute Attack"}));
  EXPECT_EQ(npc.Controller->CurrentState(), attack.get());
  // The passed-through Chase still gets its enter time, so a recorded entry does not mean that a
  // state was ever executed.
  const StateInfo* chaseInfo = npc.Controller->Components().StateStatistics->GetStateInfo(*chase);
  EXPECT_FLOAT_EQ(chaseInfo->LastEnterTime(), npc.Controller->CurrentTime());
}

TEST_F(StateControllerTest, TheFirstHoldingDecisionEndsTheCheckEvenWhenTheChangeIsRefused) {
  auto any = Any();
  auto idle = Make<IdleState>(log);
  auto chase = Make<ChaseState>(log);
  auto attack = Make<AttackState>(log);
  auto toChase = Link(*idle, *chase, &log);
  auto toAttack = Link(*idle, *attack, &log);
  Npc npc = MakeNpc(any, {chase, attack, idle});
  npc.States->Setup(nullptr, nullptr);
  Step();
  // A simple state cannot be left while the NPC's components are off.
  npc.Controller->Components().SetActive(false);
  *toChase = *toAttack = true;
  // Both decisions would hold, but the journal has no entry for Attack: the first holding one ends
  // the check although its change was refused. The order of the transitions therefore matters, as
  // a refused one shuts out those behind it.
  EXPECT_EQ(Frame(), (Journal{"update movement", "update attack", "update visuals", "decide Idle>Chase", "execute Idle"}));
  EXPECT_EQ(npc.Controller->CurrentState(), idle.get());

  npc.Controller->Components().SetActive(true);
  // The same switches with the components on: Chase is taken, and Attack is again not asked.
  EXPECT_EQ(Frame(), (Journal{"update movement", "update attack", "update visuals", "decide Idle>Chase", "exit Idle",
                              "enter Chase", "execute Chase"}));
}

TEST_F(StateControllerTest, ASelfTransitionRestartsTheStatisticsWithoutEntering) {
  auto idle = Make<IdleState>(log);
  auto again = Link(*idle, *idle);
  Npc npc = MakeNpc(Any(), {idle});
  npc.States->Setup(nullptr, nullptr);
  StepFrames(3);
  const StatesRuntimeStatistics& stats = *npc.Controller->Components().StateStatistics;
  // Three frames of progress against an enter time of 0: the default state is entered before the
  // clock takes its first step.
  EXPECT_FLOAT_EQ(stats.GetStateProgressTime(*idle), 3 * kDt);
  EXPECT_FLOAT_EQ(stats.GetStateInfo(*idle)->LastEnterTime(), 0.0f);

  int entered = 0;
  // Subscribed after the first entry, so the counter covers just the self-transitions.
  npc.Controller->EnterStateEvent().Add([&](IState&) { ++entered; });
  *again = true;
  for (int frame = 0; frame < 3; ++frame) {
    log.clear();
    Step();
    // Each restart sets the enter time to the current time and the progress to 0, so while the
    // decision holds, a condition on time spent in the state cannot ripen.
    EXPECT_EQ(stats.GetStateInfo(*idle)->LastEnterTime(), npc.Controller->CurrentTime());
    EXPECT_EQ(stats.GetStateProgressTime(*idle), 0.0f);
    EXPECT_EQ(log, (Journal{"update movement", "update attack", "update visuals", "execute Idle"}));
  }
  // The enter event is raised on each of the three rounds although Enter() ran just once, at the
  // start. A listener to the event cannot take it as proof that the state's own Enter() was
  // called.
  EXPECT_EQ(entered, 3);
  EXPECT_EQ(idle->Enters, 1);
}

TEST_F(StateControllerTest, TheAnyStateLeavesABlockedStateButEntersNoBlockedOne) {
  struct Case {
    const char* name;
    bool currentBlocksOut;
    bool deadBlocksIn;
    std::string expected;
  };
  // The any-state overrides the block on leaving but not the block on entering: with the first,
  // Dead is reached from a blocked Idle; with the second, the NPC stays where it is.
  const std::vector<Case> cases = {
      {"current blocks leaving", true, false, "Dead"},
      {"dead blocks entering", false, true, "Idle"},
      {"neither", false, false, "Dead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto any = Any();
    auto idle = Make<IdleState>(log);
    auto chase = Make<ChaseState>(log);
    auto dead = Make<DeadState>(log);
    auto toChase = Link(*idle, *chase);
    auto toDead = Link(*any, *dead);
    idle->SetBlockOut(c.currentBlocksOut);
    dead->SetBlockIn(c.deadBlocksIn);
    Npc npc = MakeNpc(any, {chase, dead, idle});
    npc.States->Setup(nullptr, nullptr);
    Step();
    // Its own transitions do not leave a state that blocks leaving.
    *toChase = true;
    Step();
    EXPECT_EQ(npc.Controller->CurrentState()->StateName(), c.currentBlocksOut ? "Idle" : "Chase");
    *toChase = false;
    // Two of the cases are in Chase by now. They go back to Idle so that each case meets the
    // any-state's change from the same state, and the switch to Chase is turned off before that so
    // the next frame does not leave again.
    if (!c.currentBlocksOut) {
      npc.Controller->ChangeState(*idle);
    }
    *toDead = true;
    Step();
    EXPECT_EQ(npc.Controller->CurrentState()->StateName(), c.expected);
  }
}

TEST_F(StateControllerTest, TheClockRunsFromTheFirstReadyFrameUntilTheControllerIsDisabled) {
  auto idle = Make<IdleState>(log);
  Npc npc = MakeNpc(Any(), {idle});
  // Without Setup the frames pass by: no clock, no entry and no initialization, so AI time does
  // not include the wait for the state list.
  StepFrames(3);
  EXPECT_FALSE(npc.Controller->IsInitialized());
  EXPECT_EQ(npc.Controller->CurrentTime(), 0.0f);
  EXPECT_EQ(idle->Enters, 0);

  npc.States->Setup(nullptr, nullptr);
  Step(0.1f);
  EXPECT_FLOAT_EQ(npc.Controller->CurrentTime(), 0.1f);
  Step(0.2f);
  // 0.1 and 0.2 add up to 0.3. The clock follows the length of the frames, not their number.
  EXPECT_FLOAT_EQ(npc.Controller->CurrentTime(), 0.3f);

  // Disabling reaches further than the controller: it switches off the activity and the statistics
  // too. Frames after it leave no journal entry, and the clock keeps its last value of 0.3 instead
  // of going back to 0.
  npc.Controller->Disable();
  EXPECT_FALSE(npc.Controller->Components().Activity->IsActive());
  EXPECT_FALSE(npc.Controller->Components().StateStatistics->IsActivated());
  EXPECT_EQ(Frame(0.2f), Journal{});
  EXPECT_FLOAT_EQ(npc.Controller->CurrentTime(), 0.3f);
}

TEST_F(StateControllerTest, ADecisionWithoutItsConfigRefusesTheTemplateAndTheControllerNeverStarts) {
  auto idle = Make<IdleState>(log);
  auto chase = Make<ChaseState>(log);
  auto attack = Make<AttackState>(log);
  // Attack's config answers the distance; Chase's does not.
  idle->AddTransition(std::make_unique<FSMTransition>(idle.get(), attack.get(), std::make_unique<NeedsNearDecision>()));
  // The same decision class as above, but towards Chase. One transition that cannot be served is
  // enough to refuse the whole template, although the one to Attack is in order.
  idle->AddTransition(std::make_unique<FSMTransition>(idle.get(), chase.get(), std::make_unique<NeedsNearDecision>()));
  Npc npc = MakeNpc(Any(), {chase, attack, idle});
  npc.States->Setup(nullptr, nullptr);
  StepFrames(3);
  const std::vector<std::string> errors = TakeErrors();
  // Three frames and one error: the check is not repeated each frame.
  ASSERT_EQ(errors.size(), 1u);
  // The message has to lead to the faulty entry in the template, so it names the template, the
  // source state, the target, the decision and the capability that the target's config lacks.
  for (const char* part : {"crab_template", "state Idle", "Chase", "NeedsNearDecision", "IFromPlayerConfig"}) {
    EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in " << errors[0];
  }
  EXPECT_FALSE(npc.Controller->IsActive());
  EXPECT_FALSE(npc.Controller->IsInitialized());
  EXPECT_EQ(npc.Controller->CurrentState(), nullptr);
  EXPECT_EQ(idle->Enters, 0);
  EXPECT_EQ(npc.Controller->CurrentTime(), 0.0f);
}

TEST_F(StateControllerTest, AControllerWithoutAStateListNeverRuns) {
  StateController& controller = world.CreateObject("Crab").AddComponent<StateController>();
  StepFrames(2);
  const std::vector<std::string> errors = TakeErrors();
  // Two frames give one report: the controller turns itself off after it instead of looking for
  // the list again.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NpcAiStates"), std::string::npos) << errors[0];
  EXPECT_FALSE(controller.IsActive());
  EXPECT_EQ(controller.CurrentTime(), 0.0f);
}

TEST(NpcStateNameTest, ANameEndingInStateLosesEveryState) {
  // The ending decides first, and then each "State" in the name goes: StatefulState ends in it and
  // loses both, leaving "ful", while StateOfMind does not end in it and stays whole.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"IdleState", "Idle"},     {"AreaAttackState", "AreaAttack"},   {"AnyState", "Any"},
      {"NewDeadState", "NewDead"}, {"TeleportSplitState", "TeleportSplit"}, {"StatefulState", "ful"},
      {"StateOfMind", "StateOfMind"}, {"Patrol", "Patrol"},
  };
  for (const auto& [className, name] : cases) EXPECT_EQ(StateNameOfClass(className), name) << className;
  EXPECT_EQ(AnyState().StateName(), "Any");
}

TEST_F(StateControllerTest, CastStatesHaveCastRecordsAndAPlainRecordIsNoCastRecord) {
  auto idle = Make<IdleState>(log);
  auto cast = Make<CastState>(log);
  Npc npc = MakeNpc(Any(), {cast, idle});
  npc.States->Setup(nullptr, nullptr);
  Step(0.1f);
  StatesRuntimeStatistics& stats = *npc.Controller->Components().StateStatistics;
  // Asking for the cast record of a plain state throws instead of answering null, so callers have
  // to know the kind of state beforehand.
  EXPECT_THROW(stats.GetCastStateInfo(*idle), InvalidCastError);
  const IReadonlyCastStateInfo* info = stats.GetCastStateInfo(*cast);
  ASSERT_NE(info, nullptr);
  // Minus one stands for "not yet", since 0 is a real time: Idle's own enter time is 0.
  EXPECT_EQ(info->LastCastStartTime(), -1.0f);
  EXPECT_EQ(info->LastEnterTime(), -1.0f);

  stats.UpdateStartCastTime(*cast);
  Step(0.1f);
  stats.UpdateCastTime(*cast);
  // The call with true leaves both counts at 1, while plain calls are counted, as the two casts in
  // the last test show.
  stats.UpdateCastTime(*cast, true);
  stats.UpdateFinishCastTime(*cast);
  // The record taken before the updates shows the new times, so it can be held and read again. The
  // start is at 0.1, and cast and finish are one frame later at 0.2, which makes 0.1 since the
  // start.
  EXPECT_FLOAT_EQ(info->LastCastStartTime(), 0.1f);
  EXPECT_FLOAT_EQ(info->LastCastTime(), 0.2f);
  EXPECT_FLOAT_EQ(info->LastCastFinishTime(), 0.2f);
  EXPECT_EQ(info->CastTimes(), 1);
  EXPECT_EQ(info->CastTimesInRow(), 1);
  EXPECT_FLOAT_EQ(stats.GetTimeFromLastStartCast(*cast), 0.1f);
  // The plain state's cast updates do nothing.
  stats.UpdateCastTime(*idle);
  EXPECT_EQ(stats.GetStateInfo(*idle)->LastEnterTime(), 0.0f);
}

// Takes a composed config but does nothing in its frames beyond what its base does; Enter() counts
// its calls so the test can see that the controller got there.
class PatrolingState final : public ComplexNPCState<SimpleActionStateConfig> {
 public:
  int Enters = 0;
  void Enter() override { ++Enters; }
};

TEST_F(StateControllerTest, AComposedStateMakesItsProcessorsAndMayBeLeftWhileTheNpcIsOff) {
  auto patrol = std::make_shared<PatrolingState>();
  auto chase = Make<ChaseState>(log);
  // A config of another class is refused with false instead of an exception, so the caller has to
  // look at the answer. The right class is then accepted.
  EXPECT_FALSE(patrol->SetConfig(std::make_shared<PatrolStateConfig>()));
  EXPECT_TRUE(patrol->SetConfig(std::make_shared<SimpleActionStateConfig>()));
  auto toChase = Link(*patrol, *chase);
  Npc npc = MakeNpc(Any(), {chase, patrol});
  npc.States->Setup(nullptr, nullptr);
  Step();
  EXPECT_EQ(npc.Controller->CurrentState(), patrol.get());
  EXPECT_EQ(patrol->Enters, 1);
  // The action, effect and enter-effects records of the default config.
  EXPECT_EQ(patrol->ConfigProcessors().Count(), 3u);
  // Compared by address: the state works on the controller's own components, not on a copy, so a
  // switch made there is seen by the state.
  EXPECT_EQ(&patrol->Components(), &npc.Controller->Components());

  // With the components off a simple state refuses to be left, as the test on refused changes
  // shows; a composed one lets the change through.
  npc.Controller->Components().SetActive(false);
  *toChase = true;
  Step();
  EXPECT_EQ(npc.Controller->CurrentState(), chase.get());
}

// Goes on to its next state as soon as it is entered.
class PassingState final : public JournalState<> {
 public:
  // Both are set by the test after the NPC is made, since the controller does not exist before
  // then, and both have to be set before this state is entered.
  IState* Next = nullptr;
  StateController* Controller = nullptr;
  void Enter() override {
    // Writes its entry before the nested change, so the journal shows "enter Passing" ahead of
    // "exit Passing".
    JournalState<>::Enter();
    Controller->ChangeState(*Next);
  }
};

TEST_F(StateControllerTest, AChangeAskedForWhileEnteringIsTheOneThatHolds) {
  auto any = Any();
  auto idle = Make<IdleState>(log);
  auto passing = Make<PassingState>(log);
  auto chase = Make<ChaseState>(log);
  auto toPassing = Link(*idle, *passing, &log);
  auto chaseToIdle = Link(*chase, *idle, &log);
  Npc npc = MakeNpc(any, {passing, chase, idle});
  passing->Next = chase.get();
  passing->Controller = npc.Controller;
  npc.States->Setup(nullptr, nullptr);
  Step();
  *toPassing = true;
  // The nested change runs to its end inside the outer one, and the outer one does not put Passing
  // back afterwards. Chase executes in the same frame, but its own transition is not asked until
  // the next.
  EXPECT_EQ(Frame(), (Journal{"update movement", "update attack", "update visuals", "decide Idle>Passing", "exit Idle",
                              "enter Passing", "exit Passing", "enter Chase", "execute Chase"}));
  EXPECT_EQ(npc.Controller->CurrentState(), chase.get());
  // The statistics follow the state that holds; its transitions are the ones checked.
  const float before = npc.Controller->Components().StateStatistics->GetStateProgressTime(*chase);
  *toPassing = false;
  EXPECT_EQ(Frame(), (Journal{"update movement", "update attack", "update visuals", "decide Chase>Idle", "execute Chase"}));
  // One frame more for Chase: had the outer change finished by recording Passing, the progress
  // would have gone to that state.
  EXPECT_FLOAT_EQ(npc.Controller->Components().StateStatistics->GetStateProgressTime(*chase), before + kDt);
}

TEST_F(StateControllerTest, EveryCopyOfATemplateRunsStatesOfItsOwn) {
  engine::GameObject& original = world.CreateTemplate("crab_npc");
  NpcAiStates& authored = original.AddComponent<NpcAiStates>();
  // The author builds its states inside the lambda, unlike MakeNpc, so each run of it yields a new
  // set. States captured from outside would be shared by both crabs.
  authored.SetAuthor([this] {
    auto any = std::make_shared<AnyState>();
    auto idle = Make<IdleState>(log);
    auto chase = Make<ChaseState>(log);
    // The returned switch is dropped because no transition is taken here; what counts is where the
    // link points.
    Link(*idle, *chase);
    return AuthoredStates{any, {idle, chase}};
  });
  original.AddComponent<StateController>().SetComponentsBuilder(RecordingComponents(log));
  NpcAiStates* first = world.Instantiate(original).GetComponent<NpcAiStates>();
  NpcAiStates* second = world.Instantiate(original).GetComponent<NpcAiStates>();
  const Names spawn{"Idle"};
  for (NpcAiStates* states : {first, second}) states->Setup(&spawn, nullptr);
  Step();
  IState* firstIdle = first->DefaultState();
  IState* secondIdle = second->DefaultState();
  EXPECT_NE(firstIdle, secondIdle);
  // Index 2 is Chase, after the any-state and Idle. The link has to lead to the Chase of the same
  // crab, or a change would put this NPC into a state that belongs to the other.
  EXPECT_EQ(firstIdle->Transitions()[0]->To(), first->States()[2].get());
  EXPECT_EQ(first->GetComponent<StateController>()->CurrentState(), firstIdle);
  EXPECT_EQ(second->GetComponent<StateController>()->CurrentState(), secondIdle);
  // One entry each; a shared Idle would have counted two.
  EXPECT_EQ(dynamic_cast<IdleState*>(firstIdle)->Enters, 1);
  EXPECT_EQ(dynamic_cast<IdleState*>(secondIdle)->Enters, 1);
}

// A composed cast state that raises its cast events when told.
class CastingAreaState final : public ComplexNPCState<SpecialAttackStateConfig>, public ICastState {
 public:
  // Both gates are open, so nothing in the state holds back a cast and the test alone decides when
  // each event is raised.
  bool CanStartCast() override { return true; }
  bool CanCompleteCast() override { return true; }
  // Each method just raises its event with the state itself as argument, so listeners can tell
  // which state cast.
  void StartCast() override { _start.Raise(*this); }
  void Cast() override { _cast.Raise(*this); }
  void CompleteCast() override { _complete.Raise(*this); }
  StateEvent& StartCastEvent() override { return _start; }
  StateEvent& CastEvent() override { return _cast; }
  StateEvent& CompleteCastEvent() override { return _complete; }

 private:
  StateEvent _start, _cast, _complete;
};

TEST_F(StateControllerTest, TheStatisticsFollowTheCastEventsOfAComposedCastState) {
  auto area = std::make_shared<CastingAreaState>();
  Npc npc = MakeNpc(Any(), {area});
  npc.States->Setup(nullptr, nullptr);
  // The controller starts in this frame, and the record is fetched after it.
  Step(0.1f);
  const IReadonlyCastStateInfo* info = npc.Controller->Components().StateStatistics->GetCastStateInfo(*area);
  ASSERT_NE(info, nullptr);
  area->StartCast();
  Step(0.1f);
  area->Cast();
  area->Cast();
  Step(0.1f);
  area->CompleteCast();
  // Nobody calls the statistics here; the three events alone carry the times over. One frame of
  // 0.1 lies before each stage, which gives 0.1, 0.2 and 0.3, and both casts at 0.2 are counted.
  EXPECT_FLOAT_EQ(info->LastCastStartTime(), 0.1f);
  EXPECT_FLOAT_EQ(info->LastCastTime(), 0.2f);
  EXPECT_FLOAT_EQ(info->LastCastFinishTime(), 0.3f);
  EXPECT_EQ(info->CastTimes(), 2);
  EXPECT_EQ(info->CastTimesInRow(), 2);
  area->StartCast();
  // A new start sets the count in a row from 2 back to 0, so it covers the casts since the last
  // StartCast.
  EXPECT_EQ(info->CastTimesInRow(), 0);
}

}  // namespace
}  // namespace cairn
