// The basic NPC states on a whole crab NPC of the character test island: each is named in a
// template by its class name; idle holds while the player is dead; an attack is never cut while
// its swing animates; the rest state's exit trigger fires once, early when left early; evade
// applies and removes its effect ids; after a dead state nothing is evaluated any more.

#include "client/ai/npc/basic_npc_states.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/ai/npc/any_state.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/npc_template_types.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/player_health_module.h"
#include "tests/client/ai/npc/npc_test_states.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/npc_doubles.h"
#include "tests/support/client/npc_state_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using npctest::Make;
using npctest::Journal;
using npctest::Link;
using testsupport::CharacterIsland;

// Puts a whole crab into the character island with hand-built states and checks what those states
// do to the controller, the movement, the model's animator and the effects. The transitions made
// by Link hang on shared flags, so a test raises or lowers a flag and then steps frames, while
// ChangeState moves the crab with no flag at all. In the tests that run a crab, the player is made
// first, then the crab is placed and started, and only then are the rig's components read.
constexpr Vector3 kFarFromStart{-6.0f, 0.0f, -12.0f};

class BasicNpcStatesTest : public engine::test::EngineTest {
 protected:
  // The island member is already built when this body runs, and the templates have to be in the
  // world before Crab places an NPC.
  BasicNpcStatesTest() { testsupport::InstallNpcStateRigTemplates(world); }
  engine::GameObject& Player() {
    // The pointer is kept so that a test can destroy this player and call again for a new one; the
    // second call simply replaces it.
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    StepFrames(2);
    return *player;
  }
  // The crab with these states (the last is where it starts), started.
  testsupport::NpcStateRig& Crab(Vector3 at, AuthoredStates states, testsupport::NpcStateRigOptions options = {}) {
    // The lambda holds its own copy of the states, so it stays usable whenever the rig calls it,
    // even after the parameter is gone.
    rig = testsupport::PlaceNpcWithStates(world, at, [states] { return states; }, options);
    StepFrames(2);
    // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning void
    // and this one returns the rig.
    EXPECT_TRUE(rig.Controller->IsInitialized());
    return rig;
  }
  static engine::ControllerPtr ActionModel() {
    return engine::ReadAnimatorController(testsupport::kActionRigJson, {});
  }
  // Reads layer 0 of the model. A second exit that moved the model on to LeftTwice would therefore
  // show up as a different name from Left.
  std::string ModelState() const {
    for (const char* name : {"Idle", "Acting", "Left", "LeftTwice"}) {
      if (rig.Model->GetCurrentAnimatorStateInfo(0).IsName(name)) return name;
    }
    // A state outside the list gives a printable value, so the comparison fails with a readable
    // message.
    return "?";
  }
  IState* Current() const { return rig.Controller->CurrentState(); }

  // Declared ahead of the player pointer and the rig, and built on the world that the base fixture
  // already owns.
  CharacterIsland isle{world};
  engine::GameObject* player = nullptr;
  // Holds the rig placed last; another call of Crab overwrites it, so references taken from its
  // components belong to one crab only.
  testsupport::NpcStateRig rig;
};

TEST_F(BasicNpcStatesTest, ATemplateNamesEachStateByItsClassNameAndOnlyIdleAndEvadeAreStartingStates) {
  NpcTemplateRegistry registry;
  RegisterNpcTemplateTypes(registry);
  struct Case {
    const char* tag;
    const char* name;
    // The expected answer to whether the state also implements IStartingState, which the loop
    // finds with a cast.
    bool starting;
  };
  const Case cases[] = {
      {"IdleState", "Idle", true},          {"PatrolState", "Patrol", false},
      {"FollowState", "Follow", false},     {"AttackState", "Attack", false},
      {"EvadeState", "Evade", true},        {"RestState", "Rest", false},
      {"StunState", "Stun", false},         {"EffectActionState", "EffectAction", false},
      {"SimpleActionState", "SimpleAction", false}, {"DeathState", "Death", false},
      {"DeadState", "Dead", false},         {"NewDeadState", "NewDead", false},
      {"EmptyAttack", "EmptyAttack", false},
  };
  for (const Case& c : cases) {
    // For the first case this joins to {"type": "NpcTemplate", "states": [{"type": "IdleState"}]}.
    // The raw string ends inside the open quote of the tag, and the last piece closes it.
    const std::string document = std::string(R"({"type": "NpcTemplate", "states": [{"type": ")") + c.tag + "\"}]}";
    const AuthoredStates read = ReadNpcTemplate(registry, "crab", document);
    // Fatal, because the next line indexes the first element, which is undefined on an empty
    // vector.
    ASSERT_EQ(read.States.size(), 1u) << c.tag;
    const std::shared_ptr<IState>& state = read.States[0];
    EXPECT_EQ(state->StateName(), c.name);
    // A cast to an unrelated interface gives null when the state's class does not implement it, so
    // the result compares directly with the flag.
    EXPECT_EQ(dynamic_cast<IStartingState*>(state.get()) != nullptr, c.starting) << c.tag;
  }
}

