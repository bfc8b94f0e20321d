/*
 * Turns pointer positions and values set by code into one stored value, and mirrors it in the
 * anchors of the fill and the handle. A press or drag becomes a 0..1 share of the slider's own
 * rectangle, then a value in the range, and ends in Set, which clamps, rounds, stores, redraws and
 * notifies in that order. A change of range or rounding passes the current value through Set
 * again, so it too can notify listeners.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cairn::engine {

Slider::Slider(const Slider& original)
    : Selectable(original),
      fill_(original.fill_),
      handle_(original.handle_),
      direction_(original.direction_),
      min_(original.min_),
      max_(original.max_),
      value_(original.value_),
      whole_(original.whole_) {}

void Slider::SetMinValue(float value) {
  min_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  max_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  whole_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

// Also holds for a range whose min_ is above max_: from 10 down to 0, the value 2 gives -8 / -10 =
// 0.8.
float Slider::NormalizedValue() const {
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(min_ + (max_ - min_) * value); }

void Slider::Set(float value, bool notify) {
  // NaN passes through std::clamp and equals nothing, so it would be stored and count as a change
  // every time.
  if (std::isnan(value)) return;
  // std::clamp needs the lower bound first, and min_ may be above max_.
  float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (whole_) v = std::nearbyint(v);
  // The anchors still need refreshing, as the range may have changed around the same value: 5 sits
  // at 0.5 in 0..10 but at 0.25 in 0..20.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  // Stored before the listeners run, so one that reads Value() sees the new value.
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(v);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = rect;
  UpdateVisuals();
}

int Slider::Axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }

bool Slider::Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const int axis = Axis();
  const auto withAxis = [axis](Vector2 v, float value) {
    (axis == 0 ? v.x : v.y) = value;
    return v;
  };
  if (RectTransform* fill = fill_.Get()) {
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    if (Reversed()) {
      // With n at 0.25 the fill spans 0.75 to 1, growing from the high edge.
      anchorMin = withAxis(anchorMin, 1.0f - n);
    } else {
      anchorMax = withAxis(anchorMax, n);
    }
    fill->SetAnchorMin(anchorMin);
    fill->SetAnchorMax(anchorMax);
  }
  if (RectTransform* handle = handle_.Get()) {
    const float at = Reversed() ? 1.0f - n : n;
    Vector2 anchorMin = withAxis(handle->AnchorMin(), at);
    Vector2 anchorMax = withAxis(handle->AnchorMax(), at);
    if (axis == 0) {
      anchorMin.y = 0.0f;
      anchorMax.y = 1.0f;
    } else {
      anchorMin.x = 0.0f;
      anchorMax.x = 1.0f;
    }
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
  }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
  const Rect r = GetGameObject().GetOrAddComponent<RectTransform>().WorldRect();
  const float length = Axis() == 0 ? r.width : r.height;
  // A rectangle without length gives no share to divide by, so the value stays.
  if (length <= 0.0f) return;
  // On a rectangle from x 100, 200 wide, a pointer at 150 gives 0.25, or 0.75 when reversed.
  float n = std::clamp(((Axis() == 0 ? screenPoint.x - r.x : screenPoint.y - r.y)) / length, 0.0f, 1.0f);
  if (Reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsInteractable()) return;
  SetFromPointer(data.Position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  // A slider follows the finger at once, not past a threshold.
  data.UseDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.Button != PointerButton::Left || !IsInteractable()) return;
  SetFromPointer(data.Position);
}

}  // namespace cairn::engine
