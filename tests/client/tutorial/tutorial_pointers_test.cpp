// The tutorial's pointers on an overlay canvas (the pointer template, 1080 x 1920 unless a case
// changes the screen): where each kind sits for a target and which picture and mirroring it takes,
// the slide's two-second cycle that a new show does not restart, the blink counted in fixed
// steps; and the zone that reports the player's first entry once, through the physics.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_pointers.h"
#include "core/events/client_event_bridge.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn::ui::tutorial {
namespace {

using engine::Vector2;
using engine::Vector3;
using Mode = UIElementPointer::Mode;

// Puts one pointer instance under a fresh canvas and keeps raw pointers to its slide and up-down
// children, so a test can drive a child directly or go through the parent, which picks the child
// by mode. The raw pointers do not own anything: they refer to objects made in the world and hold
// good while those objects exist.
class TutorialPointersTest : public engine::test::EngineTest {
 protected:
  TutorialPointersTest() {
    InstallTutorialPointer(world);
    canvas = &engine::ui::CreateElement(world, "Canvas", nullptr);
    canvas->GetGameObject().AddComponent<engine::Canvas>();
    engine::GameObject& made =
        world.Instantiate(*world.App().Resources().Load<engine::GameObject>("UI/UIElementPointer"), &canvas->GetTransform());
    pointer = made.GetComponent<UIElementPointer>();
    slide = pointer->_slidePointer.Get();
    upDown = pointer->_upDownPointer.Get();
    target = &world.CreateObject("Target");
    other = &world.CreateObject("Other");
  }

  // The point is passed in and not read from the target's transform, so a test can move the
  // pointer without moving the target. Target still matters as an identity: the up-down pointer
  // compares it to decide whether its count goes on.
  UIElementPointer::Data At(Vector2 position, Vector2 halfSize, Mode mode, ShowVariant priority = ShowVariant::Left,
                            bool clamp = false) {
    UIElementPointer::Data data;
    data.Target = &target->GetTransform();
    data.Position = position;
    data.HalfSize = halfSize;
    data.Mode = mode;
    data.ShowIfOutOfScreen = clamp;
    data.PriorityOrientation = priority;
    return data;
  }
  static Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
  // Compares orientations by the angle between them, because different Euler numbers can name the
  // same one, such as -180 and 180 degrees about y.
  static bool Turned(const engine::Transform& t, Vector3 euler) {
    return engine::Quaternion::Angle(t.LocalRotation(), engine::Quaternion::Euler(euler)) < 0.01f;
  }

