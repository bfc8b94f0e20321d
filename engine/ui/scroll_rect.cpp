/*
 * Turns pointer drags, glide and spring-back into the anchored position of a content rect, and
 * keeps scroll bars in step with it. Drag events record a start and move the content from it;
 * LateUpdate then measures the drag's velocity, or glides and springs once it ends, and reports
 * any change of position through Refresh. Bars work both ways: moving one calls SetNormalizedOn,
 * while UpdateBars writes the view's state back under the updatingBars_ flag, so the two do not
 * chase each other. View and content are compared in the units of the content's parent, so
 * differences between their bounds can be added straight to the anchored position.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

namespace {
// Axis 0 is x and any other is y, so the same code serves both directions.
float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// A critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite for a smoothing time of zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    // The output now equals the target, so this leaves no velocity to carry past it.
    velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
  }
  return output;
}

// How far a drag overstretched by `over` shows: less and less as it grows, never a viewport.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // In a view of 200, an overstretch of 100 shows as about 43 and one of 1000 as about 147. The
  // sign of the overstretch is kept.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

// ---- scroll bar ----

Scrollbar::Scrollbar(const Scrollbar& original)
    : Selectable(original),
      handle_(original.handle_),
      direction_(original.direction_),
      value_(original.value_),
      size_(original.size_),
      steps_(original.steps_) {}

// The new value and the handle are in place before listeners run, and they run only if the snapped
// value differs. NaN leaves everything as it was.
void Scrollbar::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  float v = std::clamp(value, 0.0f, 1.0f);
  // Snaps to evenly spaced stops with both ends included: with 5 steps, 0.6 becomes 2.4 of 4,
  // rounds to 2 and gives 0.5. With 0 or 1 step the value stays continuous.
  if (steps_ > 1) v = std::nearbyint(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(v);
}

void Scrollbar::SetSize(float size) {
  size_ = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  steps_ = std::max(steps, 0);
  // Passes the current value through the snapping again, so listeners hear of it if the new steps
  // move it.
  Set(value_, true);
}

void Scrollbar::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  handle_ = rect;
  UpdateVisuals();
}

int Scrollbar::Axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

// Places the handle by its anchors alone, as fractions of its parent; across the axis it spans the
// whole parent. Value 0.25 with size 0.2 starts at 0.25 * 0.8 = 0.2 and ends at 0.4; reversed, it
// runs from 0.6 to 0.8.
void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handle_.Get();
  if (!handle) return;
  const int axis = Axis();
  float start = value_ * (1.0f - size_);
  if (Reversed()) start = 1.0f - start - size_;
  Vector2 anchorMin{0.0f, 0.0f};
  Vector2 anchorMax{1.0f, 1.0f};
  On(anchorMin, axis) = start;
  On(anchorMax, axis) = start + size_;
  handle->SetAnchorMin(anchorMin);
  handle->SetAnchorMax(anchorMax);
}

// Finds the value that puts the handle's centre under the pointer, less the grab offset. On a
// track of 200 with size 0.25 the handle is 50 long and has 150 to travel; a pointer 100 along
// gives (100 - 25) / 150 = 0.5.
void Scrollbar::SetFromPointer(Vector2 screenPoint) {
  RectTransform* handle = handle_.Get();
  RectTransform* area = handle ? handle->ParentRect() : nullptr;
  if (!area) return;
  const int axis = Axis();
  const Rect r = area->WorldRect();
  const float length = axis == 0 ? r.width : r.height;
  const float handleLength = length * size_;
  const float remaining = length - handleLength;
  // A handle as long as its track has nowhere to go, and the division below would be by zero.
  if (remaining <= 0.0f) return;
  const float centre = On(screenPoint, axis) - (axis == 0 ? r.x : r.y) - grabOffset_;
  float v = (centre - handleLength / 2.0f) / remaining;
  if (Reversed()) v = 1.0f - v;
  SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsInteractable() || !handle_.Get()) return;
  const Rect h = handle_.Get()->WorldRect();
  if (Inside(h, data.Position)) {
    // Remembers where on the handle it was grabbed, so that dragging does not make its centre jump
    // to the pointer. A press beside the handle does bring the centre there.
    grabOffset_ = On(data.Position, Axis()) - On(h.Center(), Axis());
    return;
  }
  grabOffset_ = 0.0f;
  SetFromPointer(data.Position);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.UseDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsInteractable() || !handle_.Get()) return;
  const Rect h = handle_.Get()->WorldRect();
  // Measured from the press, not from where the pointer is by now. The handle may have moved
  // since, if the press landed on the track, and near an end its centre cannot reach the pointer.
  grabOffset_ = Inside(h, data.PressPosition) ? On(data.PressPosition, Axis()) - On(h.Center(), Axis()) : 0.0f;
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsInteractable()) return;
  SetFromPointer(data.Position);
}

// ---- scroll view ----

ScrollRect::ScrollRect(const ScrollRect& original)
    : Behaviour(original),
      content_(original.content_),
      viewport_(original.viewport_),
      horizontalBar_(original.horizontalBar_),
      verticalBar_(original.verticalBar_),
      horizontalVisibility_(original.horizontalVisibility_),
      verticalVisibility_(original.verticalVisibility_),
      horizontal_(original.horizontal_),
      vertical_(original.vertical_),
      movementType_(original.movementType_),
      elasticity_(original.elasticity_),
      inertia_(original.inertia_),
      decelerationRate_(original.decelerationRate_) {}

// Without a viewport the view's own object serves, and is given a RectTransform if it has none,
// even though the method is const.
RectTransform& ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport_.Get()) return *v;
  return GetGameObject().GetOrAddComponent<RectTransform>();
}

void ScrollRect::SetElasticity(float seconds) { elasticity_ = std::isfinite(seconds) ? std::max(seconds, 0.0001f) : 0.1f; }

// The rate is the share of velocity left after a second: 0 ends a glide at once, 1 never slows it.
void ScrollRect::SetDecelerationRate(float rate) { decelerationRate_ = std::isnan(rate) ? 0.0f : std::clamp(rate, 0.0f, 1.0f); }

// World units per unit of the content's anchored position, taken from the x scale for both axes. A
// scale of zero or less counts as 1, so callers can divide by it.
float ScrollRect::UnitScale() const {
  const RectTransform* content = content_.Get();
  const Transform* parent = content ? content->GetTransform().Parent() : nullptr;
  const float s = parent ? parent->LossyScale().x : 1.0f;
  return s > 0.0f ? s : 1.0f;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const float s = UnitScale();
  const Rect r = ViewRect().WorldRect();
  return {{r.x / s, r.y / s}, {(r.x + r.width) / s, (r.y + r.height) / s}};
}

// Content smaller than the view is padded to the view's size about its pivot, so it rests against
// the side its pivot names. With a view of 300, content of 100 and a pivot of 1, the low edge
// drops by 200 and the high edge stays.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* content = content_.Get();
  if (!content) return {};
  const float s = UnitScale();
  const Rect r = content->WorldRect();
  Bounds b{{r.x / s, r.y / s}, {(r.x + r.width) / s, (r.y + r.height) / s}};
  const Vector2 view = ViewBounds().Size();
  const Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float diff = On(view, axis) - On(b.Size(), axis);
    if (diff <= 0.0f) continue;
    On(b.Min, axis) -= diff * On(pivot, axis);
    On(b.Max, axis) += diff * (1.0f - On(pivot, axis));
  }
  return b;
}

// The correction that makes the content cover the view again after moving by delta. With a view of
// 0 to 100, content from -50 to 150 and a delta of 70, the low edge lands on 20 and the result is
// -20. It is zero on an axis that does not scroll, and for unrestricted movement.
Vector2 ScrollRect::Offset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted || !content_.Get()) return offset;
  const Bounds view = ViewBounds();
  const Bounds content = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    const float min = On(content.Min, axis) + On(delta, axis);
    const float max = On(content.Max, axis) + On(delta, axis);
    // The padded content is at least as large as the view, so a gap can open on one side only.
    if (min > On(view.Min, axis)) {
      On(offset, axis) = On(view.Min, axis) - min;
    } else if (max < On(view.Max, axis)) {
      On(offset, axis) = On(view.Max, axis) - max;
    }
  }
  return offset;
}

// 0 when the low edges meet, 1 when the high edges do: a view of 0 to 100 over content from -50 to
// 150 hides 100 and gives 0.5. Overstretched content gives values outside that range.
float ScrollRect::NormalizedOn(int axis) const {
  if (!content_.Get()) return 0.0f;
  const Bounds view = ViewBounds();
  const Bounds content = ContentBounds();
  const float hidden = On(content.Size(), axis) - On(view.Size(), axis);
  if (hidden <= 0.0f) return On(view.Min, axis) > On(content.Min, axis) ? 1.0f : 0.0f;
  return (On(view.Min, axis) - On(content.Min, axis)) / hidden;
}

// The inverse of NormalizedOn. The value is not clamped here, and a move under 0.01 units is
// dropped without telling listeners.
void ScrollRect::SetNormalizedOn(int axis, float value) {
  RectTransform* content = content_.Get();
  if (!content || std::isnan(value)) return;
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  const float hidden = On(bounds.Size(), axis) - On(view.Size(), axis);
  const float wantedMin = On(view.Min, axis) - value * hidden;
  const float delta = wantedMin - On(bounds.Min, axis);
  if (std::fabs(delta) < 0.01f) return;
  Vector2 position = content->GetAnchoredPosition();
  On(position, axis) += delta;
  SetContentPosition(position);
  // An old glide would otherwise carry the content away from the position just set.
  velocity_ = {};
  Refresh();
}

// The axes move one after the other, so listeners may be called twice, first with only x changed.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedOn(0, position.x);
  SetNormalizedOn(1, position.y);
}

// Drags, glides and bars all move the content through here, which is what holds a locked axis
// still.
void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (!content) return;
  Vector2 current = content->GetAnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position.x != current.x || position.y != current.y) content->SetAnchoredPosition(position);
}

// The old listener has to go before the slot is overwritten, as the slot is what leads to the old
// bar. A listener id of 0 means not bound.
void ScrollRect::Bind(Ref<Scrollbar>& slot, UiEvent<float>::Id& listener, Scrollbar* bar, int axis) {
  if (Scrollbar* old = slot.Get(); old && listener != 0) old->OnValueChanged().RemoveListener(listener);
  listener = 0;
  slot = bar;
  if (!bar) return;
  // The callback holds a Ref instead of a bare this, since the bar may outlive the view.
  Ref<ScrollRect> self(this);
  listener = bar->OnValueChanged().AddListener([self, axis](float value) {
    ScrollRect* view = self.Get();
    if (view && !view->updatingBars_) view->SetNormalizedOn(axis, value);
  });
  UpdateBars();
}

void ScrollRect::UpdateBars() {
  if (!content_.Get()) return;
  updatingBars_ = true;
  const Bounds view = ViewBounds();
  const Bounds content = ContentBounds();
  const RectTransform* raw = content_.Get();
  const float s = UnitScale();
  const Rect rawRect = raw->WorldRect();
  const Vector2 rawSize{rawRect.width / s, rawRect.height / s};
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = (axis == 0 ? horizontalBar_ : verticalBar_).Get();
    if (!bar) continue;
    const ScrollbarVisibility visibility = axis == 0 ? horizontalVisibility_ : verticalVisibility_;
    if (visibility == ScrollbarVisibility::AutoHide) {
      // The slack keeps rounding from showing a bar for content that just fits.
      const bool needed = On(rawSize, axis) > On(view.Size(), axis) + 0.01f;
      if (bar->GetGameObject().ActiveSelf() != needed) bar->GetGameObject().SetActive(needed);
    }
    const float contentSize = On(content.Size(), axis);
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25. Content of
    // no size fills the track.
    bar->SetSize(contentSize > 0.0f ? std::clamp(On(view.Size(), axis) / contentSize, 0.0f, 1.0f) : 1.0f);
    bar->SetValueWithoutNotify(NormalizedOn(axis));
  }
  updatingBars_ = false;
}

// The position is recorded before listeners run, so LateUpdate does not report the same move
// again, yet still notices one made by a listener.
void ScrollRect::Refresh() {
  UpdateBars();
  if (RectTransform* content = content_.Get()) {
    previousPosition_ = content->GetAnchoredPosition();
    hasPrevious_ = true;
  }
  onValueChanged_.Invoke(NormalizedPosition());
}

void ScrollRect::OnEnable() {
  // A copied view's bars (copies themselves, or the originals) hear it afresh.
  if (horizontalBar_.Get() && horizontalBarListener_ == 0) Bind(horizontalBar_, horizontalBarListener_, horizontalBar_.Get(), 0);
  // The id outlives a disable, so enabling the view again does not add a second listener.
  if (verticalBar_.Get() && verticalBarListener_ == 0) Bind(verticalBar_, verticalBarListener_, verticalBar_.Get(), 1);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.Button != PointerButton::Left) return;
  // A finger put down on a gliding list stops it.
  velocity_ = {};
}

// OnDrag works from these two starting points and not from the last event, so a stretched drag
// returns along the same path.
void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsActiveAndEnabled() || !content_.Get()) return;
  dragging_ = true;
  pointerStart_ = data.Position;
  contentStart_ = content_.Get()->GetAnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* content = content_.Get();
  if (!dragging_ || data.Button != PointerButton::Left || !IsActiveAndEnabled() || !content) return;
  const float s = UnitScale();
  Vector2 position{contentStart_.x + (data.Position.x - pointerStart_.x) / s,
                   contentStart_.y + (data.Position.y - pointerStart_.y) / s};
  const Vector2 current = content->GetAnchoredPosition();
  // The bounds come from where the content is now, so Offset needs the step from there, not the
  // whole drag.
  const Vector2 offset = Offset({position.x - current.x, position.y - current.y});
  if (movementType_ == MovementType::Clamped) {
    position = {position.x + offset.x, position.y + offset.y};
  } else if (movementType_ == MovementType::Elastic) {
    const Vector2 view = ViewBounds().Size();
    for (int axis = 0; axis < 2; ++axis) {
      const float over = On(offset, axis);
      // Adding the offset alone would stop at the edge; taking off the rubber part leaves some
      // stretch. In a view of 200, a pull 100 past the edge has an offset of -100 and ends about
      // 43 past it.
      if (over != 0.0f) On(position, axis) += over - RubberDelta(over, On(view, axis));
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.Button != PointerButton::Left) return;
  // The velocity is kept, and LateUpdate glides on with it.
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (!content) return;
  // Unscaled time keeps lists moving while the game's time is slowed or stopped.
  const float dt = GetWorld().Time().UnscaledDeltaTime();
  const Vector2 offset = Offset({});
  Vector2 position = content->GetAnchoredPosition();
  if (!dragging_ && dt > 0.0f && (offset.x != 0.0f || offset.y != 0.0f || velocity_.x != 0.0f || velocity_.y != 0.0f)) {
    for (int axis = 0; axis < 2; ++axis) {
      float& v = On(velocity_, axis);
      if (!(axis == 0 ? horizontal_ : vertical_)) {
        v = 0.0f;
        continue;
      }
      if (movementType_ == MovementType::Elastic && On(offset, axis) != 0.0f) {
        On(position, axis) = SmoothDamp(On(position, axis), On(position, axis) + On(offset, axis), v, elasticity_, dt);
        // Under one unit a second counts as at rest; while an offset remains, the spring sets off
        // again next frame.
        if (std::fabs(v) < 1.0f) v = 0.0f;
      } else if (inertia_) {
        // The power makes the slowing independent of frame rate: at a rate of 0.25, a velocity of
        // 800 is 400 after half a second and 200 after a whole one, however many frames that took.
        v *= std::pow(decelerationRate_, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        On(position, axis) += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      const Vector2 current = content->GetAnchoredPosition();
      // A glide may have run past an edge in this frame; it is put back there and its velocity on
      // that axis dropped.
      const Vector2 back = Offset({position.x - current.x, position.y - current.y});
      position = {position.x + back.x, position.y + back.y};
      if (back.x != 0.0f) velocity_.x = 0.0f;
      if (back.y != 0.0f) velocity_.y = 0.0f;
    }
    SetContentPosition(position);
    // Read again because a locked axis may have refused the move.
    position = content->GetAnchoredPosition();
  }
  if (dragging_ && inertia_ && dt > 0.0f && hasPrevious_) {
    const Vector2 now{(position.x - previousPosition_.x) / dt, (position.y - previousPosition_.y) / dt};
    // Blends towards the latest speed so that one uneven frame does not decide the glide: at 0.02
    // s a fifth of the difference is taken, from 0.1 s on all of it. Holding the pointer still
    // lets the velocity die away.
    const float k = std::min(dt * 10.0f, 1.0f);
    velocity_ = {velocity_.x + (now.x - velocity_.x) * k, velocity_.y + (now.y - velocity_.y) * k};
  }
  // Comparing positions also catches moves made by OnDrag or by other code since the last report.
  if (!hasPrevious_ || position.x != previousPosition_.x || position.y != previousPosition_.y) {
    Refresh();
  } else {
    // The view or content may have changed size without moving, which still alters the handles and
    // whether bars are needed.
    UpdateBars();
  }
}

}  // namespace cairn::engine
