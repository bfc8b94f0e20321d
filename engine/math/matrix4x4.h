#pragma once
// 4x4 matrices for points and directions in column-vector form: M * p, so `a * b` applies b
// first. m[row][column]; the translation lies in the last column.

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cairn::engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static constexpr Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Zero();
  // Translation, then rotation, then scale, as placed on a point: T * R * S.
  static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 translation);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);

  // The point transformed, divided by the resulting w (for projections).
  Vector3 MultiplyPoint(Vector3 p) const;
  // The point transformed by the upper 3x4 part only (no projection), the common case.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // The direction transformed without translation.
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 operator*(Vector4 v) const;

  Matrix4x4 Transposed() const;
  // The inverse; the zero matrix when this one has none.
  Matrix4x4 Inverse() const;
  float Determinant() const;
  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

  bool Exactly(const Matrix4x4& other) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace cairn::engine
