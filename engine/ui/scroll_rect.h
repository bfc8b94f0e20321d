#pragma once
// Scroll bars and scroll views.
//
// A Scrollbar is a value 0..1 shown by a handle whose share of its sliding area is the bar's
// size: the handle's anchors span size along the bar, placed at value × (1 - size). Pressing the
// bar outside the handle moves the handle's centre to the pointer; dragging moves the handle
// with the pointer. Steps (two or more) round the value to that many evenly spaced values.
//
// A ScrollRect moves its content within its viewport (its own rectangle when it has none) by
// drags, on the axes it scrolls. The content's position is its anchored position; the
// normalised position on an axis is 0 with the content's low edge at the viewport's low edge
// (left, bottom) and 1 with its high edge at the viewport's high edge. Content smaller than the
// viewport counts as the viewport's size, kept about its pivot.
//
// Movement beyond the edges: Unrestricted lets it go; Clamped stops at the edges; Elastic lets
// a drag pull the content past an edge against a growing resistance and springs it back over
// about `Elasticity` seconds once released. With inertia the content keeps the drag's velocity
// after release, decelerating by the factor `DecelerationRate` per second. Every time-based
// movement steps by the frame's unscaled time, in the frame's late update.
//
// Scroll bars follow the view (size = the viewport's share of the content, value = the
// normalised position), and moving a bar scrolls the view. A bar that hides itself is active
// only while the content is larger than the viewport on its axis.
//
// The drag handlers are virtual so that a view may hand drags on to other views around it.

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace cairn::engine {

class RectTransform;

class Scrollbar : public Selectable,
                  public PointerDownHandler,
                  public InitializePotentialDragHandler,
                  public BeginDragHandler,
                  public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Scrollbar() = default;
  // A copy has no listeners.
  Scrollbar(const Scrollbar& original);

  // Clamped to 0..1 (and stepped); tells the listeners on a change.
  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The handle's share of the bar, 0..1.
  float Size() const { return size_; }
  void SetSize(float size);
  // 0 or 1: continuous; else the count of values it takes.
  int NumberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps);
  UiEvent<float>& OnValueChanged() { return onValueChanged_; }

  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  // The handle; its parent is the area it slides in.
  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rect);


  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  int Axis() const;
  bool Reversed() const;
  // The value that puts the handle's centre (less the grab offset) at the screen point.
  void SetFromPointer(Vector2 screenPoint);

  UiEvent<float> onValueChanged_;
  Ref<RectTransform> handle_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
  float grabOffset_ = 0.0f;  // pixels from the handle's centre where the drag took it
};

class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  enum class ScrollbarVisibility { Permanent, AutoHide };
  ScrollRect() = default;
  // A copy has no listeners; its rectangles are those of the copied tree.
  ScrollRect(const ScrollRect& original);

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The viewport, or the view's own rectangle when none is set.
  RectTransform& ViewRect() const;
  RectTransform* Viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType GetMovementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  // Seconds an elastic view takes to spring back (about); at least a small positive time.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds);
  bool Inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  // The share of the velocity left after a second, 0..1.
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate);

  // Canvas units per second of the content's parent.
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  // Stops the inertial movement.
  void StopMovement() { velocity_ = {}; }

  Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const { return NormalizedOn(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
  float VerticalNormalizedPosition() const { return NormalizedOn(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }
  // The content's position changed (by any cause); the normalised position.
  UiEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

  Scrollbar* HorizontalScrollbar() const { return horizontalBar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* bar) { Bind(horizontalBar_, horizontalBarListener_, bar, 0); }
  Scrollbar* VerticalScrollbar() const { return verticalBar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* bar) { Bind(verticalBar_, verticalBarListener_, bar, 1); }
  ScrollbarVisibility HorizontalScrollbarVisibility() const { return horizontalVisibility_; }
  void SetHorizontalScrollbarVisibility(ScrollbarVisibility v) { horizontalVisibility_ = v; }
  ScrollbarVisibility VerticalScrollbarVisibility() const { return verticalVisibility_; }
  void SetVerticalScrollbarVisibility(ScrollbarVisibility v) { verticalVisibility_ = v; }

  bool Dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  // Brings the bars and the listeners up to date with the content now (the late update does it
  // every frame).
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 Min;
    Vector2 Max;
    Vector2 Size() const { return {Max.x - Min.x, Max.y - Min.y}; }
  };
  // The viewport's and the content's bounds, in canvas units of the content's parent.
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content, moved by delta, must move back to sit within the viewport.
  Vector2 Offset(Vector2 delta) const;
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float value);
  void SetContentPosition(Vector2 position);
  // Pixels of the screen per canvas unit of the content's parent.
  float UnitScale() const;
  void Bind(Ref<Scrollbar>& slot, UiEvent<float>::Id& listener, Scrollbar* bar, int axis);
  void UpdateBars();

  UiEvent<Vector2> onValueChanged_;
  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Ref<Scrollbar> horizontalBar_;
  Ref<Scrollbar> verticalBar_;
  UiEvent<float>::Id horizontalBarListener_ = 0;
  UiEvent<float>::Id verticalBarListener_ = 0;
  ScrollbarVisibility horizontalVisibility_ = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalVisibility_ = ScrollbarVisibility::Permanent;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
  bool updatingBars_ = false;
};

}  // namespace cairn::engine
