#pragma once
// What the tween shortcuts of widgets animate. The screens' widgets (images, texts, canvas
// groups, rectangle transforms) implement these; tests and other code may implement them too.
// A target that is also an engine object links its tweens to itself: they are killed once the
// object is destroyed.

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace cairn::engine {

// Something with a colour: images, texts, sprites. A fade changes only the alpha.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

// Something with one alpha of its own: canvas groups.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

// A filled picture: how much of it shows, 0..1.
class FillTarget {
 public:
  virtual ~FillTarget() = default;
  virtual float GetFillAmount() const = 0;
  virtual void SetFillAmount(float amount) = 0;
};

// A rectangle placed by its anchored position (the pivot's offset from its anchors).
class AnchoredTarget {
 public:
  virtual ~AnchoredTarget() = default;
  virtual Vector2 GetAnchoredPosition() const = 0;
  virtual void SetAnchoredPosition(Vector2 position) = 0;
};

}  // namespace cairn::engine
