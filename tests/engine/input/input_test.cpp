#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

using test::EngineTest;

class InputTest : public EngineTest {
 protected:
  Input& input = Input::Of(world);

  // "H" held, "D" went down, "U" went up, per frame.
  std::string ButtonFrame(std::string_view name) const {
    std::string s;
    if (input.GetButton(name)) s += 'H';
    if (input.GetButtonDown(name)) s += 'D';
    if (input.GetButtonUp(name)) s += 'U';
    return s;
  }
  std::vector<std::string> RunButton(const InputScript& script, std::string_view name, int frames) {
    input.Play(script);
    std::vector<std::string> seen;
    for (int f = 0; f < frames; ++f) {
      Step();
      seen.push_back(ButtonFrame(name));
    }
    return seen;
  }
};

ButtonEvent VirtualPress(bool down) { return ButtonEvent{"Fire3", down, InputSource::Virtual}; }

TEST_F(InputTest, ButtonEdgesShowOncePerFrameEvenWhenPressAndReleaseShareAFrame) {
  struct Case {
    const char* what;
    InputScript script;
    std::vector<std::string> frames;
  };
  std::vector<Case> cases;
  cases.push_back({"press, hold, release", InputScript().Press(1, "Fire3").Release(3, "Fire3"), {"HD", "H", "U", ""}});
  cases.push_back({"press and release in one frame", InputScript().Press(2, "Fire3").Release(2, "Fire3"),
                   {"", "HD", "U", ""}});
  cases.push_back({"press, release, press in one frame",
                   InputScript().Press(1, "Fire3").Release(1, "Fire3").Press(1, "Fire3"), {"HD", "U", "HD", "H"}});
  cases.push_back({"a second press while held changes nothing",
                   InputScript().Press(1, "Fire3").Press(2, "Fire3").Release(3, "Fire3"), {"HD", "H", "U", ""}});
  cases.push_back({"a release of a button never held changes nothing", InputScript().Release(1, "Fire3"),
                   {"", ""}});
  cases.push_back({"device and widget hold together: down once, up when both let go",
                   InputScript().Press(1, "Fire3").At(2, VirtualPress(true)).Release(3, "Fire3").At(4, VirtualPress(false)),
                   {"HD", "H", "H", "U", ""}});
  cases.push_back({"other buttons do not wait behind a waiting release",
                   InputScript().Press(1, "Fire3").Release(1, "Fire3").Press(1, "Using"), {"HD", "U", ""}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::EngineHarness fresh;
    Input& in = Input::Of(fresh.world);
    in.Play(c.script);
    std::vector<std::string> seen;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      fresh.driver.Step();
      std::string s;
      if (in.GetButton("Fire3")) s += 'H';
      if (in.GetButtonDown("Fire3")) s += 'D';
      if (in.GetButtonUp("Fire3")) s += 'U';
      seen.push_back(s);
    }
    EXPECT_EQ(seen, c.frames);
    fresh.world.DestroyAllObjects();
  }
}

TEST_F(InputTest, StateHoldsForTheWholeFrameAndEventsWaitForTheNextFrameStart) {
  Step();
  input.Post(ButtonEvent{"Using", true});
  input.Post(KeyEvent{KeyCode::Escape, true});
  EXPECT_FALSE(input.GetButton("Using"));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
  Step();
  EXPECT_TRUE(input.GetButtonDown("Using"));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetButton("never named"));
}

