// A castable state's cycle as its statistics tell it, and the two drivers stepping it frame by
// frame on the AI clock: when the start, the casts and the finish happen, and that the flow
// driver's casts count only when the attack lands.

#include "client/ai/npc/cast_cycle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Runs castable states through start, casts and finish without a real NPC, on a clock the tests
// set by hand. The tests raise the init and enter events themselves, the statistics record them,
// and a driver compares those records with the config's delays to decide which step to ask of the
// state, which logs it with the clock's time. A state must therefore be announced through init and
// then enter before a driver can move it. The flow tests add an attack handler, whose animation
// event is what turns a cast into a counted one.
class CycleConfig final : public IBaseStateConfig, public ICastableConfig {
 public:
  bool IsSafe() const override { return true; }
  // Zero sets no limit here: the tests still see two casts in an entry.
  int32_t MaxCastTimes() const override { return 0; }
  int32_t Amount() const override { return 2; }
  float DelayBetween() const override { return 1.0f; }
  float DelayAfter() const override { return 0.3f; }
  // With the other values this gives the timed cycle: start at 0, casts at 0.5 and 0.5 + 1.0 =
  // 1.5, finish at 1.5 + 0.3 = 1.8.
  float CastableDelayBefore() const override { return 0.5f; }
};

struct Happened {
  std::string What;
  float At;
};

// Writes what the driver asks of it, with the AI clock's time; Cast may arm a hook instead.
class CyclingState final : public NPCState<CycleConfig>, public ICastableState {
 public:
  bool CanStartCast() override { return true; }
  void StartCast() override { Write("start"); }
  // The one gate the tests can shut; the flow fixture closes it between a cast and its blow.
  bool CanCast() override { return CanCastNow; }
  void Cast() override {
    Write("cast");
    // Runs after the log entry is written, so a hook that shuts the gate does not hide the cast
    // that called it.
    if (OnCast) OnCast();
  }
  bool CanFinishCast() override { return true; }
  void FinishCast() override { Write("finish"); }
  // Hands out the state's own config value, so the tests need not set a config first.
  const ICastableConfig* Config() const override { return &_configValue; }

  // Must be set before a driver runs, since each log entry reads the time through it.
  const testsupport::TestAITimer* Clock = nullptr;
  std::function<void()> OnCast;
  bool CanCastNow = true;
  std::vector<Happened> Log;

 private:
  void Write(const char* what) { Log.push_back({what, Clock->Now}); }
  CycleConfig _configValue;
};

class FakeStates final : public IStatesHandler {
 public:
  IState* CurrentState() const override { return Current; }
  StateEvent& EnterStateEvent() override { return enter; }
  StateEvent& InitStateEvent() override { return init; }

  // Raising an event does not change this; a test that needs a current state writes it itself.
  IState* Current = nullptr;
  StateEvent enter;
  StateEvent init;
};

class CastCycleTest : public ::testing::Test {
 protected:
  // The state gets its clock first, then is announced, then entered at time 0, so each test begins
  // with a fresh entry.
  CastCycleTest() {
    state->Clock = &clock;
    states.init.Raise(*state);
    Enter(0.0f);
  }

  void Enter(float at) {
    // The clock moves before the event is raised, because the statistics read it to date the
    // entry.
    clock.Now = at;
    states.Current = state.get();
    states.enter.Raise(*state);
  }

  // Frames of `step` from the clock's time until `until`, the driver called once in each.
  template <class Driver>
  void Run(Driver driver, float until, float step = 0.02f) {
    const float from = clock.Now;
    // Times are multiplied from a fixed start, so rounding does not pile up, and the small slack
    // keeps the last frame in. From 5 to 9 in steps of 0.02 the driver is called 201 times.
    for (int frame = 0; from + static_cast<float>(frame) * step <= until + 1e-4f; ++frame) {
      clock.Now = from + static_cast<float>(frame) * step;
      driver(*state, statistics);
    }
  }

