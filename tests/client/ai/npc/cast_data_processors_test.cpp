// The cast processors on a composed cast state's statistics and the AI clock: when a cycle
// starts, casts and completes for one cast and for a row of casts, a start that waits for its
// state however long, what completing on exit does, and the cast-phase tests themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/cast_cycle.h"
#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/state_configs.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/client/ai/npc/made_processor.h"
#include "tests/support/client/npc_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::TestAITimer;

// Binary fractions, so that the clock's sums are exact.
constexpr float kFrame = 0.125f;

class FakeStates final : public IStatesHandler {
 public:
  IState* CurrentState() const override { return Current; }
  StateEvent& EnterStateEvent() override { return Enter; }
  StateEvent& InitStateEvent() override { return Initialised; }
  IState* Current = nullptr;
  StateEvent Enter;
  StateEvent Initialised;
};

struct Happened {
  std::string What;
  float At;
  bool operator==(const Happened&) const = default;
};
void PrintTo(const Happened& h, std::ostream* os) { *os << h.What << "@" << h.At; }

// A composed cast state as the area attack is: its three events feed the statistics, and a
// start arms one hook that the attack event (HitAfter seconds later) spends on TryCast.
class ScriptedCastState final : public ICastState {
 public:
  ScriptedCastState(StateControllerComponents& components, const TestAITimer& timer)
      : _components(&components), _timer(&timer) {}

  FSM::StateType StateID() const override { return FSM::StateType::OfObject(*this); }
  std::string StateName() const override { return "ScriptedCast"; }
  const IStateConfig* StateConfig() const override { return nullptr; }
  bool BlockIn() const override { return false; }
  bool BlockOut() const override { return false; }
  std::vector<std::unique_ptr<ITransition>>& Transitions() override { return _transitions; }
  void Init() override {}
  ConfigProcessorsProvider& ConfigProcessors() override { return _processors; }
  StateControllerComponents& Components() const override { return *_components; }

  // The processors of a config's records, as a composed state keeps them.
  void KeepProcessorsOf(const IComplexDataStateConfig& config) { _processors.Init(config); }

  bool CanStartCast() override { return _timer->Now >= StartAllowedFrom; }
  bool CanCompleteCast() override { return CompleteAllowed; }
  void StartCast() override {
    Write("start");
    HookArmedAt = _timer->Now;
    _start.Raise(*this);
    if (OnStart) OnStart();
  }
  void Cast() override {
    Write("cast");
    _cast.Raise(*this);
  }
  void CompleteCast() override {
    Write("complete");
    _complete.Raise(*this);
  }
  StateEvent& StartCastEvent() override { return _start; }
  StateEvent& CastEvent() override { return _cast; }
  StateEvent& CompleteCastEvent() override { return _complete; }

  float StartAllowedFrom = 0.0f;
  bool CompleteAllowed = true;
  float HookArmedAt = -1.0f;  // -1: not armed
  std::function<void()> OnStart;
  std::vector<Happened> Log;

 private:
  void Write(const char* what) { Log.push_back({what, _timer->Now}); }

  StateControllerComponents* _components;
  const TestAITimer* _timer;
  std::vector<std::unique_ptr<ITransition>> _transitions;
  ConfigProcessorsProvider _processors;
  StateEvent _start;
  StateEvent _cast;
  StateEvent _complete;
};

// A cast state with its statistics on the AI clock.
struct CastRig {
  CastRig() {
    components.StateStatistics = &statistics;
    states.Initialised.Raise(*state);
  }

