#pragma once
// Automatic layout. Layout groups place and size the rectangles of their active children
// (horizontal and vertical rows, grids); content size fitters size their own rectangle to what
// it holds; layout elements override what a child asks for.
//
// What an element asks for on each axis is a minimum, a preferred and a flexible size (a share
// of the room left over). Each comes from the enabled layout sources on its object (graphics,
// layout groups, layout elements): the one of the highest priority that gives a value (layout
// elements come first; a negative value gives none), the largest among equals. Unset, the
// minimum is 0, the preferred size at least the minimum, the flexible size 0.
//
// A rebuild works down from a layout root: the sizes asked for are gathered from the leaves up
// and the rectangles set from the root down, the width first and then the height (a text's
// preferred height depends on its width). The frame's layout phase, after the canvases follow
// the screen, rebuilds each layout root at, above or below which something changed since its
// last rebuild: a transform or rectangle, a component come, gone or switched, the values of a
// layout component or a graphic (a layout source of one's own says so with MarkForRebuild).
// ForceRebuildLayoutImmediate lays out at once.
//
// A group places a child by anchoring it at its own upper left corner; positions run from the
// group's upper left corner inwards by the padding.
//
// A component of one's own that sizes its own rectangle implements LayoutSelfController: a
// rebuild calls it once for the horizontal and once for the vertical pass, after the content
// size fitters of its object and before its groups, and it counts as a layout controller (so
// its object can be a layout root). It marks what it sets with a DrivenRectTracker.

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/text/text_generator.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

// Sizes its own rectangle in a rebuild's passes (see the top of this file).
class LayoutSelfController {
 public:
  virtual ~LayoutSelfController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// The rectangle properties a layout component drives, marked on the rectangles (RectTransform::
// Driven) until cleared. A copy drives nothing: a copied component marks its own.
class DrivenRectTracker {
 public:
  DrivenRectTracker() = default;
  DrivenRectTracker(const DrivenRectTracker&) {}
  DrivenRectTracker& operator=(const DrivenRectTracker&) = delete;
  ~DrivenRectTracker() { Clear(); }

  void Add(RectTransform& rect, DrivenRectProperties properties);
  // Releases every rectangle it drives.
  void Clear();

 private:
  std::vector<Ref<RectTransform>> rects_;
};

class LayoutRebuilder {
 public:
  // Lays out the tree below rect now: its groups and fitters, and theirs below.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Every layout root of the world's active UI, now. The frame's layout phase rebuilds those of
  // them at, above or below which something changed since their last rebuild (canvas.h).
  static void RebuildAll(World& world);
  // The layout roots of the world's active UI, in hierarchy order: the controllers (an active
  // group or fitter) with no controller above them.
  static std::vector<RectTransform*> LayoutRoots(World& world);
  // Tells the layout that what a component on the object gives or asks for changed (a layout
  // source of its own, say): its layout root is rebuilt in the next layout phase. The layout's
  // own components, graphics, rectangles and transforms tell it themselves.
  static void MarkForRebuild(const Component& component);
};

class LayoutElement final : public Behaviour, public LayoutSource {
 public:
  LayoutElement() = default;
  LayoutElement(const LayoutElement&) = default;