TEST_F(BasicNpcStatesTest, AnIdleNpcStaysIdleWhileThePlayerIsDeadAndLeavesOnceOneLives) {
  Player();
  auto idle = Make<IdleState>(std::make_shared<IdleStateConfig>());
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  // The returned flag is what the transition's decision reads: it starts false and the test raises
  // it when the state may leave.
  const std::shared_ptr<bool> wake = Link(*idle, *follow);
  // The first slot is the any-state, null where a test has none; idle comes last in the list
  // because the last one is the start.
  Crab(kFarFromStart, {nullptr, {follow, idle}});
  ASSERT_EQ(Current(), idle.get());

  isle.Game.Root().GameEvents().PushEvent(PlayerStatsDieEvent{"test"});
  StepFrames(2);
  // Checked before the flag is raised, so that staying idle can only be put down to the dead
  // player.
  ASSERT_FALSE(rig.Components().PlayerTracker->IsPlayerAlive());
  *wake = true;
  // The transition would hold in all of these frames; if idle evaluated it, follow would be
  // reached long before they end.
  StepFrames(30);
  EXPECT_EQ(Current(), idle.get()) << "the player is dead";

  // The dead player has to be gone before a new one is made, so that the tracker has only the
  // living one to find.
  world.DestroyImmediate(*player);
  Player();
  // The flag has been up since before the player was replaced, so the two frames inside Player are
  // enough to leave.
  EXPECT_EQ(Current(), follow.get());
}

TEST_F(BasicNpcStatesTest, AnAttackIsNeverCutWhileItsSwingAnimatesAndLeavesRightAfter) {
  Player();
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  auto swing = std::make_shared<AttackStateConfig>();
  swing->EnterActionTrigger = "Attack";
  auto attack = Make<AttackState>(swing);
  const std::shared_ptr<bool> stop = Link(*attack, *follow);
  // One unit from the player, so the attack can begin without a chase.
  Crab(player->GetTransform().Position() + Vector3{0.0f, 0.0f, 1.0f}, {nullptr, {follow, attack}});
  ASSERT_EQ(Current(), attack.get());
  NPCVisualHandler& visuals = *rig.Components().ActionVisuals;
  // The flag is raised only once a swing is under way; raised earlier, the state could leave
  // before there was anything to cut.
  ASSERT_TRUE(RunUntil([&] { return visuals.AttackInProcess(); }, 300)) << "the crab swings at the player in range";
  *stop = true;
  int swingFrames = 0;
  int framesAfterSwing = 0;
  // Ends when the state changes; the limit of 300 frames keeps a crab that never leaves from
  // hanging the test.
  for (int frame = 0; frame < 300 && Current() == attack.get(); ++frame) {
    Step();
    if (visuals.AttackInProcess()) {
      ++swingFrames;
      EXPECT_EQ(Current(), attack.get()) << "cut during the swing at frame " << frame;
    } else {
      // The frame in which the state leaves is counted here too, so a count of 1 means it left in
      // the very frame that first showed the swing over.
      ++framesAfterSwing;
    }
  }
  // Guards the check inside the loop, which would prove little if the swing had hardly lasted.
  EXPECT_GT(swingFrames, 2);
  EXPECT_EQ(Current(), follow.get());
  EXPECT_LE(framesAfterSwing, 1) << "left in the frame the swing ended";
  EXPECT_FALSE(rig.Components().AttackHandler->NowInLoopAttack()) << "the loop attack is finished on exit";
}

