// The enemies' mover: the damped move floats, the turn towards the target point (and keeping the
// facing until there is one), and the animation speed that follows the agent's speed.

#include "client/ai/body/simple_mover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Runs a SimpleMover by hand, one fixed frame at a time, and checks the body's rotation and the
// animator floats it writes. The order is the same throughout: Init with the body, animator and
// move stats, then inputs, then OnUpdate, which applies them. The world is not stepped, so what
// changes between checks comes from the mover alone.
constexpr float kDt = engine::test::kFrameSeconds;

class SimpleMoverTest : public engine::test::EngineTest {
 protected:
  // Gives each caller a new body, so no facing or damped float is carried over from another rig.
  // The controller declares the four floats and one idle state.
  engine::Animator& Rig(Vector3 at, float yDegrees) {
    engine::GameObject& body = world.CreateObject("Crab");
    body.GetTransform().SetPosition(at);
    body.GetTransform().SetRotation(Quaternion::Euler(0.0f, yDegrees, 0.0f));
    engine::Animator& a = body.AddComponent<engine::Animator>();
    a.SetController(engine::ReadAnimatorController(R"({"name": "Bot",
      "parameters": [{"name": "Vert", "type": "float"}, {"name": "Hor", "type": "float"},
                     {"name": "MoveSpeed", "type": "float"}, {"name": "State", "type": "float"}],
      "clips": [{"name": "Idle", "length": 1}],
      "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle", "loop": true}]}}]})",
                                                   {}));
    return a;
  }
  // Degrees from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives atan2(1, 0) =
  // 90.
  static float Yaw(const engine::Transform& t) {
    const Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  }
};

TEST_F(SimpleMoverTest, KeepsItsFacingUntilToldAndTurnsAFractionPerFrame) {
  engine::Animator& anim = Rig({2.0f, 0.0f, 3.0f}, 40.0f);
  engine::Transform& body = anim.GetTransform();
  SimpleMover mover;
  // Set before Init, which is what passes it to the animator; no update has run when the float is
  // read.
  mover.State = 2.0f;
  mover.Init(body, anim, Move{7.0f, 60.0f, 4.0f});
  EXPECT_EQ(anim.GetFloat("State"), 2.0f);
  // Until inputs arrive, the target is the point one unit ahead, which is why the 30 updates below
  // leave the yaw at 40.
  EXPECT_NEAR(Vector3::Distance(mover.GetTargetPos(), body.Position() + body.Forward()), 0.0f, 1e-5f);
  for (int i = 0; i < 30; ++i) mover.OnUpdate(kDt);
  EXPECT_NEAR(Yaw(body), 40.0f, 0.01f);

  // Turning on the spot towards a point due east (+x): the rotation lerps by 3 dt each frame.
  mover.SetInputs(0.0f, body.Position() + Vector3{5.0f, 0.0f, 0.0f}, 0.0f);
  const Quaternion before = body.Rotation();
  mover.OnUpdate(kDt);
  // At 60 frames a second the fraction is 3/60 = 0.05, so the first frame covers about 2.4 of the
  // 50 degrees from 40 to 90. Each later frame takes the same share of what is left, so the turn
  // slows as it nears the target.
  const Quaternion expected = Quaternion::Lerp(before, Quaternion::LookRotation(Vector3::Right()), kDt * 3.0f);
  EXPECT_NEAR(Quaternion::Angle(body.Rotation(), expected), 0.0f, 0.01f);
  EXPECT_EQ(anim.GetFloat("Vert"), 0.0f);
  for (int i = 0; i < 300; ++i) mover.OnUpdate(kDt);
  EXPECT_NEAR(Yaw(body), 90.0f, 0.1f);
  EXPECT_NEAR(Vector3::Distance(body.Position(), {2.0f, 0.0f, 3.0f}), 0.0f, 1e-6f);  // root motion walks, not the mover
}

TEST_F(SimpleMoverTest, MoveFloatsAreDampedWithTheSensitivity) {
  struct Case {
    bool UseHor;
    float ExpectedHor;
  };
  // The share of the way a float covers in one frame at sensitivity 7: 1 - exp(-7/60), about 0.11.
  // From 0, Vert goes to 0.11 and Hor, heading for -0.5, to about -0.055.
  const float step = 1.0f - std::exp(-kDt * 7.0f);
  for (const Case c : {Case{false, 0.0f}, Case{true, -0.5f * step}}) {
    engine::Animator& anim = Rig({}, 0.0f);
    SimpleMover mover;
    // Off, the horizontal input is dropped and Hor stays at 0, though both cases pass -0.5.
    mover.InputParams.UseHorInput = c.UseHor;
    mover.Init(anim.GetTransform(), anim, Move{7.0f, 60.0f, 4.0f});
    mover.SetInputs(1.0f, {0.0f, 0.0f, 10.0f}, -0.5f);
    mover.OnUpdate(kDt);
    EXPECT_NEAR(anim.GetFloat("Vert"), step, 1e-5f);
    EXPECT_NEAR(anim.GetFloat("Hor"), c.ExpectedHor, 1e-5f);
  }
}

TEST_F(SimpleMoverTest, AnimationSpeedFollowsTheAgentSpeed) {
  engine::Animator& anim = Rig({}, 0.0f);
  SimpleMover mover;
  mover.Init(anim.GetTransform(), anim, Move{7.0f, 60.0f, 4.0f});
  struct Case {
    float AgentSpeed;
    float Expected;
  };
  // Against the base speed of 4, the ratios are 1, 2 and 0. The cases share one mover, and each
  // value is reached in a single update, so this float is not damped as the move floats are.
  for (const Case c : {Case{4.0f, 1.0f}, Case{8.0f, 1.05f}, Case{0.0f, 0.95f}}) {
    mover.UpdateMoveSpeedAddition(c.AgentSpeed);
    mover.OnUpdate(kDt);
    EXPECT_NEAR(anim.GetFloat("MoveSpeed"), c.Expected, 1e-6f) << c.AgentSpeed;
  }

  // No base speed in the definition: no ratio, rather than an infinite animation speed.
  SimpleMover still;
  // A base speed of 0 would make the ratio 3/0. The animator still holds 0.95 from the last case,
  // so reading 1 shows that the mover wrote it.
  still.Init(anim.GetTransform(), anim, Move{7.0f, 60.0f, 0.0f});
  still.UpdateMoveSpeedAddition(3.0f);
  still.OnUpdate(kDt);
  EXPECT_EQ(anim.GetFloat("MoveSpeed"), 1.0f);
}

TEST_F(SimpleMoverTest, TargetOnTheBodyTurnsItNowhereInParticular) {
  engine::Animator& anim = Rig({1.0f, 0.0f, 1.0f}, 0.0f);
  SimpleMover mover;
  mover.Init(anim.GetTransform(), anim, Move{7.0f, 60.0f, 4.0f});
  // The body's own position, so the direction to the target is zero. A rotation spoilt by
  // normalising it would give a yaw that is not a number and fail the check.
  mover.SetInputs(0.0f, {1.0f, 0.0f, 1.0f}, 0.0f);
  mover.OnUpdate(kDt);
  EXPECT_NEAR(Yaw(anim.GetTransform()), 0.0f, 1e-3f);  // a zero direction looks along +z
}

}  // namespace
}  // namespace cairn
