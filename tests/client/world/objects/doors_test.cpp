// The door views: a door's poses approach their targets at its rate times the frame time (all
// the way at once when asked, or when the frame is long enough), the swinging look plays its
// effect only on a change to open, the breaking look drops its obstacle and sinks its remains
// on its timeouts, and the swing door opens away from a player who comes strictly nearer than
// its distance.

#include <gtest/gtest.h>

#include <cmath>

#include "client/world/objects/doors.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}
float YawOf(const engine::Transform& node) {
  return engine::Quaternion::Angle(node.LocalRotation(), engine::Quaternion::Identity());
}

class DoorsTest : public engine::test::EngineTest {
 protected:
  // An object with a moving child, inactive so that the component's fields are set before it
  // wakes, as a template's are.
  engine::GameObject& Holder(const char* name) {
    engine::GameObject& root = world.CreateObject(name);
    root.SetActive(false);
    leaf = &world.CreateObject("Leaf", &root.GetTransform()).GetTransform();
    return root;
  }
  engine::ParticleSystem& Effect(const char* name) {
    engine::ParticleSystem& vfx = world.CreateObject(name).AddComponent<engine::ParticleSystem>();
    vfx.SetPlayOnAwake(false);
    vfx.Stop();
    vfx.Clear();
    return vfx;
  }
  engine::Transform* leaf = nullptr;
};

TEST_F(DoorsTest, ADoorApproachesItsPoseAtItsRateTimesTheFrameClampedAndJumpsWhenAsked) {
  engine::GameObject& root = Holder("Door");
  Door& door = root.AddComponent<Door>();
  door._doorTransform = leaf;
  door._isOpened = door._targetStateIsOpened = false;
  door._movePosition = true;
  door._openedPosition = {10, 0, 0};
  door._openedAngle = {0, 90, 0};
  root.SetActive(true);
  Step(0.1f);
  EXPECT_TRUE(Near(leaf->LocalPosition(), {0, 0, 0})) << "closed at start";

  // Rate 7 over frames of 0.1 s: seven tenths of the way left, each refresh.
  door.SetState(true, false);
  EXPECT_TRUE(door.IsOpened());
  EXPECT_TRUE(Near(leaf->LocalPosition(), {7, 0, 0}));
  Step(0.1f);
  EXPECT_TRUE(Near(leaf->LocalPosition(), {9.1f, 0, 0}));
  // A frame of 0.2 s asks for more than the whole way: it takes just the whole way.
  Step(0.2f);
  EXPECT_TRUE(Near(leaf->LocalPosition(), {10, 0, 0}));
  EXPECT_NEAR(YawOf(*leaf), 90.0f, 0.05f);

  // Shut at once: the closed pose in that same call, and the flag is spent.
  door.SetState(false, true);
  EXPECT_TRUE(Near(leaf->LocalPosition(), {0, 0, 0}));
  EXPECT_NEAR(YawOf(*leaf), 0.0f, 0.05f);
  EXPECT_FALSE(door._immediately);
  Step(0.1f);
  EXPECT_TRUE(Near(leaf->LocalPosition(), {0, 0, 0})) << "it stays";
  door.SetState(true, false);
  EXPECT_TRUE(Near(leaf->LocalPosition(), {7, 0, 0})) << "the next ask swings again";
}

TEST_F(DoorsTest, TheSwingingLookPlaysItsEffectOnlyWhenItChangesToOpen) {
  engine::ParticleSystem& vfx = Effect("OpenVfx");
  engine::GameObject& root = Holder("MoveDoor");
  DoorMoveVisualizer& look = root.AddComponent<DoorMoveVisualizer>();
  look._doorTransform = leaf;
  look._openedAngle = {0, -100, 0};
  look._vfxSettings.OpenVFX = &vfx;
  root.SetActive(true);

  // Set up as open (its state already): the pose at once, no effect.
  look.Setup(true);
  EXPECT_NEAR(YawOf(*leaf), 100.0f, 0.05f);
  EXPECT_FALSE(vfx.IsPlaying());
  look.Setup(false);
  EXPECT_NEAR(YawOf(*leaf), 0.0f, 0.05f);
  EXPECT_FALSE(vfx.IsPlaying()) << "closing plays nothing";
  look.Interact();
  EXPECT_FALSE(vfx.IsPlaying());
  look.SetOpenState(true);
  EXPECT_TRUE(vfx.IsPlaying()) << "opening later does";
  EXPECT_LT(YawOf(*leaf), 99.0f) << "and over time";
  RunFor(2.0f);
  EXPECT_NEAR(YawOf(*leaf), 100.0f, 0.05f);
}

struct Breaking {
  engine::GameObject* root = nullptr;
  DoorDestroyVisualizer* look = nullptr;
  engine::Transform* door = nullptr;
  engine::Transform* fake = nullptr;
  engine::NavMeshObstacle* obstacle = nullptr;
  // Empty once destroyed.
  engine::Ref<engine::GameObject> doorHandle, fakeHandle;
};