  template <class P>
  std::unique_ptr<P> Make(std::shared_ptr<const IStateData> record) {
    return npctest::MadeProcessor<P>(std::move(record));
  }
  // The state's entry as the controller makes it: the statistics first, then the state's.
  void Enter(ICastProcessor& processor) {
    states.Current = state.get();
    states.Enter.Raise(*state);
    processor.SetupState(*state);
  }
  // Frames until the clock reaches until: the attack event when due, then the state's update.
  void Run(ICastProcessor& processor, float until, float hitAfter) {
    while (timer.Now <= until) {
      if (state->HookArmedAt >= 0.0f && timer.Now - state->HookArmedAt >= hitAfter) {
        state->HookArmedAt = -1.0f;
        processor.TryCast();
      }
      processor.Update();
      timer.Now += kFrame;
    }
  }
  // The state left: completion on exit, then the provider's reset.
  void Leave(ICastProcessor& processor) {
    processor.ForceComplete();
    dynamic_cast<IProcessor&>(processor).Reset();
  }
  const IReadonlyCastStateInfo& Info() const { return *statistics.GetCastStateInfo(*state); }

  TestAITimer timer;
  FakeStates states;
  StatesRuntimeStatistics statistics{states, timer};
  StateControllerComponents components;
  std::shared_ptr<ScriptedCastState> state = std::make_shared<ScriptedCastState>(components, timer);
};

std::shared_ptr<CastData> Single(float before, float after) {
  auto data = std::make_shared<CastData>();
  data->DelayBefore = before;
  data->DelayAfter = after;
  return data;
}

std::shared_ptr<MultipleCastData> Row(float before, float between, float after, int amount) {
  auto data = std::make_shared<MultipleCastData>();
  data->DelayBefore = before;
  data->DelayBetween = between;
  data->DelayAfter = after;
  data->Amount = amount;
  return data;
}

