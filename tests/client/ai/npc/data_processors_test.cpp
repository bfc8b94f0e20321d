// The NPC data processors other than the casts, on the engine's test island: the patrol walking
// point to point with its waits (and an NPC that left its patrol for a fight while it waited,
// which the end of the wait must not draw back), giving up a point when stuck, the action
// triggers and flags on a real animator with the timed exit outliving the state, the effects
// pushed to the event bridge and the playable effects, the buffs, the attack and the speed.

#include "client/ai/npc/data_processors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/world/objects/playable.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/client/ai/npc/made_processor.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/client/npc_doubles.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;
using engine::test::TestIsland;
using testsupport::RecordingPatrol;
using testsupport::TestAITimer;
using testsupport::TestMobData;
using testsupport::TestNpcBody;

constexpr float kDt = engine::test::kFrameSeconds;

// Compares on the ground plane only, so a difference in height between the agent and its point
// doesn't count as distance.
float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

template <class P>
std::unique_ptr<P> Made(std::shared_ptr<const IStateData> record) {
  return npctest::MadeProcessor<P>(std::move(record));
}

// ---- patrol ----

// An NPC with its body, tracker, movement and patrol, as the bundle hands them to the states.
struct PatrolNpc {
  engine::GameObject* Object = nullptr;
  engine::NavMeshAgent* Agent = nullptr;
  TestNpcBody* Body = nullptr;
  RecordingPatrol Patrol;
  TestMobData MobData;
  std::unique_ptr<NpcTracker> Tracker;
  std::unique_ptr<MovementHandler> Movement;
  StateControllerComponents Components;
  // Members are destroyed from the last to the first, so the processor goes before the movement,
  // the movement before the tracker it was made with, and the tracker before the mob data it
  // points to. Keep that order when adding members.
  std::unique_ptr<LocationPatrolProcessor> Processor;

  engine::Transform& Root() const { return Object->GetTransform(); }
};

constexpr Vector3 kStart{-5, 0, -5};
constexpr Vector3 kFirstPoint{-5, 0, -2};
constexpr Vector3 kSecondPoint{-2, 0, -2};
constexpr Vector3 kFightAt{2, 0, -6};

class PatrolProcessorTest : public engine::test::EngineTest {
 protected:
  // The mesh is built before a test adds its first agent, because an agent needs walkable ground
  // under it to find a path.
  PatrolProcessorTest() { island.BuildNavMesh(); }

  PatrolNpc& Npc(bool resetPathOnExit = false, float stuckTimeToRenewTarget = -1.0f, bool withPatrol = true,
                 Vector3 at = kStart) {
    // The NPC lives on the heap because the tracker and the mob data keep addresses inside it.
    // Those addresses, and the reference this method returns, stay good when a later call makes
    // the vector grow.
    auto npc = std::make_unique<PatrolNpc>();
    npc->Object = &world.CreateObject("Npc");
    npc->Root().SetPosition(at);
    npc->Agent = &npc->Object->AddComponent<engine::NavMeshAgent>();
    npc->Agent->SetStoppingDistance(0.3f);
    npc->Body = &npc->Object->AddComponent<TestNpcBody>();
    npc->MobData.PatrolProcessor = withPatrol ? &npc->Patrol : nullptr;
    npc->Tracker = std::make_unique<NpcTracker>(*npc->Body, timer, &npc->MobData, nullptr);
    npc->Movement = std::make_unique<MovementHandler>(npc->Root(), *npc->Agent, *npc->Tracker);
    npc->Movement->Activate();
    npc->Components.MovementHandler = npc->Movement.get();
    npc->Components.NpcTracker = npc->Tracker.get();
    auto record = std::make_shared<PatrolData>();
    record->ResetPathOnExit = resetPathOnExit;
    record->StuckTimeToRenewTarget = stuckTimeToRenewTarget;
    npc->Processor = Made<LocationPatrolProcessor>(record);
    npcs.push_back(std::move(npc));
    return *npcs.back();
  }
  // As the controller runs it: the components, the engine's frame, then the state's update.
  void Frame(PatrolNpc& npc, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      npc.Movement->Update(kDt);
      Step();
      npc.Processor->UpdateTarget();
    }
  }
  // Drives the same two updates as Frame, but from inside the condition. The count must match
  // exactly: a route that had already passed `reached` would run out the 900 tries and give false.
  bool WalkUntilReached(PatrolNpc& npc, int reached) {
    return RunUntil([&] {
      npc.Movement->Update(kDt);
      npc.Processor->UpdateTarget();
      return npc.Patrol.Reached == reached;
    }, 900);
  }

  TestIsland island{world};
  TestAITimer timer;
  std::vector<std::unique_ptr<PatrolNpc>> npcs;
};

