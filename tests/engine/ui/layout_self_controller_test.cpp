/*
 * Tests components that set the size of their own rectangle, the marks that show which properties
 * they drive, and the listeners told of size changes. FixedSize stands for such a component and
 * notes each pass it is called for; SizeWatcher notes each size it is told of. A rebuild runs the
 * horizontal pass over the whole tree before the vertical one, and FixedSize relies on that order
 * for its marks. Rebuilds are either forced or left to the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

// Sizes itself to a fixed width and height, and writes down each pass it was called for.
class FixedSize final : public Behaviour, public LayoutSelfController {
 public:
  // Has to be asked for, because declaring the copy constructor takes the implicit default one
  // away.
  FixedSize() = default;
  FixedSize(const FixedSize&) = default;
  Vector2 size{40.0f, 30.0f};
  // Null means that no passes are written down.
  std::vector<std::string>* calls = nullptr;

  void SetLayoutHorizontal() override {
    if (calls) calls->push_back(Name() + " horizontal");
    // Drops the marks of both axes from the last rebuild. The vertical pass only adds its own, so
    // running this one second would lose the height's mark.
    tracker_.Clear();
    // Needs a RectTransform on the same object; ui::CreateElement provides it.
    RectTransform& rect = *GetComponent<RectTransform>();
    tracker_.Add(rect, DrivenRectProperties::SizeDeltaX);
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
  }
  void SetLayoutVertical() override {
    if (calls) calls->push_back(Name() + " vertical");
    RectTransform& rect = *GetComponent<RectTransform>();
    tracker_.Add(rect, DrivenRectProperties::SizeDeltaY);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
  }

 private:
  // Takes its marks off the rectangle when the component goes.
  DrivenRectTracker tracker_;
};

class SizeWatcher final : public Behaviour, public RectSizeListener {
 public:
  SizeWatcher() = default;
  SizeWatcher(const SizeWatcher&) = default;
  std::vector<Vector2> heard;
  // Reads the size during the call, so it records whether the new size is already in place by
  // then.
  void OnRectTransformDimensionsChange() override { heard.push_back(GetComponent<RectTransform>()->Size()); }
};

class LayoutSelfControllerTest : public test::EngineTest {
 protected:
  Canvas& canvas = ui::CreateCanvas(world);
  std::vector<std::string> calls;
};

TEST_F(LayoutSelfControllerTest, ARebuildCallsTheHorizontalThenTheVerticalPassOfEnabledControllers) {
  RectTransform& outer = ui::CreateElement(canvas.Rect(), "Outer");
  FixedSize& own = outer.GetGameObject().AddComponent<FixedSize>();
  own.calls = &calls;
  RectTransform& inner = ui::CreateElement(outer, "Inner");
  FixedSize& below = inner.GetGameObject().AddComponent<FixedSize>();
  below.calls = &calls;
  // Differs from the outer size, so the inner controller can't pass by taking over the outer's
  // values.
  below.size = {10.0f, 5.0f};

  // The outer controller is a layout root; the inner one is rebuilt with it.
  const auto roots = LayoutRebuilder::LayoutRoots(world);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0], &outer);
  LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
  // Within a pass the parent comes before its child, and no vertical call comes before the last
  // horizontal one.
  EXPECT_EQ(calls, (std::vector<std::string>{"Outer horizontal", "Inner horizontal", "Outer vertical", "Inner vertical"}));
  EXPECT_NEAR(outer.Size().x, 40.0f, 1e-4f);
  EXPECT_NEAR(outer.Size().y, 30.0f, 1e-4f);
  EXPECT_TRUE(HasAny(outer.Driven(), DrivenRectProperties::SizeDeltaX));
  EXPECT_TRUE(HasAny(outer.Driven(), DrivenRectProperties::SizeDeltaY));
  // Only what was added to the tracker is marked.
  EXPECT_FALSE(HasAny(outer.Driven(), DrivenRectProperties::AnchorMaxX));

  // A disabled controller takes no part, and is no layout root.
  calls.clear();
  own.SetEnabled(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
  EXPECT_EQ(calls, (std::vector<std::string>{"Inner horizontal", "Inner vertical"}));
  // With the outer controller off, nothing above the inner one controls layout, so it becomes a
  // root itself.
  EXPECT_EQ(LayoutRebuilder::LayoutRoots(world), (std::vector<RectTransform*>{&inner}));
}

TEST_F(LayoutSelfControllerTest, TheFrameRebuildsAControllerWhoseRectangleChanged) {
  RectTransform& box = ui::CreateElement(canvas.Rect(), "Box");
  box.GetGameObject().AddComponent<FixedSize>();
  StepFrames(1);
  EXPECT_NEAR(box.Size().x, 40.0f, 1e-4f);
  // Overwrites the driven size from outside. No rebuild is asked for: the next frame has to notice
  // and bring back 40 x 30.
  box.SetSizeDelta({300.0f, 300.0f});
  StepFrames(1);
  EXPECT_NEAR(box.Size().x, 40.0f, 1e-4f);
  EXPECT_NEAR(box.Size().y, 30.0f, 1e-4f);
}

TEST_F(LayoutSelfControllerTest, TheTrackerClearsItsMarksWhenClearedOrGone) {
  RectTransform& box = ui::CreateElement(canvas.Rect(), "Box");
  {
    DrivenRectTracker tracker;
    tracker.Add(box, DrivenRectProperties::SizeDeltaX);
    tracker.Add(box, DrivenRectProperties::AnchorMaxX);
    // HasAny is satisfied by either flag; the check for None further down is the strict one.
    EXPECT_TRUE(HasAny(box.Driven(), DrivenRectProperties::SizeDeltaX | DrivenRectProperties::AnchorMaxX));
    // A copy drives nothing of its own.
    { DrivenRectTracker copy(tracker); }
    // The copy is gone by now, and its end must not have taken the original's mark away.
    EXPECT_TRUE(HasAny(box.Driven(), DrivenRectProperties::SizeDeltaX));
    tracker.Clear();
    EXPECT_EQ(box.Driven(), DrivenRectProperties::None);
    // A cleared tracker can be used again; this mark is left for the destructor to remove.
    tracker.Add(box, DrivenRectProperties::SizeDeltaY);
  }
  EXPECT_EQ(box.Driven(), DrivenRectProperties::None);
}

TEST_F(LayoutSelfControllerTest, SizeListenersHearEachChangeOfTheirRectanglesSizeOnly) {
  RectTransform& parent = ui::CreateElement(canvas.Rect(), "Parent");
  parent.SetSizeDelta({200.0f, 100.0f});
  RectTransform& stretched = ui::CreateElement(parent, "Stretched");
  // Anchored to the parent's corners, its size is the parent's plus the size delta: 200 x 100 at
  // first.
  stretched.SetAnchorMin({0.0f, 0.0f});
  stretched.SetAnchorMax({1.0f, 1.0f});
  stretched.SetSizeDelta({0.0f, 0.0f});
  // Added after the set-up, so those first size changes aren't in the list.
  SizeWatcher& watcher = stretched.GetGameObject().AddComponent<SizeWatcher>();

  stretched.SetAnchoredPosition({5.0f, 5.0f});  // moved, same size
  EXPECT_TRUE(watcher.heard.empty());
  parent.SetSizeDelta({250.0f, 100.0f});  // the parent's change reaches it
  ASSERT_EQ(watcher.heard.size(), 1u);
  EXPECT_NEAR(watcher.heard[0].x, 250.0f, 1e-4f);
  stretched.SetSizeDelta({-50.0f, 0.0f});  // its own
  ASSERT_EQ(watcher.heard.size(), 2u);
  // 250 from the parent less 50 of its own.
  EXPECT_NEAR(watcher.heard[1].x, 200.0f, 1e-4f);

  watcher.SetEnabled(false);
  parent.SetSizeDelta({300.0f, 100.0f});
  // The rectangle did change, to 300 - 50 = 250 wide, but a disabled listener isn't told.
  EXPECT_EQ(watcher.heard.size(), 2u);
}

}  // namespace
}  // namespace cairn::engine
