#pragma once
// A slider: a value between a minimum and a maximum (whole numbers when asked), shown by a fill
// rectangle that grows from the start edge and a handle placed at the value, both through
// their anchors. A press or drag of the pointer within it sets the value from where the pointer
// lies along its own rectangle, while interactable.

#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class RectTransform;

class Slider : public Selectable, public PointerDownHandler, public InitializePotentialDragHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Slider() = default;
  // A copy has no listeners; its rectangles are looked up again by the copy's owner.
  Slider(const Slider& original);

  float MinValue() const { return min_; }
  void SetMinValue(float value);
  float MaxValue() const { return max_; }
  void SetMaxValue(float value);
  bool WholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool value);
  // Clamped into the range (and rounded for whole numbers); tells the listeners on a change.
  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum (0 for an empty range).
  float NormalizedValue() const;
  void SetNormalizedValue(float value);
  UiEvent<float>& OnValueChanged() { return onValueChanged_; }

  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  RectTransform* FillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rect);


  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screenPoint);
  int Axis() const;
  bool Reversed() const;

  UiEvent<float> onValueChanged_;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  Direction direction_ = Direction::LeftToRight;
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_ = false;
};

}  // namespace cairn::engine