TEST(CastProcessors, OneCastPerVisitStartedWhenDueAndTheStateAllowsIt) {
  struct Case {
    const char* Name;
    float Before, After, StartAllowedFrom, HitAfter;
    std::vector<Happened> Expected;
  };
  const std::vector<Case> cases = {
      {"after its delays", 1.0f, 0.375f, 0.0f, 0.25f, {{"start", 1.0f}, {"cast", 1.25f}, {"complete", 1.625f}}},
      {"no delay: the first frame", 0.0f, 0.0f, 0.0f, 0.25f, {{"start", 0.0f}, {"cast", 0.25f}, {"complete", 0.25f}}},
      {"waits for the state however long", 0.0f, 0.5f, 6.0f, 0.25f,
       {{"start", 6.0f}, {"cast", 6.25f}, {"complete", 6.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CastRig rig;
    auto processor = rig.Make<CastDataProcessor>(Single(c.Before, c.After));
    ASSERT_NE(processor, nullptr);
    rig.state->StartAllowedFrom = c.StartAllowedFrom;
    rig.Enter(*processor);
    EXPECT_FALSE(processor->IsFinished());
    rig.Run(*processor, 10.0f, c.HitAfter);
    EXPECT_EQ(rig.state->Log, c.Expected) << "one cycle a visit";
    EXPECT_TRUE(processor->IsFinished());
  }
}

TEST(CastProcessors, ARowCastsAmountTimesDelayBetweenApartThenCompletes) {
  struct Case {
    const char* Name;
    int Amount;
    std::vector<Happened> Expected;
  };
  // Start 1 s after entering; the attack event 0.25 s after the start makes the first cast;
  // 0.5 s between casts, completion 0.375 s after the last.
  const std::vector<Case> cases = {
      {"three", 3,
       {{"start", 1.0f}, {"cast", 1.25f}, {"cast", 1.75f}, {"cast", 2.25f}, {"complete", 2.625f}}},
      {"one", 1, {{"start", 1.0f}, {"cast", 1.25f}, {"complete", 1.625f}}},
      {"none counts as one", 0, {{"start", 1.0f}, {"cast", 1.25f}, {"complete", 1.625f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CastRig rig;
    auto processor = rig.Make<MultipleCastDataProcessor>(Row(1.0f, 0.5f, 0.375f, c.Amount));
    ASSERT_NE(processor, nullptr);
    rig.Enter(*processor);
    rig.Run(*processor, 10.0f, 0.25f);
    EXPECT_EQ(rig.state->Log, c.Expected);
    EXPECT_EQ(rig.Info().CastTimesInRow(), std::max(c.Amount, 1)) << "every cast of the row counted";
  }
}

TEST(CastProcessors, ARowWaitsForItsStateToCompleteAndEachVisitMakesItsOwnRow) {
  CastRig rig;
  auto processor = rig.Make<MultipleCastDataProcessor>(Row(0.0f, 0.25f, 0.0f, 2));
  rig.state->CompleteAllowed = false;
  rig.Enter(*processor);
  rig.Run(*processor, 3.0f, 0.5f);
  EXPECT_EQ(rig.state->Log, (std::vector<Happened>{{"start", 0.0f}, {"cast", 0.5f}, {"cast", 0.75f}}))
      << "no third cast while the completion waits";
  rig.state->CompleteAllowed = true;
  rig.Run(*processor, 3.5f, 0.5f);
  ASSERT_EQ(rig.state->Log.size(), 4u);
  EXPECT_EQ(rig.state->Log[3], (Happened{"complete", 3.125f}));

  rig.Leave(*processor);
  EXPECT_EQ(rig.state->Log.size(), 4u) << "a completed cycle is not completed again on exit";
  rig.state->Log.clear();
  rig.timer.Now = 5.0f;
  rig.Enter(*processor);
  rig.Run(*processor, 6.0f, 0.5f);
  EXPECT_EQ(rig.state->Log,
            (std::vector<Happened>{{"start", 5.0f}, {"cast", 5.5f}, {"cast", 5.75f}, {"complete", 5.75f}}));
  EXPECT_EQ(rig.Info().CastTimes(), 4);
}

TEST(CastProcessors, ARowsHookMakesOnlyItsFirstCast) {
  CastRig rig;
  auto processor = rig.Make<MultipleCastDataProcessor>(Row(0.0f, 1.0f, 0.0f, 3));
  processor->TryCast();
  rig.Enter(*processor);
  processor->TryCast();
  EXPECT_TRUE(rig.state->Log.empty()) << "not bound, then nothing started";
  processor->Update();
  processor->TryCast();
  processor->TryCast();
  EXPECT_EQ(rig.state->Log, (std::vector<Happened>{{"start", 0.0f}, {"cast", 0.0f}}));
}

TEST(CastProcessors, CompletingOnExitCompletesOnlyACycleBegunInThisVisit) {
  struct Case {
    const char* Name;
    float LeaveAt;  // 1 s before the start, 0.25 s to the attack event, completion 2 s later
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"right after entering", 0.0f, {}},
      {"started, not cast", 1.125f, {"start", "complete"}},
      {"cast, not completed", 2.0f, {"start", "cast", "complete"}},
      {"completed", 4.0f, {"start", "cast", "complete"}},
  };
  for (const bool row : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(row ? "row: " : "single: ") + c.Name);
      CastRig rig;
      std::unique_ptr<ICastProcessor> processor;
      if (row) {
        processor = rig.Make<MultipleCastDataProcessor>(Row(1.0f, 0.0f, 2.0f, 1));
      } else {
        processor = rig.Make<CastDataProcessor>(Single(1.0f, 2.0f));
      }
      rig.Enter(*processor);
      rig.Run(*processor, c.LeaveAt, 0.25f);
      rig.Leave(*processor);
      processor->ForceComplete();  // forgotten by the reset
      processor->TryCast();
      processor->Update();
      std::vector<std::string> happened;
      for (const Happened& h : rig.state->Log) happened.push_back(h.What);
      EXPECT_EQ(happened, c.Expected);
    }
  }
}

TEST(CastDataHelpers, ThePhasesOfAVisit) {
  CastRig rig;
  struct Case {
    const char* Name;
    float Enter, Start, Cast, Finish;
    bool Waiting, Finishing;
  };
  const std::vector<Case> cases = {
      {"never cast", 1, -1, -1, -1, true, false},
      {"entered after a whole cycle", 5, 1, 2, 3, true, false},
      {"started", 1, 2, -1, -1, false, false},
      {"started and cast", 1, 2, 3, -1, false, true},
      {"cast in the frame of the start", 1, 2, 2, -1, false, true},
      {"completed", 1, 2, 3, 4, false, false},
      {"cast left from the last visit only", 5, 1, 6, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CastStateInfo info(*rig.state);
    info._lastEnterTime = c.Enter;
    info._lastCastStartTime = c.Start;
    info._lastCastTime = c.Cast;
    info._lastCastFinishTime = c.Finish;
    EXPECT_EQ(CastDataHelpers::IsWaitingCast(info), c.Waiting);
    EXPECT_EQ(CastDataHelpers::IsFinishingCast(info), c.Finishing);
  }
}

// The state's own cast processor (the one its config's cast record gets) through the cast
// extensions, as the area attack state drives it: bound on entry, stepped every frame, its cast
// at the NPC's next attack event after the start, completed on exit; a state without a cast
// record is left alone.
class CastExtensionsTest : public engine::test::EngineTest {
 protected:
  CastExtensionsTest() {
    engine::GameObject& npc = world.CreateObject("Npc");
    body = &npc.AddComponent<testsupport::TestNpcBody>();
    events = &world.CreateObject("Model", &npc.GetTransform()).AddComponent<AnimEventHandler>();
    attack = std::make_unique<AttackHandler>(nullptr, rig.timer, *events, *body);
    attack->Activate();
    rig.components.AttackHandler = attack.get();
    rig.state->OnStart = [this] { CastableExtensions::TryCastOnNextAttackProcess(*rig.state); };
  }
  void Frames(float until) {
    for (; rig.timer.Now <= until; rig.timer.Now += kFrame) CastableExtensions::HandleCasting(*rig.state);
  }

  CastRig rig;
  testsupport::TestNpcBody* body = nullptr;
  AnimEventHandler* events = nullptr;
  std::unique_ptr<AttackHandler> attack;
};

TEST_F(CastExtensionsTest, TheStatesOwnProcessorCastsAtTheNextAttackAndCompletesOnExit) {
  SpecialAttackStateConfig config;
  config._castData = Single(0.5f, 0.25f);
  rig.state->KeepProcessorsOf(config);
  rig.states.Current = rig.state.get();
  rig.states.Enter.Raise(*rig.state);
  CastableExtensions::SetupCast(*rig.state);
  Frames(1.0f);
  ASSERT_EQ(rig.state->Log, (std::vector<Happened>{{"start", 0.5f}})) << "waits for its blow";
  events->AttackAnimEvent();
  Frames(2.0f);
  EXPECT_EQ(rig.state->Log, (std::vector<Happened>{{"start", 0.5f}, {"cast", 1.125f}, {"complete", 1.375f}}));

  // A second visit left mid-cycle: completed on exit, and a late blow casts nothing.
  rig.state->Log.clear();
  rig.states.Enter.Raise(*rig.state);
  CastableExtensions::SetupCast(*rig.state);
  Frames(3.0f);
  CastableExtensions::TryCompleteCast(*rig.state);
  rig.state->ConfigProcessors().ResetAll();
  events->AttackAnimEvent();
  EXPECT_EQ(rig.state->Log, (std::vector<Happened>{{"start", 2.625f}, {"complete", 3.125f}}));
}

TEST_F(CastExtensionsTest, AStateWithoutACastRecordIsLeftAlone) {
  CastableExtensions::SetupCast(*rig.state);
  CastableExtensions::TryCastOnNextAttackProcess(*rig.state);
  Frames(2.0f);
  CastableExtensions::TryCompleteCast(*rig.state);
  events->AttackAnimEvent();
  EXPECT_TRUE(rig.state->Log.empty());
}

}  // namespace
}  // namespace cairn