TEST_F(PatrolProcessorTest, WalksToAPointAtThePatrolSpeedWaitsThereAndGoesOnWhenTheWaitEnds) {
  PatrolNpc& npc = Npc();
  MovementHandler& movement = *npc.Movement;
  npc.Patrol.Points.Next = {kFirstPoint, 2.0f};
  npc.Processor->Setup(npc.Components);
  EXPECT_TRUE(npc.Processor->CanMoveToNextPoint());
  EXPECT_FALSE(movement.IsStopped());
  EXPECT_LT(FlatDistance(kFirstPoint, movement.TargetPosition()), 1e-3f);
  // The speed is set as soon as Setup returns, before a frame has run: 4 * 0.5 = 2.
  EXPECT_FLOAT_EQ(2.0f, movement.MovingSpeed()) << "the route's 0.5 of the base 4";

  ASSERT_TRUE(WalkUntilReached(npc, 1));
  EXPECT_TRUE(movement.IsStopped());
  EXPECT_FALSE(npc.Processor->CanMoveToNextPoint());
  // The agent halts within its stopping distance of 0.3, and 0.05 more is allowed for the last
  // step.
  EXPECT_LE(FlatDistance(kFirstPoint, movement.CurrentPosition()), 0.35f);

  // The wait: nothing is asked of the route and the NPC stands.
  npc.Patrol.Points.Next = {kSecondPoint, 1.0f};
  // The next point is already on offer, so a processor that asked too early would lengthen this
  // log during the 60 frames. Time alone doesn't end the wait; only the event raised below does.
  const std::size_t asked = npc.Patrol.Points.Log.size();
  const Vector3 waitingAt = movement.CurrentPosition();
  Frame(npc, 60);
  EXPECT_EQ(asked, npc.Patrol.Points.Log.size());
  EXPECT_EQ(1, npc.Patrol.Reached);
  EXPECT_LT(FlatDistance(waitingAt, movement.CurrentPosition()), 1e-3f);

  // No frame runs between the raise and the checks, so the new point is fetched and the movement
  // started inside the event itself.
  npc.Patrol.DelayFinished.Raise();
  EXPECT_TRUE(npc.Processor->CanMoveToNextPoint());
  EXPECT_FALSE(movement.IsStopped());
  EXPECT_LT(FlatDistance(kSecondPoint, movement.TargetPosition()), 1e-3f);
  ASSERT_TRUE(WalkUntilReached(npc, 2));
  EXPECT_LE(FlatDistance(kSecondPoint, movement.CurrentPosition()), 0.35f);

  // Leaving the state must undo the patrol speed, from 2 back to 4, or the next state would move
  // at the slower pace.
  npc.Processor->Reset();
  EXPECT_FLOAT_EQ(4.0f, movement.MovingSpeed()) << "the normal speed again";
}

TEST_F(PatrolProcessorTest, TheEndOfAWaitWhileTheNpcFightsOnlyMarksTheNextPointDue) {
  PatrolNpc& npc = Npc();
  MovementHandler& movement = *npc.Movement;
  npc.Patrol.Points.Next = {kFirstPoint, 2.0f};
  npc.Processor->Setup(npc.Components);
  ASSERT_TRUE(WalkUntilReached(npc, 1));

  // The fight begins during the wait: the patrol state is left, the fight moves the NPC.
  npc.Processor->Reset();
  movement.SetTarget(kFightAt);
  movement.EnableMove();
  npc.Patrol.Points.Next = {kSecondPoint, 1.0f};
  // The processor still hears the event after Reset, as the flag turning true shows, but it may
  // only note that a point is due. Setting a target here would pull the NPC out of the fight.
  npc.Patrol.DelayFinished.Raise();
  EXPECT_TRUE(npc.Processor->CanMoveToNextPoint()) << "due";
  EXPECT_LT(FlatDistance(kFightAt, movement.TargetPosition()), 1e-3f) << "not drawn back to its route";
  // One more frame makes sure the route's point isn't applied late by the next update either.
  movement.Update(kDt);
  Step();
  EXPECT_LT(FlatDistance(kFightAt, movement.TargetPosition()), 1e-3f);
  EXPECT_FALSE(movement.IsStopped());

  // Back on patrol, it walks to the point that became due.
  npc.Processor->Setup(npc.Components);
  // Setup takes up the point that fell due during the fight, without a second event.
  EXPECT_LT(FlatDistance(kSecondPoint, movement.TargetPosition()), 1e-3f);
  ASSERT_TRUE(WalkUntilReached(npc, 2));
  EXPECT_LE(FlatDistance(kSecondPoint, movement.CurrentPosition()), 0.35f);
}