TEST_F(BasicNpcStatesTest, TheRestStatesExitTriggerFiresOnceOnTimeOrWhenLeftEarly) {
  Player();
  auto config = std::make_shared<TimedActionStateConfig>();
  config->WaitTimer = 3.0f;
  // The exit comes this long before the wait is over: 3.0 - 0.5 = 2.5 s after entering.
  config->FinishOffsetTime = 0.5f;
  config->EnterActionTrigger = "Enter";
  config->ExitActionTrigger = "Exit";
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  auto rest = Make<RestState>(config);
  const std::shared_ptr<bool> leave = Link(*rest, *follow);
  Crab(kFarFromStart, {nullptr, {follow, rest}}, {.ModelController = ActionModel()});
  ASSERT_EQ(Current(), rest.get());
  EXPECT_EQ(ModelState(), "Acting");
  // Still short of 2.5 s, even with the frames already stepped while the crab started.
  RunFor(2.3f);
  EXPECT_EQ(ModelState(), "Acting");
  // Brings the total to 2.6 s, just past the exit.
  RunFor(0.3f);
  EXPECT_EQ(ModelState(), "Left") << "2.5 s after entering";
  RunFor(1.0f);
  EXPECT_EQ(ModelState(), "Left") << "once";

  // Again, left after 1 s: the exit fires then, and not again at 2.5 s.
  ASSERT_TRUE(rig.Controller->ChangeState(*follow));
  // Going through follow makes this a real new entry, with its own enter trigger and its own
  // timer; the leave flag is still down, so nothing takes it out again.
  ASSERT_TRUE(rig.Controller->ChangeState(*rest));
  Step();
  EXPECT_EQ(ModelState(), "Acting");
  RunFor(1.0f);
  *leave = true;
  StepFrames(2);
  EXPECT_EQ(Current(), follow.get());
  EXPECT_EQ(ModelState(), "Left");
  // Together with the 1 s spent in rest this makes the 1.5 s after which it is entered again.
  RunFor(0.5f);

  // Entered again 1.5 s after the first entry: the exit the first entry scheduled is stale and
  // must not end the new action; the new one's own exit comes 2.5 s after it.
  *leave = false;
  // The flag must be down again by now, or the link to follow would end the new entry at once.
  ASSERT_TRUE(rig.Controller->ChangeState(*rest));
  Step();
  EXPECT_EQ(ModelState(), "Acting");
  // The stale exit would fall 2.5 - 1.5 = 1 s into this entry, well inside these 2 s, so it could
  // not go unseen.
  RunFor(2.0f);
  EXPECT_EQ(ModelState(), "Acting") << "the first entry's exit is stale";
  RunFor(0.6f);
  EXPECT_EQ(ModelState(), "Left");
}

TEST_F(BasicNpcStatesTest, EvadeWithNoEffectIdsAppliesAndRemovesOneEmptyIdAndRunsAway) {
  Player();
  auto config = std::make_shared<EvadeFromPlayerStateConfig>();
  config->MovingAngles = {-30.0f, 30.0f};
  config->MoveSpeedCoeff = 2.0f;
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  auto evade = Make<EvadeState>(config);
  const std::shared_ptr<bool> back = Link(*evade, *follow);
  testsupport::RecordingEffectLog effects;
  Crab(kFarFromStart, {nullptr, {follow, evade}}, {.NpcEffects = &effects});
  ASSERT_EQ(Current(), evade.get());
  // The state was entered while Crab started the controller, so the add is already logged and
  // nothing has been removed.
  EXPECT_EQ(effects.Log, (std::vector<std::string>{"+"}));
  MovementHandler& movement = *rig.Components().MovementHandler;
  const Vector3 playerAt = player->GetTransform().Position();
  // Running away is judged by distance: the target must lie farther from the player than the crab
  // itself stands.
  EXPECT_GT(Vector3::Distance(movement.TargetPosition(), playerAt),
            Vector3::Distance(rig.Bot.Object->GetTransform().Position(), playerAt));
  EXPECT_TRUE(movement.IsRunningMovement());
  *back = true;
  Step();
  // The log keeps the whole history, so equality also shows that nothing was added twice or
  // removed twice.
  EXPECT_EQ(effects.Log, (std::vector<std::string>{"+", "-"}));
}

