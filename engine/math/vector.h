#pragma once
// Vectors of the engine layer: 32-bit floats, world units, angles in degrees.
//
// Space is left-handed with y up and z forward: +x is right, +y up, +z forward. A positive
// turn about +y (yaw) takes +z toward +x. Cross products follow the same formula as anywhere
// else (Cross(Up, Forward) == Right), which in this space reads as the left-hand rule.
//
// Conventions client code relies on:
//   - Two vectors are equal when the squared length of their difference is below 1e-10
//     (`==`); use Exactly() for bitwise component equality.
//   - Normalising a vector whose length is about 1e-5 or less gives the zero vector.
//   - Angle() is unsigned, in [0, 180]; SignedAngle() on 3-vectors is positive for a turn to
//     the right about the given up axis; on 2-vectors it is positive counter-clockwise.
//   - Lerp clamps its fraction to [0, 1]; LerpUnclamped does not.

#include <cstddef>

namespace cairn::engine {

// Below this squared distance two vectors are the same vector.
inline constexpr float kVectorEqualitySqrDistance = 1e-10f;
// At or below this length a vector has no direction.
inline constexpr float kVectorNormalizeEpsilon = 1e-5f;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  float Magnitude() const;
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const;
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  // Unsigned angle in degrees, 0 when either vector has no length.
  static float Angle(Vector2 from, Vector2 to);
  // Angle in degrees, positive counter-clockwise from `from` to `to`.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Min(Vector2 a, Vector2 b);
  static Vector2 Max(Vector2 a, Vector2 b);

  constexpr bool Exactly(Vector2 other) const { return x == other.x && y == other.y; }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // A 2-vector on the x/y plane (z 0).
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  float Magnitude() const;
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const;
  void Normalize() { *this = Normalized(); }
  constexpr Vector2 XY() const { return {x, y}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  // Unsigned angle in degrees, in [0, 180]; 0 when either vector has no length.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees, in [-180, 180], signed by the turn about `axis`: positive when `to` lies
  // to the right of `from` seen with `axis` as up.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // current moved straight toward target by at most maxDistanceDelta, onto it when closer.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // current turned toward target by at most maxRadiansDelta, its length moved toward target's
  // length by at most maxMagnitudeDelta.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);

  constexpr bool Exactly(Vector3 other) const { return x == other.x && y == other.y && z == other.z; }
};

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const;
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  constexpr bool Exactly(Vector4 other) const {
    return x == other.x && y == other.y && z == other.z && w == other.w;
  }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
constexpr Vector2 operator*(float k, Vector2 a) { return {a.x * k, a.y * k}; }
constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& a, float k) { return a = a * k; }
constexpr Vector2& operator/=(Vector2& a, float k) { return a = a / k; }
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < kVectorEqualitySqrDistance; }

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
constexpr Vector3 operator*(float k, Vector3 a) { return {a.x * k, a.y * k, a.z * k}; }
constexpr Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& a, float k) { return a = a * k; }
constexpr Vector3& operator/=(Vector3& a, float k) { return a = a / k; }
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < kVectorEqualitySqrDistance; }

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(Vector4 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < kVectorEqualitySqrDistance; }

}  // namespace cairn::engine