TEST_F(PatrolProcessorTest, AStuckNpcGivesUpItsPointOnlyAfterItsStuckTime) {
  struct Case {
    const char* Name;
    float StuckTime;
    bool GivesUp;
  };
  const std::vector<Case> cases = {{"never by default", -1.0f, false}, {"after more than 2 s", 2.0f, true}};
  float z = -15.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Vector3 at{-5, 0, z};
    // Each case gets its own lane, 3 units further along z, since the NPC of the case before is
    // still standing in the world.
    z += 3.0f;
    PatrolNpc& npc = Npc(false, c.StuckTime, true, at);
    npc.Movement->SetMovingType(false);
    // The point lies 8 units away, so an NPC held in place can't come within its stopping
    // distance, and a rise in the reached count can only mean it gave up.
    npc.Patrol.Points.Next = {at + Vector3{8, 0, 0}, 1.0f};
    npc.Processor->Setup(npc.Components);
    float gaveUpAfter = -1.0f;
    // No engine frame is stepped in this loop; the time that passes for the movement is the kDt
    // handed to Update. The limit of 4 s is twice the stuck time under test. The position is put
    // back after the movement update and before the processor looks at it, so it sees no progress.
    for (float t = kDt; t < 4.0f && gaveUpAfter < 0.0f; t += kDt) {
      npc.Movement->Update(kDt);
      npc.Root().SetPosition(at);  // held where it stands
      npc.Processor->UpdateTarget();
      // Giving up is reported to the route in the same way as arriving, so the reached count shows
      // both. The value -1 stays when it never happens.
      if (npc.Patrol.Reached > 0) gaveUpAfter = t;
    }
    EXPECT_EQ(c.GivesUp, gaveUpAfter > 0.0f) << "reached " << npc.Patrol.Reached;
    if (c.GivesUp) {
      // The point must be held for the whole 2 s and dropped soon after, with 0.1 s allowed for
      // the frame steps.
      EXPECT_GT(gaveUpAfter, 2.0f);
      EXPECT_LT(gaveUpAfter, 2.1f);
      EXPECT_TRUE(npc.Movement->IsStopped());
    }
  }
}

TEST_F(PatrolProcessorTest, APatrolWithoutAWayStandsOrGivesUpThePoint) {
  struct Case {
    const char* Name;
    std::function<void(PatrolNpc&)> Arrange;
    bool Moves;
    std::vector<std::string> Asked;  // of the route, in the first three frames
  };
  const std::vector<Case> cases = {
      {"no patrol", [](PatrolNpc& npc) { npc.MobData.PatrolProcessor = nullptr; }, false, {}},
      {"an empty route", [](PatrolNpc& npc) { npc.Patrol.Empty = true; }, false, {}},
      {"a point no path reaches", [](PatrolNpc& npc) { npc.Patrol.Points.Next = {TestIsland::kInsidePen, 1.0f}; },
       true, {"next", "next", "cancel", "next", "cancel", "next", "cancel"}},
  };
  float z = -15.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PatrolNpc& npc = Npc(false, -1.0f, true, {-8, 0, z});
    z += 3.0f;
    // This has to come after Npc(), which makes the route and the mob data, and before the tracker
    // is made anew below.
    c.Arrange(npc);
    // The tracker reads the arranged mob data when made; the movement reads the tracker.
    npc.Tracker = std::make_unique<NpcTracker>(*npc.Body, timer, &npc.MobData, nullptr);
    npc.Movement = std::make_unique<MovementHandler>(npc.Root(), *npc.Agent, *npc.Tracker);
    npc.Movement->Activate();
    // The bundle holds plain pointers to the tracker and the movement that were just replaced.
    // Both must be set again before Setup, or it would reach destroyed objects.
    npc.Components.NpcTracker = npc.Tracker.get();
    npc.Components.MovementHandler = npc.Movement.get();
    npc.Processor->Setup(npc.Components);
    // An NPC whose point can't be reached does start moving; only the cases without a point stay
    // stopped.
    EXPECT_EQ(c.Moves, !npc.Movement->IsStopped());
    Frame(npc, 3);
    // For the unreachable point the seven entries are one "next" and then three pairs of "next"
    // and "cancel", as many pairs as frames were run. A cancelled point doesn't count as reached.
    EXPECT_EQ(c.Asked, npc.Patrol.Points.Log);
    EXPECT_EQ(0, npc.Patrol.Reached);
    // Reset is run for the cases without a patrol too, so it has to cope with having nothing to
    // leave.
    npc.Processor->Reset();
  }
}

