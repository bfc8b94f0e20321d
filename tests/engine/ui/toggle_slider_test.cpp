/*
 * Drives toggles, a toggle group and sliders through simulated taps, drags and direct setter
 * calls, then checks their state, the notifications they send and the rectangles they show. The
 * fixture places elements by their lower left corner in screen pixels, so expected positions can
 * be worked out by hand. Listeners append to a local vector that is compared with the expected
 * sequence, and silent changes must leave it empty. Case tables run against one shared widget, so
 * settings and values carry over from row to row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"

namespace cairn::engine {
namespace {

class ToggleSliderTest : public test::EngineTest {
 protected:
  // An element with its lower left corner at `at`, in screen pixels.
  RectTransform& Element(const std::string& name, Vector2 at, Vector2 size) {
    // With both anchors and the pivot at zero, the anchored position is the corner's offset from
    // the canvas's lower left and the size delta is the full size.
    RectTransform& rect = ui::CreateElement(canvas.Rect(), name);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    // The image gives taps and drags a graphic to land on.
    rect.GetGameObject().AddComponent<Image>();
    return rect;
  }

  // Initialised after the base class, which supplies the world it needs.
  Canvas& canvas = ui::CreateCanvas(world);
};

TEST_F(ToggleSliderTest, TogglesFlipOnTapsAndGroupsKeepOneOn) {
  ToggleGroup& group = canvas.GetGameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    Toggle& t = Element("T" + std::to_string(i), {i * 200.0f, 0}, {100, 100}).GetGameObject().AddComponent<Toggle>();
    t.OnValueChanged().AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.SetGroup(&group);
    toggles.push_back(&t);
  }
  // One digit per toggle in index order, so "010" means only the second is on. It reads through
  // every pointer in the list, so none may be destroyed when it runs.
  const auto states = [&] {
    std::string s;
    for (Toggle* t : toggles) s += t->IsOn() ? '1' : '0';
    return s;
  };
  struct Case {
    const char* name;
    int tapped;
    bool allowOff;
    std::string states;
    std::vector<std::string> changes;
  };
  // The order of rows matters: the third taps the toggle the second turned on, and the fourth taps
  // it again with switching off allowed. In a handover the "off" notice comes before the "on"
  // notice.
  const std::vector<Case> cases = {
      {"first on", 0, false, "100", {"0+"}},
      {"second on turns the first off", 1, false, "010", {"0-", "1+"}},
      {"the one on stays on", 1, false, "010", {}},
      {"switching off allowed", 1, true, "000", {"1-"}},
      {"third on", 2, true, "001", {"2+"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.clear();
    group.SetAllowSwitchOff(c.allowOff);
    test::Tap(world, engine.driver, {toggles[c.tapped]->GetTransform().Position().x + 50.0f, 50.0f});
    EXPECT_EQ(states(), c.states);
    EXPECT_EQ(changes, c.changes);
  }
  changes.clear();
  // The third toggle is still on from the last row, so the group must turn it off as silently as
  // the first is turned on.
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(states(), "100");
  EXPECT_TRUE(changes.empty());
  group.SetAllTogglesOff();
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(changes, std::vector<std::string>{"0-"});

  toggles[1]->SetInteractable(false);
  test::Tap(world, engine.driver, {250, 50});
  EXPECT_FALSE(toggles[1]->IsOn());

  // A destroyed member leaves the group.
  world.DestroyImmediate(toggles[2]->GetGameObject());
  // Drops the pointer to the destroyed toggle, which would otherwise dangle.
  toggles.pop_back();
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[0]});
}

TEST_F(ToggleSliderTest, SlidersClampRoundAndShowTheirValue) {
  RectTransform& track = Element("Track", {100, 100}, {400, 40});
  Slider& slider = track.GetGameObject().AddComponent<Slider>();
  RectTransform& fill = ui::CreateElement(track, "Fill");
  // With no size of its own, the fill covers just the span that the slider's anchors give it.
  fill.SetSizeDelta({0, 0});
  RectTransform& handle = ui::CreateElement(track, "Handle");
  handle.SetSizeDelta({20, 0});
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetMinValue(10);
  slider.SetMaxValue(20);
  std::vector<float> changes;
  slider.OnValueChanged().AddListener([&](float v) { changes.push_back(v); });

  struct Case {
    const char* name;
    Slider::Direction direction;
    bool whole;
    float given;
    float value;
    Rect fill;  // on screen
    float handleCentreX;
  };
  // Over the range 10 to 20 on a track from x 100 to 500, 12.5 is a quarter: a fill of 100 and a
  // handle at 200. Rounded to 13 it is 0.3, so 120 and 220. From the right the fill spans 400 to
  // 500, and the handle sits at its left end.
  const std::vector<Case> cases = {
      {"a quarter", Slider::Direction::LeftToRight, false, 12.5f, 12.5f, {100, 100, 100, 40}, 200},
      {"clamped above", Slider::Direction::LeftToRight, false, 99, 20, {100, 100, 400, 40}, 500},
      {"clamped below", Slider::Direction::LeftToRight, false, -5, 10, {100, 100, 0, 40}, 100},
      {"rounded", Slider::Direction::LeftToRight, true, 12.6f, 13, {100, 100, 120, 40}, 220},
      {"from the right", Slider::Direction::RightToLeft, false, 12.5f, 12.5f, {400, 100, 100, 40}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slider.SetDirection(c.direction);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.given);
    EXPECT_FLOAT_EQ(slider.Value(), c.value);
    const Rect f = fill.WorldRect();
    EXPECT_NEAR(f.x, c.fill.x, 1e-3f);
    EXPECT_NEAR(f.width, c.fill.width, 1e-3f);
    EXPECT_NEAR(f.height, c.fill.height, 1e-3f);
    EXPECT_NEAR(handle.WorldRect().Center().x, c.handleCentreX, 1e-3f);
  }
  changes.clear();
  slider.SetValueWithoutNotify(15);
  // The value is already 15, so setting it again is no change and sends nothing.
  slider.SetValue(15);
  EXPECT_TRUE(changes.empty());

  // A press sets the value where it lands, a drag follows the finger from the first move.
  slider.SetDirection(Slider::Direction::LeftToRight);
  slider.SetWholeNumbers(false);
  // The press at 200 is 100 / 400 of the track, giving 12.5; the move to 205 is 105 / 400, giving
  // 12.625. Lifting the finger adds no third change.
  test::Drag(world, engine.driver, {200, 120}, {205, 120}, 2);
  EXPECT_EQ(changes, (std::vector<float>{12.5f, 12.625f}));
  slider.SetInteractable(false);
  // An interactable slider would go to 18.75 here.
  test::Tap(world, engine.driver, {450, 120});
  EXPECT_FLOAT_EQ(slider.Value(), 12.625f);
}

// Mended: a copied slider (a window made from its template) lost its fill and handle, so its
// value showed nowhere. The copy's point to the copy's own rectangles.
TEST_F(ToggleSliderTest, ACopiedSliderMovesItsOwnFillAndHandle) {
  RectTransform& track = Element("Track", {100, 100}, {400, 40});
  Slider& slider = track.GetGameObject().AddComponent<Slider>();
  RectTransform& fill = ui::CreateElement(track, "Fill");
  fill.SetSizeDelta({0, 0});
  RectTransform& handle = ui::CreateElement(track, "Handle");
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  slider.SetValue(0.25f);
  Slider& copy = world.Instantiate(slider);
  // Fatal checks, because the pointers are dereferenced below.
  ASSERT_NE(copy.FillRect(), nullptr);
  ASSERT_NE(copy.HandleRect(), nullptr);
  EXPECT_NE(copy.FillRect(), &fill);
  EXPECT_EQ(copy.FillRect()->GetTransform().Parent(), &copy.GetTransform());
  EXPECT_EQ(copy.HandleRect()->GetTransform().Parent(), &copy.GetTransform());
  copy.SetValue(0.5f);
  // Half of the copy's 400 wide track, while the original keeps its quarter.
  EXPECT_NEAR(copy.FillRect()->WorldRect().width, 200.0f, 1e-3f);
  EXPECT_NEAR(fill.WorldRect().width, 100.0f, 1e-3f) << "the original's fill stays";
}

}  // namespace
}  // namespace cairn::engine
