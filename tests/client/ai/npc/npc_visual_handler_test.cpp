// An NPC's visuals on its model's animator: the walking and turning blends from a scripted
// movement, "MoveSpeed" and its threshold, swings paced to the attack rate on the NPC rig, the
// action triggers with the delayed exit, a throw entered once, and the clips' sounds.

#include "client/ai/npc/npc_visual_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/client/npc_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// Drives NPCVisualHandler between scripted inputs and a real animator. The fixture puts a model
// with an animator and clip events under an NPC body, then connects the attack handler and the
// visuals to them; movement and sounds are doubles the tests write or read. A frame goes in a
// fixed order: the clock moves, the visuals write animator parameters, then the world steps the
// animator, whose clips raise events back to the handlers. The small JSON rigs replace the NPC rig
// where a test needs a state it can name or a parameter left out.
class ScriptedMovement final : public INpcMovementView {
 public:
  Vector3 Velocity() const override { return velocity; }
  bool IsRunningMovement() const override { return running; }
  float MovingSpeedRatio() const override { return ratio; }
  float RotationAngle() const override { return angle; }
  Vector3 velocity;
  bool running = false;
  float ratio = 1.0f;
  float angle = 0.0f;
};

class RecordingSounds final : public INpcSoundPlayer {
 public:
  // A name that is not in the map returns false and leaves the output untouched, which is how the
  // tests give the visuals a sound they must ignore.
  bool TryGetSoundType(const std::string& typeName, SoundType& type) const override {
    const auto found = kinds.find(typeName);
    if (found == kinds.end()) return false;
    type = found->second;
    return true;
  }
  void Play(SoundType type) override { heard.push_back("play " + std::to_string(type)); }
  void PlayLoop(SoundType type) override { heard.push_back("loop " + std::to_string(type)); }
  void StopLoop(SoundType type) override { heard.push_back("stop " + std::to_string(type)); }
  // The numbers only have to differ, so that the log shows which kind was asked for: "OnAttack"
  // becomes "play 1" and "CastMagic" becomes "play 8" or "loop 8".
  std::map<std::string, SoundType> kinds = {{"OnAttack", 1}, {"CastMagic", 8}};
  std::vector<std::string> heard;
};

// Walks on "Vert"; "Enter" starts an action, each "Exit" moves one state on.
constexpr const char* kActionRig = R"({"name": "ActionRig",
  "parameters": [{"name": "Vert", "type": "float"}, {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"},
                 {"name": "Rot", "type": "float"}, {"name": "MoveSpeed", "type": "float", "default": 1},
                 {"name": "MoveSpeedConverter", "type": "float", "default": 0.1},
                 {"name": "AttackSpeed", "type": "float", "default": 3}, {"name": "AttackInProcces", "type": "bool"},
                 {"name": "Enter", "type": "trigger"}, {"name": "Exit", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1}],
  "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [{"to": "Acting", "conditions": [{"parameter": "Enter", "mode": "if"}]}]},
    {"name": "Acting", "clip": "Idle", "loop": true, "transitions": [{"to": "Left", "conditions": [{"parameter": "Exit", "mode": "if"}]}]},
    {"name": "Left", "clip": "Idle", "loop": true, "transitions": [{"to": "LeftTwice", "conditions": [{"parameter": "Exit", "mode": "if"}]},
                                                                {"to": "Acting", "conditions": [{"parameter": "Enter", "mode": "if"}]}]},
    {"name": "LeftTwice", "clip": "Idle", "loop": true}]}}]})";

// Has no "MoveSpeedConverter", unlike the action rig, so the visuals must fall back to their own
// coefficient. It has no triggers either, and its single state never changes.
constexpr const char* kBareRig = R"({"name": "BareRig",
  "parameters": [{"name": "Vert", "type": "float"}, {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"},
                 {"name": "Rot", "type": "float"}, {"name": "MoveSpeed", "type": "float"},
                 {"name": "AttackSpeed", "type": "float"}, {"name": "AttackInProcces", "type": "bool"}],
  "clips": [{"name": "Idle", "length": 1}],
  "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle", "loop": true}]}}]})";