TEST_F(PatrolProcessorTest, LeavingThePatrolStartsTheRouteOverOnlyWhenTheRecordSaysSo) {
  for (const bool resetPath : {false, true}) {
    SCOPED_TRACE(resetPath ? "reset the path" : "keep the path");
    // The two NPCs walk at x = -4 and x = 4, so the one left over from the first round isn't in
    // the way of the second.
    PatrolNpc& npc = Npc(resetPath, -1.0f, true, {resetPath ? 4.0f : -4.0f, 0, -15});
    npc.Patrol.Points.Next = {npc.Root().Position() + Vector3{0, 0, 2}, 1.0f};
    npc.Processor->Setup(npc.Components);
    ASSERT_TRUE(WalkUntilReached(npc, 1));
    npc.Processor->Reset();
    // No wait has ended here, since the event isn't raised. The flag can be true only because a
    // reset route is free to hand out its first point again; a kept route is still waiting.
    EXPECT_EQ(resetPath, npc.Processor->CanMoveToNextPoint()) << "mid-wait";
    EXPECT_EQ(resetPath, npc.Patrol.Points.Log.back() == "reset");
    EXPECT_FLOAT_EQ(4.0f, npc.Movement->MovingSpeed());
  }
}

TEST_F(PatrolProcessorTest, TheMoveRecordSetsTheSpeedAndMoves) {
  PatrolNpc& npc = Npc();
  PlayerTracker player(*npc.Body, *npc.Body);  // the body senses nothing
  for (const float multiplier : {0.0f, 1.5f}) {
    SCOPED_TRACE(multiplier);
    auto record = std::make_shared<MoveData>();
    record->MoveSpeedMultiplier = multiplier;
    // Movement is switched off before each round, so finding it on afterwards shows that Setup did
    // it.
    npc.Movement->DisableMove();
    // The processor is a temporary and is gone after this statement. The speed and the movement
    // switch must therefore live in the movement handler.
    Made<MoveDataProcessor>(record)->Setup(*npc.Movement, player);
    // The multiplier applies to the base speed of 4 and not to the last value set: the first round
    // gives 4 * 0 = 0, and the second still reaches 4 * 1.5 = 6. At speed 0 the movement
    // nevertheless counts as enabled.
    EXPECT_FLOAT_EQ(4.0f * multiplier, npc.Movement->MovingSpeed()) << "the record's default stands the NPC";
    EXPECT_FALSE(npc.Movement->IsStopped());
  }
}

// ---- actions ----

// Each trigger moves its own layer one state on, so the layers count the firings.
std::string CounterRig() {
  std::string layers;
  // This order fixes the layer indices 0, 1 and 2, which Fired() reads back as pre, in and out.
  // Change both together.
  for (const char* trigger : {"Pre", "In", "Out"}) {
    std::string states;
    for (int i = 0; i < 5; ++i) {
      if (!states.empty()) states += ",";
      states += R"({"name": "n)" + std::to_string(i) + R"(", "clip": "Idle", "loop": true)";
      // The last state, n4, has no way out, so a layer counts up to 4 firings and shows any
      // further one as 4.
      if (i < 4) {
        states += R"(, "transitions": [{"to": "n)" + std::to_string(i + 1) + R"(", "conditions": [{"parameter": ")" +
                  trigger + R"(", "mode": "if"}]}])";
      }
      states += "}";
    }
    if (!layers.empty()) layers += ",";
    layers += R"({"name": ")" + std::string(trigger) + R"(", "machine": {"defaultState": "n0", "states": [)" +
              states + "]}}";
  }
  // "Flag" drives no transition in any layer; Fired() reads it straight from the animator's
  // parameters.
  return R"({"name": "Counter", "parameters": [{"name": "Pre", "type": "trigger"}, {"name": "In", "type": "trigger"},
    {"name": "Out", "type": "trigger"}, {"name": "Flag", "type": "bool"}],
    "clips": [{"name": "Idle", "length": 1}], "layers": [)" +
         layers + "]}";
}

class Visuals final : public IActionHandler {
 public:
  explicit Visuals(engine::Animator& animator) : _animator(&animator) {}
  engine::Animator* Anim() const override { return _animator.Get(); }

 private:
  engine::Ref<engine::Animator> _animator;
};

class ActionProcessorTest : public engine::test::EngineTest {
 protected:
  ActionProcessorTest() {
    engine::GameObject& model = world.CreateObject("Model");
    anim = &model.AddComponent<engine::Animator>();
    visuals = std::make_unique<Visuals>(*anim);
    Restart();
  }
  // Every counter at 0, the animator playing.
  void Restart() {
    // A newly read controller puts the layers back at n0 and clears the flag, which keeps the
    // counts of one case out of the next.
    anim->SetController(engine::ReadAnimatorController(CounterRig(), {}));
    Step();
  }
  // The firings so far: pre, in, out, and the flag.
  std::string Fired() {
    // A trigger moves its layer only when the animator updates, so a frame is run before reading.
    // Each call therefore also adds one frame to the time in the timed tests.
    Step();
    std::string fired;
    int layer = 0;
    for (const char* name : {"pre ", " in ", " out "}) {
      int count = 0;
      for (int i = 0; i < 5; ++i) {
        if (anim->GetCurrentAnimatorStateInfo(layer).IsName("n" + std::to_string(i))) count = i;
      }
      fired += name + std::to_string(count);
      ++layer;
    }
    return fired + (anim->GetBool("Flag") ? " flag" : "");
  }

