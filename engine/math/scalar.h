#pragma once
// Scalar helpers of the engine layer. Scene code works in 32-bit floats and degrees, like the
// rest of the layer; a few helpers also take doubles where the game rounds in double precision.
//
// The edge behaviours are part of the contract, because client code relies on them:
//   - Clamp tests the lower bound first: with min > max, values below min give min and all
//     others give max.
//   - Lerp and InverseLerp clamp their fraction to [0, 1]; LerpUnclamped does not.
//   - Repeat(t, length) lies in [0, length]; DeltaAngle is the shortest signed turn in
//     (-180, 180] degrees.
//   - Round and RoundToInt take halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
//   - Approximately compares with a relative tolerance of 1e-6 and a tiny absolute floor.

#include <cmath>
#include <cstdint>
#include <limits>

namespace cairn::engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;  // 0.017453292
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

constexpr int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, as a fraction clamped to [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// current moved toward target by at most maxDelta, never past it. A negative maxDelta moves
// away from target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// t wrapped into [0, length]: t - floor(t / length) * length, clamped against rounding.
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Rises from 0 to length and falls back to 0, with period 2 * length.
inline float PingPong(float t, float length) {
  const float r = Repeat(t, length * 2.0f);
  return length - std::fabs(r - length);
}

// The shortest signed turn from current to target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

inline bool Approximately(float a, float b) {
  const float tolerance = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)),
                                    std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

// Nearest whole number, halves to even. Written out rather than left to the rounding mode, so
// that it gives the same answer whatever mode a library has set.
template <typename F>
F RoundHalfToEven(F value) {
  const F floor = std::floor(value);
  const F fraction = value - floor;
  if (fraction > F(0.5)) return floor + F(1);
  if (fraction < F(0.5)) return floor;
  return std::fmod(floor, F(2)) == F(0) ? floor : floor + F(1);
}

inline float Round(float value) { return RoundHalfToEven(value); }
inline double Round(double value) { return RoundHalfToEven(value); }
inline int RoundToInt(float value) { return static_cast<int>(RoundHalfToEven(value)); }
inline int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace cairn::engine
