/*
 * Places a rectangle against its parent's by anchors, pivot, size delta and anchored position, and
 * derives its size, local position and world corners. Every setter stores its values and ends in
 * Apply, which stamps the transform, sets the local position, tells listeners of a new size and
 * goes on to the children. Sizes are worked out up the parent chain on each call, while world
 * corners are kept until a transform stamp shows a change.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {

void RectTransform::SetAnchorMin(Vector2 anchor) {
  anchorMin_ = anchor;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
  anchorMax_ = anchor;
  Apply();
}
void RectTransform::SetPivot(Vector2 pivot) {
  pivot_ = pivot;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchoredPosition_ = position;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 size) {
  sizeDelta_ = size;
  Apply();
}

void RectTransform::Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  sizeDelta_ = sizeDelta;
  anchoredPosition_ = anchoredPosition;
  // One Apply for all four values, so listeners and children do not meet a half-placed rectangle.
  Apply();
}

Vector2 RectTransform::OffsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::OffsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}
void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 current = OffsetMin();
  const Vector2 d{offset.x - current.x, offset.y - current.y};
  // The opposite corner stays put. Moving the offset from -45 to -25 makes d 20: the delta goes
  // from 100 to 80, the position from 5 to 15 at pivot 0.5, and OffsetMax is still 55.
  sizeDelta_ = {sizeDelta_.x - d.x, sizeDelta_.y - d.y};
  anchoredPosition_ = {anchoredPosition_.x + d.x * (1.0f - pivot_.x), anchoredPosition_.y + d.y * (1.0f - pivot_.y)};
  Apply();
}
void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 current = OffsetMax();
  const Vector2 d{offset.x - current.x, offset.y - current.y};
  sizeDelta_ = {sizeDelta_.x + d.x, sizeDelta_.y + d.y};
  anchoredPosition_ = {anchoredPosition_.x + d.x * pivot_.x, anchoredPosition_.y + d.y * pivot_.y};
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  if (axis == RectAxis::Horizontal) {
    // With a parent 200 wide, anchors 0 and 1 and a wanted size of 150, the delta is -50. It fits
    // the parent's present size only: a later change there changes this size again.
    sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  Apply();
}

// Looks at the direct parent only. A parent without a RectTransform ends the chain, and sizes
// below it count from zero.
RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::GetRect() const {
  const Vector2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Transform& t = GetTransform();
  // The rectangle and its size come from this rectangle and those above, whose changes all
  // stamp their transforms.
  if (cornersKnown_ && t.HierarchyChangeStamp() <= cornersAt_) return corners_;
  const Rect r = GetRect();
  corners_ = {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
              t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
  cornersAt_ = GetWorld().TransformChangeClock();
  cornersKnown_ = true;
  return corners_;
}

// The upright bounds of the corners, so a rotated rectangle gets a larger box than its own: a
// square of 100 turned by 45 degrees gives about 141.
Rect RectTransform::WorldRect() const {
  const auto corners = GetWorldCorners();
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

void RectTransform::Apply() {
  // Stamped even where the position stays the same, since a new size alone must make the kept
  // corners stale, here and below.
  GetTransform().MarkChanged();
  if (const RectTransform* parent = ParentRect()) {
    const Rect p = parent->GetRect();
    // The point between the anchors that the pivot picks: a parent from -100 with width 200,
    // anchors 0 and 1 and pivot 0.25 give -50.
    const Vector2 reference{p.x + p.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                            p.y + p.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    Transform& t = GetTransform();
    t.SetLocalPosition({reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, t.LocalPosition().z});
  }
  NoticeSize();
  // Children come last because their places depend on this rectangle's size. The walk does not go
  // below a child without a RectTransform.
  for (Transform* child : GetTransform().Children()) {
    if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) rect->Apply();
  }
}

void RectTransform::NoticeSize() {
  const Vector2 size = Size();
  // The first call only records the size. It is stored before listeners run, so a listener that
  // applies the same size again does not set off another round.
  const bool changed = sizeKnown_ && !(size == lastSize_);
  lastSize_ = size;
  sizeKnown_ = true;
  if (!changed) return;
  GameObject& object = GetGameObject();
  if (!object.ActiveInHierarchy()) return;
  // A listener may change the object's components; the ones there now hear it.
  std::vector<Ref<Component>> listeners;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (ComponentCast<RectSizeListener>(c) != nullptr) listeners.emplace_back(&c);
  }
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (c == nullptr) continue;
    if (auto* behaviour = ComponentCast<Behaviour>(*c); behaviour && !behaviour->IsActiveAndEnabled()) continue;
    ComponentCast<RectSizeListener>(*c)->OnRectTransformDimensionsChange();
  }
}

namespace ui {
RectTransform& CreateElement(World& world, std::string name, Transform* parent) {
  GameObject& object = world.CreateObject(std::move(name), parent);
  RectTransform& rect = object.AddComponent<RectTransform>();
  // Places the new element and records its first size, so that the next change of size reaches
  // listeners.
  rect.Apply();
  return rect;
}
RectTransform& CreateElement(RectTransform& parent, std::string name) {
  return CreateElement(parent.GetWorld(), std::move(name), &parent.GetTransform());
}
}  // namespace ui

}  // namespace cairn::engine