  engine::Animator* anim = nullptr;
  std::unique_ptr<Visuals> visuals;
};

std::shared_ptr<ActionData> Triggers() {
  auto record = std::make_shared<ActionData>();
  record->TriggerIn = "In";
  record->TriggerOut = "Out";
  return record;
}

TEST_F(ActionProcessorTest, EnterAndExitFireOncePerEntry) {
  struct Case {
    const char* Name;
    std::function<std::shared_ptr<const IStateData>()> Record;
    std::vector<std::string> Steps;
    std::vector<std::string> Fired;  // after each step
  };
  // In the flag case a reset forgets the entry but doesn't touch the animator: the flag stays set,
  // and the exit after it does nothing because nothing is entered any more.
  const auto flag = [] {
    auto record = std::make_shared<FlagData>();
    record->Flag = "Flag";
    return std::shared_ptr<const IStateData>(record);
  };
  // The extended record needs two entries: the first fires "Pre", the second "In", and a third
  // fires nothing. An exit after only the first fires no "Out" and keeps the progress, so the next
  // enter goes on to "In". A reset drops the progress, and the next enter fires "Pre" again,
  // giving "pre 2".
  const auto extended = [] {
    auto record = std::make_shared<ExtendedTriggerActionData>();
    record->PreTriggerIn = "Pre";
    record->TriggerIn = "In";
    record->TriggerOut = "Out";
    return std::shared_ptr<const IStateData>(record);
  };
  // For plain triggers an exit before the first enter is ignored, and so is a second enter or exit
  // in a row. A reset closes the entry without firing "Out", so enter, reset, enter counts "in 2
  // out 0", and an exit after another reset is still silent.
  const std::vector<Case> cases = {
      {"triggers", Triggers, {"exit", "enter", "enter", "exit", "exit"},
       {"pre 0 in 0 out 0", "pre 0 in 1 out 0", "pre 0 in 1 out 0", "pre 0 in 1 out 1", "pre 0 in 1 out 1"}},
      {"triggers after a reset", Triggers, {"enter", "reset", "enter", "reset", "exit"},
       {"pre 0 in 1 out 0", "pre 0 in 1 out 0", "pre 0 in 2 out 0", "pre 0 in 2 out 0", "pre 0 in 2 out 0"}},
      {"flag", flag, {"enter", "enter", "exit", "reset", "enter", "reset", "exit"},
       {"pre 0 in 0 out 0 flag", "pre 0 in 0 out 0 flag", "pre 0 in 0 out 0", "pre 0 in 0 out 0",
        "pre 0 in 0 out 0 flag", "pre 0 in 0 out 0 flag", "pre 0 in 0 out 0 flag"}},
      {"extended: enter, enter, exit", extended, {"enter", "enter", "exit"},
       {"pre 1 in 0 out 0", "pre 1 in 1 out 0", "pre 1 in 1 out 1"}},
      {"extended: the exit needs the main trigger", extended, {"enter", "exit", "enter", "enter", "exit"},
       {"pre 1 in 0 out 0", "pre 1 in 0 out 0", "pre 1 in 1 out 0", "pre 1 in 1 out 0", "pre 1 in 1 out 1"}},
      {"extended: a reset starts over", extended, {"enter", "enter", "reset", "exit", "enter"},
       {"pre 1 in 0 out 0", "pre 1 in 1 out 0", "pre 1 in 1 out 0", "pre 1 in 1 out 0", "pre 2 in 1 out 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // One processor serves all the steps of a case, because what is tested is the state it carries
    // from step to step. The factory chooses its type from the record.
    std::unique_ptr<IProcessor> processor = DataProcessorFactory::GetProcessor(c.Record());
    auto* action = dynamic_cast<IActionVisualsDataProcessor*>(processor.get());
    ASSERT_NE(action, nullptr);
    std::vector<std::string> fired;
    for (const std::string& step : c.Steps) {
      if (step == "enter") action->Enter(*visuals);
      if (step == "exit") action->Exit(*visuals);
      // The reset goes through the general processor interface, while enter and exit go through
      // the action interface; both pointers lead to the same object.
      if (step == "reset") processor->Reset();
      fired.push_back(Fired());
    }
    EXPECT_EQ(c.Fired, fired);
  }
}

std::shared_ptr<TimedTriggerActionData> Timed(float duration) {
  auto record = std::make_shared<TimedTriggerActionData>();
  record->TriggerIn = "In";
  record->TriggerOut = "Out";
  record->Duration = duration;
  return record;
}

TEST_F(ActionProcessorTest, ATimedActionExitsByItselfAfterItsDuration) {
  struct Case {
    const char* Name;
    float Duration;
    std::string AfterOneSecond;
  };
  const std::vector<Case> cases = {
      {"after its duration", 0.5f, "pre 0 in 1 out 1"},
      {"a negative duration never", -1.0f, "pre 0 in 1 out 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    auto processor = Made<TimedActionDataProcessor>(Timed(c.Duration));
    processor->Enter(*visuals);
    RunFor(0.4f);
    EXPECT_EQ("pre 0 in 1 out 0", Fired());
    RunFor(0.6f);
    EXPECT_EQ(c.AfterOneSecond, Fired());
    // With the 0.5 s duration the action has already exited, so this call must add nothing. With
    // the negative one it is the first exit. Either way "Out" ends at 1, also after another 0.6 s
    // in which a late timer could fire.
    processor->Exit(*visuals);
    RunFor(0.6f);
    EXPECT_EQ("pre 0 in 1 out 1", Fired()) << "one exit per entry";
  }
}

TEST_F(ActionProcessorTest, ATimedExitOutlivesTheVisitAndEndsTheNextEntry) {
  // On one clock: entry at 0 s, exit at 0.2 s, second entry just after. The first timer runs out
  // at 0.5 s and closes the second entry, bringing "Out" to 2. The second timer comes due at about
  // 0.7 s and adds nothing, because the entry is already closed.
  auto processor = Made<TimedActionDataProcessor>(Timed(0.5f));
  processor->Enter(*visuals);
  RunFor(0.2f);
  processor->Exit(*visuals);  // the state left: its own exit, then the reset
  processor->Reset();
  EXPECT_EQ("pre 0 in 1 out 1", Fired());
  processor->Enter(*visuals);
  EXPECT_EQ("pre 0 in 2 out 1", Fired());
  RunFor(0.4f);
  EXPECT_EQ("pre 0 in 2 out 2", Fired()) << "the first entry's exit, 0.5 s after it";
  RunFor(0.5f);
  EXPECT_EQ("pre 0 in 2 out 2", Fired()) << "the second entry's finds nothing entered";
}

TEST_F(ActionProcessorTest, ADelayedExitOfAProcessorThatIsGoneDoesNothing) {
  auto processor = Made<TimedActionDataProcessor>(Timed(0.25f));
  processor->Enter(*visuals);
  // This destroys the processor, unlike `processor->Reset()`, which only clears its entry. The
  // timer of 0.25 s runs out during the 0.5 s below, so the delayed call has to notice that its
  // processor is gone.
  processor.reset();
  RunFor(0.5f);
  EXPECT_EQ("pre 0 in 1 out 0", Fired());
}

// ---- effects ----

struct SpawnsHeard {
  void OnSpawn(const EffectsController::SpawnEffectEvent& e) { Spawns.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<EffectsController::SpawnEffectEvent> Spawns;
  Lifetime lifetime;
};

class RecordingPlayable final : public engine::Behaviour, public IPlayable {
 public:
  void SetPlay(bool isPlaying) override { Log->push_back(GetGameObject().Name() + (isPlaying ? " on" : " off")); }
  // Must be set right after the component is added, as Effect() does, because SetPlay writes
  // through it without a check.
  std::vector<std::string>* Log = nullptr;
};

class EffectProcessorTest : public engine::test::EngineTest {
 protected:
  EffectProcessorTest() : game(world) {
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&SpawnsHeard::OnSpawn>(&heard));
    npc = &world.CreateObject("Npc");
    npc->GetTransform().SetPosition({1, 0, 2});
    npc->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));  // local +z is world +x
    npc->GetTransform().SetLocalScale({2, 2, 2});
  }
  engine::GameObject& Effect(const char* name, engine::Transform& parent, bool playable = true) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    // With `playable` false the object exists and can be found by its path, but has nothing to
    // switch on or off.
    if (playable) o.AddComponent<RecordingPlayable>().Log = &played;
    return o;
  }

  testsupport::LocalGame game;
  SpawnsHeard heard;
  engine::GameObject* npc = nullptr;
  std::vector<std::string> played;
};