TEST_F(BasicNpcStatesTest, IdleStandsLookingAtThePlayerWhenAskedAndStunFiresItsTriggersAtOnce) {
  Player();
  auto idleConfig = std::make_shared<IdleStateConfig>();
  idleConfig->LookAtPlayer = true;
  auto stunConfig = std::make_shared<NotSafeActionStateConfig>();
  stunConfig->EnterActionTrigger = "Enter";
  stunConfig->ExitActionTrigger = "Exit";
  auto idle = Make<IdleState>(idleConfig);
  auto stun = Make<StunState>(stunConfig);
  auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
  // No links are made here, so the crab moves between these states only where the test calls
  // ChangeState.
  Crab(kFarFromStart, {nullptr, {follow, stun, idle}}, {.ModelController = ActionModel()});
  ASSERT_EQ(Current(), idle.get());
  MovementHandler& movement = *rig.Components().MovementHandler;
  EXPECT_TRUE(movement.IsStopped());
  // Standing still and having a target go together here: the target only gives the direction to
  // look in.
  EXPECT_EQ(movement.TargetPosition(), player->GetTransform().Position()) << "it looks at the player";
  ASSERT_TRUE(rig.Controller->ChangeState(*follow));
  // Leaving idle has to release the stop, or the next state could not move the crab.
  EXPECT_FALSE(movement.IsStopped());

  ASSERT_TRUE(rig.Controller->ChangeState(*stun));
  // The trigger needs an animator update before the model shows the state it leads to.
  Step();
  EXPECT_TRUE(movement.IsStopped());
  EXPECT_EQ(ModelState(), "Acting");
  ASSERT_TRUE(rig.Controller->ChangeState(*follow));
  Step();
  EXPECT_FALSE(movement.IsStopped());
  // The exit trigger comes from leaving the state, with no timer involved, so one frame is enough
  // to see it.
  EXPECT_EQ(ModelState(), "Left");
}

TEST_F(BasicNpcStatesTest, AnIdleNpcSwitchesItselfOffBeyondItsDisableDistanceAndOnAgainWithin) {
  Player();
  auto config = std::make_shared<IdleStateConfig>();
  config->DistanceToDisable = 5.0f;
  auto idle = Make<IdleState>(config);
  Crab(kFarFromStart, {nullptr, {idle}});
  ComponentsActivityHandler& activity = *rig.Components().Activity;
  EXPECT_FALSE(activity.IsActive()) << "switched off on entry, the player being far";
  // More frames at the same distance must not switch it back on.
  StepFrames(10);
  EXPECT_FALSE(activity.IsActive());
  // 3 units away, inside the limit of 5.
  rig.Bot.Object->GetTransform().SetPosition(player->GetTransform().Position() + Vector3{3.0f, 0.0f, 0.0f});
  // Idle's own update must go on while the components are off, or nothing would notice that the
  // player is near again.
  Step();
  EXPECT_TRUE(activity.IsActive()) << "every idle frame looks again";
}

// Any-state: "die" into the dead state, then "any other"; the dead state's own "revive" always
// holds. Once "die" holds, nothing more is asked, that frame or later.
TEST_F(BasicNpcStatesTest, OnceADeadStateIsEnteredNoTransitionIsEvaluatedAnyMore) {
  Player();
  // Generic, so both dead states go through the same steps with their own config types. A failed
  // ASSERT inside leaves only this lambda, not the test.
  const auto run = [&](auto dead, auto config) {
    config->InActionFlag = "Dead";
    ASSERT_TRUE(dead->SetConfig(config));
    Journal log;
    auto any = std::make_shared<AnyState>();
    auto follow = Make<FollowState>(std::make_shared<BaseStateConfig>());
    // Linked to the any-state ahead of "any other", so it is asked first, and its yes must end the
    // asking in that frame.
    const std::shared_ptr<bool> die = Link(*any, *dead, &log, "die");
    Link(*any, *follow, &log, "any other");
    *Link(*dead, *follow, &log, "revive") = true;
    Link(*follow, *dead, &log, "follow");
    Crab(kFarFromStart, {any, {dead, follow}}, {.ModelController = ActionModel()});
    ASSERT_EQ(Current(), follow.get());
    // The current state's own transition is asked after those of the any-state, so it stands last
    // in the journal.
    EXPECT_EQ(log.back(), "decide follow") << "every transition is asked before";
    *die = true;
    log.clear();
    StepFrames(20);
    // One entry for 20 frames: neither "any other" in the same frame nor the always true "revive"
    // in a later one was asked.
    EXPECT_EQ(log, Journal{"decide die"});
    EXPECT_EQ(Current(), dead.get());
    EXPECT_FALSE(rig.Controller->IsActive());
    EXPECT_FALSE(rig.Components().Activity->IsActive()) << "the AI components are off";
    // This is the flag name put into the config above, set by the state as a bool on the animator.
    EXPECT_TRUE(rig.Model->GetBool("Dead"));
    // The links write into the journal of this call, so the crab must be gone before it goes out
    // of scope; the second run also starts without the first crab.
    world.DestroyImmediate(*rig.Bot.Object);
  };
  {
    SCOPED_TRACE("DeadState");
    run(std::make_shared<DeadState>(), std::make_shared<BaseFlagStateConfig>());
  }
  {
    SCOPED_TRACE("NewDeadState");
    run(std::make_shared<NewDeadState>(), std::make_shared<DeadStateConfig>());
  }
}

}  // namespace
}  // namespace cairn