  engine::RectTransform* canvas = nullptr;
  UIElementPointer* pointer = nullptr;
  SlidePointer* slide = nullptr;
  UpDownPointer* upDown = nullptr;
  engine::GameObject* target = nullptr;
  engine::GameObject* other = nullptr;
};

// The slide pointer's image is 120 x 120 and its own size 140 x 140, at a scale of 1.
TEST_F(TutorialPointersTest, TheSlidePointerTakesTheSideWhereItFits) {
  struct Case {
    const char* name;
    Vector2 screen;
    Vector2 target;
    ShowVariant priority;
    ShowVariant variant;
    // Where the pointer itself ends up, in screen units.
    Vector2 at;
    // How far the picture slides from that place at the far end of its run, pointing away from the
    // target.
    Vector2 farEnd;
    bool mirrored;
  };
  // The diagonal places lie 60 from the target on both axes: (540, 960) gives (480, 1020) for the
  // top left. Beside the target the distance is 110 along x, equal to the target's half size of 50
  // plus half the 120 wide image, so x 1000 gives 890. The 300 high screen is what forces the two
  // beside rows.
  const Case cases[] = {
      {"room above, left of it", {1080, 1920}, {540, 960}, ShowVariant::Left, ShowVariant::TopLeft, {480, 1020}, {-30, 30}, false},
      {"a preferred right side above", {1080, 1920}, {540, 960}, ShowVariant::DownRight, ShowVariant::TopRight, {600, 1020}, {30, 30}, true},
      {"near the top: below", {1080, 1920}, {540, 1850}, ShowVariant::Right, ShowVariant::DownLeft, {480, 1790}, {-30, -30}, false},
      {"near the top left: below, right", {1080, 1920}, {100, 1850}, ShowVariant::Left, ShowVariant::DownRight, {160, 1790}, {30, -30}, true},
      {"upper right of a short screen: beside", {1080, 300}, {1000, 200}, ShowVariant::Left, ShowVariant::Left, {890, 200}, {-30, 0}, false},
      {"left edge of a short screen: beside, right", {1080, 300}, {100, 150}, ShowVariant::Left, ShowVariant::Right, {210, 150}, {30, 0}, true},
  };
  for (const Case& c : cases) {
    world.App().Screen().SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    // A named variable, because the slide's Show may write a corrected Position back into the
    // request.
    UIElementPointer::Data data = At(c.target, {50, 50}, Mode::Slide, c.priority);
    slide->Show(data);
    EXPECT_EQ(slide->LastVariant(), c.variant) << c.name;
    EXPECT_EQ(Flat(slide->GetTransform().Position()), c.at) << c.name;
    EXPECT_EQ(slide->ToOffset(), c.farEnd) << c.name;
    EXPECT_EQ(slide->FromOffset(), Vector2{}) << c.name;
    // The right-hand variants reuse the left-hand pictures, turned half round about y on the
    // rotation root.
    EXPECT_TRUE(Turned(slide->_rotationRoot->GetTransform(), {0, c.mirrored ? 180.0f : 0.0f, 0})) << c.name;
    EXPECT_EQ(slide->_image->OverrideSprite(), slide->GetSprite(c.variant)) << c.name;
  }
  // The loop compares the image with GetSprite itself, so these lines pin which picture that
  // lookup returns for the middle, top and down groups.
  EXPECT_EQ(slide->GetSprite(ShowVariant::Left), slide->_middleSprite);
  EXPECT_EQ(slide->GetSprite(ShowVariant::Top), slide->_topSprite);
  EXPECT_EQ(slide->GetSprite(ShowVariant::DownLeft), slide->_downSprite);
  // A value outside the variants must throw, not fall back to some picture.
  EXPECT_THROW(slide->GetSprite(static_cast<ShowVariant>(8)), std::out_of_range);

  // A target beyond the right edge is first moved onto it, and the request keeps that point.
  world.App().Screen().SetSize(1080, 1920);
  // Clamping is asked for by the last argument. It takes x from 1500 to 1080 and leaves y alone,
  // and the usual top left offset then gives (1080 - 60, 960 + 60) = (1020, 1020).
  UIElementPointer::Data beyond = At({1500, 960}, {50, 50}, Mode::Slide, ShowVariant::Left, true);
  slide->Show(beyond);
  EXPECT_EQ(beyond.Position, (Vector2{1080, 960}));
  EXPECT_EQ(slide->LastVariant(), ShowVariant::TopLeft);
  EXPECT_EQ(Flat(slide->GetTransform().Position()), (Vector2{1020, 1020}));
}

// With t the time into the cycle, x follows -30 * sin(pi * t) during the first second and stays at
// 0 during the second one. The checks fall at about 0.5, 0.95, 1.45 and 2.45 seconds.
TEST_F(TutorialPointersTest, TheSlideRunsOutAndBackInTwoSecondsAndAShowDoesNotRestartIt) {
  pointer->Show(At({540, 960}, {50, 50}, Mode::Slide));
  EXPECT_TRUE(slide->GetGameObject().ActiveSelf());
  EXPECT_FALSE(upDown->GetGameObject().ActiveSelf());
  const engine::RectTransform& moving = *slide->_movingRoot;
  RunFor(0.5f);
  EXPECT_NEAR(moving.GetAnchoredPosition().x, -30.0f, 0.1f) << "out at half a second";
  RunFor(0.45f);
  // At 0.95 the sine equals that of 0.05 * pi, about 0.156, so x is near -4.7. The wider tolerance
  // allows for the steep slope here, where a frame more or less shows.
  EXPECT_NEAR(moving.GetAnchoredPosition().x, -30.0f * std::sin(0.05f * 3.14159265f), 0.3f) << "nearly back";
  RunFor(0.5f);
  EXPECT_EQ(moving.GetAnchoredPosition(), Vector2{}) << "resting in the second half";
  pointer->Show(At({540, 960}, {50, 50}, Mode::Slide));
  Step();
  // A restarted cycle would already have left 0 after this step.
  EXPECT_EQ(moving.GetAnchoredPosition(), Vector2{}) << "a new show keeps the cycle";
  // This reaches roughly 0.45 into the second cycle, where x is near -29.6. Had the show restarted
  // the cycle, it would be in its resting half here.
  RunFor(1.0f);
  EXPECT_LT(moving.GetAnchoredPosition().x, -20.0f) << "out again in the next cycle";
}

// The up-down pointer is 120 x 140.
TEST_F(TutorialPointersTest, TheUpDownPointerSitsAboveOrBelowAndAimsItsRoot) {
  struct Case {
    const char* name;
    Vector2 target;
    ShowVariant variant;
    Vector2 at;
    Vector3 euler;
  };
  // At the side edges x becomes 60 or 1020, which is half the 120 width inside a 1080 screen. The
  // vertical distance is 120, the target's half size of 50 plus half the 140 height, except in the
  // first row, where the plain top place lies 95 above.
  const Case cases[] = {
      {"the middle", {540, 960}, ShowVariant::Top, {480, 1055}, {0, 0, 0}},
      {"the left edge", {20, 960}, ShowVariant::TopRight, {60, 1080}, {0, -180, 0}},
      {"the right edge", {1070, 960}, ShowVariant::TopLeft, {1020, 1080}, {0, 0, 0}},
      {"near the top", {540, 1850}, ShowVariant::Down, {480, 1730}, {-180, 0, 0}},
      {"the top left corner", {20, 1850}, ShowVariant::DownRight, {60, 1730}, {0, -180, 180}},
      {"the top right corner", {1070, 1850}, ShowVariant::DownLeft, {1020, 1730}, {-180, 0, 0}},
  };
  for (const Case& c : cases) {
    pointer->Show(At(c.target, {50, 50}, Mode::UpDown));
    EXPECT_TRUE(upDown->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slide->GetGameObject().ActiveSelf());
    EXPECT_EQ(upDown->LastVariant(), c.variant) << c.name;
    EXPECT_EQ(Flat(upDown->GetTransform().Position()), c.at) << c.name;
    EXPECT_TRUE(Turned(upDown->_root->GetTransform(), c.euler)) << c.name;
  }
}

TEST_F(TutorialPointersTest, TheBlinkCountsFixedStepsAndANewTargetStartsItAgain) {
  pointer->Show(At({540, 960}, {50, 50}, Mode::UpDown));
  // Ten long frames count ten fixed steps, not a second.
  StepFrames(10, 0.1f);
  // The ten frames add up to a full second, so a count fed by frame time would stand near 1.0 here
  // and fail this check.
  EXPECT_NEAR(upDown->RepeatTimer(), 10 * world.Time().FixedDeltaTime(), 1e-4f);
  EXPECT_FALSE(upDown->_upImage->Enabled());
  // The limit of 60 ends the wait if the blink does not come.
  ASSERT_TRUE(RunUntil([&] { return upDown->_upImage->Enabled(); }, 60)) << "the blink starts past 1.0";
  EXPECT_FALSE(upDown->_downImage->Enabled());
  // The two pictures take turns: up first, then down, then neither.
  RunFor(0.3f);
  EXPECT_FALSE(upDown->_upImage->Enabled());
  EXPECT_TRUE(upDown->_downImage->Enabled());
  RunFor(0.3f);
  EXPECT_FALSE(upDown->_downImage->Enabled());

  // The same target moves it on without a reset; another one resets the count.
  const float counted = upDown->RepeatTimer();
  // With a count of zero, a reset and no reset would look alike below.
  ASSERT_GT(counted, 0.0f);
  pointer->Show(At({540, 900}, {50, 50}, Mode::UpDown));
  EXPECT_FLOAT_EQ(upDown->RepeatTimer(), counted);
  // Position, size and mode repeat the previous request, so the different Target alone accounts
  // for the reset.
  UIElementPointer::Data elsewhere = At({540, 900}, {50, 50}, Mode::UpDown);
  elsewhere.Target = &other->GetTransform();
  pointer->Show(elsewhere);
  EXPECT_EQ(upDown->RepeatTimer(), 0.0f);
  pointer->Hide();
  EXPECT_FALSE(pointer->GetGameObject().ActiveSelf());
}

TEST_F(TutorialPointersTest, ARectanglesDataScalesItsCentreOffsetButNotItsHalfSize) {
  engine::RectTransform& rect = engine::ui::CreateElement(*canvas, "Button");
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  // A pivot in the corner puts the rectangle's position there, leaving its centre (50, 25) away.
  // The scale of 2 turns that into (100, 50), while the half size stays (50, 25).
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({100, 50});
  rect.SetAnchoredPosition({300, 400});
  const auto data = UIElementPointer::Data::FromRectTransform(rect, Mode::Slide, 2.0f, true, ShowVariant::DownLeft);
  const Vector3 at = rect.GetTransform().Position();
  EXPECT_EQ(data.Position, (Vector2{at.x + 100, at.y + 50}));
  EXPECT_EQ(data.HalfSize, (Vector2{50, 25}));
  EXPECT_EQ(data.Target.Get(), &rect.GetTransform());
  EXPECT_EQ(data.Mode, Mode::Slide);
  EXPECT_TRUE(data.ShowIfOutOfScreen);
  EXPECT_EQ(data.PriorityOrientation, ShowVariant::DownLeft);
}

TEST_F(TutorialPointersTest, AWorldObjectsDataIsItsScreenPointRaisedByHalfItsOnScreenSize) {
  engine::GameObject& eye = world.CreateObject("Camera");
  // The tag marks this as the main camera, since FromTransform is not handed one.
  eye.SetTag("MainCamera");
  const engine::Camera& camera = eye.AddComponent<engine::Camera>();
  target->GetTransform().SetPosition({0, 0, 10});
  const auto data = UIElementPointer::Data::FromTransform(target->GetTransform(), 2.0f, Mode::UpDown, true);
  // A sphere of 2 at 10 in front of the camera, on a screen 1920 high.
  const float d = 2.0f * 57.29578f * 1920.0f / (10.0f * camera.FieldOfView());
  EXPECT_NEAR(data.Position.x, 540.0f, 0.01f);
  EXPECT_NEAR(data.Position.y, 960.0f + d / 2.0f, 0.05f);
  EXPECT_NEAR(data.HalfSize.x, d / 2.0f, 0.01f);
  EXPECT_NEAR(data.HalfSize.y, d / 2.0f, 0.01f);
  // No orientation was passed, so this is the default.
  EXPECT_EQ(data.PriorityOrientation, ShowVariant::Left);
  EXPECT_TRUE(data.ShowIfOutOfScreen);
  EXPECT_EQ(data.Target.Get(), &target->GetTransform());
}

struct ZoneLog {
  // Stored as a plain number, so the test pins the value of the zone type as well as the number of
  // reports.
  void OnCrossed(const PlayerCrossedTutorialZoneTrigger& e) { Zones.push_back(static_cast<int>(e.ZoneType)); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<int> Zones;
  Lifetime lifetime;
};

class TutorialZoneTriggerTest : public engine::test::EngineTest {};

TEST_F(TutorialZoneTriggerTest, OnlyThePlayerEnteringReportsAndOnlyOnce) {
  engine::test::TestIsland island(world);
  testsupport::LocalGame game(world);
  ZoneLog log;
  // No client code listens to the zone yet: heard as the layers below the client hear client events.
  IClientEventBridge& bridge = game.Root().GameEvents();
  bridge.SubscribeTo(BindEventHandler<&ZoneLog::OnCrossed>(&log));
  auto& zone = island.ZoneLeave->AddComponent<TutorialZoneTrigger>();
  zone._zoneType = TutorialZoneTrigger::ZoneType::CityEntry;

  // The zone spans x -17..-13 at z -15.
  auto crate = [&](const char* name, const char* tag) -> engine::GameObject& {
    engine::GameObject& box = engine::test::TestIsland::AddBox(world, name, {-19.25f, 1, -15}, Vector3::One(), 0);
    box.SetTag(tag);
    box.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    return box;
  };
  // One fixed step follows each small move, so physics sees the box at the places along the way.
  // Eight moves of 0.5 bring it from -19.25 to -15.25, inside the zone.
  auto walk = [&](engine::GameObject& box, float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      box.GetTransform().SetPosition(box.GetTransform().Position() + Vector3{dx, 0, 0});
      Step(world.Time().FixedDeltaTime());
    }
  };
  engine::GameObject& driftwood = crate("Driftwood", "Untagged");
  walk(driftwood, 0.5f, 8);
  EXPECT_TRUE(log.Zones.empty()) << "no tag, no report";
  // The untagged box must not use up the single report either.
  EXPECT_TRUE(island.ZoneLeave->ActiveSelf());

  engine::GameObject& player = crate("Player", "Player");
  walk(player, 0.5f, 8);
  EXPECT_EQ(log.Zones, std::vector<int>{1});
  EXPECT_FALSE(island.ZoneLeave->ActiveSelf()) << "it switched itself off";
  // Twelve moves back take the player to -21.25, wholly outside, so the next walk is a real second
  // entry.
  walk(player, -0.5f, 12);
  walk(player, 0.5f, 12);
  EXPECT_EQ(log.Zones, std::vector<int>{1}) << "entering again reports nothing";
}

}  // namespace
}  // namespace cairn::ui::tutorial
