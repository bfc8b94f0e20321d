#pragma once
// Curves drawn by keys: each key has a time, a value and the slopes on either side of it; the
// curve between two keys is the cubic Hermite spline through them with the left key's out-slope
// and the right key's in-slope (an infinite slope on either side holds the left key's value up
// to the right key). Before the first key and after the last the curve keeps their values; a
// curve without keys is 0 everywhere. Tweens use curves as eases (over progress 0..1), and
// screens evaluate them directly.

#include <vector>

namespace cairn::engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time (equal times keep their given order).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // A curve that leaves and reaches its ends flat.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  void AddKey(Keyframe key);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace cairn::engine
