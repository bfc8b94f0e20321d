/*
 * Implements lengths, angles, interpolation, bounded steps and projections for the vector types.
 * Templates in the unnamed namespace hold the steps that Vector2 and Vector3 share, and the
 * members forward to them. Vectors too short to have a direction get a fixed result, such as zero
 * or a straight-line step, before a division by their length. Vector3::Slerp finds the angle and
 * length itself and leaves the turning to RotateTowards.
 */
#include "engine/math/vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

// Angles between vectors whose lengths multiply to less than this are taken as 0.
constexpr float kAngleDenominatorEpsilon = 1e-15f;

// The same steps for 2- and 3-vectors.
template <typename V>
V MoveStraightTowards(V current, V target, float maxDistanceDelta) {
  const V toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // Squaring loses the sign, so it is tested first: a step of -5 at distance 3 would otherwise
  // pass as 9 <= 25 and land on the target instead of moving away. The zero test also keeps the
  // division below from being 0 / 0.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

// Comparing squares spares short vectors the root and returns them unchanged. (3, 4) limited to
// 2.5 has 25 > 6.25, so it becomes (3, 4) / 5 * 2.5 = (1.5, 2).
template <typename V>
V ClampLength(V v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

// A vector at or below the epsilon gives exact zero, which callers such as Quaternion::AngleAxis
// test for to detect a missing direction.
template <typename V>
V NormalizedOrZero(V v) {
  const float length = std::sqrt(v.SqrMagnitude());
  return length > kVectorNormalizeEpsilon ? v / length : V{};
}

// Takes the product of the two squared lengths, so one root serves both. Rounding can push the
// quotient just past 1, where acos returns NaN, hence the clamp.
float AngleFromDot(float dot, float sqrLengths) {
  const float denominator = std::sqrt(sqrLengths);
  if (denominator < kAngleDenominatorEpsilon) return 0.0f;
  return std::acos(Clamp(dot / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

}  // namespace

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const { return NormalizedOrZero(*this); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

float Vector2::Angle(Vector2 from, Vector2 to) {
  return AngleFromDot(Dot(from, to), from.SqrMagnitude() * to.SqrMagnitude());
}

// The sign is that of the 2D cross product: (1, 0) to (0, 1) gives 90, the reverse -90. Exactly
// opposite vectors have a turn of 0, which Sign counts as positive, so they give 180.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  const float turn = from.x * to.y - from.y * to.x;
  return Angle(from, to) * Sign(turn);
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveStraightTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampLength(v, maxLength); }

Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const { return NormalizedOrZero(*this); }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  return AngleFromDot(Dot(from, to), from.SqrMagnitude() * to.SqrMagnitude());
}

// The axis decides only the sign; the size is the full angle between the vectors, not one measured
// around the axis.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float turn = Dot(axis, Cross(from, to));
  return Angle(from, to) * Sign(turn);
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveStraightTowards(current, target, maxDistanceDelta);
}

// Direction and length change separately, each within its own limit. A negative maxRadiansDelta
// fails the arrival test and turns away from the target.
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  const float currentLength = current.Magnitude();
  const float targetLength = target.Magnitude();
  if (currentLength <= kVectorNormalizeEpsilon || targetLength <= kVectorNormalizeEpsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const Vector3 from = current / currentLength;
  const Vector3 to = target / targetLength;
  const float angle = std::acos(Clamp(Dot(from, to), -1.0f, 1.0f));
  // The engine:: prefix is needed because the member MoveTowards hides the scalar function of that
  // name.
  const float length = engine::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
  if (angle <= maxRadiansDelta) return to * length;

  // Turn within the plane of the two directions; opposite directions pick any perpendicular.
  Vector3 axis = Cross(from, to);
  if (axis.SqrMagnitude() <= kVectorNormalizeEpsilon * kVectorNormalizeEpsilon) {
    // Up is replaced by Right when the direction is nearly vertical, as a cross product with an
    // almost parallel vector would be close to zero.
    axis = Cross(from, std::fabs(from.y) < 0.99f ? Up() : Right());
  }
  // A unit vector perpendicular to from, on the target's side, so the cosine and sine below sweep
  // a circle. From +x to +y, side is +y.
  const Vector3 side = Cross(axis.Normalized(), from);
  const float turn = maxRadiansDelta;
  return (from * std::cos(turn) + side * std::sin(turn)) * length;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  const float lengthA = a.Magnitude();
  const float lengthB = b.Magnitude();
  const float length = engine::LerpUnclamped(lengthA, lengthB, t);
  if (lengthA <= kVectorNormalizeEpsilon || lengthB <= kVectorNormalizeEpsilon) return LerpUnclamped(a, b, t);
  const float angle = std::acos(Clamp(Dot(a / lengthA, b / lengthB), -1.0f, 1.0f));
  // Both inputs have unit length, so the turn handles direction alone and the length is applied
  // afterwards. Lengths 2 and 4 at a right angle with t = 0.5 give a 45 degree turn and length 3.
  return RotateTowards(a / lengthA, b / lengthB, angle * t, 0.0f) * length;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampLength(v, maxLength); }

// Dividing by the squared length lets onNormal have other lengths than one: (3, 4, 0) onto (2, 0,
// 0) is 6 / 4 = 1.5 times it, or (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.SqrMagnitude();
  if (sqr < 1e-20f) return Zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// The normal must be a unit vector, as it is not normalised here. (1, -1, 0) off (0, 1, 0) gives
// (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

// Works per component, so the result may equal neither input; Bounds::Encapsulate grows its
// corners this way.
Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

}  // namespace cairn::engine