class NPCVisualHandlerTest : public engine::test::EngineTest {
 protected:
  NPCVisualHandlerTest() { InstallNpcModelTemplate(world); }
  // An NPC of the given attack rate, its model playing the rig (the NPC rig when none is given).
  NPCVisualHandler& Make(float attacksPerSecond, const char* rig = nullptr) {
    engine::GameObject& npc = world.CreateObject("Npc");
    body = &npc.AddComponent<testsupport::TestNpcBody>();
    body->Attack.ApS = attacksPerSecond;
    engine::GameObject& model = world.CreateObject("Model");
    // The animator and the clip events sit on a child, while the attack rate is set on the body of
    // the NPC above it.
    model.GetTransform().SetParent(&npc.GetTransform());
    anim = &model.AddComponent<engine::Animator>();
    anim->SetController(rig != nullptr ? engine::ReadAnimatorController(rig, {}) : NpcRig(world));
    events = &model.AddComponent<AnimEventHandler>();
    // The attack handler is made before the visuals, which take a reference to it. Both are
    // activated here, so a test starts with everything switched on and has to call Deactivate to
    // see the other case.
    attack = std::make_unique<AttackHandler>(nullptr, timer, *events, *body);
    attack->Activate();
    visuals = std::make_unique<NPCVisualHandler>(*anim, timer, *events, &sounds, movement, *attack);
    visuals->Activate();
    return *visuals;
  }
  // Frames of the visuals then the world, on the AI clock.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kDt) {
      // The AI clock is moved by hand, because stepping the world does not touch the timer. The
      // visuals write their parameters before the world steps, so the animator acts on them in the
      // same frame.
      timer.Now += kDt;
      visuals->Update(kDt);
      Step(kDt);
    }
  }
  // Tries the action rig's state names in turn and gives "?" for a state that is not among them,
  // so a failed comparison still prints something readable.
  std::string CurrentState(int layer = 0) const {
    for (const char* name : {"Idle", "Acting", "Left", "LeftTwice"}) {
      if (anim->GetCurrentAnimatorStateInfo(layer).IsName(name)) return name;
    }
    return "?";
  }

  static constexpr float kDt = engine::test::kFrameSeconds;
  // The timer, movement and sounds are declared above the two handlers that use them. Members are
  // destroyed in reverse order, so the visuals go first, then the attack handler, and the doubles
  // last.
  testsupport::TestAITimer timer;
  ScriptedMovement movement;
  RecordingSounds sounds;
  testsupport::TestNpcBody* body = nullptr;
  engine::Animator* anim = nullptr;
  AnimEventHandler* events = nullptr;
  std::unique_ptr<AttackHandler> attack;
  std::unique_ptr<NPCVisualHandler> visuals;
};

TEST_F(NPCVisualHandlerTest, WalkingAndTurningBlendsFollowTheMovement) {
  NPCVisualHandler& v = Make(1.0f);
  const float step = 0.1f;
  // The share of the way to its target that a damped blend covers in one step: 1 - e^(-0.7), about
  // 0.503. For example, a forward speed of 0.8 gives a "Vert" of about 0.403 after one update.
  const float damped = 1.0f - std::exp(-step * 7.0f);
  struct Case {
    Vector3 velocity;
    float angle;
    bool running;
    float hor, vert, rot, state;
  };
  // Each from rest: a blend under 0.01 is set at once, the others damp over 1/7 s.
  const std::vector<Case> cases = {
      {{0.005f, 0.0f, 0.8f}, 5.0f, false, 0.005f, 0.8f * damped, damped, 0.0f},
      {{0.0f, 0.0f, 3.5f}, -20.0f, true, 0.0f, damped, -damped, 1.0f},
      {{-2.0f, 0.0f, -0.004f}, 0.0f, false, -damped, -0.004f, damped, 0.0f},
  };
  for (const Case& c : cases) {
    // Cleared before each case, since a damped value depends on where it started. The cases also
    // show the limits: speeds of 3.5 and -2 aim at 1 and -1, and the turn takes only the sign of
    // the angle, with an angle of 0 counting as positive.
    for (const char* p : {"Hor", "Vert", "Rot", "State"}) anim->SetFloat(p, 0.0f);
    movement.velocity = c.velocity;
    movement.angle = c.angle;
    movement.running = c.running;
    v.Update(step);
    EXPECT_NEAR(anim->GetFloat("Hor"), c.hor, 1e-5f);
    EXPECT_NEAR(anim->GetFloat("Vert"), c.vert, 1e-5f);
    EXPECT_NEAR(anim->GetFloat("Rot"), c.rot, 1e-5f);
    EXPECT_EQ(anim->GetFloat("State"), c.state);
  }
  v.Deactivate();  // switched off: nothing reaches the animator
  // "Vert" was left at -0.004. A target of 0 is close enough to be set at once, so if the update
  // still wrote, the value would be exactly 0 and the check below would fail.
  movement.velocity = {0.0f, 0.0f, 0.0f};
  v.Update(step);
  EXPECT_NE(anim->GetFloat("Vert"), 0.0f);
}

