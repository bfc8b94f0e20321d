// The player's mover on the character test island, driven by a scripted stick through the
// world's input: walking at its speed in the stick's direction, input too short to count, the
// aim point and its frame-time clamp, the constant fall and the snap onto the navigation mesh.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/cairn_character.h"
#include "client/character/character_mover.h"
#include "client/character/input/character_object.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector2;
using engine::Vector3;
using testsupport::CharacterIsland;

// Moves the character from the stick every frame, as the player controller does.
class StickDriver final : public engine::Behaviour {
 public:
  std::unique_ptr<CharacterMover> Mover;
  float Multiplier = 1.0f;

 protected:
  void Update() override {
    const engine::Input& input = engine::Input::Of(GetWorld());
    Mover->CharacterMoving({input.GetAxis("Horizontal"), input.GetAxis("Vertical")}, Multiplier);
  }
};

// A character with a mover on its own island, for tables of cases, each in a world of its own.
struct MoverOnIsland {
  MoverOnIsland(engine::test::EngineHarness& h, Vector3 at, bool snap) : isle(h.world), body(&isle.MakePlayer(at)) {
    rig = body->GetTransform().GetChild(0).GetGameObject().GetComponent<CairnCharacter>();
    driver = &body->AddComponent<StickDriver>();
    driver->Mover = std::make_unique<CharacterMover>(body->GetTransform(), *rig->GetAnimatorSyncContext(),
                                                     *body->GetComponent<engine::CharacterController>(),
                                                     CharacterObject::TopDownInputSettings{}, 5.0f, snap);
  }
  CharacterIsland isle;
  engine::GameObject* body;
  CairnCharacter* rig = nullptr;
  StickDriver* driver = nullptr;
};

class CharacterMoverTest : public engine::test::EngineTest {
 protected:
  StickDriver& Make(Vector3 at, bool snap, CharacterObject::TopDownInputSettings settings = {}) {
    player = &isle.MakePlayer(at);
    model = player->GetTransform().GetChild(0).GetGameObject().GetComponent<CairnCharacter>();
    StickDriver& driver = player->AddComponent<StickDriver>();
    driver.Mover = std::make_unique<CharacterMover>(player->GetTransform(), *model->GetAnimatorSyncContext(),
                                                    *player->GetComponent<engine::CharacterController>(), settings, 5.0f, snap);
    return driver;
  }
  void Stick(float h, float v) { engine::Input::Of(world).Play(InputScript().Axis(1, "Horizontal", h).Axis(1, "Vertical", v)); }
  Vector3 At() const { return player->GetTransform().Position(); }
  float Float(std::int32_t hash) { return model->GetAnimatorSyncContext()->GetMainAnimator()->GetFloat(hash); }
  // The navigation mesh's height under a point of the ground.
  float MeshY(Vector3 p) { return engine::Navigation::Of(world).SamplePosition({p.x, 0, p.z}, 1.0f, engine::kAllAreas)->Position.y; }

  CharacterIsland isle{world};
  engine::GameObject* player = nullptr;
  CairnCharacter* model = nullptr;
};

