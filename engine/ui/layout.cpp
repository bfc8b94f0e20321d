/*
 * Computes sizes and positions for trees of UI rectangles, one axis at a time. For an axis,
 * CalculateInputs lets the groups store their totals from the leaves up, then SetLayouts applies
 * sizes from the root down. The two halves meet in the totals: a parent reads a child group's
 * through the layout functions, which choose among the sources on an object. Setting a layout
 * without first gathering the same axis would therefore use stale totals. The rebuilder finds the
 * topmost controllers and runs both halves on them, and the tracker marks rectangles whose
 * properties a component drives.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace cairn::engine {

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The value of the highest-priority enabled source that gives one; the largest among equals.
template <typename Read>
float LayoutProperty(const RectTransform& rect, float fallback, const Read& read) {
  // Example: a source of priority 1 giving 50 beats one of priority 0 giving 80, but at equal
  // priority the result is 80. The fallback stands when no source gives a value.
  float value = fallback;
  int priority = std::numeric_limits<int>::min();
  const GameObject& object = rect.GetGameObject();
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.ComponentAt(i);
    const LayoutSource* source = ComponentCast<LayoutSource>(component);
    if (source == nullptr) continue;
    if (auto* behaviour = ComponentCast<Behaviour>(component); behaviour && !behaviour->IsActiveAndEnabled()) continue;
    const float v = read(*source);
    // Written as a negation so that NaN is refused along with negative values. Skipping comes
    // before the priority is looked at, so an element of high priority with an unset size does not
    // hide a lower source that has one.
    if (!(v >= 0.0f)) continue;
    const int p = source->LayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

}  // namespace

namespace layout {
float MinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, 0.0f, [axis](const LayoutSource& s) { return axis == 0 ? s.MinWidth() : s.MinHeight(); });
}
float PreferredSize(const RectTransform& rect, int axis) {
  const float preferred = LayoutProperty(
      rect, 0.0f, [axis](const LayoutSource& s) { return axis == 0 ? s.PreferredWidth() : s.PreferredHeight(); });
  // Callers interpolate and clamp between the two sizes, which needs the minimum to be the lower
  // one.
  return std::max(MinSize(rect, axis), preferred);
}
float FlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, 0.0f, [axis](const LayoutSource& s) { return axis == 0 ? s.FlexibleWidth() : s.FlexibleHeight(); });
}
bool IgnoresLayout(const RectTransform& rect) {
  // One enabled element that asks for it is enough, whatever the others on the object say.
  for (LayoutElement* e : rect.GetGameObject().GetComponents<LayoutElement>()) {
    if (e->IsActiveAndEnabled() && e->IgnoreLayout()) return true;
  }
  return false;
}
}  // namespace layout

// ---- groups ----

RectTransform& LayoutGroup::Rect() const { return GetGameObject().GetOrAddComponent<RectTransform>(); }

// Collected afresh on each call, so the gathering and the placing steps both see the current
// children. The pointers are plain ones, meant for use at once.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* child : GetTransform().Children()) {
    GameObject& object = child->GetGameObject();
    if (!object.ActiveInHierarchy()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    if (rect && !layout::IgnoresLayout(*rect)) out.push_back(rect);
  }
  return out;
}

float LayoutGroup::AlignmentOn(int axis) const {
  // The anchor's number is read as row times 3 plus column. Index 5 gives column 2 and row 1, so
  // 1.0 across (right) and 0.5 down (middle).
  const int index = static_cast<int>(alignment_);
  // Columns left to right; rows from the top down, as positions run.
  return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  const float required = requiredWithoutPadding + PaddingAlong(axis);
  // Example: in a width of 300, a block of 200 with padding 10 on both sides leaves a surplus of
  // 80, so centred it starts at 10 + 40 = 50. A block that is too big gives a negative surplus,
  // and unless aligned to the leading edge it starts before the padding.
  const float surplus = Axis(Rect().Size(), axis) - required;
  return (axis == 0 ? padding_.Left : padding_.Top) + surplus * AlignmentOn(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  // Keeps the child's present size and only moves it.
  SetChildAlongAxis(child, axis, pos, Axis(child.SizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Starts from the child's current values, so the numbers of the other axis are carried over
  // while this one is replaced.
  Vector2 sizeDelta = child.SizeDelta();
  Vector2 anchored = child.GetAnchoredPosition();
  if (axis == 0) {
    sizeDelta.x = size;
    anchored.x = pos + size * child.Pivot().x;
  } else {
    sizeDelta.y = size;
    // Positions count downwards but anchored y counts upwards, hence the signs, and the pivot is
    // measured from the bottom. With pos 10, size 40 and pivot 0.5 the result is -10 - 20 = -30.
    anchored.y = -pos - size * (1.0f - child.Pivot().y);
  }
  child.Place({0.0f, 1.0f}, {0.0f, 1.0f}, sizeDelta, anchored);
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
  Totals t;
  // A child whose size the group does not control asks for exactly the size it has, with nothing
  // flexible of its own.
  if (!control_[axis]) {
    t.Min = Axis(child.SizeDelta(), axis);
    t.Preferred = t.Min;
  } else {
    t.Min = layout::MinSize(child, axis);
    t.Preferred = layout::PreferredSize(child, axis);
    t.Flexible = layout::FlexibleSize(child, axis);
  }
  // This applies to uncontrolled children too: their cell grows while they keep their size, and
  // SetLayout then aligns them inside it.
  if (expand_[axis]) t.Flexible = std::max(t.Flexible, 1.0f);
  return t;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  const float padding = PaddingAlong(axis);
  Totals total{padding, padding, 0.0f};
  // True when the axis runs across the line of children: the width of a vertical group or the
  // height of a horizontal one. Across, the largest child counts; along, the sizes add up.
  const bool across = vertical_ != (axis == 1);
  const auto children = Children();
  for (const RectTransform* child : children) {
    const Totals c = ChildSizes(*child, axis);
    if (across) {
      total.Min = std::max(c.Min + padding, total.Min);
      total.Preferred = std::max(c.Preferred + padding, total.Preferred);
      total.Flexible = std::max(c.Flexible, total.Flexible);
    } else {
      total.Min += c.Min + spacing_;
      total.Preferred += c.Preferred + spacing_;
      total.Flexible += c.Flexible;
    }
  }
  // The loop added a gap after each child, one too many. With padding 20, spacing 5 and minimums
  // 30 and 50, the total is 20 + 35 + 55 - 5 = 105. An empty group asks for its padding alone.
  if (!across && !children.empty()) {
    total.Min -= spacing_;
    total.Preferred -= spacing_;
  }
  total.Preferred = std::max(total.Min, total.Preferred);
  totals_[axis] = total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const float size = Axis(Rect().Size(), axis);
  const bool across = vertical_ != (axis == 1);
  const auto children = Children();
  if (across) {
    const float inner = size - PaddingAlong(axis);
    for (RectTransform* child : children) {
      const Totals c = ChildSizes(*child, axis);
      // With 180 inside the padding, a child of minimum 50 and preferred 100 gets 100, or the full
      // 180 if it is flexible; with only 30 it still gets 50. The upper bound must not fall below
      // the minimum, as std::clamp requires, hence the max.
      const float required = std::clamp(inner, c.Min, c.Flexible > 0.0f ? std::max(size, c.Min) : c.Preferred);
      const float start = StartOffset(axis, required);
      if (control_[axis]) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The cell may be larger than the child, which keeps its size and is aligned within the
        // cell.
        const float inCell = (required - Axis(child->SizeDelta(), axis)) * AlignmentOn(axis);
        SetChildAlongAxis(*child, axis, start + inCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? Padding().Left : Padding().Top;
  float perFlexible = 0.0f;
  const Totals& total = totals_[axis];
  // Room beyond the preferred total goes to flexible children by share: a surplus of 100 over
  // shares 1 and 3 adds 25 and 75. With no flexible child the whole block is shifted by the
  // alignment instead.
  const float surplus = size - total.Preferred;
  if (surplus > 0.0f) {
    if (total.Flexible == 0.0f) {
      // The totals include the padding and StartOffset adds it again, so it is taken off here.
      pos = StartOffset(axis, total.Preferred - PaddingAlong(axis));
    } else if (total.Flexible > 0.0f) {
      perFlexible = surplus / total.Flexible;
    }
  }
  // Between the minimum and the preferred sizes in proportion, when there is less room.
  float minToPreferred = 0.0f;
  // Example: a size of 150 between a minimum of 100 and a preferred 200 gives 0.5, so children get
  // halfway between their own two sizes. Below the minimum the factor stays 0 and the children
  // overflow. The test avoids dividing by zero when the totals are equal.
  if (total.Min != total.Preferred) minToPreferred = std::clamp((size - total.Min) / (total.Preferred - total.Min), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    const Totals c = ChildSizes(*child, axis);
    const float childSize = c.Min + (c.Preferred - c.Min) * minToPreferred + c.Flexible * perFlexible;
    if (control_[axis]) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float inCell = (childSize - Axis(child->SizeDelta(), axis)) * AlignmentOn(axis);
      SetChildAlongAxis(*child, axis, pos + inCell);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child does not shift
    // those after it.
    pos += childSize + spacing_;
  }
}

// ---- grid ----

namespace {
// Rounds up for counts of zero or more: 5 children in lines of 2 need 3 lines.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  const int n = static_cast<int>(Children().size());
  const float padding = PaddingAlong(axis);
  if (axis == 0) {
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = count_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      minColumns = preferredColumns = std::max(1, CeilDiv(n, count_));
    } else {
      // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum stays at
      // one.
      preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    // Each column brings a gap and the last one is taken off: 3 columns of 100 with gaps of 10
    // need 320 plus the padding. The flexible size of -1 means that the grid gives no value for
    // it.
    totals_[0] = {padding + (cell_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                  padding + (cell_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f};
    return;
  }
  int rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, count_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = count_;
  } else {
    // Reads the width that the horizontal pass has already set, so the height is right only after
    // that pass. The small addition keeps a column that fits exactly from being lost to rounding:
    // 320 with cells of 100 and gaps of 10 gives 3.
    const float width = Rect().Size().x;
    const int columns = std::max(1, static_cast<int>(std::floor((width - PaddingAlong(0) + spacing_.x + 0.001f) /
                                                                (cell_.x + spacing_.x))));
    rows = CeilDiv(n, columns);
  }
  const float height = padding + (cell_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  totals_[1] = {height, height, -1.0f};
}

void GridLayoutGroup::SetLayout(int axis) {
  // Both axes are placed together once the height is known.
  if (axis != 1) return;
  const auto children = Children();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Vector2 size = Rect().Size();
  const auto fit = [&](float room, float cell, float gap, float pad) {
    if (cell + gap <= 0.0f) return std::numeric_limits<int>::max();
    return std::max(1, static_cast<int>(std::floor((room - pad + gap + 0.001f) / (cell + gap))));
  };
  int columns = 1;
  int rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = count_;
    rows = CeilDiv(n, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = count_;
    columns = CeilDiv(n, rows);
  } else {
    columns = fit(size.x, cell_.x, spacing_.x, PaddingAlong(0));
    rows = fit(size.y, cell_.y, spacing_.y, PaddingAlong(1));
  }
  // How many cells are filled before the next line starts: a row's worth or a column's worth, by
  // the start axis.
  const int perLine = axis_ == Axis::Horizontal ? columns : rows;
  int shownColumns = 0;
  int shownRows = 0;
  if (axis_ == Axis::Horizontal) {
    // Counts only the lines in use, so that the alignment works on the block actually shown. With
    // room for 6 columns but only 2 children, the block is 2 columns wide.
    shownColumns = std::clamp(columns, 1, n);
    shownRows = std::clamp(rows, 1, CeilDiv(n, perLine));
  } else {
    shownRows = std::clamp(rows, 1, n);
    shownColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
  }
  const Vector2 required{static_cast<float>(shownColumns) * cell_.x + static_cast<float>(shownColumns - 1) * spacing_.x,
                         static_cast<float>(shownRows) * cell_.y + static_cast<float>(shownRows - 1) * spacing_.y};
  const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  const int corner = static_cast<int>(corner_);
  for (int i = 0; i < n; ++i) {
    // Cell 4 with 3 per line lands at column 1, row 1 when rows fill first, and at column 1, row 1
    // with the two swapped when columns do.
    int x = axis_ == Axis::Horizontal ? i % perLine : i / perLine;
    int y = axis_ == Axis::Horizontal ? i / perLine : i % perLine;
    // The corner's number holds right in its low bit and lower in the next, so LowerRight, 3,
    // mirrors both. In 3 shown columns, column 0 becomes column 2.
    if (corner % 2 == 1) x = shownColumns - 1 - x;
    if (corner / 2 == 1) y = shownRows - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (cell_.x + spacing_.x) * static_cast<float>(x), cell_.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cell_.y + spacing_.y) * static_cast<float>(y), cell_.y);
  }
}

// ---- fitter ----

void ContentSizeFitter::SetLayout(int axis) {
  const FitMode mode = fit_[axis];
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = GetGameObject().GetOrAddComponent<RectTransform>();
  // The sizes come from the sources on this same object, a group's totals among them, so they must
  // have been gathered for this axis beforehand.
  const float size = mode == FitMode::MinSize ? layout::MinSize(rect, axis) : layout::PreferredSize(rect, axis);
  rect.SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

// ---- rebuilds ----

namespace {

// Children go first because a group's totals are built from what its children ask for. The walk
// stops at an inactive object and at a child without a rectangle, leaving out what lies below
// them.
void CalculateInputs(RectTransform& rect, int axis) {
  if (!rect.GetGameObject().ActiveInHierarchy()) return;
  for (Transform* child : rect.GetTransform().Children()) {
    if (auto* r = child->GetGameObject().GetComponent<RectTransform>()) CalculateInputs(*r, axis);
  }
  for (LayoutGroup* group : rect.GetGameObject().GetComponents<LayoutGroup>()) {
    if (group->IsActiveAndEnabled()) group->CalculateLayoutInput(axis);
  }
}

// The object's enabled self controllers (a behaviour that is not enabled takes no part).
std::vector<Ref<Component>> SelfControllers(const GameObject& object) {
  std::vector<Ref<Component>> out;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (ComponentCast<LayoutSelfController>(c) == nullptr) continue;
    if (auto* behaviour = ComponentCast<Behaviour>(c); behaviour && !behaviour->IsActiveAndEnabled()) continue;
    out.emplace_back(&c);
  }
  return out;
}

// The order matters: a group divides the size its rectangle has now, so its own fitters and
// controllers must have run, and the children come last because this group may have just resized
// them.
void SetLayouts(RectTransform& rect, int axis) {
  if (!rect.GetGameObject().ActiveInHierarchy()) return;
  // An object's own size first, then what it does to its children.
  for (ContentSizeFitter* fitter : rect.GetGameObject().GetComponents<ContentSizeFitter>()) {
    if (fitter->IsActiveAndEnabled()) fitter->SetLayout(axis);
  }
  for (const Ref<Component>& ref : SelfControllers(rect.GetGameObject())) {
    // The reference is resolved just before use, because the controllers called earlier run code
    // of their own that may change the object's components.
    if (Component* c = ref.Get()) {
      auto* controller = ComponentCast<LayoutSelfController>(*c);
      if (axis == 0) {
        controller->SetLayoutHorizontal();
      } else {
        controller->SetLayoutVertical();
      }
    }
  }
  for (LayoutGroup* group : rect.GetGameObject().GetComponents<LayoutGroup>()) {
    if (group->IsActiveAndEnabled()) group->SetLayout(axis);
  }
  for (Transform* child : rect.GetTransform().Children()) {
    if (auto* r = child->GetGameObject().GetComponent<RectTransform>()) SetLayouts(*r, axis);
  }
}

bool IsLayoutController(const GameObject& object) {
  for (LayoutGroup* g : object.GetComponents<LayoutGroup>()) {
    if (g->IsActiveAndEnabled()) return true;
  }
  for (ContentSizeFitter* f : object.GetComponents<ContentSizeFitter>()) {
    if (f->IsActiveAndEnabled()) return true;
  }
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (ComponentCast<LayoutSelfController>(c) == nullptr) continue;
    // A component that is not a Behaviour has no enabled state to check, so its presence alone
    // counts.
    if (auto* behaviour = ComponentCast<Behaviour>(c); !behaviour || behaviour->IsActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  // The horizontal axis is finished through the whole tree before vertical sizes are gathered,
  // since a flexible grid derives its rows from its final width.
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInputs(rect, axis);
    SetLayouts(rect, axis);
  }
}

std::vector<RectTransform*> LayoutRebuilder::LayoutRoots(World& world) {
  // A root is a controller with no controller above it; rebuilding it covers those below.
  std::vector<RectTransform*> roots;
  for (RectTransform* rect : world.FindObjectsOfType<RectTransform>()) {
    if (!IsLayoutController(rect->GetGameObject())) continue;
    bool nested = false;
    // Looks through the whole chain of parents, so a controller counts even with plain objects in
    // between.
    for (Transform* t = rect->GetTransform().Parent(); t && !nested; t = t->Parent()) {
      nested = IsLayoutController(t->GetGameObject());
    }
    if (!nested) roots.push_back(rect);
  }
  return roots;
}

void LayoutRebuilder::RebuildAll(World& world) {
  // Held as references rather than plain pointers, as laying out one root runs component code that
  // could remove another.
  std::vector<Ref<RectTransform>> roots;
  for (RectTransform* root : LayoutRoots(world)) roots.emplace_back(root);
  for (const Ref<RectTransform>& root : roots) {
    if (RectTransform* r = root.Get()) ForceRebuildLayoutImmediate(*r);
  }
}

void DrivenRectTracker::Add(RectTransform& rect, DrivenRectProperties properties) {
  // Merged before the search, so adding a listed rectangle again with other properties still
  // extends its marks, while the list holds it once.
  rect.driven_ = rect.driven_ | properties;
  for (const Ref<RectTransform>& r : rects_) {
    if (r.Get() == &rect) return;
  }
  rects_.emplace_back(&rect);
}

void DrivenRectTracker::Clear() {
  for (const Ref<RectTransform>& r : rects_) {
    // A rectangle that no longer exists is skipped, and emptying the list leaves the tracker ready
    // for new marks.
    if (RectTransform* rect = r.Get()) rect->driven_ = DrivenRectProperties::None;
  }
  rects_.clear();
}

// Runs no layout itself: it marks the transform as changed, so several setters can be called in a
// row, and sizes read before the next rebuild are still the old ones.
void LayoutRebuilder::MarkForRebuild(const Component& component) { component.GetTransform().MarkChanged(); }

}  // namespace cairn::engine
