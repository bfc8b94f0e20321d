#pragma once
// Colour gradients: colour keys and alpha keys over 0..1, evaluated apart and put together.
// Blending runs straight between the two keys around a time; the fixed mode holds each key's
// value from its time up to the next key (the first key's value before it). Outside the keys
// the nearest key holds. Without colour keys the colour is white, without alpha keys alpha 1.

#include <vector>

#include "engine/math/color.h"

namespace cairn::engine {

struct GradientColorKey {
  Color color;  // its alpha is not used
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);

  Color Evaluate(float time) const;
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  GradientMode Mode() const { return mode_; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace cairn::engine