TEST_F(CharacterMoverTest, AHeldStickWalksAtTheSpeedInItsDirectionAndTurnsTheCharacterThere) {
  StickDriver& driver = Make(CharacterIsland::kStart, true);
  Step();
  Stick(1, 0);
  Step();  // the stick reaches the input
  const Vector3 from = At();
  RunFor(1.0f);
  // Toward +x whatever the facing, at 5 a second, on the ground (nearly straight: it swerves a
  // little while it turns); the character has turned there.
  EXPECT_NEAR(At().x - from.x, 5.0f, 0.1f);
  EXPECT_NEAR(At().z, from.z, 0.15f);
  EXPECT_NEAR(At().y, MeshY(At()), 1e-4f);
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 90.0f, 1.0f);
  EXPECT_GT(Float(AnimatorHashes::Hor), 0.9f);
  EXPECT_NEAR(Float(AnimatorHashes::Vert), 0.0f, 1e-3f);
  EXPECT_NEAR(Float(AnimatorHashes::MoveSpeed), 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(driver.Mover->Speed(), 5.0f);

  // Attacking, the caller halves the speed: the animator shows it too.
  driver.Multiplier = 0.5f;
  const Vector3 slow = At();
  RunFor(1.0f);
  EXPECT_NEAR(At().x - slow.x, 2.5f, 0.1f);
  EXPECT_NEAR(Float(AnimatorHashes::MoveSpeed), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(driver.Mover->Speed(), 2.5f);
}

TEST(CharacterMover, InputOfLength1e5OrLessDoesNotMoveAndTheAimDriftsStraightAhead) {
  struct Case {
    Vector2 Input;
    bool Moves;
  };
  // 1e-5 long is none; twice that is a direction, walked at full speed (south-west, over open
  // ground).
  for (const Case c : {Case{{0, 0}, false}, Case{{-0.6e-5f, -0.8e-5f}, false}, Case{{-1.2e-5f, -1.6e-5f}, true}}) {
    engine::test::EngineHarness h;
    MoverOnIsland m(h, CharacterIsland::kStart, true);
    h.driver.Step();
    engine::Input::Of(h.world).Play(InputScript().Axis(1, "Horizontal", c.Input.x).Axis(1, "Vertical", c.Input.y));
    h.driver.Step();
    const engine::Transform& t = m.body->GetTransform();
    const Vector3 from = t.Position();
    h.driver.RunFor(3.0f);
    const float walked = Vector3::Distance({t.Position().x, 0, t.Position().z}, {from.x, 0, from.z});
    if (c.Moves) {
      EXPECT_NEAR(walked, 15.0f, 0.3f) << c.Input.x;
      continue;
    }
    EXPECT_LT(walked, 1e-4f) << c.Input.x;
    EXPECT_NEAR(m.rig->GetAnimatorSyncContext()->GetMainAnimator()->GetFloat(AnimatorHashes::Vert), 0.0f, 1e-6f);
    // Standing, the aim point settles TargetDistance straight ahead.
    EXPECT_NEAR3(t.Position() + t.Forward() * 15.0f, m.driver->Mover->LastTargetPos(), 1e-3f);
  }
}

TEST_F(CharacterMoverTest, AFrameLongerThanOneOverTheTargetSpeedPutsTheAimPointOnItsGoalAtOnce) {
  CharacterObject::TopDownInputSettings settings;
  settings.TargetSpeed = 5.0f;  // a frame of 0.2 s or more: the whole way
  StickDriver& driver = Make(CharacterIsland::kStart, true, settings);
  Step();
  Stick(0, 1);
  Step();
  const Vector3 before = At();
  Step(0.25f);
  EXPECT_NEAR3(before + Vector3(0, 0, 15), driver.Mover->LastTargetPos(), 1e-4f);
  // A short frame moves it only part of the way.
  Stick(1, 0);
  Step();
  const Vector3 goal = At() + Vector3(15, 0, 0);
  EXPECT_GT(Vector3::Distance(goal, driver.Mover->LastTargetPos()), 5.0f);
}

TEST(CharacterMover, ItFallsAtGravityTimesTheFrameTimeAndSnapsOntoTheMeshWithinFive) {
  const float gravity = engine::PhysicsWorld::kDefaultGravity.y;
  {
    // Without the snap: the same fall every frame, not an accelerating one.
    engine::test::EngineHarness h;
    MoverOnIsland m(h, {-4, 10, -2}, false);
    h.driver.Step();
    for (int i = 0; i < 3; ++i) {
      const float y = m.body->GetTransform().Position().y;
      h.driver.Step();
      EXPECT_NEAR(m.body->GetTransform().Position().y - y, gravity * engine::test::kFrameSeconds, 1e-4f) << "frame " << i;
    }
  }
  // With it: from 3 above the ground the character lands on the mesh in one frame; from 8 the
  // mesh is out of reach and it falls on.
  for (const float height : {3.0f, 8.0f}) {
    engine::test::EngineHarness h;
    MoverOnIsland m(h, {4, height, -2}, true);
    h.driver.Step();
    const float y = m.body->GetTransform().Position().y;
    if (height < CharacterMover::kNavMeshSnapDistance) {
      EXPECT_NEAR(y, engine::Navigation::Of(h.world).SamplePosition({4, 0, -2}, 1.0f, engine::kAllAreas)->Position.y, 1e-4f);
    } else {
      EXPECT_NEAR(y, height + gravity * engine::test::kFrameSeconds, 1e-4f);
    }
  }
}

// The stick walks the character east along the wall, north through the gap between the wall and
// the fence, and west to the palm tree; the trail is saved as a top-down map.
TEST_F(CharacterMoverTest, TheStickWalksTheCharacterRoundTheWallToTheTree) {
  Make(CharacterIsland::kStart, true);
  std::vector<Vector3> trail{At()};
  const auto walk = [&](float h, float v, const std::function<bool()>& there) {
    Stick(h, v);
    return RunUntil(
        [&] {
          trail.push_back(At());
          return there();
        },
        600);
  };
  ASSERT_TRUE(walk(1, 0, [&] { return At().x >= 10.75f; }));
  ASSERT_TRUE(walk(0, 1, [&] { return At().z >= CharacterIsland::kTreeAt.z; }));
  // Westward to the tree's trunk.
  ASSERT_TRUE(walk(-1, 0, [&] { return Vector3::Distance(At(), CharacterIsland::kTreeAt) < 1.5f; }));
  for (const Vector3& p : trail) EXPECT_FALSE(p.z > 4.0f && p.z < 6.0f && p.x < 10.0f) << "through the wall at " << p.x;
  EXPECT_TRUE(isle.Game.CoresAgree());

  const std::filesystem::path path = isle.SaveTrail(trail, "character_walk_to_the_tree.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace cairn
