#pragma once
// Rotations as unit quaternions (x, y, z, w), in the layer's left-handed, y-up, z-forward
// space.
//
// Euler angles are degrees (x pitch, y yaw, z roll) applied z first, then x, then y, each about
// the fixed world axes: Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) *
// AngleAxis(z, Forward). A positive yaw turns +z toward +x; a positive pitch tilts +z down
// toward -y; a positive roll turns +x toward +y. EulerAngles() reads them back, each in
// [0, 360).
//
// `a * b` applies b first, then a. `q * v` rotates the vector. A default-constructed
// quaternion is the identity.

#include <cmath>

#include "engine/math/vector.h"

namespace cairn::engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {}; }
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // A turn of `degrees` about `axis` (any length; a zero axis gives the identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The rotation whose forward (+z) is `forward` and whose up (+y) is as close to `up` as the
  // forward allows. A forward without direction gives the identity; a forward along `up`
  // turns Forward onto it the shortest way.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // LookRotation({x, 0, z}) bit for bit, at about half its cost: a level forward under the
  // world's up leaves zeros whose products and quotients are known and a second square root of
  // the same length, which are skipped. What a walker faces every frame.
  static Quaternion LevelLookRotation(float x, float z);
  // The shortest rotation that turns `from` onto `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The angle in degrees of the turn that takes a to b, in [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Inverse(Quaternion q);
  static Quaternion Normalize(Quaternion q);
  // Normalised linear interpolation the short way round; t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Spherical interpolation the short way round; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // from turned toward to by at most maxDegreesDelta, onto it when closer.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  Vector3 EulerAngles() const;
  Quaternion Normalized() const { return Normalize(*this); }
  // The angle in degrees and the unit axis of the turn; the identity gives 0 about +x.
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  constexpr bool Exactly(Quaternion o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w (u x v) + 2 u x (u x v), u the vector part.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

// Inline: every transform's rotation is set through it, most often in a frame's hottest loops.
inline Quaternion Quaternion::Normalize(Quaternion q) {
  const float length = std::sqrt(Dot(q, q));
  if (length < 1e-20f) return Identity();
  // Most rotations come already of length one to the float: dividing by 1 changes no bit.
  if (length == 1.0f) return q;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The same rotation: the two differ by less than about 0.16 degrees. q and -q are the same
// rotation.
bool operator==(Quaternion a, Quaternion b);

}  // namespace cairn::engine