TEST_F(NPCVisualHandlerTest, MoveSpeedIgnoresChangesUnderTheRigsCoefficient) {
  struct Case {
    const char* rig;
    float coefficient;
    // The coefficient is both the threshold and the scale. With 0.05, a ratio of 1.04 is too small
    // a change, while 1.06 gives 1 + 0.06 * 0.05 = 1.003. Then 1.1 is compared with the last
    // accepted 1.06, not with 1, and is ignored; 1.12 passes and gives 1.006.
    std::vector<std::pair<float, float>> ratioToMoveSpeed;
  };
  const std::vector<Case> cases = {
      {nullptr, 0.05f, {{1.0f, 1.0f}, {1.04f, 1.0f}, {1.06f, 1.003f}, {1.1f, 1.003f}, {1.12f, 1.006f}}},
      {kActionRig, 0.1f, {{1.0f, 1.0f}, {1.06f, 1.0f}, {1.2f, 1.02f}}},
      {kBareRig, 0.05f, {{2.0f, 1.05f}}},  // no converter: the default, asked without a warning
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coefficient);
    NPCVisualHandler& v = Make(1.0f, c.rig);
    EXPECT_EQ(v.MoveSpeedCoefficient(), c.coefficient);
    // The action rig starts "AttackSpeed" at 3, so reading 1 there proves that the visuals wrote
    // it before the first update.
    EXPECT_EQ(anim->GetFloat("AttackSpeed"), 1.0f);
    for (const auto& [ratio, moveSpeed] : c.ratioToMoveSpeed) {
      movement.ratio = ratio;
      v.Update(kDt);
      EXPECT_NEAR(anim->GetFloat("MoveSpeed"), moveSpeed, 1e-6f) << ratio;
    }
  }
  // Looks at the lines logged for all three rigs together. The bare rig is the one that matters:
  // asking it for a missing parameter must not leave a warning.
  for (const CapturingEngineLog::Line& line : engine.log->Lines()) {
    EXPECT_NE(line.Channel, EngineLogChannel::Warning) << line.Text;
  }
}

TEST_F(NPCVisualHandlerTest, SwingsArePacedToTheAttackRate) {
  struct Case {
    float attacksPerSecond;
    // At 1 attack a second the 0.6 s swing fits in the period, so it plays at speed 1 and 0.4 s is
    // left to wait. At 2 a second the period is 0.5 s, so the swing is sped up to 0.6 / 0.5 = 1.2
    // and no pause remains.
    float attackSpeed;
    float pause;
  };
  // The rig's swing lasts 0.6 s.
  for (const Case& c : std::vector<Case>{{1.0f, 1.0f, 0.4f}, {2.0f, 1.2f, 0.0f}}) {
    SCOPED_TRACE(c.attacksPerSecond);
    NPCVisualHandler& v = Make(c.attacksPerSecond);
    v.SetTriggers("Attack", "");
    std::vector<float> blows;
    events->AddAttackEvent([&] { blows.push_back(timer.Now); });
    attack->StartLoopAttack(&body->GetGameObject());
    Run(4.2f);
    EXPECT_NEAR(anim->GetFloat("AttackSpeed"), c.attackSpeed, 1e-5f);
    EXPECT_NEAR(v.AttackTimeDiff(), c.pause, 1e-5f);
    ASSERT_GE(blows.size(), 4u);
    // One blow per attack period, give or take the frames a swing takes to start.
    for (std::size_t i = 2; i < blows.size(); ++i) {
      EXPECT_NEAR(blows[i] - blows[i - 1], 1.0f / c.attacksPerSecond, 0.05f) << i;
    }
  }
}