  FakeStates states;
  testsupport::TestAITimer clock;
  // Takes the two members above by reference, so it has to stay declared after them.
  StatesRuntimeStatistics statistics{states, clock};
  std::shared_ptr<CyclingState> state = std::make_shared<CyclingState>();
};

// A step due at some time happens in the first frame at or after it. With frames of 0.1 s, a cast
// due at 0.5 may be logged from 0.5 up to 0.6, give or take the rounding slack.
void ExpectWithinAFrame(const std::vector<Happened>& log, const std::vector<Happened>& expected, float frame) {
  // Fatal, since the loop indexes both lists by the same number.
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].What, expected[i].What) << i;
    EXPECT_GE(log[i].At, expected[i].At - 1e-4f) << log[i].What << " " << i;
    EXPECT_LT(log[i].At, expected[i].At + frame + 1e-4f) << log[i].What << " " << i;
  }
}

TEST_F(CastCycleTest, TheTimedDriverStartsCastsAfterItsDelaysAndFinishesOnce) {
  // The same cycle must come out at fine and coarse frames, so the delays cannot depend on the
  // frame length.
  for (const float frame : {0.02f, 1.0f / 60.0f, 0.1f}) {
    state->Log.clear();
    // Starts well after the previous cycle; entering again is what lets the finished state begin
    // another one.
    Enter(clock.Now + 5.0f);
    const float entry = clock.Now;
    // Running on to 4 s, far past the finish at 1.8, would show a second finish or a third cast as
    // an extra log entry.
    Run(&CastableExtensions::HandleCastWithTimeBefore, entry + 4.0f, frame);
    ExpectWithinAFrame(state->Log,
                       {{"start", entry}, {"cast", entry + 0.5f}, {"cast", entry + 1.5f}, {"finish", entry + 1.8f}},
                       frame);
    const IReadonlyCastStateInfo* info = statistics.GetCastStateInfo(*state);
    // Stays 2 in each round, so the count in a row begins anew with an entry.
    EXPECT_EQ(info->CastTimesInRow(), 2);
  }
  // The total goes on across entries: three rounds of two casts.
  EXPECT_EQ(statistics.GetCastStateInfo(*state)->CastTimes(), 6);
}

TEST_F(CastCycleTest, WithoutADelayBeforeTheFirstCastComesInTheFrameOfTheStart) {
  class NoDelay final : public ICastableConfig {
   public:
    int32_t MaxCastTimes() const override { return 0; }
    int32_t Amount() const override { return 1; }
    float DelayBetween() const override { return 0; }
    float DelayAfter() const override { return 0; }
    float CastableDelayBefore() const override { return 0; }
  };
  // The driver takes its delays from Config, which returns the config without delays, so the
  // CycleConfig in the base class plays no part in the timing.
  class Instant final : public NPCState<CycleConfig>, public ICastableState {
   public:
    bool CanStartCast() override { return true; }
    void StartCast() override { Log.push_back("start"); }
    bool CanCast() override { return true; }
    void Cast() override { Log.push_back("cast"); }
    bool CanFinishCast() override { return true; }
    void FinishCast() override { Log.push_back("finish"); }
    const ICastableConfig* Config() const override { return &config; }
    NoDelay config;
    std::vector<std::string> Log;
  };
  auto instant = std::make_shared<Instant>();
  // Announced to the fixture's statistics, where it gets a record of its own beside that of the
  // fixture's state.
  states.init.Raise(*instant);
  states.enter.Raise(*instant);
  // One call with the clock standing still: a delay of zero counts as over at once, so the driver
  // must go on through all its steps instead of taking one per frame.
  CastableExtensions::HandleCastWithTimeBefore(*instant, statistics);
  EXPECT_EQ(instant->Log, (std::vector<std::string>{"start", "cast", "finish"})) << "all three in one frame";
}

