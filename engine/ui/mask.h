#pragma once
// Masks: an enabled Mask or RectMask2D clips everything below its object to its rectangle, for
// drawing and for pointer rays alike, so the rows of a scroll view that lie outside its viewport
// neither show nor take taps. A Mask can hide its own graphic and still clip; nested masks clip
// to the overlap of their rectangles. The masking object itself is not clipped by its own mask.

#include <optional>

#include "engine/math/shapes.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class GameObject;

class Mask final : public Behaviour {
 public:
  Mask() = default;
  Mask(const Mask&) = default;

  // Whether the graphic on the mask's object is drawn (it clips either way).
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

 private:
  bool showMaskGraphic_ = true;
};

class RectMask2D final : public Behaviour {
 public:
  RectMask2D() = default;
  RectMask2D(const RectMask2D&) = default;
};

namespace ui {
// The screen rectangle the masks above the object leave it (the overlap of their world
// rectangles), or nothing when no mask clips it. An empty overlap is a rectangle of no size.
std::optional<Rect> ClipRect(const GameObject& object);
// Whether the screen point lies within what the masks above the object leave it.
bool PassesMasks(const GameObject& object, Vector2 screenPoint);
}  // namespace ui

}  // namespace cairn::engine
