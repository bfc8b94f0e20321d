#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/joystick.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"
#include "tests/engine/ui/widget_builders.h"

namespace cairn::engine {
namespace {

// Counts the frames in which scene code sees the button held.
class HeldFrames final : public Behaviour {
 public:
  int Count = 0;

 protected:
  void Update() override { Count += Input::Of(GetWorld()).GetButton("Using") ? 1 : 0; }
};

class JoystickTest : public test::EngineTest {
 protected:
  // A 300 x 300 pad centred on (250, 250) with a reach of 100.
  Joystick& Pad() {
    Image& pad = test::Box(canvas.Rect(), "Pad", {100, 100}, {300, 300});
    Joystick& stick = pad.GetGameObject().AddComponent<Joystick>();
    RectTransform& handle = ui::CreateElement(pad.Rect(), "Handle");
    handle.SetSizeDelta({80, 80});
    stick.SetHandle(&handle);
    stick.SetMovementRange(100);
    return stick;
  }
  Vector2 Axes() const { return {input.GetAxis("Horizontal"), input.GetAxis("Vertical")}; }

  Canvas& canvas = ui::CreateCanvas(world);
  Input& input = Input::Of(world);
};

TEST_F(JoystickTest, TheStickWritesTheVirtualAxesWithinTheUnitCircle) {
  Joystick& stick = Pad();
  EventSystem::Of(world);
  struct Case {
    const char* name;
    Joystick::AxisOption axes;
    Vector2 to;  // where the finger ends, from the centre
    Vector2 value;
  };
  const float d = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"half right", Joystick::AxisOption::Both, {50, 0}, {0.5f, 0}},
      {"full down", Joystick::AxisOption::Both, {0, -100}, {0, -1}},
      {"beyond the reach, diagonally", Joystick::AxisOption::Both, {140, 140}, {d, d}},
      {"horizontal only", Joystick::AxisOption::OnlyHorizontal, {-60, 90}, {-0.6f, 0}},
      {"vertical only", Joystick::AxisOption::OnlyVertical, {-60, 30}, {0, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stick.SetAxesToUse(c.axes);
    // The finger lifts in frame 5; the stick's writes land a frame after it makes them.
    input.Play(InputScript().Drag(0, 1, 4, {250, 250}, {250 + c.to.x, 250 + c.to.y}));
    StepFrames(4);
    EXPECT_NEAR(stick.Handle()->GetAnchoredPosition().x, c.value.x * 100.0f, 1e-2f);
    EXPECT_NEAR(stick.Handle()->GetAnchoredPosition().y, c.value.y * 100.0f, 1e-2f);
    Step();
    EXPECT_NEAR(Axes().x, c.value.x, 1e-4f);
    EXPECT_NEAR(Axes().y, c.value.y, 1e-4f);
    Step();
    EXPECT_EQ(Axes().x, 0.0f);
    EXPECT_EQ(Axes().y, 0.0f);
    EXPECT_EQ(stick.Handle()->GetAnchoredPosition().x, 0.0f);
  }

  // Disabled while deflected, it zeroes the axes; renamed, it writes the new names.
  stick.SetAxesToUse(Joystick::AxisOption::Both);
  input.Play(InputScript().At(1, TouchEvent{0, TouchPhase::Began, {350, 250}}));
  StepFrames(2);
  EXPECT_NEAR(Axes().x, 1.0f, 1e-4f);
  stick.SetEnabled(false);
  Step();
  EXPECT_EQ(Axes().x, 0.0f);
  input.Play(InputScript().At(1, TouchEvent{0, TouchPhase::Ended, {350, 250}}));
  Step();
  stick.SetEnabled(true);
  stick.SetAxisNames("MoveX", "MoveY");
  test::Drag(world, engine.driver, {250, 250}, {200, 250}, 3);
  EXPECT_EQ(Axes().x, 0.0f);
  EXPECT_FALSE(input.Virtual().AxisExists("Horizontal"));
  EXPECT_TRUE(input.Virtual().AxisExists("MoveX"));
}

TEST_F(JoystickTest, ButtonsAreHeldWhilePressedWithOneFrameEdges) {
  Image& face = test::Box(canvas.Rect(), "Use", {600, 100}, {150, 150});
  JoystickButton& button = face.GetGameObject().AddComponent<JoystickButton>();
  button.SetName("Using");
  EventSystem::Of(world);
  std::vector<std::string> frames;
  const auto record = [&] {
    std::string s;
    if (input.GetButtonDown("Using")) s += "down ";
    if (input.GetButton("Using")) s += "held ";
    if (input.GetButtonUp("Using")) s += "up ";
    frames.push_back(s);
  };
  // Pressed in frame 1, lifted (off the button) in frame 4: the registry writes land a frame on.
  input.Play(InputScript()
                 .At(1, TouchEvent{0, TouchPhase::Began, {675, 175}})
                 .At(3, TouchEvent{0, TouchPhase::Moved, {900, 900}})
                 .At(4, TouchEvent{0, TouchPhase::Ended, {900, 900}}));
  for (int i = 0; i < 6; ++i) {
    Step();
    record();
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"", "down held ", "held ", "held ", "up ", ""}));

  // A long press holds it every frame until the finger lifts.
  HeldFrames& held = world.CreateObject("Watcher").AddComponent<HeldFrames>();
  test::LongPress(world, engine.driver, {675, 175}, 1.0f);
  Step();
  EXPECT_FALSE(input.GetButton("Using"));
  EXPECT_GE(held.Count, 59);
  EXPECT_LE(held.Count, 62);

  // Disabling a held button (a locked HUD element) releases it.
  input.Play(InputScript().At(1, TouchEvent{0, TouchPhase::Began, {675, 175}}));
  StepFrames(2);
  EXPECT_TRUE(input.GetButton("Using"));
  button.SetEnabled(false);
  Step();
  EXPECT_FALSE(input.GetButton("Using"));
  EXPECT_TRUE(input.GetButtonUp("Using"));
  input.Play(InputScript().At(1, TouchEvent{0, TouchPhase::Ended, {675, 175}}));
  Step();
}

}  // namespace
}  // namespace cairn::engine