TEST_F(CastCycleTest, WhereACycleStandsAcrossEntries) {
  using namespace CastStatisticsExtensions;
  // An action and the four answers expected after it; at most one of them is true in a row.
  struct Step {
    const char* Name;
    std::function<void()> Act;
    bool Waiting, Starting, Casting, Finishing;
  };
  // The rows build on one another and must stay in this order. The first does nothing because the
  // fixture has already entered the state.
  const std::vector<Step> steps = {
      {"entered", [] {}, true, false, false, false},
      {"started", [&] { statistics.UpdateStartCastTime(*state); }, false, true, false, false},
      {"cast once",
       [&] {
         clock.Now = 0.5f;
         statistics.UpdateCastTime(*state);
       },
       false, false, true, false},
      {"cast twice",
       [&] {
         // The second cast reaches the amount of 2, which moves the cycle from casting to
         // finishing.
         clock.Now = 1.5f;
         statistics.UpdateCastTime(*state);
       },
       false, false, false, true},
      {"finished",
       [&] {
         clock.Now = 1.8f;
         statistics.UpdateFinishCastTime(*state);
       },
       false, false, false, false},
      {"entered again", [&] { Enter(3.0f); }, true, false, false, false},
      {"started again", [&] { statistics.UpdateStartCastTime(*state); }, false, true, false, false},
      {"left mid-cast", [&] { ForceUpdateFinishCastTime(statistics, *state); }, false, false, false, false},
  };
  for (const Step& step : steps) {
    step.Act();
    EXPECT_EQ(IsWaitingCast(statistics, *state), step.Waiting) << step.Name;
    EXPECT_EQ(IsStartingCast(statistics, *state), step.Starting) << step.Name;
    EXPECT_EQ(IsCasting(statistics, *state), step.Casting) << step.Name;
    EXPECT_EQ(IsFinishingCast(statistics, *state), step.Finishing) << step.Name;
  }
  const float finished = statistics.GetCastStateInfo(*state)->LastCastFinishTime();
  // The forced finish was made with the clock at 3, so moving on to 9 makes an overwritten time
  // visible.
  clock.Now = 9.0f;
  ForceUpdateFinishCastTime(statistics, *state);
  EXPECT_EQ(statistics.GetCastStateInfo(*state)->LastCastFinishTime(), finished) << "finished already in this entry";
}

TEST_F(CastCycleTest, AStateWithoutACastRecordIsNowhereInACycle) {
  // Nothing is raised on these, so their statistics hold no record of the state, although the
  // fixture's own do: the record belongs to the statistics, not to the state.
  FakeStates otherStates;
  StatesRuntimeStatistics empty(otherStates, clock);
  using namespace CastStatisticsExtensions;
  EXPECT_FALSE(IsWaitingCast(empty, *state));
  EXPECT_FALSE(HasWaitedEnoughFromStart(empty, *state));
  // The state's gates are open, so only the lacking record can hold the driver back.
  CastableExtensions::HandleCastWithTimeBefore(*state, empty);
  EXPECT_TRUE(state->Log.empty());
}

class CastFlowTest : public engine::test::EngineTest {
 protected:
  CastFlowTest() {
    engine::GameObject& npc = world.CreateObject("Npc");
    body = &npc.AddComponent<testsupport::TestNpcBody>();
    engine::GameObject& model = world.CreateObject("Model", &npc.GetTransform());
    events = &model.AddComponent<AnimEventHandler>();
    attack = std::make_unique<AttackHandler>(nullptr, clock, *events, *body);
    attack->Activate();
    components.AttackHandler = attack.get();
    // The same statistics the driver is given, so a cast counted by the attack hook is what the
    // driver sees next.
    components.StateStatistics = &statistics;
    Arm();
  }

