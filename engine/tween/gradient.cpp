/*
 * Evaluates a gradient by sampling its colour keys and alpha keys separately with one template and
 * joining the results. The constructor sorts both lists by time, and Sample relies on that order.
 */
#include "engine/tween/gradient.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

// The keys' value at time: value(key) of each key, blended or held.
template <typename Key, typename Value, typename Read>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Read read) {
  if (keys.empty()) return none;
  if (time <= keys.front().time) return read(keys.front());
  if (time >= keys.back().time) return read(keys.back());
  std::size_t right = 1;
  while (right < keys.size() && keys[right].time <= time) ++right;
  const Key& k0 = keys[right - 1];
  // Reached by a NaN time with a single key; without it the next line would read past the end.
  if (right == keys.size()) return read(k0);
  const Key& k1 = keys[right];
  if (mode == GradientMode::Fixed) return read(k0);
  // Keys at 0.2 and 0.6 give t = 0.25 for time 0.3.
  const float t = k1.time == k0.time ? 1.0f : (time - k0.time) / (k1.time - k0.time);
  return read(k0) + (read(k1) - read(k0)) * t;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)), mode_(mode) {
  // The sort is stable, so keys sharing a time keep their given order: blending runs up to the
  // first and goes on from the last.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  const Color rgb = Sample(colorKeys_, time, mode_, Color::White(),
                           [](const GradientColorKey& k) { return k.color.WithAlpha(0.0f); });
  const float alpha = Sample(alphaKeys_, time, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace cairn::engine
