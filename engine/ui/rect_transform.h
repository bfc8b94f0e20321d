#pragma once
// The UI tree. Every element of a screen has a RectTransform beside its transform: a rectangle
// placed within its parent's rectangle by anchors (fractions of the parent's rectangle), a pivot
// (a fraction of its own rectangle) and the pivot's offset from the anchors (the anchored
// position). Its size is the anchors' span of the parent plus the size delta.
//
// The rectangle drives the transform: every change sets the local position of its own transform
// (x, y; z is kept) and of the rectangles below it, so world positions and corners are always
// current. Under an overlay canvas world positions are screen pixels. A change of a rectangle
// counts as a change of its transform (Transform::ChangeStamp), and the world corners are kept
// until the transform or one above it changes.
//
// When a rectangle's size changes (its own setters, a layout, or a rectangle above it), the
// enabled RectSizeListener components on its object hear it at once, after the rectangle and
// before those below it are placed anew. A layout that sets a rectangle's properties marks them
// as driven by it (layout.h's DrivenRectTracker), so that nobody sets them by hand.

#include <array>
#include <cstdint>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_targets.h"

namespace cairn::engine {

class GameObject;
class World;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The properties of a rectangle that a layout may drive: flags.
enum class DrivenRectProperties : std::uint16_t {
  None = 0,
  AnchorMinX = 1 << 0,
  AnchorMinY = 1 << 1,
  AnchorMaxX = 1 << 2,
  AnchorMaxY = 1 << 3,
  AnchoredPositionX = 1 << 4,
  AnchoredPositionY = 1 << 5,
  SizeDeltaX = 1 << 6,
  SizeDeltaY = 1 << 7,
  PivotX = 1 << 8,
  PivotY = 1 << 9,
};
constexpr DrivenRectProperties operator|(DrivenRectProperties a, DrivenRectProperties b) {
  return static_cast<DrivenRectProperties>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool HasAny(DrivenRectProperties set, DrivenRectProperties of) {
  return (static_cast<std::uint16_t>(set) & static_cast<std::uint16_t>(of)) != 0;
}

// A component that hears its rectangle's size change (see above).
class RectSizeListener {
 public:
  virtual ~RectSizeListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform final : public Component, public AnchoredTarget {
 public:
  // Looked up on the same objects all the time (parents' rectangles, layouts, graphics).
  static constexpr bool CachedLookup = true;

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  Vector2 GetAnchoredPosition() const override { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 position) override;
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size);
  // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's
  // from the upper-right anchor. Setting one moves that corner only.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 offset);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 offset);
  // Sizes the rectangle on one axis, keeping its anchors and pivot.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle in its own transform's space: the pivot is the origin.
  Rect GetRect() const;
  Vector2 Size() const;
  // The parent's rectangle, or null at the top of the UI tree.
  RectTransform* ParentRect() const;
  // Lower left, upper left, upper right, lower right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The world corners' bounds on x and y: screen pixels under an overlay canvas.
  Rect WorldRect() const;

  // Sets the transform's local position from the anchors, and the same below.
  void Apply();

  // What layouts drive on it now (DrivenRectTracker keeps it).
  DrivenRectProperties Driven() const { return driven_; }

 private:
  friend class Canvas;
  friend class LayoutGroup;
  friend class DrivenRectTracker;
  // Tells the size listeners when the size differs from the last one seen.
  void NoticeSize();
  // A layout's (or a canvas's) placement, applied once.
  void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  // The world corners as last worked out, at the world's change clock then.
  mutable std::array<Vector3, 4> corners_{};
  mutable std::uint64_t cornersAt_ = 0;
  mutable bool cornersKnown_ = false;
  Vector2 lastSize_;
  bool sizeKnown_ = false;
  DrivenRectProperties driven_ = DrivenRectProperties::None;
};

namespace ui {
// A new UI element (an object with a RectTransform) under parent.
RectTransform& CreateElement(World& world, std::string name, Transform* parent);
RectTransform& CreateElement(RectTransform& parent, std::string name);
}  // namespace ui

}  // namespace cairn::engine
