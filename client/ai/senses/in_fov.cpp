/*
 * Tests view cones by comparing the dot product of a forward vector and the unit direction to a
 * target. The Transform overloads unpack positions and forwards for the vector ones. The linear
 * measure stays in cosines, while the degree cone flattens the direction and goes through acos.
 */
#include "client/ai/senses/in_fov.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace cairn {

using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

bool InFOV::IsInFOVWithMagic(Vector3 unitPos, Vector3 unitForward, Vector3 targetPos, float fov) {
  const Vector3 direction = (targetPos - unitPos).Normalized();
  return Vector3::Dot(unitForward, direction) >= fov;
}

bool InFOV::IsInFOVWithMagic(const Transform& unit, const Transform& target, float fov) {
  return IsInFOVWithMagic(unit.Position(), unit.Forward(), target.Position(), fov);
}

bool InFOV::IsInFOVInAngles(const Transform& unit, const Transform& target, float angle) {
  // An angle of 180 gives a threshold of 0, the half-space in front; 360 gives -1.
  return IsInFOVWithMagic(unit, target, -(angle / 360.0f * 2.0f - 1.0f));
}

float InFOV::AngleBetween(const Transform& unit, const Transform& target) {
  const Vector3 direction = (target.Position() - unit.Position()).Normalized();
  return (1.0f - Vector3::Dot(direction, unit.Forward())) * 0.5f * 360.0f;
}

bool InFOV::IsInFOV(const Transform& unit, const Transform& target, float angle) {
  return IsInFOV(unit.Position(), unit.Forward(), target.Position(), angle);
}

bool InFOV::IsInFOV(Vector3 origin, Vector3 forward, Vector3 target, float angle) {
  Vector3 d = target - origin;
  d.y = 0.0f;
  d = d.Normalized();
  const float c = Vector3::Dot(forward, d);
  // Rounding can push the dot product just above 1, where acos returns NaN and the comparison
  // below would reject a target dead ahead.
  if (c >= 1.0f) return true;
  return std::acos(c) * kRadToDeg <= angle * 0.5f;
}

bool InFOV::IsInFOV(Vector3 origin, Vector3 forward, Vector3 target, float angle, float distance) {
  const float dx = origin.x - target.x;
  const float dz = origin.z - target.z;
  if (std::sqrt(dx * dx + dz * dz) > distance) return false;
  return IsInFOV(origin, forward, Vector3(target.x, origin.y, target.z), angle);
}

}  // namespace cairn
