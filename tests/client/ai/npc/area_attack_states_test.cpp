// The telegraphed attack states on a whole crab NPC of the character test island: each is named
// in a template by its class name; the circle cast chases until the player is in range and casts
// in that very frame; the rectangle chases while the line to the player is blocked; the burst
// spaces its throws from the previous one's release; the leap needs the player strictly between
// its distances; the split is refused once its limit is used up, puts a lone NPC on the circle
// round the player and holds the NPC only once begun; the composed attack left mid-cycle completes
// its cast once.

#include "client/ai/npc/area_attack_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/npc/allies_spawner.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/basic_npc_states.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/npc_template_types.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "client/character/components/cast_indicators.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_state_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using npctest::Make;
using testsupport::CharacterIsland;

constexpr Vector3 kFarFromStart{-6.0f, 0.0f, -12.0f};

class AreaAttackStatesTest : public engine::test::EngineTest {
 protected:
  AreaAttackStatesTest() {
    InstallCastMarkingTemplates(world);
    testsupport::InstallNpcStateRigTemplates(world);
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    StepFrames(2);
  }
  // The crab with these states (the last is where it starts), started.
  testsupport::NpcStateRig& Crab(Vector3 at, AuthoredStates states, testsupport::NpcStateRigOptions options = {}) {
    rig = testsupport::PlaceNpcWithStates(world, at, [states] { return states; }, std::move(options));
    StepFrames(2);
    EXPECT_TRUE(rig.Controller->IsInitialized());
    return rig;
  }
  StateControllerComponents& C() const { return rig.Components(); }
  const IReadonlyCastStateInfo& CastInfo(const IState& state) const {
    return *C().StateStatistics->GetCastStateInfo(state);
  }
  Vector3 PlayerAt() const { return player->GetTransform().Position(); }
  bool MarkingShown() const {
    for (CastIndicator* marking : rig.Bot.Object->GetComponentsInChildren<CastIndicator>(true)) {
      if (marking->GetGameObject().ActiveInHierarchy()) return true;
    }
    return false;
  }

  CharacterIsland isle{world};
  engine::GameObject* player = nullptr;
  testsupport::NpcStateRig rig;
};

TEST_F(AreaAttackStatesTest, ATemplateNamesEachStateByItsClassNameWithItsCastInterface) {
  NpcTemplateRegistry registry;
  RegisterNpcTemplateTypes(registry);
  struct Case {
    const char* tag;
    const char* name;
    bool composed;  // an ICastState, else an ICastableState
  };
  const Case cases[] = {
      {"CastAreaAttackState", "CastAreaAttack", false},   {"PlaneAreaAttackState", "PlaneAreaAttack", false},
      {"JumpAreaAttackState", "JumpAreaAttack", false},   {"MultipleThrowAttackState", "MultipleThrowAttack", false},
      {"TeleportSplitState", "TeleportSplit", false},     {"AreaAttackState", "AreaAttack", true},
  };
  for (const Case& c : cases) {
    const std::string document = std::string(R"({"type": "NpcTemplate", "states": [{"type": ")") + c.tag + "\"}]}";
    const AuthoredStates read = ReadNpcTemplate(registry, "crab", document);
    ASSERT_EQ(read.States.size(), 1u) << c.tag;
    const IState& state = *read.States[0];
    EXPECT_EQ(state.StateName(), c.name);
    EXPECT_EQ(dynamic_cast<const ICastState*>(&state) != nullptr, c.composed) << c.tag;
    EXPECT_EQ(dynamic_cast<const ICastableState*>(&state) != nullptr, !c.composed) << c.tag;
  }
}