  // Left out of its parent group's layout altogether.
  bool IgnoreLayout() const { return ignore_; }
  void SetIgnoreLayout(bool value) {
    ignore_ = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  // Negative: not set.
  float MinWidth() const override { return min_.x; }
  void SetMinWidth(float value) {
    min_.x = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  float MinHeight() const override { return min_.y; }
  void SetMinHeight(float value) {
    min_.y = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  float PreferredWidth() const override { return preferred_.x; }
  void SetPreferredWidth(float value) {
    preferred_.x = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  float PreferredHeight() const override { return preferred_.y; }
  void SetPreferredHeight(float value) {
    preferred_.y = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  float FlexibleWidth() const override { return flexible_.x; }
  void SetFlexibleWidth(float value) {
    flexible_.x = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  float FlexibleHeight() const override { return flexible_.y; }
  void SetFlexibleHeight(float value) {
    flexible_.y = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  int LayoutPriority() const override { return priority_; }
  void SetLayoutPriority(int priority) {
    priority_ = priority;
    LayoutRebuilder::MarkForRebuild(*this);
  }

 private:
  bool ignore_ = false;
  Vector2 min_{-1.0f, -1.0f};
  Vector2 preferred_{-1.0f, -1.0f};
  Vector2 flexible_{-1.0f, -1.0f};
  int priority_ = 1;
};

struct RectPadding {
  float Left = 0.0f;
  float Right = 0.0f;
  float Top = 0.0f;
  float Bottom = 0.0f;
};

class LayoutGroup : public Behaviour, public LayoutSource {
 public:
  RectPadding Padding() const { return padding_; }
  void SetPadding(RectPadding padding) {
    padding_ = padding;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  TextAnchor ChildAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    LayoutRebuilder::MarkForRebuild(*this);
  }

  float MinWidth() const override { return totals_[0].Min; }
  float PreferredWidth() const override { return totals_[0].Preferred; }
  float FlexibleWidth() const override { return totals_[0].Flexible; }
  float MinHeight() const override { return totals_[1].Min; }
  float PreferredHeight() const override { return totals_[1].Preferred; }
  float FlexibleHeight() const override { return totals_[1].Flexible; }

  // The rebuild's steps, per axis (0 horizontal, 1 vertical).
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

  // The children it lays out: active, with a rectangle, not ignoring layout; in sibling order.
  std::vector<RectTransform*> Children() const;

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;

  struct Totals {
    float Min = 0.0f;
    float Preferred = 0.0f;
    float Flexible = 0.0f;
  };
  RectTransform& Rect() const;
  float PaddingAlong(int axis) const { return axis == 0 ? padding_.Left + padding_.Right : padding_.Top + padding_.Bottom; }
  float AlignmentOn(int axis) const;
  // Where a block of the given size (padding left out) starts on the axis, from the leading
  // edge, by the alignment.
  float StartOffset(int axis, float requiredWithoutPadding) const;
  // Anchors the child at the upper left and places it pos from the leading edge.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

  Totals totals_[2];

 private:
  RectPadding padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) {
    spacing_ = spacing;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  // Whether the group sets its children's sizes on each axis (else it only places them).
  bool ChildControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool value) {
    control_[0] = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  bool ChildControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool value) {
    control_[1] = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  // Whether every child takes a share of the room left over (a flexible size of at least 1).
  bool ChildForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool value) {
    expand_[0] = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  bool ChildForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool value) {
    expand_[1] = value;
    LayoutRebuilder::MarkForRebuild(*this);
  }

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

 private:
  Totals ChildSizes(const RectTransform& child, int axis) const;

  bool vertical_;
  float spacing_ = 0.0f;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup&) = default;

  Vector2 CellSize() const { return cell_; }
  void SetCellSize(Vector2 size) {
    cell_ = size;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  Corner StartCorner() const { return corner_; }
  void SetStartCorner(Corner corner) {
    corner_ = corner;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  // The axis the cells fill first.
  Axis StartAxis() const { return axis_; }
  void SetStartAxis(Axis axis) {
    axis_ = axis;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) {
    constraint_ = constraint;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  // At least 1.
  int ConstraintCount() const { return count_; }
  void SetConstraintCount(int count) {
    count_ = count < 1 ? 1 : count;
    LayoutRebuilder::MarkForRebuild(*this);
  }

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 private:
  Vector2 cell_{100.0f, 100.0f};
  Vector2 spacing_;
  Corner corner_ = Corner::UpperLeft;
  Axis axis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int count_ = 2;
};

class ContentSizeFitter final : public Behaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  ContentSizeFitter() = default;
  ContentSizeFitter(const ContentSizeFitter&) = default;

  FitMode HorizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode mode) {
    fit_[0] = mode;
    LayoutRebuilder::MarkForRebuild(*this);
  }
  FitMode VerticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode mode) {
    fit_[1] = mode;
    LayoutRebuilder::MarkForRebuild(*this);
  }

  void SetLayout(int axis);

 private:
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

namespace layout {
// What the element on that object asks for on the axis (see the top of this file).
float MinSize(const RectTransform& rect, int axis);
float PreferredSize(const RectTransform& rect, int axis);
float FlexibleSize(const RectTransform& rect, int axis);
bool IgnoresLayout(const RectTransform& rect);
}  // namespace layout


}  // namespace cairn::engine