TEST_F(InputTest, KeysAndMouseButtonsHaveTheSameEdges) {
  input.Play(InputScript()
                 .Key(1, KeyCode::Escape, true)
                 .Key(1, KeyCode::Escape, false)
                 .At(1, MouseButtonEvent{0, true})
                 .At(2, MouseButtonEvent{0, false})
                 .At(2, KeyEvent{KeyCode::Space, true}));
  Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(1));
  Step();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, MousePositionIsTheLatestAndScrollAddsUpWithinAFrame) {
  input.Post(MouseMoveEvent{{10, 20}});
  input.Post(MouseMoveEvent{{30, 40}});
  input.Post(ScrollEvent{{0, 1}});
  input.Post(ScrollEvent{{0, 2}});
  Step();
  EXPECT_EQ(input.MousePosition(), Vector3(30, 40, 0));
  EXPECT_EQ(input.MouseScrollDelta(), Vector2(0, 3));
  Step();
  EXPECT_EQ(input.MousePosition(), Vector3(30, 40, 0));
  EXPECT_EQ(input.MouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, AnAxisReadsTheSourceFurtherFromZeroClampedToOne) {
  struct Case {
    float device;
    float virt;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.5f}, {0.2f, -0.7f, -0.7f}, {-0.9f, 0.3f, -0.9f},
      {3.0f, 0.0f, 1.0f}, {0.0f, -2.0f, -1.0f}, {std::nanf(""), 0.25f, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device << " / " << c.virt);
    input.Post(AxisEvent{"Horizontal", c.device, InputSource::Device});
    input.Post(AxisEvent{"Horizontal", c.virt, InputSource::Virtual});
    Step();
    EXPECT_EQ(input.GetAxis("Horizontal"), c.expected);
  }
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

// Count, then each touch as finger:phase@x,y+dx,dy.
std::string Describe(const Input& input) {
  std::string s = std::to_string(input.TouchCount());
  static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  for (const auto& t : input.Touches()) {
    s += " " + std::to_string(t.FingerId) + ":" + kPhases[static_cast<int>(t.Phase)] + "@" +
         std::to_string(static_cast<int>(t.Position.x)) + "," + std::to_string(static_cast<int>(t.Position.y)) + "+" +
         std::to_string(static_cast<int>(t.DeltaPosition.x)) + "," +
         std::to_string(static_cast<int>(t.DeltaPosition.y));
  }
  return s;
}

TEST_F(InputTest, TouchesShowEachPhaseInItsFrame) {
  struct Case {
    const char* what;
    bool multiTouch;
    InputScript script;
    std::vector<std::string> frames;
  };
  auto touch = [](int finger, TouchPhase phase, float x, float y) { return TouchEvent{finger, phase, {x, y}}; };
  std::vector<Case> cases;
  cases.push_back({"a tap within one frame still begins and ends", true, InputScript().At(1, touch(0, TouchPhase::Began, 5, 5))
                       .At(1, touch(0, TouchPhase::Ended, 5, 5)),
                   {"1 0:Began@5,5+0,0", "1 0:Ended@5,5+0,0", "0"}});
  cases.push_back({"a drag moves with deltas, then rests", true,
                   InputScript()
                       .At(1, touch(0, TouchPhase::Began, 0, 0))
                       .At(2, touch(0, TouchPhase::Moved, 10, 0))
                       .At(2, touch(0, TouchPhase::Moved, 30, 5))
                       .At(4, touch(0, TouchPhase::Ended, 30, 9)),
                   {"1 0:Began@0,0+0,0", "1 0:Moved@30,5+30,5", "1 0:Stationary@30,5+0,0", "1 0:Ended@30,9+0,4",
                    "0"}});
  cases.push_back({"moves after a begin in the same frame wait", true,
                   InputScript().At(1, touch(0, TouchPhase::Began, 0, 0)).At(1, touch(0, TouchPhase::Moved, 4, 0)),
                   {"1 0:Began@0,0+0,0", "1 0:Moved@4,0+4,0"}});
  cases.push_back({"two fingers with multi-touch", true,
                   InputScript().At(1, touch(0, TouchPhase::Began, 1, 1)).At(1, touch(1, TouchPhase::Began, 2, 2))
                       .At(2, touch(0, TouchPhase::Canceled, 1, 1)),
                   {"2 0:Began@1,1+0,0 1:Began@2,2+0,0", "2 0:Canceled@1,1+0,0 1:Stationary@2,2+0,0",
                    "1 1:Stationary@2,2+0,0"}});
  cases.push_back({"without multi-touch a second finger is ignored until it lifts", false,
                   InputScript()
                       .At(1, touch(0, TouchPhase::Began, 1, 1))
                       .At(1, touch(1, TouchPhase::Began, 2, 2))
                       .At(2, touch(0, TouchPhase::Ended, 1, 1))
                       .At(3, touch(1, TouchPhase::Moved, 3, 3))
                       .At(4, touch(1, TouchPhase::Ended, 3, 3))
                       .At(5, touch(2, TouchPhase::Began, 7, 7)),
                   {"1 0:Began@1,1+0,0", "1 0:Ended@1,1+0,0", "0", "0", "1 2:Began@7,7+0,0"}});
  cases.push_back({"without multi-touch a new finger waits until the ending one was shown", false,
                   InputScript().At(1, touch(0, TouchPhase::Began, 1, 1)).At(2, touch(0, TouchPhase::Ended, 1, 1))
                       .At(2, touch(1, TouchPhase::Began, 2, 2)),
                   {"1 0:Began@1,1+0,0", "1 0:Ended@1,1+0,0", "1 1:Began@2,2+0,0"}});
  cases.push_back({"events of a finger never down change nothing", true,
                   InputScript().At(1, touch(4, TouchPhase::Moved, 1, 1)).At(1, touch(4, TouchPhase::Ended, 1, 1)),
                   {"0"}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::EngineHarness fresh;
    Input& in = Input::Of(fresh.world);
    in.SetMultiTouchEnabled(c.multiTouch);
    in.Play(c.script);
    std::vector<std::string> seen;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      fresh.driver.Step();
      seen.push_back(Describe(in));
    }
    EXPECT_EQ(seen, c.frames);
  }
}

TEST_F(InputTest, SwitchingMultiTouchOffKeepsOnlyTheFirstTouchFromTheNextFrame) {
  input.Play(InputScript()
                 .At(1, TouchEvent{0, TouchPhase::Began, {1, 1}})
                 .At(1, TouchEvent{1, TouchPhase::Began, {2, 2}})
                 .At(3, TouchEvent{1, TouchPhase::Moved, {5, 5}})
                 .At(4, TouchEvent{1, TouchPhase::Ended, {5, 5}})
                 .At(5, TouchEvent{1, TouchPhase::Began, {6, 6}}));
  Step();
  input.SetMultiTouchEnabled(false);
  EXPECT_EQ(input.TouchCount(), 2);
  Step();
  EXPECT_EQ(Describe(input), "1 0:Stationary@1,1+0,0");
  input.SetMultiTouchEnabled(true);
  StepFrames(2);
  EXPECT_EQ(Describe(input), "1 0:Stationary@1,1+0,0");  // the dropped finger stays ignored until it lifts
  Step();
  EXPECT_EQ(Describe(input), "2 0:Stationary@1,1+0,0 1:Began@6,6+0,0");
  EXPECT_EQ(input.GetTouch(1).FingerId, 1);
  EXPECT_THROW(input.GetTouch(2), std::out_of_range);
  EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, VirtualRegistryWritesTakeEffectAtTheNextFrameStart) {
  VirtualButton fire = input.Virtual().RegisterButton("Fire3");
  VirtualAxis stick = input.Virtual().RegisterAxis("Horizontal");
  EXPECT_TRUE(input.Virtual().ButtonExists("Fire3"));
  EXPECT_TRUE(input.Virtual().AxisExists("Horizontal"));
  EXPECT_FALSE(input.Virtual().AxisExists("Vertical"));

  fire.Pressed();
  fire.Released();
  stick.Update(0.5f);
  EXPECT_FALSE(input.GetButton("Fire3"));
  Step();
  EXPECT_EQ(ButtonFrame("Fire3"), "HD");
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
  Step();
  EXPECT_EQ(ButtonFrame("Fire3"), "U");

  // A second widget under the same name replaces the first, whose writes then do nothing.
  fire.Pressed();
  VirtualButton other = input.Virtual().RegisterButton("Fire3");
  EXPECT_FALSE(fire.IsRegistered());
  EXPECT_TRUE(other.IsRegistered());
  fire.Pressed();
  Step();
  EXPECT_EQ(ButtonFrame("Fire3"), "HD");  // the press made before the replacement still shows
  Step();
  EXPECT_EQ(ButtonFrame("Fire3"), "U");   // then is released with its registration
  other.Pressed();
  Step();
  EXPECT_EQ(ButtonFrame("Fire3"), "HD");
}

TEST_F(InputTest, DroppingARegistrationReleasesItsButtonAndZeroesItsAxis) {
  {
    VirtualButton fire = input.Virtual().RegisterButton("Using");
    VirtualAxis stick = input.Virtual().RegisterAxis("Vertical");
    fire.Pressed();
    stick.Update(-1.0f);
    Step();
    EXPECT_TRUE(input.GetButton("Using"));
    EXPECT_EQ(input.GetAxis("Vertical"), -1.0f);
    VirtualButton moved = std::move(fire);
    EXPECT_TRUE(moved.IsRegistered());
  }
  EXPECT_FALSE(input.Virtual().ButtonExists("Using"));
  Step();
  EXPECT_EQ(ButtonFrame("Using"), "U");
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);

  // A registration that outlives its input does nothing.
  VirtualButton orphan = input.Virtual().RegisterButton("Auto");
  world.Statics().Reset<Input>();
  orphan.Pressed();
  EXPECT_FALSE(orphan.IsRegistered());
}