TEST_F(AreaAttackStatesTest, TheCircleCastChasesOutOfRangeAndCastsInTheFirstFrameThePlayerIsInRange) {
  auto config = std::make_shared<CastAreaAttackStateConfig>();
  config->CastEffectName = kRedCastMarking;
  config->CastAreaRange = 2.5f;
  config->CastAreaAngle = 360.0f;
  config->CastAreaDuration = 0.5f;
  auto slam = Make<CastAreaAttackState>(config);
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  // Entered from a chase: the cast leaves the movement as it was.
  Crab(kFarFromStart, {nullptr, {slam, follow}});
  ASSERT_TRUE(rig.Controller->ChangeState(*slam));
  const IReadonlyCastStateInfo& info = CastInfo(*slam);
  MovementHandler& movement = *C().MovementHandler;
  EXPECT_FALSE(movement.IsStopped()) << "it runs toward the player";
  EXPECT_TRUE(movement.IsRunningMovement());

  const auto started = [&] { return info.LastCastStartTime() >= info.LastEnterTime(); };
  int frames = 0;
  for (; frames < 900 && !started(); ++frames) {
    EXPECT_FALSE(MarkingShown()) << "no cast out of range, frame " << frames;
    Step();
    EXPECT_EQ(started(), C().PlayerTracker->IsPlayerInRange()) << "frame " << frames;
  }
  ASSERT_TRUE(started());
  EXPECT_GT(frames, 10) << "it had a way to run";
  EXPECT_TRUE(movement.IsStopped()) << "it stands to cast";
  EXPECT_TRUE(MarkingShown());
  const Vector3 stoodAt = movement.TargetPosition();
  EXPECT_LT(Vector3::Distance(stoodAt, PlayerAt()), 0.01f) << "where the player stood";
}

TEST_F(AreaAttackStatesTest, TheLeapNeedsThePlayerStrictlyBetweenItsDistances) {
  auto config = std::make_shared<JumpAreaAttackStateConfig>();
  config->DelayBeforeCast = 100.0f;  // never leaps here: only the question is asked
  config->ObstacleCheckLayerMask = engine::LayerMask{};  // nothing in the way
  auto leap = Make<JumpAreaAttackState>(config);
  Crab(PlayerAt() + Vector3{4.0f, 0.0f, 0.0f}, {nullptr, {leap}});
  const float d = C().PlayerTracker->ToPlayerDistance();
  ASSERT_GT(d, 1.0f);
  struct Case {
    float from, to;
    bool leaps;
  };
  const Case cases[] = {{d, d + 5.0f, false}, {d - 5.0f, d, false}, {d - 0.5f, d + 0.5f, true}, {d + 0.5f, d + 5.0f, false}};
  for (const Case& c : cases) {
    config->DistanceRange = {c.from, c.to};
    EXPECT_EQ(leap->CanCast(), c.leaps) << c.from - d << " .. " << c.to - d;
  }
}

