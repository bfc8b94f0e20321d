/*
 * Builds curves from keys and evaluates them by blending the two keys around a time. Evaluate
 * finds that pair by binary search, so the constructor and AddKey must keep keys_ sorted.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace cairn::engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Both inner tangents equal to the slope make the cubic a straight line; equal times get 0 to
  // avoid dividing by zero.
  const float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

void AnimationCurve::AddKey(Keyframe key) {
  // Finds the place after keys of the same time, so the newest comes last.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave time strictly inside the keys, so right and its left neighbour both
  // exist.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const double dt = static_cast<double>(k1.time) - k0.time;
  if (dt <= 0.0) return k1.value;
  // Must come before the blend, where an infinite tangent would spoil the sum.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const double s = (time - k0.time) / dt;
  const double s2 = s * s;
  const double s3 = s2 * s;
  const double h00 = 2 * s3 - 3 * s2 + 1;
  const double h10 = s3 - 2 * s2 + s;
  const double h01 = -2 * s3 + 3 * s2;
  const double h11 = s3 - s2;
  // Tangents are per unit of time, so dt scales them to the segment. Flat keys 0 and 10 give
  // 1.5625 at s = 0.25.
  return static_cast<float>(h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent);
}

}  // namespace cairn::engine