void ExpectNear(Vector3 expected, Vector3 actual) {
  EXPECT_LT(Vector3::Distance(expected, actual), 1e-4f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(EffectProcessorTest, AnEffectSpawnsAtItsOffsetInTheNpcsFrameAtOnceOrAfterItsDelay) {
  struct Case {
    const char* Name;
    float Delay;
    bool LeaveAndMove;  // the state left, the NPC a unit on, before the delay ends
    // The offset is scaled by 2 to (0, 2, 2), turned by 90 degrees to (2, 2, 0) and added to the
    // NPC's position: from (1, 0, 2) that gives (3, 2, 2), and from (1, 0, 3) it gives (3, 2, 3).
    Vector3 Expected;
  };
  // Offset (0, 1, 1) turned and scaled with the NPC, from (1, 0, 2).
  const std::vector<Case> cases = {
      {"at once", 0.0f, false, {3, 2, 2}},
      {"after its delay, where the NPC is then", 0.5f, true, {3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    heard.Spawns.clear();
    npc->GetTransform().SetPosition({1, 0, 2});
    auto record = std::make_shared<EffectExtendedData>();
    record->EffectType = EffectsController::EffectType::EarthCrack;
    record->Offset = {0, 1, 1};
    record->Delay = c.Delay;
    auto processor = Made<EffectDataProcessor>(record);
    processor->Show(npc->GetTransform());
    if (c.Delay > 0.0f) {
      EXPECT_TRUE(heard.Spawns.empty());
      if (c.LeaveAndMove) {
        processor->Reset();
        // Unlike a timed exit, a delayed effect doesn't depend on its processor: it must still
        // spawn after the processor is reset and destroyed, and at the place the NPC has moved to.
        processor.reset();
        npc->GetTransform().SetPosition({1, 0, 3});
      }
      // The two runs lie on either side of the 0.5 s delay: nothing at 0.4 s, one spawn by 0.6 s.
      RunFor(0.4f);
      EXPECT_TRUE(heard.Spawns.empty());
      RunFor(0.2f);
    }
    ASSERT_EQ(1u, heard.Spawns.size());
    const EffectsController::SpawnEffectEvent& spawn = heard.Spawns[0];
    EXPECT_EQ(EffectsController::EffectType::EarthCrack, spawn.Type);
    ExpectNear(c.Expected, spawn.SpawnPosition);
    // Only the position follows the NPC's frame. The effect's own rotation and scale stay neutral
    // although the NPC is turned and doubled in size.
    EXPECT_EQ(Vector3::Zero(), spawn.Rotation);
    EXPECT_EQ(Vector3::One(), spawn.Scale);
  }
}

TEST_F(EffectProcessorTest, MobEffectsStartThenStopThoseTheyFindAndStopTheStartedOnesOnResetWhenAsked) {
  // "Fx" only groups two of the effects, so that the record has to name them by a path from the
  // NPC, such as "Fx/Glow".
  engine::GameObject& fx = Effect("Fx", npc->GetTransform(), false);
  Effect("Glow", fx.GetTransform());
  Effect("Sparks", fx.GetTransform());
  Effect("Smoke", npc->GetTransform());
  Effect("Plain", npc->GetTransform(), false);
  for (const bool stopStarted : {false, true}) {
    SCOPED_TRACE(stopStarted ? "stops the started" : "leaves them");
    played.clear();
    auto record = std::make_shared<EnterEffectsData>();
    // "Plain" has no playable and "Missing" doesn't exist. Both are passed over silently, and
    // "Fx/Sparks" after them is still started.
    record->EffectsToStart.List = {"Fx/Glow", "Plain", "Missing", "Fx/Sparks"};
    record->EffectsToStop.List = {"Smoke"};
    record->NeedToStopStartedEffects = stopStarted;
    auto processor = Made<MobEffectsProcessor>(record);
    processor->Show(npc->GetTransform());
    EXPECT_EQ((std::vector<std::string>{"Glow on", "Sparks on", "Smoke off"}), played);
    played.clear();
    // A reset switches off only what Show started, in the same order. "Smoke", which Show stopped,
    // isn't switched on again.
    processor->Reset();
    const std::vector<std::string> stopped = {"Glow off", "Sparks off"};
    EXPECT_EQ(stopStarted ? stopped : std::vector<std::string>{}, played);
  }
}

// ---- buffs and attack ----

class AttackProcessorTest : public engine::test::EngineTest {
 protected:
  AttackProcessorTest() {
    engine::GameObject& npc = world.CreateObject("Npc");
    body = &npc.AddComponent<testsupport::TestNpcBody>();
    body->Attack.ItemType = ItemType::All;
    body->Attack.PhysD = 10.0f;
    // The tests count on each blow landing, so the result mustn't hang on an accuracy roll.
    body->Attack.Accuracy = 1000.0f;
    engine::GameObject& model = world.CreateObject("Model", &npc.GetTransform());
    events = &model.AddComponent<AnimEventHandler>();
    engine::GameObject& player = world.CreateObject("Player");
    receiver = &player.AddComponent<testsupport::RecordingDamageable>();
    playerEffects = &player.AddComponent<testsupport::RecordingEffects>();
    attack = std::make_unique<AttackHandler>(nullptr, aiTimer, *events, *body);
    attack->Activate();
    attack->SetTarget(&player);
    attack->SetAttackInfo(body->GetAttackInfo());
    // The tracker gets the NPC's effect log, while the player object carries its own effects
    // component. That lets the tests tell self buffs from buffs put on the player.
    tracker = std::make_unique<NpcTracker>(*body, timer, nullptr, &npcEffects);
  }

  testsupport::TestAITimer aiTimer;
  TestAITimer timer;
  testsupport::TestNpcBody* body = nullptr;
  AnimEventHandler* events = nullptr;
  testsupport::RecordingDamageable* receiver = nullptr;
  testsupport::RecordingEffects* playerEffects = nullptr;
  testsupport::RecordingEffectLog npcEffects;
  // The handler and the tracker are declared after the timers and the effect log they were given,
  // so they are destroyed first.
  std::unique_ptr<AttackHandler> attack;
  std::unique_ptr<NpcTracker> tracker;
};

TEST_F(AttackProcessorTest, PlayerBuffsRideOnTheHitsUntilUnset) {
  auto record = std::make_shared<BuffsData>();
  record->Effects.List = {"slow", "bleed"};
  record->Chance = 1.0f;
  auto processor = Made<PlayerBuffsDataProcessor>(record);
  // Damage has to be on for a blow to reach the player, and the buffs ride on the blow; this test
  // switches it on itself.
  attack->EnableDamage();
  processor->Setup(*attack, *tracker);
  attack->ProcessAttack();
  EXPECT_EQ((std::vector<std::string>{"slow", "bleed"}), playerEffects->Added);
  processor->Unset(*attack, *tracker);
  attack->ProcessAttack();
  EXPECT_EQ(2u, playerEffects->Added.size()) << "none after the unset";
  EXPECT_TRUE(npcEffects.Log.empty());
}

TEST_F(AttackProcessorTest, SelfBuffsApplyByChanceAndAreAlwaysRemoved) {
  struct Case {
    const char* Name;
    float Chance;
    bool Applied;
  };
  const std::vector<Case> cases = {{"chance 1: always", 1.0f, true}, {"below every roll: never", -0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto record = std::make_shared<SelfBuffsData>();
    record->Effects.List = {"rage", "shield"};
    record->Chance = c.Chance;
    auto processor = Made<SelfBuffsDataProcessor>(record);
    // Chance is rolled anew at each Setup, so twenty rounds would show a result that only happens
    // to come out right once.
    for (int roll = 0; roll < 20; ++roll) {
      npcEffects.Log.clear();
      processor->Setup(*attack, *tracker);
      processor->Unset(*attack, *tracker);
      // Unset removes the effects whether or not they were applied. With chance 1 a round logs
      // "+rage", "+shield", "-rage", "-shield"; with -0.5 it logs the two removals alone.
      const std::vector<std::string> removed = {"-rage", "-shield"};
      const std::vector<std::string> added = {"+rage", "+shield"};
      std::vector<std::string> expected = c.Applied ? added : std::vector<std::string>{};
      expected.insert(expected.end(), removed.begin(), removed.end());
      ASSERT_EQ(expected, npcEffects.Log) << "roll " << roll;
    }
  }
  EXPECT_TRUE(playerEffects->Added.empty());
}

TEST_F(AttackProcessorTest, TheAttackRecordScalesThePhysicalDamageAndSwitchesDamageOn) {
  struct Case {
    const char* Name;
    float Multiplier;
    bool RecordIgnores, RawIgnores;
    float ExpectedPhys;
    bool ExpectedIgnores;
  };
  const std::vector<Case> cases = {
      {"the record's defaults deal no physical damage", 0.0f, false, false, 0.0f, false},
      {"one and a half, evasion ignored", 1.5f, true, false, 15.0f, true},
      {"the raw attack's own ignoring stays", 1.0f, false, true, 10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    AttackInfo raw = body->GetAttackInfo();
    raw.IgnoreEvasion = c.RawIgnores;
    // Setup writes its result back into the handler's raw attack, so each case must start from a
    // new copy. Otherwise the second case would multiply the 0 left by the first and get 0 in
    // place of 10 * 1.5 = 15.
    attack->SetAttackInfo(raw);
    // Damage is switched off first, so the hit counted at the end shows that Setup switched it on.
    attack->DisableDamage();
    receiver->Hits.clear();
    auto record = std::make_shared<PhysAttackModifyData>();
    record->DamageMultiplier = c.Multiplier;
    record->IgnoreEvasion = c.RecordIgnores;
    Made<AttackModifyDataProcessor>(record)->Setup(*attack);
    EXPECT_FLOAT_EQ(c.ExpectedPhys, attack->RawAttackInfo().PhysD);
    // Evasion is ignored if either the record or the raw attack says so; a record with false
    // doesn't clear the attack's own flag.
    EXPECT_EQ(c.ExpectedIgnores, attack->RawAttackInfo().IgnoreEvasion);
    attack->ProcessAttack();
    // The first case has 0 physical damage, yet its blow still reaches the receiver and counts as
    // a hit.
    EXPECT_EQ(1u, receiver->Hits.size()) << "damage on";
  }
}

}  // namespace
}  // namespace cairn