TEST_F(InputTest, AFeedDeliversFromAnotherThreadUntilItsInputIsGone) {
  const InputFeed feed = input.Feed();
  std::thread platform([&] {
    EXPECT_TRUE(feed.Post(ButtonEvent{"Fire3", true}));
    EXPECT_TRUE(feed.Post(TouchEvent{0, TouchPhase::Began, {3, 4}}));
  });
  platform.join();
  Step();
  EXPECT_TRUE(input.GetButtonDown("Fire3"));
  EXPECT_EQ(input.TouchCount(), 1);

  app.Reload();
  Step();  // the reload happens at the end of this frame
  EXPECT_FALSE(feed.Post(ButtonEvent{"Fire3", false}));
  Input& fresh = Input::Of(world);
  EXPECT_TRUE(fresh.Feed().Post(KeyEvent{KeyCode::Space, true}));
  Step();
  EXPECT_TRUE(fresh.GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(fresh.GetButton("Fire3"));  // a new start knows nothing held before
}

TEST_F(InputTest, ScriptsCountFramesFromWhenTheyArePlayed) {
  StepFrames(5);
  EXPECT_EQ(RunButton(InputScript().Press(2, "Auto"), "Auto", 3), (std::vector<std::string>{"", "HD", "H"}));
  const auto drag = InputScript().Drag(0, 1, 3, {0, 0}, {20, 10});
  input.Play(drag);
  std::vector<std::string> seen;
  for (int f = 0; f < 4; ++f) {
    Step();
    seen.push_back(Describe(input));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1 0:Began@0,0+0,0", "1 0:Moved@10,5+10,5", "1 0:Moved@20,10+10,5",
                                            "1 0:Ended@20,10+0,0"}));
  EXPECT_THROW(InputScript().Press(0, "Auto"), std::invalid_argument);
  EXPECT_THROW(InputScript().Drag(0, 3, 3, {}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::engine