TEST_F(NPCVisualHandlerTest, AThrowIsEnteredOnceWhileItIsQueued) {
  NPCVisualHandler& v = Make(1.0f);
  v.SetTriggers("Throw", "");
  int throws = 0;
  events->AddThrowEvent([&] { ++throws; });
  engine::GameObject& player = world.CreateObject("Player");
  player.AddComponent<testsupport::RecordingDamageable>();
  attack->SetTarget(&player);
  attack->StartProjectileAttack({ProjectileType::Arrow, 10.0f, 1.0f, std::nullopt}, &body->GetGameObject());
  // Runs for two and a half attack periods. A trigger set again on later frames while the throw
  // was pending would start a second throw within that time.
  Run(2.5f);
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(attack->AttackCount(), 1);
  EXPECT_FALSE(v.AttackInProcess());
}

TEST_F(NPCVisualHandlerTest, ActionTriggersAndTheDelayedExit) {
  NPCVisualHandler& v = Make(1.0f, kActionRig);
  timer.Now = 2.0f;
  v.EnterAction();  // no triggers set: nothing
  EXPECT_FALSE(v.ActionEntered());
  EXPECT_EQ(v.CurrentActionTime(), 0.0f);

  v.SetTriggers("Enter", "Exit");
  // This must not leave "Exit" set on the animator. A waiting trigger would carry the rig from
  // "Acting" on to "Left" as soon as the action below began, and the state check after it would
  // fail.
  v.ExitAction();  // nothing entered: no exit
  v.EnterAction();
  EXPECT_TRUE(v.ActionEntered());
  EXPECT_EQ(v.PreviousActionTime(), 2.0f);  // the first is its own predecessor
  EXPECT_EQ(v.CurrentActionTime(), 2.0f);
  StepFrames(2);
  EXPECT_EQ(CurrentState(), "Acting");

  // The delay runs on world time: RunFor moves neither the test's AI clock nor the visuals'
  // Update. The state is checked at 0.2 s, before the 0.3 s are over, and again at 0.4 s.
  v.ExitActionAfterTime(0.3f);
  RunFor(0.2f);
  EXPECT_EQ(CurrentState(), "Acting");
  RunFor(0.2f);
  EXPECT_EQ(CurrentState(), "Left");
  EXPECT_FALSE(v.ActionEntered());

  timer.Now = 5.0f;
  v.EnterAction();
  EXPECT_EQ(v.PreviousActionTime(), 2.0f);
  EXPECT_EQ(v.CurrentActionTime(), 5.0f);
  StepFrames(2);
  v.ExitActionAfterTime(1.0f);
  RunFor(0.5f);
  // The direct exit comes at 0.5 s and the delayed one was due at 1 s. Had the second still fired,
  // the rig would have moved from "Left" to "LeftTwice", which is why it has that extra state.
  v.ExitAction();  // the exit comes first: the delayed one does nothing
  RunFor(1.0f);
  EXPECT_EQ(CurrentState(), "Left");

  v.EnterAction();
  StepFrames(2);
  v.ExitActionAfterTime(0.5f);
  // The pending exit must end with the visuals. The animator outlives them, so the rig staying in
  // "Acting" shows that no trigger arrived later.
  visuals.reset();  // gone before its delayed exit
  RunFor(1.0f);
  EXPECT_EQ(CurrentState(), "Acting");
}

TEST_F(NPCVisualHandlerTest, TheClipsSoundsPlayByTheirKindWhileSwitchedOn) {
  NPCVisualHandler& v = Make(1.0f);
  events->SoundAnimEvent("OnAttack");
  events->SoundStartLoopAnimEvent("CastMagic");
  events->SoundStopLoopAnimEvent("CastMagic");
  events->SoundAnimEvent("NoSuchSound");  // ignored
  v.Deactivate();
  events->SoundAnimEvent("OnAttack");
  v.Activate();
  // Activating twice must not subscribe twice: the one "CastMagic" that follows is expected once
  // in the log. The "OnAttack" raised while switched off is not kept for later either.
  v.Activate();
  events->SoundAnimEvent("CastMagic");
  EXPECT_EQ(sounds.heard, (std::vector<std::string>{"play 1", "loop 8", "stop 8", "play 8"}));
}

}  // namespace
}  // namespace cairn
