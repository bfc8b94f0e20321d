/*
 * Sizes rects from other rects: from the sum of a list of sources, from layout sizes, or from
 * where the last child ends; one helper goes the other way and copies a rect's size into a layout
 * element. The enable hooks and mode setters only mark the object for a rebuild, and the Fit
 * methods do the resizing. Each Fit registers the properties it drives with its tracker before it
 * writes them.
 */
#include "client/ui/widgets/layout_size_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cairn {

namespace {

using engine::DrivenRectProperties;
using engine::RectAxis;
using engine::RectTransform;

float Along(engine::Vector2 v, RectAxis axis) { return axis == RectAxis::Horizontal ? v.x : v.y; }

DrivenRectProperties SizeOn(RectAxis axis) {
  return axis == RectAxis::Horizontal ? DrivenRectProperties::SizeDeltaX : DrivenRectProperties::SizeDeltaY;
}

// The sources' sizes relative to their anchors (their size deltas) along the axis; a source
// that is gone counts nothing.
float SummedSize(const std::vector<engine::Ref<RectTransform>>& sources, RectAxis axis) {
  float sum = 0.0f;
  for (const engine::Ref<RectTransform>& source : sources) {
    if (const RectTransform* r = source.Get()) sum += Along(r->SizeDelta(), axis);
  }
  return sum;
}

}  // namespace

namespace ui_utils {

void SizeCopySimple::Fit() {
  tracker_.Clear();
  RectTransform& rect = GetGameObject().GetOrAddComponent<RectTransform>();
  tracker_.Add(rect, SizeOn(axis));
  // With no sources the size is left alone, and minSize does not apply either. A list whose
  // sources are all gone is different: it sums to 0 and takes minSize.
  if (copyFrom.empty()) return;
  // Sources of 80 and 50 with a minimum of 100 give 130; the 80 alone gives 100. A stretched
  // source counts by its size delta, so one inset by 20 in total takes 20 away.
  rect.SetSizeWithCurrentAnchors(axis, std::max(SummedSize(copyFrom, axis), Along(minSize, axis)));
}

}  // namespace ui_utils

void SizeCopyWIP::OnEnable() {
  if (GetGameObject().ActiveInHierarchy()) engine::LayoutRebuilder::MarkForRebuild(*this);
}

void SizeCopyWIP::Fit(RectAxis pass) {
  // Returns before the tracker is cleared, so the pass for the other axis leaves the registered
  // property in place.
  if (pass != axis) return;
  tracker_.Clear();
  RectTransform& rect = GetGameObject().GetOrAddComponent<RectTransform>();
  tracker_.Add(rect, SizeOn(axis));
  // Has no minimum and no check for an empty list, unlike SizeCopySimple: without sources the rect
  // shrinks to 0.
  rect.SetSizeWithCurrentAnchors(axis, SummedSize(copyFrom, axis));
}

void ContentSizeFitterModified::SetHorizontalFit(FitMode mode) {
  // Only stored here; the size changes when the marked rebuild reaches Fit.
  m_HorizontalFit = mode;
  engine::LayoutRebuilder::MarkForRebuild(*this);
}

void ContentSizeFitterModified::SetVerticalFit(FitMode mode) {
  m_VerticalFit = mode;
  engine::LayoutRebuilder::MarkForRebuild(*this);
}

void ContentSizeFitterModified::OnEnable() { engine::LayoutRebuilder::MarkForRebuild(*this); }

void ContentSizeFitterModified::Fit(int axis) {
  tracker_.Clear();
  const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  // An unconstrained axis keeps both its size and its anchors.
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = GetGameObject().GetOrAddComponent<RectTransform>();
  tracker_.Add(rect, axis == 0 ? DrivenRectProperties::SizeDeltaX | DrivenRectProperties::AnchorMaxX
                               : DrivenRectProperties::SizeDeltaY | DrivenRectProperties::AnchorMaxY);
  // A fixed size along the axis: the upper anchor on the lower one.
  engine::Vector2 anchorMax = rect.AnchorMax();
  if (axis == 0) {
    anchorMax.x = rect.AnchorMin().x;
  } else {
    anchorMax.y = rect.AnchorMin().y;
  }
  // Has to come before the size is set: once the anchors meet, the size no longer depends on the
  // parent's.
  rect.SetAnchorMax(anchorMax);
  if (axis == 0) {
    const float width = mode == FitMode::MinSize ? engine::layout::MinSize(rect, 0) : engine::layout::PreferredSize(rect, 0);
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, width);
    return;
  }
  // The container's children stack downwards from its top: it reaches the bottom of the last.
  // Without children the height stays as it is.
  const RectTransform* last = nullptr;
  // Takes the last child in sibling order, not the lowest one, and counts inactive children too.
  // Children must therefore be ordered from top to bottom.
  for (engine::Transform* child : rect.GetTransform().Children()) {
    if (auto* r = child->GetGameObject().GetComponent<RectTransform>()) last = r;
  }
  if (last == nullptr) return;
  // The distance down to the child's pivot plus the part of the child below it: at y = -300, 100
  // high with its pivot at 0.5, the height is 350. This holds for children anchored to the
  // container's top.
  const float height = std::fabs(last->GetAnchoredPosition().y) + last->Size().y * last->Pivot().y;
  rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
}

namespace simple_ui::utils {

void GroupLayoutElementSizeUpdater::Awake() {
  _rect = GetGameObject().GetComponent<RectTransform>();
  // A reference already set wins over the element on the same object.
  if (!_element.Get()) _element = GetGameObject().GetComponent<engine::LayoutElement>();
  if (const engine::LayoutElement* element = _element.Get()) {
    // The parent of the element, not of this object, is the group to be laid out again. Without
    // one, UpdateElement still writes the preferred size but rebuilds nothing.
    if (engine::Transform* parent = element->GetTransform().Parent()) _parentRect = parent->GetGameObject().GetComponent<RectTransform>();
  }
}

void GroupLayoutElementSizeUpdater::UpdateElement() {
  engine::LayoutElement* element = _element.Get();
  const RectTransform* rect = _rect.Get();
  // The forced rebuild below can change this rect and lead back here; the flag ends such a nested
  // call at once instead of letting it recurse.
  if (updating_ || element == nullptr || rect == nullptr) return;
  updating_ = true;
  // Lowers the flag on every way out of the scope, an exception included; left up, it would block
  // all later updates.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updating_};
  const engine::Vector2 size = rect->Size();
  element->SetPreferredHeight(size.y);
  element->SetPreferredWidth(size.x);
  if (RectTransform* parent = _parentRect.Get()) {
    engine::LayoutRebuilder::MarkForRebuild(*parent);
    // Rebuilds right away, so the parent's layout already reflects the new preferred size when
    // this method returns.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  }
}

}  // namespace simple_ui::utils

}  // namespace cairn
