// The location object marker's fades and timing, the per-object sound table, the wobbling
// token, and the two trigger scripts driven by bodies crossing their triggers.

#include "client/character/rendering/scene_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "tests/client/character/rendering/trigger_boxes.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

// Runs the location marker, the sound table, the wobbling token and the two trigger scripts in
// small worlds and checks their visible results. The marker test goes through a minimal subclass
// that counts how often the connection hook is called. Fades are checked at chosen moments by
// reading the transparency from the materials. The trigger tests move kinematic boxes by hand, and
// each move includes a physics step, so the effects are in place when they are checked.
class LeverIndicator final : public LocationObjectIndicator {
 protected:
  void ConnectToObject() override { ++connected; }

 public:
  int connected = 0;
};

class SceneUtilitiesTest : public engine::test::EngineTest {
 protected:
  // Each view gets a material of its own, so fading the lock cannot change what is read from the
  // unlock.
  engine::MeshRenderer& View(const char* name) {
    engine::MeshRenderer& r = world.CreateObject(name).AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(std::make_shared<engine::Material>("marker"));
    return r;
  }
  static float Transparency(engine::MeshRenderer& r) {
    return r.GetMaterial()->GetFloat(LocationObjectIndicator::TransparencyPropertyName);
  }
};

TEST_F(SceneUtilitiesTest, TheIndicatorFadesTheLockOutThenTheUnlockIn) {
  engine::MeshRenderer& lock = View("lock");
  engine::MeshRenderer& unlock = View("unlock");
  engine::GameObject& o = world.CreateObject("Lever");
  o.SetActive(false);
  LeverIndicator& indicator = o.AddComponent<LeverIndicator>();
  indicator.SetViews(&lock, &unlock);
  // Full transparency value 0.8, a pause of 0.5 s and fades of 1 s each. The lock is gone at 1 s,
  // the pause lasts until 1.5 s, and the unlock is complete at 2.5 s. The checks fall at 1, 1.45,
  // 2 and 2.6 s.
  indicator.SetTimes(0.8f, 0.5f, 1.0f);
  o.SetActive(true);
  EXPECT_EQ(indicator.connected, 1);
  EXPECT_FLOAT_EQ(Transparency(lock), 0.8f);
  EXPECT_FLOAT_EQ(Transparency(unlock), 0.0f);

  indicator.SwitchIndicator();
  RunFor(1.0f, 0.05f);
  EXPECT_NEAR(Transparency(lock), 0.0f, 1e-4f);
  RunFor(0.45f, 0.05f);
  EXPECT_NEAR(Transparency(unlock), 0.0f, 1e-4f) << "still in the pause";
  // Had this restarted the sequence, it would be only 0.55 s old at the next check and the unlock
  // would still read 0.
  indicator.SwitchIndicator();  // a second switch does nothing
  RunFor(0.55f, 0.05f);
  EXPECT_GT(Transparency(unlock), 0.0f);
  EXPECT_LT(Transparency(unlock), 0.8f);
  RunFor(0.6f, 0.05f);
  EXPECT_NEAR(Transparency(unlock), 0.8f, 1e-4f);
  EXPECT_NEAR(Transparency(lock), 0.0f, 1e-4f);
}

TEST(SoundSettingsObjectTest, LookupAndChance) {
  SoundSettingsObject table;
  // Two entries share the attack type, so the lookup must return the first in list order. The
  // chances of 0.5, 1 and 0 cover a coin flip and both extremes.
  table.Settings = {{SoundSettingsObject::SoundType::OnAttack, 0.5f, "swing", false},
                    {SoundSettingsObject::SoundType::OnAttack, 1.0f, "second", false},
                    {SoundSettingsObject::SoundType::Death, 0.0f, "never", true}};
  ASSERT_NE(table.GetSound(SoundSettingsObject::SoundType::OnAttack), nullptr);
  EXPECT_EQ(table.GetSound(SoundSettingsObject::SoundType::OnAttack)->SoundName, "swing");
  EXPECT_EQ(table.GetSound(SoundSettingsObject::SoundType::Steps), nullptr);
  // A fixed seed makes the 2000 draws the same on each run.
  engine::EngineRandom random(7);
  int plays = 0, never = 0;
  for (int i = 0; i < 2000; ++i) {
    plays += table.Settings[0].CanPlay(random) ? 1 : 0;
    never += table.Settings[2].CanPlay(random) ? 1 : 0;
    EXPECT_TRUE(table.Settings[1].CanPlay(random));
  }
  // 2000 draws at 0.5 give about 1000 with a standard deviation near 22, so 120 is a wide margin.
  EXPECT_NEAR(plays, 1000, 120);
  EXPECT_LE(never, 1);
  // Pins the number behind the name, so inserting or reordering enum entries shows up here.
  EXPECT_EQ(static_cast<int>(SoundSettingsObject::SoundType::Idle), 63);
}