TEST_F(AreaAttackStatesTest, TheSplitIsRefusedOnceItsLimitIsUsedUpAndPutsALoneNpcOnTheCircle) {
  struct Case {
    int limit;
    std::vector<bool> refusedAfterEach;
  };
  const Case cases[] = {{2, {false, true}}, {0, {false, false, false}}, {1, {true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    auto config = std::make_shared<TeleportSplitStateConfig>();
    config->StateLimit = c.limit;
    config->DistanceToActivate = 100.0f;
    config->DelayBeforeShowing = 0.2f;
    config->DistanceToSpawn = 3.0f;
    auto split = Make<TeleportSplitState>(config);
    auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
    // The split's copies are the NPC's allies spawner's; it summons none here.
    Crab(PlayerAt() + Vector3{6.0f, 0.0f, 0.0f}, {nullptr, {split, follow}},
         {.Dress = [](engine::GameObject& crab) { crab.AddComponent<AlliesSpawner>(); }});
    EXPECT_FALSE(split->BlockIn()) << "never split yet";
    for (std::size_t i = 0; i < c.refusedAfterEach.size(); ++i) {
      ASSERT_TRUE(rig.Controller->ChangeState(*split));
      Step();
      EXPECT_EQ(CastInfo(*split).CastTimes(), static_cast<int>(i) + 1) << "split " << i;
      EXPECT_TRUE(split->BlockOut()) << "not left before it shows again";
      const Vector3 to = rig.Bot.Object->GetTransform().Position() - PlayerAt();
      EXPECT_NEAR(std::sqrt(to.x * to.x + to.z * to.z), 3.0f, 0.3f) << "alone on the circle, split " << i;
      RunFor(0.3f);
      EXPECT_FALSE(split->BlockOut());
      ASSERT_TRUE(rig.Controller->ChangeState(*follow));
      EXPECT_EQ(split->BlockIn(), c.refusedAfterEach[i]) << "after split " << i;
    }
    world.DestroyImmediate(*rig.Bot.Object);
  }
}

// North of the island's wall, the line to the player is blocked: the crab chases round the wall
// without casting for as long as the wall is in the way, and casts once the line is clear.
TEST_F(AreaAttackStatesTest, TheRectangleCastChasesWhileAnObstacleIsInTheWay) {
  auto config = std::make_shared<PlaneAreaAttackStateConfig>();
  config->DistanceRange = {0.0f, 100.0f};
  config->CastEffectName = kRedPlaneCastMarking;
  config->CastAreaSize = {2.0f, 4.0f};
  config->CastAreaDuration = 0.5f;
  config->ObstacleCheckOffset = {0.0f, 0.5f, 0.0f};  // below the wall's top
  auto plane = Make<PlaneAreaAttackState>(config);
  Crab({0.0f, 0.0f, 9.0f}, {nullptr, {plane}});
  const IReadonlyCastStateInfo& info = CastInfo(*plane);
  const PlayerTracker& tracker = *C().PlayerTracker;
  const auto cast = [&] { return info.LastCastTime() >= info.LastEnterTime(); };
  int blocked = 0;
  for (int frame = 0; frame < 1800 && !cast(); ++frame) {
    Step();
    if (cast()) {
      EXPECT_FALSE(tracker.HasObstacle()) << "cast through the wall at frame " << frame;
    } else if (tracker.HasObstacle()) {
      ++blocked;
      EXPECT_FALSE(C().MovementHandler->IsStopped()) << "it stands behind the wall at frame " << frame;
    }
  }
  EXPECT_GT(blocked, 30) << "the wall was in the way for a while";
  ASSERT_TRUE(cast()) << "round the wall the line is clear";
  EXPECT_EQ(rig.Components().AttackHandler->QueuedFakeProjectiles(), 1u) << "the show projectile waits for the throw";
}

// Three throws, each started no sooner than 0.5 s after the previous one left the hand (its throw
// event), and nothing more once all three are counted.
TEST_F(AreaAttackStatesTest, TheBurstThrowsItsCountEachAtLeastItsDelayAfterThePreviousThrow) {
  auto config = std::make_shared<MultipleThrowAttackStateConfig>();
  config->ThrowTimes = 3;
  config->DelayBetweenCast = 0.5f;
  config->DelayAfterCast = 0.2f;
  config->EnterActionTrigger = "Throw";
  config->ThrowingSpeed = 10.0f;
  auto burst = Make<MultipleThrowAttackState>(config);
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  Crab(PlayerAt() + Vector3{4.0f, 0.0f, 0.0f}, {nullptr, {burst, follow}});
  ASSERT_TRUE(rig.Controller->ChangeState(*burst));
  const IReadonlyCastStateInfo& info = CastInfo(*burst);
  const AttackHandler& attack = *C().AttackHandler;
  const auto now = [&] { return C().StateStatistics->GetTimeFrom(0.0f); };
  std::vector<float> thrown;  // when each throw started
  std::vector<float> left;    // when each left the hand
  std::size_t queued = attack.QueuedProjectiles();
  if (queued > 0) thrown.push_back(now());
  for (int frame = 0; frame < 600 && info.LastCastFinishTime() < info.LastEnterTime(); ++frame) {
    const int before = info.CastTimes();
    Step();
    if (attack.QueuedProjectiles() > queued) thrown.push_back(now());
    queued = attack.QueuedProjectiles();
    if (info.CastTimes() > before) left.push_back(info.LastCastTime());
  }
  ASSERT_EQ(thrown.size(), 3u);
  ASSERT_EQ(left.size(), 3u);
  for (std::size_t i = 1; i < thrown.size(); ++i) {
    EXPECT_GE(thrown[i] - left[i - 1], 0.5f - 1e-4f) << "throw " << i;
    EXPECT_LT(left[i - 1], thrown[i]);
  }
  EXPECT_GE(info.LastCastFinishTime(), info.LastEnterTime()) << "the burst is over";
}

// Entered with the player beyond its reach, the split never begins: the NPC is free to leave (it
// would otherwise stay in the state for ever), and it is held once the split has begun.
TEST_F(AreaAttackStatesTest, ASplitThatNeverBeganDoesNotHoldTheNpc) {
  auto config = std::make_shared<TeleportSplitStateConfig>();
  config->DistanceToActivate = 2.0f;
  config->DelayBeforeHiding = 0.5f;
  auto split = Make<TeleportSplitState>(config);
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  Crab(kFarFromStart, {nullptr, {split, follow}});
  ASSERT_TRUE(rig.Controller->ChangeState(*split));
  StepFrames(10);
  EXPECT_LT(CastInfo(*split).LastCastStartTime(), CastInfo(*split).LastEnterTime()) << "too far to begin";
  EXPECT_FALSE(split->BlockOut());

  config->DistanceToActivate = 100.0f;
  Step();
  EXPECT_GE(CastInfo(*split).LastCastStartTime(), CastInfo(*split).LastEnterTime());
  EXPECT_TRUE(split->BlockOut()) << "begun: held until it has shown again";
}

TEST_F(AreaAttackStatesTest, TheComposedAttackLeftMidCycleCompletesItsCastOnce) {
  auto config = std::make_shared<SpecialAttackStateConfig>();
  auto cast = std::make_shared<CastData>();
  cast->DelayAfter = 100.0f;  // never completes by itself
  config->_castData = cast;
  auto area = std::make_shared<CastCircleAreaConfig>();
  area->EffectName = kRedCastMarking;
  area->DelayBefore = 0.3f;
  area->Radius = 3.0f;
  area->Angle = 360.0f;
  config->_areaData = area;
  auto action = std::make_shared<ActionData>();
  action->TriggerIn = "Attack";
  config->_actionData = action;
  auto special = Make<AreaAttackState>(config);
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  int starts = 0;
  int casts = 0;
  int completes = 0;
  special->StartCastEvent().Add([&](IState&) { ++starts; });
  special->CastEvent().Add([&](IState&) { ++casts; });
  special->CompleteCastEvent().Add([&](IState&) { ++completes; });
  Crab(PlayerAt() + Vector3{1.0f, 0.0f, 0.0f}, {nullptr, {follow, special}});
  ASSERT_EQ(rig.Controller->CurrentState(), special.get());

  ASSERT_TRUE(RunUntil([&] { return casts == 1; }, 300)) << "the area fills, the action's blow casts";
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 0);
  ASSERT_TRUE(RunUntil([&] { return !special->BlockOut(); }, 300));
  ASSERT_TRUE(rig.Controller->ChangeState(*follow));
  EXPECT_EQ(completes, 1) << "completed on exit";
  EXPECT_GE(CastInfo(*special).LastCastFinishTime(), CastInfo(*special).LastEnterTime()) << "the cycle is over";

  // Entered and left before a cast could start: nothing to complete.
  ASSERT_TRUE(rig.Controller->ChangeState(*special));
  ASSERT_TRUE(rig.Controller->ChangeState(*follow));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace cairn
