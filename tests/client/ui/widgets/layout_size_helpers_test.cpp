// The layout size helpers inside the engine's layout: the sums and the minimum of the size
// copiers, the fitter's width from the layout and its height from the last child, the driven
// marks, and the layout element that follows its rectangle so that the parent group does.

#include "client/ui/widgets/layout_size_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::DrivenRectProperties;
using engine::LayoutRebuilder;
using engine::RectAxis;
using engine::RectTransform;
using engine::Vector2;

class LayoutSizeHelpersTest : public engine::test::EngineTest {
 protected:
  RectTransform& Element(const std::string& name, Vector2 size, RectTransform* parent = nullptr) {
    return engine::test::Placed(parent ? *parent : canvas.Rect(), name, {0, 0}, size);
  }
  std::vector<engine::Ref<RectTransform>> Sources(const std::vector<Vector2>& sizes) {
    std::vector<engine::Ref<RectTransform>> out;
    for (Vector2 s : sizes) out.emplace_back(&Element("Source", s));
    return out;
  }

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(LayoutSizeHelpersTest, TheSizeCopiersSumTheirSourcesAlongTheirAxis) {
  struct Case {
    const char* name;
    bool simple;  // SizeCopySimple, else SizeCopyWIP
    RectAxis axis;
    std::vector<Vector2> sources;
    Vector2 minSize;
    Vector2 expected;  // from 77 x 33
  };
  const std::vector<Case> cases = {
      {"the minimum wins over a smaller sum", true, RectAxis::Horizontal, {{100, 10}, {50, 10}}, {200, 0}, {200, 33}},
      {"a larger sum wins over the minimum", true, RectAxis::Horizontal, {{150, 10}, {100, 10}}, {200, 0}, {250, 33}},
      {"heights on the vertical axis", true, RectAxis::Vertical, {{10, 40}, {10, 45}}, {0, 50}, {77, 85}},
      {"no sources keep the size", true, RectAxis::Horizontal, {}, {200, 0}, {77, 33}},
      {"no minimum for the other copier", false, RectAxis::Horizontal, {{20, 10}, {30, 10}}, {}, {50, 33}},
      {"no sources make it 0 along its axis", false, RectAxis::Vertical, {}, {}, {77, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = Element("Copier", {77, 33});
    if (c.simple) {
      auto& copier = rect.GetGameObject().AddComponent<ui_utils::SizeCopySimple>();
      copier.copyFrom = Sources(c.sources);
      copier.minSize = c.minSize;
      copier.axis = c.axis;
    } else {
      auto& copier = rect.GetGameObject().AddComponent<SizeCopyWIP>();
      copier.copyFrom = Sources(c.sources);
      copier.axis = c.axis;
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    EXPECT_NEAR(rect.Size().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(rect.Size().y, c.expected.y, 1e-3f);
    const DrivenRectProperties size =
        c.axis == RectAxis::Horizontal ? DrivenRectProperties::SizeDeltaX : DrivenRectProperties::SizeDeltaY;
    EXPECT_TRUE(HasAny(rect.Driven(), size));
  }
}

TEST_F(LayoutSizeHelpersTest, ACopierFollowsItsSourcesInTheFramesLayout) {
  RectTransform& rect = Element("Copier", {10, 10});
  auto& copier = rect.GetGameObject().AddComponent<SizeCopyWIP>();
  RectTransform& a = Element("A", {30, 10});
  RectTransform& b = Element("B", {40, 10});
  copier.copyFrom = {&a, &b};
  StepFrames(1);
  EXPECT_NEAR(rect.Size().x, 70.0f, 1e-3f);
  // A source of its own layout root changes; the copier is rebuilt when its own rectangle is
  // marked, as the templates do by placing both under one layout.
  b.SetSizeDelta({60, 10});
  LayoutRebuilder::MarkForRebuild(copier);
  StepFrames(1);
  EXPECT_NEAR(rect.Size().x, 90.0f, 1e-3f);
}

TEST_F(LayoutSizeHelpersTest, TheFitterTakesItsWidthFromTheLayoutAndItsHeightFromTheLastChild) {
  RectTransform& container = Element("Container", {500, 500});
  // Stretched at first: the fit puts the upper anchor on the lower one.
  container.SetAnchorMax({1, 1});
  auto& element = container.GetGameObject().AddComponent<engine::LayoutElement>();
  element.SetMinWidth(120);
  element.SetPreferredWidth(180);
  element.SetPreferredHeight(999);  // not what the vertical fit follows
  RectTransform& first = engine::ui::CreateElement(container, "First");
  first.SetAnchorMin({0, 1});
  first.SetAnchorMax({0, 1});
  first.SetPivot({0.5f, 1.0f});
  first.SetAnchoredPosition({0, -10});
  first.SetSizeDelta({50, 40});
  RectTransform& last = engine::ui::CreateElement(container, "Last");
  last.SetAnchorMin({0, 1});
  last.SetAnchorMax({0, 1});
  last.SetPivot({0.5f, 0.5f});
  last.SetAnchoredPosition({0, -100});
  last.SetSizeDelta({50, 60});

  auto& fitter = container.GetGameObject().AddComponent<ContentSizeFitterModified>();
  struct Case {
    ContentSizeFitterModified::FitMode horizontal, vertical;
    float width, height;
  };
  using Fit = ContentSizeFitterModified::FitMode;
  // 100 down to the last child's pivot, and half of its 60 below that.
  for (const Case& c : {Case{Fit::PreferredSize, Fit::PreferredSize, 180, 130}, Case{Fit::MinSize, Fit::MinSize, 120, 130}}) {
    fitter.SetHorizontalFit(c.horizontal);
    fitter.SetVerticalFit(c.vertical);
    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    EXPECT_NEAR(container.Size().x, c.width, 1e-3f);
    EXPECT_NEAR(container.Size().y, c.height, 1e-3f);
    EXPECT_NEAR(container.AnchorMax().x, container.AnchorMin().x, 1e-6f);
    EXPECT_NEAR(container.AnchorMax().y, container.AnchorMin().y, 1e-6f);
    EXPECT_TRUE(HasAny(container.Driven(), DrivenRectProperties::SizeDeltaY | DrivenRectProperties::AnchorMaxY));
  }

  // Unconstrained changes nothing; disabling releases the driven marks.
  fitter.SetHorizontalFit(Fit::Unconstrained);
  fitter.SetVerticalFit(Fit::Unconstrained);
  container.SetSizeDelta({300, 300});
  LayoutRebuilder::ForceRebuildLayoutImmediate(container);
  EXPECT_NEAR(container.Size().x, 300.0f, 1e-3f);
  fitter.SetVerticalFit(Fit::PreferredSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(container);
  fitter.SetEnabled(false);
  EXPECT_EQ(container.Driven(), DrivenRectProperties::None);
}

TEST_F(LayoutSizeHelpersTest, TheElementUpdaterMakesTheParentGroupFollowItsRectangle) {
  RectTransform& group = Element("Group", {400, 600});
  auto& layout = group.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandHeight(false);
  RectTransform& grown = engine::ui::CreateElement(group, "Grown");
  grown.SetSizeDelta({400, 100});
  grown.GetGameObject().AddComponent<engine::LayoutElement>();
  RectTransform& below = engine::ui::CreateElement(group, "Below");
  below.SetSizeDelta({400, 50});
  auto& updater = grown.GetGameObject().AddComponent<simple_ui::utils::GroupLayoutElementSizeUpdater>();
  EXPECT_EQ(updater._parentRect.Get(), &group);
  LayoutRebuilder::ForceRebuildLayoutImmediate(group);
  const auto topOf = [&](const RectTransform& r) { return group.WorldRect().y + group.WorldRect().height - (r.WorldRect().y + r.WorldRect().height); };
  EXPECT_NEAR(topOf(below), 100.0f, 1e-3f);

  // Its own size changes: the element asks for it and the group places the next child below.
  grown.SetSizeDelta({400, 180});
  auto* element = grown.GetGameObject().GetComponent<engine::LayoutElement>();
  EXPECT_NEAR(element->PreferredHeight(), 180.0f, 1e-3f);
  EXPECT_NEAR(element->PreferredWidth(), 400.0f, 1e-3f);
  EXPECT_NEAR(topOf(below), 180.0f, 1e-3f);
}

}  // namespace
}  // namespace cairn