TEST_F(SceneUtilitiesTest, TheTokenWobblesAboutItsOwnZAxis) {
  engine::GameObject& token = world.CreateObject("Token");
  const engine::Quaternion start = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);  // its own z is the world's x
  token.GetTransform().SetRotation(start);
  token.AddComponent<TokenGangCanibal>().amplitude = 10.0f;
  float roll = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Step(0.05f);
    // Repeats the component's sum with the time of the frame just run. The sine is added once a
    // frame and not scaled by the frame's length, so the total depends on the number of frames.
    roll += std::sin(3.0f * world.Time().Time()) * 10.0f;
  }
  // Turning about its own z leaves the forward axis where it was; a turn about a world axis would
  // tilt it.
  EXPECT_NEAR3((engine::Vector3{1.0f, 0.0f, 0.0f}), token.GetTransform().Forward(), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(start * engine::Quaternion::Euler(0.0f, 0.0f, roll), token.GetTransform().Rotation()),
            0.05f);
}

// Kinematic boxes moved by hand across a trigger box; a frame of kStep runs one physics step.
class SceneTriggersTest : public engine::test::EngineTest {
 protected:
  static constexpr float kStep = engine::FrameTime::kDefaultFixedDeltaTime;

  engine::GameObject& Zone() { return testsupport::TriggerBox(world); }
  engine::GameObject& Mover(const char* name, const char* tag = nullptr) {
    return testsupport::KinematicMover(world, name, tag);
  }
  // The step is part of the move: trigger callbacks come from physics, so without it a check would
  // see the old state.
  void MoveTo(engine::GameObject& o, engine::Vector3 position) {
    o.GetTransform().SetPosition(position);
    Step(kStep);
  }

  static constexpr engine::Vector3 kInside = testsupport::kInsideTriggerBox;
  static constexpr engine::Vector3 kOutside = testsupport::kOutsideTriggerBox;
};

TEST_F(SceneTriggersTest, AnythingEnteringTheTransferMovesThePlayerToTheEnd) {
  engine::GameObject& player = world.CreateObject("Hero");
  // The object is named Hero, so only the tag marks it as the player. It has no collider either:
  // the crate does the entering.
  player.SetTag("Player");
  player.GetTransform().SetPosition({30, 1, 30});
  engine::GameObject& end = world.CreateObject("End");
  end.GetTransform().SetPosition({-12, 3, 5});
  Zone().AddComponent<CharacterTransfer>().SetEndPosition(&end.GetTransform());
  engine::GameObject& crate = Mover("Crate");
  Step(kStep);
  EXPECT_NEAR3((engine::Vector3{30, 1, 30}), player.GetTransform().Position(), 1e-5f);

  MoveTo(crate, kInside);
  EXPECT_NEAR3((engine::Vector3{-12, 3, 5}), player.GetTransform().Position(), 1e-5f);
  // Staying inside is no new entry.
  player.GetTransform().SetPosition({30, 1, 30});
  MoveTo(crate, kInside + engine::Vector3{0.5f, 0, 0});
  EXPECT_NEAR3((engine::Vector3{30, 1, 30}), player.GetTransform().Position(), 1e-5f);
}

TEST_F(SceneTriggersTest, TheCameraTriggerHidesOnlyTaggedObjectsUntilTheyLeave) {
  Zone().AddComponent<CameraTrigger>();
  engine::GameObject& rock = Mover("Rock");
  engine::MeshRenderer& rockMesh = rock.AddComponent<engine::MeshRenderer>();
  engine::GameObject& wall = Mover("Wall", "DisableObject");
  engine::GameObject& wallModel = world.CreateObject("WallModel");
  wallModel.GetTransform().SetParent(&wall.GetTransform());
  // The renderer sits on a child, while the tagged box that enters is its parent, so the trigger
  // has to search downwards.
  engine::MeshRenderer& wallMesh = wallModel.AddComponent<engine::MeshRenderer>();
  Step(kStep);

  MoveTo(rock, kInside);
  EXPECT_TRUE(rockMesh.Enabled()) << "untagged";
  MoveTo(wall, kInside);
  EXPECT_FALSE(wallMesh.Enabled()) << "the first renderer among its children";
  MoveTo(rock, kOutside);
  EXPECT_FALSE(wallMesh.Enabled()) << "an untagged leaver shows nothing";
  // Shifted by 5 along z, so the wall does not land on the rock, which already stands at the
  // outside position.
  MoveTo(wall, kOutside + engine::Vector3{0, 0, 5});
  EXPECT_TRUE(wallMesh.Enabled());
  EXPECT_TRUE(rockMesh.Enabled());
}

}  // namespace
}  // namespace cairn
