/*
 * Stateless vector arithmetic on which route lengths and positions along a route are built.
 */
#include "logic/locations/shared_vector3.h"

#include <cmath>
#include <limits>

namespace cairn {

float SharedVector3::Distance(const SharedVector3& a, const SharedVector3& b) {
  const float dx = a.X - b.X;
  const float dy = a.Y - b.Y;
  const float dz = a.Z - b.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float SharedVector3::Magnitude(const SharedVector3& v) {
  // Widened before squaring: 1e20 squared overflows a float but not a double.
  const double x = v.X;
  const double y = v.Y;
  const double z = v.Z;
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

SharedVector3 SharedVector3::Normalize(const SharedVector3& v) {
  const float magnitude = Magnitude(v);
  if (magnitude > 1e-05f) return v / magnitude;
  return SharedVector3{};
}

SharedVector3 SharedVector3::Lerp(const SharedVector3& a, const SharedVector3& b, float t) {
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return SharedVector3{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
}

bool SharedVector3::Compare(const SharedVector3& a, const SharedVector3& b) {
  // Neighbouring floats near 1 differ by far more than this, so a rounding error there already
  // makes two vectors unequal. Equal infinities subtract to NaN and compare as different.
  constexpr float epsilon = std::numeric_limits<float>::denorm_min();
  return std::fabs(a.X - b.X) <= epsilon && std::fabs(a.Y - b.Y) <= epsilon && std::fabs(a.Z - b.Z) <= epsilon;
}

}  // namespace cairn