class BreakingDoorTest : public DoorsTest {
 protected:
  Breaking Make(bool withFake) {
    Breaking b;
    b.root = &world.CreateObject("BreakDoor");
    b.root->SetActive(false);
    b.door = &world.CreateObject("Intact", &b.root->GetTransform()).GetTransform();
    b.door->SetPosition({0, 1, 0});
    if (withFake) {
      b.fake = &world.CreateObject("Broken", &b.root->GetTransform()).GetTransform();
      b.fake->SetPosition({0, 1, 0});
    }
    b.obstacle = &b.root->AddComponent<engine::NavMeshObstacle>();
    b.look = &b.root->AddComponent<DoorDestroyVisualizer>();
    b.look->_doorTransform = b.door;
    b.look->_fakeDoorTransform = b.fake;
    b.look->_doorObstacle = b.obstacle;
    b.doorHandle = b.door->GetGameObject();
    if (withFake) b.fakeHandle = b.fake->GetGameObject();
    b.root->SetActive(true);
    b.look->Setup(false);
    return b;
  }
};

TEST_F(BreakingDoorTest, ABrokenDoorDropsItsObstacleAfterASecondAndItsShownPartSinksTwoUnitsOverTenAfterTen) {
  for (const bool withFake : {false, true}) {
    SCOPED_TRACE(withFake ? "with a broken stand-in" : "without");
    Breaking b = Make(withFake);
    engine::Transform* shown = withFake ? b.fake : b.door;
    EXPECT_TRUE(b.door->GetGameObject().ActiveSelf());
    if (withFake) {
      EXPECT_FALSE(b.fake->GetGameObject().ActiveSelf()) << "hidden while the door stands";
    }

    b.look->SetOpenState(false);
    RunFor(1.5f);
    EXPECT_TRUE(b.obstacle->Enabled()) << "false changes nothing";

    b.look->SetOpenState(true);
    if (withFake) {
      EXPECT_TRUE(b.fake->GetGameObject().ActiveSelf());
      EXPECT_FALSE(b.door->GetGameObject().ActiveSelf());
    }
    RunFor(0.9f);
    EXPECT_TRUE(b.obstacle->Enabled());
    RunFor(0.2f);
    EXPECT_FALSE(b.obstacle->Enabled()) << "off a second after the break";
    RunFor(8.8f);
    EXPECT_NEAR(shown->Position().y, 1.0f, 1e-4f) << "still standing before ten seconds";
    RunFor(5.2f);
    EXPECT_NEAR(shown->Position().y, 0.0f, 0.05f) << "half way down half way through";
    RunFor(5.5f);
    EXPECT_EQ(b.doorHandle.Get(), nullptr);
    if (withFake) {
      EXPECT_EQ(b.fakeHandle.Get(), nullptr);
    }
  }
}

TEST_F(BreakingDoorTest, AnAlreadyBrokenDoorGoesAtOnceAndTheEffectsFollowTheirDelays) {
  Breaking gone = Make(true);
  gone.look->Setup(true);
  StepFrames(1);
  EXPECT_EQ(gone.doorHandle.Get(), nullptr);
  EXPECT_EQ(gone.fakeHandle.Get(), nullptr);
  EXPECT_FALSE(gone.obstacle->Enabled());

  for (const float delay : {0.0f, 0.5f}) {
    SCOPED_TRACE(delay);
    Breaking b = Make(false);
    engine::ParticleSystem& open = Effect("Open");
    engine::ParticleSystem& hit = Effect("Hit");
    b.look->_vfxSettings = {&open, &hit, delay};
    b.look->Interact();
    EXPECT_TRUE(hit.IsPlaying()) << "every hit shows";
    b.look->SetOpenState(true);
    EXPECT_EQ(open.IsPlaying(), delay == 0.0f) << "no delay: in the frame of the break";
    RunFor(0.6f);
    EXPECT_TRUE(open.IsPlaying());
  }
}

TEST_F(DoorsTest, TheSwingDoorOpensAwayFromAPlayerStrictlyNearerThanItsDistance) {
  engine::GameObject& player = world.CreateObject("Player");
  player.SetTag("Player");
  // The door faces +z; the player at a distance and a side of it.
  const struct {
    Vector3 at;
    bool opens;
    float yaw;  // the angle asked for about the up axis
  } cases[] = {
      {{0, 0, 2.0f}, false, 0.0f},     // exactly the distance: far
      {{0, 0, 1.5f}, true, -120.0f},   // in front: swings back
      {{0, 0, -1.5f}, true, 120.0f},   // behind: swings forward
      {{1.5f, 0, 0}, true, -120.0f},   // beside (dot 0): in front
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.z + 10 * c.at.x);
    engine::GameObject& root = Holder("Swing");
    DoorOpener& opener = root.AddComponent<DoorOpener>();
    opener._doorTransform = leaf;
    player.GetTransform().SetPosition(c.at);
    root.SetActive(true);
    Step();
    EXPECT_EQ(opener._isOpened, c.opens);
    EXPECT_TRUE(Near(opener._targetAngle, {0, c.yaw, 0}));
    world.DestroyImmediate(root);
  }
  EXPECT_EQ(DoorOpener::PlayerTransform(world).Get(), &player.GetTransform()) << "found by its tag";
}

}  // namespace
}  // namespace cairn
