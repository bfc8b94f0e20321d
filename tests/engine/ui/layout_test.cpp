/*
 * Checks where the layout groups, the grid and the size fitter put rectangles, with numbers that
 * can be worked out by hand. A test makes a container, adds a group and children that ask for
 * sizes, rebuilds, and compares each child's place measured from the container's top left. The
 * first tests mostly force the rebuild; the last two leave it to the frame and check that a change
 * shows after one step. Canvas, root and helpers come from the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

// What a child asks for on the group's main axis; negative: unset.
struct Ask {
  // Minimum, preferred and flexible size, in the order the case tables use: {-1, 50, 2} has no
  // minimum, prefers 50 and takes two shares of spare room.
  float min = -1.0f, preferred = -1.0f, flexible = -1.0f;
};

// A child's place in its container: from the container's left and top edges, and its size.
struct Placed {
  float left, top, width, height;
};

Placed PlacementIn(const RectTransform& child, const RectTransform& container) {
  const Rect c = child.WorldRect();
  const Rect box = container.WorldRect();
  // World y grows upward while layouts are described from the top, so the top is the gap between
  // the two upper edges: a box reaching up to 400 and a child reaching up to 380 give 20.
  return {c.x - box.x, (box.y + box.height) - (c.y + c.height), c.width, c.height};
}

void ExpectPlaced(const Placed& actual, const Placed& expected) {
  // Compared with a tolerance, since the places come out of float sums.
  EXPECT_NEAR(actual.left, expected.left, 1e-3f);
  EXPECT_NEAR(actual.top, expected.top, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public test::EngineTest {
 protected:
  RectTransform& Container(Vector2 size) {
    // Numbered, so the containers one test makes have different names.
    RectTransform& box = ui::CreateElement(root, "Box " + std::to_string(++made_));
    box.SetSizeDelta(size);
    return box;
  }
  RectTransform& Child(RectTransform& parent, bool vertical, Ask ask) {
    // Sets one axis only; the other stays unset, so the group alone decides it.
    RectTransform& child = ui::CreateElement(parent, "Child");
    LayoutElement& e = child.GetGameObject().AddComponent<LayoutElement>();
    if (vertical) {
      e.SetMinHeight(ask.min);
      e.SetPreferredHeight(ask.preferred);
      e.SetFlexibleHeight(ask.flexible);
    } else {
      e.SetMinWidth(ask.min);
      e.SetPreferredWidth(ask.preferred);
      e.SetFlexibleWidth(ask.flexible);
    }
    return child;
  }

  Canvas& canvas = ui::CreateCanvas(world);
  // Initialized from `canvas`, so it must stay declared after it.
  RectTransform& root = canvas.Rect();
  int made_ = 0;
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildren) {
  struct Case {
    const char* name;
    // Of 400, the padding leaves 360; children of 50 and 80 with the spacing take 135, so 225 is
    // spare in the cases of that height.
    float height;
    TextAnchor alignment;
    bool expandHeight;
    std::vector<Ask> asks;
    // Squeezed at 100: 60 inside less 5 of spacing is 55, which is 5 above the minimums' 50. The
    // children want 80 more between them, so each gets 5/80 of its own wish: 20 + 30/16 = 21.875
    // and 30 + 50/16 = 33.125. At 50 high they keep 20 and 30 and run past the container's edge.
    std::vector<Placed> placed;
  };
  // Container 300 wide; padding 10 left and right, 20 top and bottom; spacing 5. Widths are
  // always forced to fill the inner 280.
  const std::vector<Case> cases = {
      {"preferred heights from the top", 400, TextAnchor::UpperLeft, false,
       {{-1, 50, -1}, {-1, 80, -1}}, {{10, 20, 280, 50}, {10, 75, 280, 80}}},
      {"expanded into the room left", 400, TextAnchor::UpperLeft, true,
       {{-1, 50, -1}, {-1, 80, -1}}, {{10, 20, 280, 162.5f}, {10, 187.5f, 280, 192.5f}}},
      {"centred", 400, TextAnchor::MiddleCenter, false,
       {{-1, 50, -1}, {-1, 80, -1}}, {{10, 132.5f, 280, 50}, {10, 187.5f, 280, 80}}},
      {"at the bottom", 400, TextAnchor::LowerLeft, false,
       {{-1, 50, -1}, {-1, 80, -1}}, {{10, 245, 280, 50}, {10, 300, 280, 80}}},
      {"flexible shares", 400, TextAnchor::UpperLeft, false,
       {{-1, 50, 2}, {-1, 80, 1}}, {{10, 20, 280, 200}, {10, 225, 280, 155}}},
      {"squeezed between minimum and preferred", 100, TextAnchor::UpperLeft, false,
       {{20, 50, -1}, {30, 80, -1}}, {{10, 20, 280, 21.875f}, {10, 46.875f, 280, 33.125f}}},
      {"below the minimum", 50, TextAnchor::UpperLeft, false,
       {{20, 50, -1}, {30, 80, -1}}, {{10, 20, 280, 20}, {10, 45, 280, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& box = Container({300, c.height});
    auto& group = box.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 10, 20, 20});
    group.SetSpacing(5);
    // Alignment moves the whole stack by the spare room: half of 225 puts the first child at 20 +
    // 112.5 = 132.5, all of it at 245.
    group.SetChildAlignment(c.alignment);
    // When on, children without flexibility of their own share the spare room equally: 112.5 each
    // makes 162.5 and 192.5.
    group.SetChildForceExpandHeight(c.expandHeight);
    std::vector<RectTransform*> children;
    // Flexible sizes of 2 and 1 split the 225 into 150 and 75, giving heights of 200 and 155.
    for (const Ask& ask : c.asks) children.push_back(&Child(box, true, ask));
    // The rebuild comes after the children are in, as the group places those it has at that
    // moment.
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    for (std::size_t i = 0; i < children.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectPlaced(PlacementIn(*children[i], box), c.placed[i]);
    }
  }
}

TEST_F(LayoutTest, AHorizontalGroupSizesChildrenByWhatTheyShow) {
  RectTransform& box = Container({500, 100});
  auto& group = box.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  group.SetSpacing(10);
  // Otherwise the children would be stretched over the spare width, and the alignment would have
  // nothing to push.
  group.SetChildForceExpandWidth(false);
  group.SetChildAlignment(TextAnchor::MiddleRight);
  std::vector<RectTransform*> children;
  for (float width : {64.0f, 32.0f}) {
    RectTransform& child = ui::CreateElement(box, "Icon");
    auto texture = std::make_shared<Texture2D>("t", static_cast<int>(width), 20);
    // The children have no LayoutElement; the width they ask for comes from the sprite, 64 and 32.
    child.GetGameObject().AddComponent<Image>().SetSprite(std::make_shared<Sprite>("s", texture, Rect{0, 0, width, 20}));
    children.push_back(&child);
  }
  // Left out: an ignored child and an inactive one.
  Child(box, false, {-1, 300, -1}).GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  // Both ask for 300, so counting either by mistake would shift the icons visibly.
  Child(box, false, {-1, 300, -1}).GetGameObject().SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  // 64 + 10 + 32 = 106 wide, pushed right; heights fill the box (forced to expand).
  ExpectPlaced(PlacementIn(*children[0], box), {394, 0, 64, 100});
  // The first starts at 500 - 106 = 394, the second at 394 + 64 + 10 = 468.
  ExpectPlaced(PlacementIn(*children[1], box), {468, 0, 32, 100});
  EXPECT_NEAR(group.PreferredWidth(), 106.0f, 1e-4f);

  // Not controlling the height leaves each child's own, placed by the alignment.
  group.SetChildControlHeight(false);
  // Changes the height only; the width is written back as it was.
  children[0]->SetSizeDelta({children[0]->SizeDelta().x, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  // Centred vertically: (100 - 40) / 2 = 30 from the top.
  ExpectPlaced(PlacementIn(*children[0], box), {394, 30, 64, 40});
}

TEST_F(LayoutTest, AGridFillsCellsFromItsStartCorner) {
  struct Case {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    // Rows count from the top whatever the start corner. From the lower left the first three
    // children take row 1 and the last two row 0.
    std::vector<Vector2> cells;  // column, row of each of the five children
  };
  // 330 wide holds three 100-wide cells with 10 between.
  const std::vector<Case> cases = {
      {"rows from the upper left", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::Flexible, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {"rows from the upper right", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::Flexible, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
      {"rows from the lower left", GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::Flexible, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}},
      {"two columns fixed", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
      {"columns first, two rows fixed", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical,
       GridLayoutGroup::Constraint::FixedRowCount, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three cells and two gaps need 320, and a fourth cell would not fit.
    RectTransform& box = Container({330, 400});
    auto& grid = box.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    grid.SetStartCorner(c.corner);
    grid.SetStartAxis(c.axis);
    grid.SetConstraint(c.constraint);
    // Set in all cases, but it matters only to the two fixed constraints; the flexible ones still
    // put three in a row.
    grid.SetConstraintCount(2);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 5; ++i) children.push_back(&ui::CreateElement(box, "Cell"));
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    for (std::size_t i = 0; i < children.size(); ++i) {
      SCOPED_TRACE(i);
      // One step is a cell plus its gap, 100 + 10 across and 50 + 5 down, so column 2, row 1 lies
      // at (220, 55).
      ExpectPlaced(PlacementIn(*children[i], box), {c.cells[i].x * 110, c.cells[i].y * 55, 100, 50});
    }
  }
}

TEST_F(LayoutTest, FittersSizeTheirRectangleToItsContent) {
  // The height of 10 is only a start, too small for the content, so the fitter has to replace it.
  RectTransform& list = Container({300, 10});
  auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group.SetPadding({0, 0, 4, 6});
  group.SetSpacing(2);
  auto& fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Child(list, true, {10, 30, -1});
  Child(list, true, {15, 40, -1});
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // Top padding, both preferred heights with the spacing between, bottom padding: 82.
  EXPECT_NEAR(list.Size().y, 4 + 30 + 2 + 40 + 6, 1e-4f);
  // No horizontal fit was set, so the width stays as given.
  EXPECT_NEAR(list.Size().x, 300.0f, 1e-4f);
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // The same sum with the minimum heights: 37.
  EXPECT_NEAR(list.Size().y, 4 + 10 + 2 + 15 + 6, 1e-4f);

  // A label sized to its text: wider text, wider label.
  Text& label = ui::CreateElement(root, "Label").GetGameObject().AddComponent<Text>();
  label.GetGameObject().AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  label.SetFontSize(20);
  label.SetText("Stone");
  LayoutRebuilder::ForceRebuildLayoutImmediate(label.Rect());
  const float shortWidth = label.Rect().Size().x;
  // The text itself reports the width it wants; the label needs no layout group for this.
  EXPECT_NEAR(shortWidth, label.PreferredWidth(), 1e-3f);
  label.SetText("Stone and wood");
  LayoutRebuilder::ForceRebuildLayoutImmediate(label.Rect());
  // Only the direction is checked, as the exact width depends on the font.
  EXPECT_GT(label.Rect().Size().x, shortWidth);
}

TEST_F(LayoutTest, NestedGroupsAndTheFrameLayoutPhase) {
  RectTransform& outer = Container({300, 400});
  auto& column = outer.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column.SetChildForceExpandHeight(false);
  RectTransform& row = ui::CreateElement(outer, "Row");
  // A row whose children expand would pass that flexibility up to the column.
  row.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetChildForceExpandHeight(false);
  // Asks for a height inside a row that lays out horizontally, so the row must pass its children's
  // needs on across its own axis too.
  RectTransform& cell = Child(row, true, {-1, 60, -1});
  RectTransform& below = Child(outer, true, {-1, 20, -1});
  // The row asks for what its cell asks for; the layout phase lays everything out.
  Step();
  ExpectPlaced(PlacementIn(row, outer), {0, 0, 300, 60});
  // The cell fills the row: 60 high as asked, and the full 300 wide, since expanding the width was
  // left on.
  ExpectPlaced(PlacementIn(cell, outer), {0, 0, 300, 60});
  ExpectPlaced(PlacementIn(below, outer), {0, 60, 300, 20});

  cell.GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(90);
  Step();
  // A change two levels down moves a sibling of the row: `below` goes from 60 to 90.
  ExpectPlaced(PlacementIn(below, outer), {0, 90, 300, 20});
}

// The layout phase lays out again only what changed: each kind of change shows by the next
// frame, after frames in which nothing changed, and a frame after that leaves it as it is.
TEST_F(LayoutTest, EachChangeShowsInTheNextFrameAfterQuietFrames) {
  // A column across the top of the canvas, as wide as the screen, its rows 50 high.
  RectTransform& column = ui::CreateElement(root, "Column");
  // Fixed to the top edge and stretched across, so a size delta of {0, 600} means the parent's
  // width and a height of 600. The pivot at the top keeps the upper edge in place.
  column.SetAnchorMin({0, 1});
  column.SetAnchorMax({1, 1});
  column.SetPivot({0.5f, 1});
  column.SetSizeDelta({0, 600});
  auto& group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
  group.SetChildForceExpandHeight(false);
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(&Child(column, true, {-1, 50, -1}));
  // Comes last in the column, so its own height doesn't shift the rows above it.
  RectTransform& label = ui::CreateElement(column, "Label");
  Text& text = label.GetGameObject().AddComponent<Text>();
  text.SetText("Wood");
  const auto tops = [&] {
    std::vector<float> out;
    // Goes by the order the rows were made in, not their sibling order, so a reordered column
    // gives tops that don't rise.
    for (const RectTransform* row : rows) out.push_back(PlacementIn(*row, column).top);
    return out;
  };
  const auto quietFrames = [&] {
    // Compared exactly, without a tolerance: a frame with no change must not move a row even by a
    // rounding error.
    const std::vector<float> before = tops();
    Step();
    Step();
    EXPECT_EQ(before, tops()) << "quiet frames leave the layout as it was";
  };
  Step();
  EXPECT_EQ((std::vector<float>{0, 50, 100}), tops());
  quietFrames();

  rows[0]->GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(80);
  Step();
  EXPECT_EQ((std::vector<float>{0, 80, 130}), tops()) << "a child asks for more";
  quietFrames();

  rows[1]->GetGameObject().SetActive(false);
  Step();
  // Checks the third row only, which moves up to 80; the inactive row takes no part in the layout.
  EXPECT_EQ(80.0f, tops()[2]) << "an inactive child is left out";
  rows[1]->GetGameObject().SetActive(true);
  rows[0]->GetGameObject().GetComponent<LayoutElement>()->SetEnabled(false);
  Step();
  // The first row shrinks to nothing, so the second also starts at 0 and the third at 50.
  EXPECT_EQ((std::vector<float>{0, 0, 50}), tops()) << "a disabled layout element asks for nothing";
  rows[0]->GetGameObject().GetComponent<LayoutElement>()->SetEnabled(true);
  Step();
  quietFrames();

  rows[2]->GetTransform().SetAsFirstSibling();
  Step();
  // The third row now leads with its 50, the first follows with 80 and the second starts at 130.
  EXPECT_EQ((std::vector<float>{50, 130, 0}), tops()) << "the order of the children";
  // Back to the old order before the spacing changes: 80 + 10 = 90, then 90 + 50 + 10 = 150.
  rows[2]->GetTransform().SetSiblingIndex(2);
  group.SetSpacing(10);
  Step();
  EXPECT_EQ((std::vector<float>{0, 90, 150}), tops()) << "the group's own values";
  quietFrames();

  RectTransform& added = Child(column, true, {-1, 20, -1});
  added.GetTransform().SetAsFirstSibling();
  Step();
  // The new first child takes 20 plus a spacing of 10, so the others move down by 30.
  EXPECT_EQ((std::vector<float>{30, 120, 180}), tops()) << "a child added";
  world.DestroyImmediate(added.GetGameObject());
  Step();
  // Destroying it must bring back exactly the places from before.
  EXPECT_EQ((std::vector<float>{0, 90, 150}), tops()) << "a child destroyed";
  quietFrames();

  // Taken before the text changes. The comparison is relative, as line heights depend on the font.
  const float labelHeight = PlacementIn(label, column).height;
  text.SetText("Wood\nStone\nRope");
  Step();
  EXPECT_GT(PlacementIn(label, column).height, labelHeight) << "a text's lines";
  quietFrames();

  // Moved by hand, a row is put back where its rectangle and the layout place it.
  rows[1]->GetTransform().SetLocalPosition({123, 456, 0});
  Step();
  EXPECT_EQ((std::vector<float>{0, 90, 150}), tops());
  // The column is as wide as the screen, 1080 here, and the row fills it.
  EXPECT_NEAR(1080.0f, rows[1]->WorldRect().width, 1e-3f);

  app.Screen().SetSize(1920, 1080);
  Step();
  EXPECT_NEAR(1920.0f, rows[1]->WorldRect().width, 1e-3f) << "the screen turned";
  // Turning the screen changes widths only; the tops depend on the heights asked for and the
  // spacing.
  EXPECT_EQ((std::vector<float>{0, 90, 150}), tops());
  quietFrames();
}

}  // namespace
}  // namespace cairn::engine
