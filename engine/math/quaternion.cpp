#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

constexpr float kSameRotationDot = 1.0f - 1e-6f;

// std::fmin(v, 1.0f), NaN as 1, inline: the library's call costs an agent's turn more than it.
constexpr float AtMostOne(float v) { return v < 1.0f ? v : 1.0f; }

// The rotation of the orthonormal frame with the given columns (right, up, forward).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Matrix element m[row][col]: column 0 = r, column 1 = u, column 2 = f.
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

float WrapDegrees(float degrees) {
  float wrapped = Repeat(degrees, 360.0f);
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
         AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 unit = axis.Normalized();
  if (unit.SqrMagnitude() == 0.0f) return Identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() <= kVectorNormalizeEpsilon * kVectorNormalizeEpsilon) {
    return FromToRotation(Vector3::Forward(), f);
  }
  r.Normalize();
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

// Each step is LookRotation's with the forward's height and the up's x and z at 0: the sums
// and products that remain are the same operations in the same order. A zero divided by a
// positive finite number is itself, so those quotients are left out; the right vector's length
// is the forward's (its squares are the forward's, summed the other way round, and float
// addition commutes). Whatever falls outside those conditions (no direction, a length that
// overflows, a frame whose largest diagonal term is not the one a level turn has) takes the
// general path.
Quaternion Quaternion::LevelLookRotation(float x, float z) {
  const float length = std::sqrt(x * x + z * z);
  if (!(length > kVectorNormalizeEpsilon) || !std::isfinite(length)) return LookRotation({x, 0.0f, z});
  const float fx = x / length, fy = 0.0f, fz = z / length;
  const float forwardSqr = fx * fx + fz * fz;
  if (forwardSqr == 0.0f) return Identity();
  const float rightLength = std::sqrt(forwardSqr);
  if (!(forwardSqr > kVectorNormalizeEpsilon * kVectorNormalizeEpsilon) || !(rightLength > kVectorNormalizeEpsilon)) {
    return LookRotation({x, 0.0f, z});
  }
  // Cross(Up, f), then normalised: its y is a signed zero. A length of one to the float (the
  // usual) divides by nothing: x / 1 is x, bit for bit.
  const float rx = rightLength == 1.0f ? 1.0f * fz - 0.0f * fy : (1.0f * fz - 0.0f * fy) / rightLength;
  const float ry = 0.0f * fx - 0.0f * fz;
  const float rz = rightLength == 1.0f ? 0.0f * fy - 1.0f * fx : (0.0f * fy - 1.0f * fx) / rightLength;
  // Cross(f, r): its x and z are signed zeros.
  const float ux = fy * rz - fz * ry;
  const float uy = fz * rx - fx * rz;
  const float uz = fx * ry - fy * rx;
  // FromBasis on those columns; its results' x and z are signed zeros over a positive s.
  const float m00 = rx, m10 = ry, m20 = rz;
  const float m01 = ux, m11 = uy, m21 = uz;
  const float m02 = fx, m12 = fy, m22 = fz;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {m21 - m12, (m02 - m20) / s, m10 - m01, 0.25f * s};
  } else if (!(m00 > m11 && m00 > m22) && m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    if (!(s > 0.0f)) return LookRotation({x, 0.0f, z});
    q = {m01 + m10, 0.25f * s, m12 + m21, (m02 - m20) / s};
  } else {
    return LookRotation({x, 0.0f, z});
  }
  // Normalize: the zero terms add nothing to the squared length.
  const float qLength = std::sqrt(q.y * q.y + q.w * q.w);
  if (qLength < 1e-20f) return Identity();
  if (qLength == 1.0f) return q;
  return {q.x, q.y / qLength, q.z, q.w / qLength};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  const float dot = Vector3::Dot(a, b);
  if (dot >= kSameRotationDot) return Identity();
  if (dot <= -kSameRotationDot) {
    // Opposite: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(a, Vector3::Right());
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up());
    return AngleAxis(180.0f, axis);
  }
  const Vector3 axis = Vector3::Cross(a, b);
  // Half-angle form: (axis, 1 + dot) normalised is the rotation by the angle between a and b.
  return Normalize({axis.x, axis.y, axis.z, 1.0f + dot});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float dot = AtMostOne(std::fabs(Dot(a, b)));
  return dot > kSameRotationDot ? 0.0f : std::acos(dot) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float norm = Dot(q, q);
  if (norm == 0.0f) return Identity();
  return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  const float s = 1.0f - t;
  return Normalize({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Dot(a, b);
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  if (dot > 0.9995f) return LerpUnclamped(a, b, t);  // too close for the sine ratio to be stable
  const float theta = std::acos(Clamp(dot, -1.0f, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Angle then SlerpUnclamped, bit for bit, with the arc cosine both take of the same |dot|
// taken once.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float dot = Dot(from, to);
  const float cosine = AtMostOne(std::fabs(dot));
  if (cosine > kSameRotationDot) return to;
  const float theta = std::acos(cosine);
  const float angle = theta * 2.0f * kRad2Deg;
  if (angle == 0.0f) return to;
  const float t = AtMostOne(maxDegreesDelta / angle);
  Quaternion b = to;
  if (dot < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  if (std::fabs(dot) > 0.9995f) return LerpUnclamped(from, b, t);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize({from.x * wa + b.x * wb, from.y * wa + b.y * wb, from.z * wa + b.z * wb, from.w * wa + b.w * wb});
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalize(*this);
  // Elements of the rotation matrix Ry * Rx * Rz that the angles are read from.
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);

  const float pitch = std::asin(Clamp(-m12, -1.0f, 1.0f));
  float yaw;
  float roll;
  if (std::fabs(m12) < 0.9999f) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; give it all to yaw.
    yaw = std::atan2(-m20, m00);
    roll = 0.0f;
  }
  return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  const float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
  degrees = 2.0f * std::acos(Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
  axis = s < 1e-6f ? Vector3::Right() : Vector3{q.x / s, q.y / s, q.z / s};
}

bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > kSameRotationDot; }

}  // namespace cairn::engine