  // Casts again only once the last cast's blow has come.
  void Arm() {
    // Needed again for each new state: the clock, the hook and the announcement all belong to one
    // state object.
    state->Clock = &clock;
    state->OnCast = [this] {
      // Shut until RunUntil delivers a blow; otherwise the gate would allow another cast while
      // this one is still uncounted.
      state->CanCastNow = false;
      CastableExtensions::UpdateOnNextAttack(*state, components);
    };
    states.init.Raise(*state);
    states.enter.Raise(*state);
  }

  // Restarts the clock at 0 on each call. The attack times must ascend, since only the next one is
  // looked at and at most one blow falls in a frame.
  void RunUntil(float until, const std::vector<float>& attacksAt) {
    std::size_t next = 0;
    for (int frame = 0; static_cast<float>(frame) * 0.02f <= until + 1e-4f; ++frame) {
      clock.Now = static_cast<float>(frame) * 0.02f;
      if (next < attacksAt.size() && clock.Now >= attacksAt[next] - 1e-4f) {
        // The blow comes before the driver's call, so the cast is already counted when the driver
        // looks in the same frame.
        events->AttackAnimEvent();
        state->CanCastNow = true;
        ++next;
      }
      CastableExtensions::HandleCastFlow(*state, statistics);
    }
  }

  testsupport::TestNpcBody* body = nullptr;
  AnimEventHandler* events = nullptr;
  testsupport::TestAITimer clock;
  std::unique_ptr<AttackHandler> attack;
  StateControllerComponents components;
  FakeStates states;
  StatesRuntimeStatistics statistics{states, clock};
  std::shared_ptr<CyclingState> state = std::make_shared<CyclingState>();
};

TEST_F(CastFlowTest, ACastCountsOnlyWhenItsAttackLands) {
  // No blow at all: the cast stays uncounted, so the driver can reach neither the second cast nor
  // the finish.
  RunUntil(2.0f, {});
  EXPECT_EQ(state->Log.size(), 2u) << "started and cast, and then waits for the blow";
  EXPECT_EQ(statistics.GetCastStateInfo(*state)->CastTimes(), 0);

  state->Log.clear();
  clock.Now = 0.0f;
  // A new state has a record of its own, free of the cast left open above, and the clock is back
  // at 0 for its entry.
  state = std::make_shared<CyclingState>();
  Arm();
  // Blows at 0.2 and 1.4: the second cast is due 1 s after the first blow, the finish 0.3 s
  // after the second.
  RunUntil(3.0f, {0.2f, 1.4f});
  // The first cast comes with the start, as this driver does not wait for the delay before.
  // Counted from the cast instead of the blow, the second would come at 1.0, not 0.2 + 1.0 = 1.2.
  ExpectWithinAFrame(state->Log, {{"start", 0.0f}, {"cast", 0.0f}, {"cast", 1.2f}, {"finish", 1.7f}}, 0.02f);
  EXPECT_EQ(statistics.GetCastStateInfo(*state)->CastTimes(), 2);
}

TEST_F(CastFlowTest, TheHookRunsAfterTheOneSetBeforeAndASilentCastIsNotCounted) {
  std::vector<std::string> order;
  // Set first, to show that arming the cast keeps a hook already there instead of replacing it.
  attack->AttackActionProceed = [&] { order.push_back("earlier hook"); };
  clock.Now = 0.7f;
  // The last argument asks for a silent update: the blow sets the time of the last cast but leaves
  // the number of casts alone.
  CastableExtensions::UpdateOnNextAttack(*state, components, true);
  events->AttackAnimEvent();
  EXPECT_EQ(order, std::vector<std::string>{"earlier hook"});
  const IReadonlyCastStateInfo* info = statistics.GetCastStateInfo(*state);
  EXPECT_FLOAT_EQ(info->LastCastTime(), 0.7f);
  EXPECT_EQ(info->CastTimes(), 0) << "silent";
  // A second blow must reach neither hook, since what was armed is good for one attack only.
  events->AttackAnimEvent();
  EXPECT_EQ(order.size(), 1u) << "once";
}

}  // namespace
}  // namespace cairn
