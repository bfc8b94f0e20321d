// The home location's small scene pieces: the walls that stop senses, the build-mode shadow
// bias and the button that brings the camera back to the player.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/ai/senses/in_sense_block.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/render_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/building/home_location_controls.h"
#include "client/world/building/sense_blocks.h"
#include "core/events/client_events.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/engine/ui/widget_builders.h"

namespace cairn {
namespace {

using engine::Vector3;

// Checks three small pieces of the home scene, each with its own fixture. Walls and crates are
// reduced to line segments that a sense's line from one point to another may cross, and the world
// keeps a list of the enabled ones. Build-mode events pass through the game's event manager to a
// controller, which changes a global shader value the tests read back. The aim button is tapped
// through the UI, first with no player and then with a controlled one, whose drag camera must be
// set up and sent away before the tap can prove anything.
class SenseBlocksTest : public engine::test::EngineTest {
 protected:
  StaticSensesBlock& Static(Vector3 from, Vector3 to) {
    StaticSensesBlock& wall = world.CreateObject("Wall").AddComponent<StaticSensesBlock>();
    // Both lines get the same ends, so a wall starts out without a second line; tests set the
    // reversed ends themselves.
    wall._blockMin = wall._blockMinRev = from;
    wall._blockMax = wall._blockMaxRev = to;
    return wall;
  }
  DynamicSensesBlock& Dynamic(Vector3 at, Vector3 size, float yaw = 0.0f) {
    engine::GameObject& o = world.CreateObject("Crate");
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    DynamicSensesBlock& block = o.AddComponent<DynamicSensesBlock>();
    // The centre is 1 up, so a box of height 2 stands on the object's own origin, from local y 0
    // to 2.
    block._bounds = engine::Bounds({0.0f, 1.0f, 0.0f}, size);
    return block;
  }
  bool Blocked(Vector3 from, Vector3 to, SenseBlockType type) {
    return InSenseBlock::IsInSenseBlock(world, from, to, type, 0.0f);
  }
};

TEST_F(SenseBlocksTest, EachFlagStopsItsOwnSenseOnly) {
  StaticSensesBlock& wall = Static({-5.0f, 1.0f, 3.0f}, {5.0f, 1.0f, 3.0f});
  // The third flag is aiming; the first two, hearing and sight, stay off.
  wall.SetBlocks(false, false, true);
  EXPECT_TRUE(wall.HasBlock(SenseBlockType::Aiming));
  EXPECT_FALSE(wall.HasBlock(SenseBlockType::Hearing));
  EXPECT_FALSE(wall.HasBlock(SenseBlockType::Sight));
  // A value of 3 gets false and does not fall through to the aiming flag, which is set here.
  EXPECT_FALSE(wall.HasBlock(static_cast<SenseBlockType>(3)));
  // The wall is a line at height 1 and this ray runs at height 0, yet it is stopped: they cross
  // when seen from above, at x 0, z 3.
  EXPECT_TRUE(Blocked({0, 0, 0}, {0, 0, 6}, SenseBlockType::Aiming));
  EXPECT_FALSE(Blocked({0, 0, 0}, {0, 0, 6}, SenseBlockType::Sight));
  EXPECT_FALSE(Blocked({0, 0, 0}, {0, 0, 6}, SenseBlockType::Hearing));
  // Ends at z 2, before the wall at z 3: the segment must really cross, pointing towards the wall
  // is not enough.
  EXPECT_FALSE(Blocked({0, 0, 0}, {0, 0, 2}, SenseBlockType::Aiming)) << "short of the wall";
}

TEST_F(SenseBlocksTest, AStaticBlocksSecondLineCountsOnlyWhenItsStartIsSetApart) {
  StaticSensesBlock& wall = Static({-5.0f, 1.0f, 3.0f}, {5.0f, 1.0f, 3.0f});
  wall.SetBlocks(true, true, true);
  EXPECT_FALSE(wall.HasReversed()) << "the reversed start equals the start";
  wall._blockMaxRev = {-5.0f, 1.0f, 20.0f};
  EXPECT_FALSE(wall.HasReversed()) << "only the start tells";
  // This ray runs along z 10, clear of the first line at z 3. It would cross the second at x -5,
  // but that line is not in use yet.
  EXPECT_FALSE(Blocked({-8, 0, 10}, {0, 0, 10}, SenseBlockType::Sight));
  wall._blockMinRev = {-5.0f, 1.0f, 3.000001f};
  EXPECT_FALSE(wall.HasReversed()) << "a millionth apart is the same point";
  // The second line now runs along x -5 from z 0 to 20, and the same ray crosses it at z 10.
  wall._blockMinRev = {-5.0f, 1.0f, 0.0f};
  EXPECT_TRUE(wall.HasReversed());
  EXPECT_TRUE(Blocked({-8, 0, 10}, {0, 0, 10}, SenseBlockType::Sight)) << "the second line stops it";
}

TEST_F(SenseBlocksTest, ADynamicBlockMovesWithItsObjectAndCrossesItsGroundRectangle) {
  // Local corners are (-1, 0, -2) and (1, 2, 2). The quarter turn sends local z to world x and
  // local x to world -z, so the first corner lands at x 10 - 2 = 8, z 1.
  DynamicSensesBlock& crate = Dynamic({10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 4.0f}, 90.0f);
  crate.SetBlocks(true, true, true);
  const SenseBlockLine line = crate.GetBlock();
  // Turned a quarter to the right: local x runs along world -z, local z along world +x.
  EXPECT_EQ(line.first, (Vector3{8.0f, 0.0f, 1.0f}));
  EXPECT_EQ(line.second, (Vector3{12.0f, 2.0f, -1.0f}));
  const SenseBlockLine reversed = crate.GetReversed();
  EXPECT_EQ(reversed.first, (Vector3{12.0f, 0.0f, 1.0f})) << "(min.x, 0, max.z), at local height 0";
  // The opposite corner, local (1, 0, -2), also at height 0. Together the two lines are the
  // diagonals of the box's ground rectangle, so a ray passing right through the box meets at least
  // one.
  EXPECT_EQ(reversed.second, (Vector3{8.0f, 0.0f, -1.0f}));
  EXPECT_TRUE(crate.HasReversed());

  crate.GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
  // The lines are worked out from the transform as it is now: moving the object by 20 takes the
  // corner from x 8 to 28 with no refresh call.
  EXPECT_EQ(crate.GetBlock().first, (Vector3{28.0f, 0.0f, 1.0f}));
  EXPECT_EQ(crate.Position(), (Vector3{30.0f, 0.0f, 0.0f}));

  // With no width or no depth both diagonals lie on the same segment, so a second line would add
  // nothing.
  for (const Vector3 flat : {Vector3{0.0f, 2.0f, 4.0f}, Vector3{2.0f, 2.0f, 0.0f}}) {
    crate._bounds = engine::Bounds({0.0f, 1.0f, 0.0f}, flat);
    EXPECT_FALSE(crate.HasReversed()) << flat.x << " x " << flat.z;
  }
  crate._bounds = engine::Bounds({0.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 4.0f});
  EXPECT_TRUE(crate.HasReversed()) << "a box flat in height still has a ground rectangle";
}

TEST_F(SenseBlocksTest, OnlyEnabledBlocksAreListedInTheOrderTheyCame) {
  StaticSensesBlock& a = Static({0, 0, 0}, {1, 0, 0});
  DynamicSensesBlock& b = Dynamic({5, 0, 0}, {1, 1, 1});
  StaticSensesBlock& c = Static({0, 0, 5}, {1, 0, 5});
  // Collects addresses in the order of the walk, so the comparisons check both which blocks are
  // listed and their order.
  const auto listed = [this] {
    std::vector<SensesBlock*> out;
    SensesBlock::Blocks(world).ForEach([&out](SensesBlock& block) { out.push_back(&block); });
    return out;
  };
  EXPECT_EQ(listed(), (std::vector<SensesBlock*>{&a, &b, &c}));
  b.SetEnabled(false);
  // One block is dropped by disabling the component and the other by deactivating its object;
  // either takes it off the list.
  c.GetGameObject().SetActive(false);
  EXPECT_EQ(listed(), (std::vector<SensesBlock*>{&a}));
  b.SetEnabled(true);
  // Destroyed at once, with no frame stepped in between, and the list must already be without it.
  // Only b is left, since c's object is still inactive.
  world.DestroyImmediate(a.GetGameObject());
  EXPECT_EQ(listed(), (std::vector<SensesBlock*>{&b}));
}

// ---- the shadow bias and the aim button ----

class HomeControlsTest : public testsupport::UiTest {
 protected:
  renderManager& Lighting() {
    auto profile = std::make_shared<renderPostProcessingProfile>();
    profile->_shadowBias = 0.004f;
    engine::GameObject& o = world.CreateObject("Lighting");
    // The object is inactive while the component is added, so the profile is in place before the
    // manager is first activated.
    o.SetActive(false);
    renderManager& lighting = o.AddComponent<renderManager>();
    lighting.pppDefault = profile;
    o.SetActive(true);
    return lighting;
  }
  // Reads the value from the world's shader globals, where materials would find it, and not from
  // the manager or the controller.
  float Bias() { return engine::ShaderGlobals::Of(world).GetFloat("_shadowBias"); }
  void Push(bool on) {
    if (on) {
      game.Root().GameEvents().PushEvent(ActivateBuildMode{});
    } else {
      game.Root().GameEvents().PushEvent(DeactivateBuildMode{});
    }
  }
};

TEST_F(HomeControlsTest, BuildModeSetsItsShadowBiasAndLeavingRestoresTheDefault) {
  renderManager& lighting = Lighting();
  // Puts the profile's 0.004 into the shader global, giving the test a known start; the assertion
  // below stops it if that failed.
  lighting.ResetBias();
  ShadowHomeLocationController& shadows = world.CreateObject("Shadows").AddComponent<ShadowHomeLocationController>();
  shadows._renderManager = lighting;
  shadows._buildModeBias = 0.5f;
  ASSERT_FLOAT_EQ(Bias(), 0.004f);
  Push(true);
  EXPECT_FLOAT_EQ(Bias(), 0.5f);
  Push(false);
  EXPECT_FLOAT_EQ(Bias(), 0.004f);

  // Build mode is entered again so that the bias is 0.5 when the controller is disabled; at 0.004
  // a missed event could not be told from a handled one.
  Push(true);
  shadows.SetEnabled(false);
  Push(false);
  EXPECT_FLOAT_EQ(Bias(), 0.5f) << "a disabled controller leaves the bias as it is";
  // Enabled again, it hears the next leaving event and restores 0.004.
  shadows.SetEnabled(true);
  Push(false);
  EXPECT_FLOAT_EQ(Bias(), 0.004f);
}

TEST_F(HomeControlsTest, TheAimButtonDoesNothingWithoutAPlayer) {
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::Image& face = engine::test::Box(canvas.Rect(), "AimOnPlayer", {100, 100}, {200, 200});
  face.GetGameObject().AddComponent<engine::Button>();
  face.GetGameObject().AddComponent<AimOnPlayerButton>();
  int clicks = 0;
  // The counter shows that the tap arrived. Without it the test would also pass if the tap had
  // missed the button.
  face.GetGameObject().GetComponent<engine::Button>()->OnClick().AddListener([&clicks] { ++clicks; });
  Step();
  TapOn(face.Rect());
  EXPECT_EQ(clicks, 1) << "the tap reached the button, and its handler stood it";
}

class AimOnPlayerTest : public engine::test::EngineTest {
 protected:
  // The base fixture with its world is built before the island and torn down after it, so the
  // island can hold on to the world for its whole life.
  AimOnPlayerTest() : isle(world) {}
  testsupport::CharacterIsland isle;
};

TEST_F(AimOnPlayerTest, ATapBringsTheDragCameraBackToThePlayer) {
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  engine::GameObject& player = isle.MakeControlledPlayer(testsupport::CharacterIsland::kStart);
  PlayerController& controller = *player.GetComponent<PlayerController>();
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::Image& face = engine::test::Box(canvas.Rect(), "AimOnPlayer", {100, 100}, {200, 200});
  face.GetGameObject().AddComponent<engine::Button>();
  face.GetGameObject().AddComponent<AimOnPlayerButton>();
  StepFrames(2);
  controller.SetCameraType(PlayerController::CameraType::Drag, false);
  // The bundled player's drag camera has no room to move; this one has the base's.
  CharacterObject::DragCameraSettings settings;
  settings.CamBounds = {/*MinY*/ 5, /*MaxY*/ 20, /*UpZ*/ 30, /*DownZ*/ -30, /*LeftX*/ -30, /*RightX*/ 30};
  // The offset and the far mark at x 12, z 12 both fit within these limits, which leaves the
  // camera free to head for a place other than the player's.
  settings.CamOffset = {0.0f, 10.0f, -6.0f};
  controller.DragCamera().Init(player.GetTransform(), camera, settings);
  engine::Transform& far = world.CreateObject("Far").GetTransform();
  far.SetPosition({12.0f, 0.0f, 12.0f});

  // Where the drag camera heads when it starts following the player.
  controller.DragCamera().StartTrack();
  // The expected goal is recorded from the camera itself, so the test does not depend on how the
  // offset and the bounds are combined.
  const Vector3 onPlayer = controller.DragCamera().NewCamPos();
  controller.AimOnTransform(far);
  // Needed for the last check to mean something: had the goal never left the player, it would
  // match even if the tap did nothing.
  ASSERT_NE(controller.DragCamera().NewCamPos(), onPlayer) << "the camera was sent away first";

  engine::test::Tap(world, engine.driver, face.Rect().WorldRect().Center());
  // Compares the place the camera is heading for, not where it stands, so no frames are needed for
  // it to arrive.
  EXPECT_EQ(controller.DragCamera().NewCamPos(), onPlayer);
}

}  // namespace
}  // namespace cairn
