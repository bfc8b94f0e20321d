/*
 * Builds, applies and inverts 4x4 transforms stored as m[row][column], with vectors multiplied as
 * columns on the right and the translation in the last column. TRS starts from Rotate, and
 * Translate goes through TRS. Rotate and Scale fill in only some cells and rely on a
 * default-constructed matrix being the identity for the others.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace cairn::engine {

Matrix4x4 Matrix4x4::Zero() {
  Matrix4x4 z;
  for (auto& row : z.m) {
    for (float& e : row) e = 0.0f;
  }
  return z;
}

// Scaling the columns of the rotation equals rotation times scale, so a point is scaled, then
// rotated, then moved. With no rotation, s = (2, 1, 1) and t = (5, 0, 0), the point (1, 0, 0)
// lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4x4 out = Rotate(r);
  for (int row = 0; row < 3; ++row) {
    out.m[row][0] *= s.x;
    out.m[row][1] *= s.y;
    out.m[row][2] *= s.z;
  }
  out.m[0][3] = t.x;
  out.m[1][3] = t.y;
  out.m[2][3] = t.z;
  return out;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) { return TRS(t, Quaternion::Identity(), Vector3::One()); }

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The formulas below give a pure rotation only for a unit quaternion; another length would
  // distort the result.
  q = Quaternion::Normalize(q);
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 out;
  out.m[0][0] = 1.0f - 2.0f * (yy + zz);
  out.m[0][1] = 2.0f * (xy - wz);
  out.m[0][2] = 2.0f * (xz + wy);
  out.m[1][0] = 2.0f * (xy + wz);
  out.m[1][1] = 1.0f - 2.0f * (xx + zz);
  out.m[1][2] = 2.0f * (yz - wx);
  out.m[2][0] = 2.0f * (xz - wy);
  out.m[2][1] = 2.0f * (yz + wx);
  out.m[2][2] = 1.0f - 2.0f * (xx + yy);
  return out;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 out;
  out.m[0][0] = s.x;
  out.m[1][1] = s.y;
  out.m[2][2] = s.z;
  return out;
}

// Divides by the resulting w, which matters for projections; with a bottom row of (0, 0, 0, 1), w
// is 1 and the result is that of MultiplyPoint3x4.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4(p, 1.0f);
  const float w = r.w;
  return {r.x / w, r.y / w, r.z / w};
}

// Ignores the bottom row and does no division, so it suits affine matrices only.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the last column, so translation does not affect a direction.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row][0] * v.x + m[row][1] * v.y + m[row][2] * v.z + m[row][3] * v.w;
  }
  return {out[0], out[1], out[2], out[3]};
}

Matrix4x4 Matrix4x4::Transposed() const {
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) out.m[row][col] = m[col][row];
  }
  return out;
}

float Matrix4x4::Determinant() const {
  // Laplace expansion along the first row over 2x2 minors of the lower rows.
  const float s0 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
  // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 of the two lowest rows; each is used
  // in two of the four cofactors below.
  const float s1 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
  const float s2 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
  const float s3 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
  const float s4 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
  const float s5 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
  return m[0][0] * (m[1][1] * s5 - m[1][2] * s4 + m[1][3] * s3) -
         m[0][1] * (m[1][0] * s5 - m[1][2] * s2 + m[1][3] * s1) +
         m[0][2] * (m[1][0] * s4 - m[1][1] * s2 + m[1][3] * s0) -
         m[0][3] * (m[1][0] * s3 - m[1][1] * s1 + m[1][2] * s0);
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double for headroom.
  double a[4][8];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      a[row][col] = m[row][col];
      // The right half starts as the identity. Every row operation that reduces the left half is
      // applied to it too, so it ends as the inverse.
      a[row][col + 4] = row == col ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    // Taking the largest remaining entry limits rounding error and lets a matrix with a zero on
    // its diagonal still be inverted.
    int pivot = col;
    for (int row = col + 1; row < 4; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    // With no non-zero pivot left the matrix is singular, and the caller gets the zero matrix
    // instead of an exception. The test is exact, so a nearly singular matrix goes on and yields
    // large entries.
    if (a[pivot][col] == 0.0) return Zero();
    if (pivot != col) {
      for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[col][k]);
    }
    // Copied first because the loop overwrites a[col][col] with 1 on the way; the later columns
    // would then be divided by 1. The copy in factor below is needed for the same reason.
    const double scale = a[col][col];
    for (int k = 0; k < 8; ++k) a[col][k] /= scale;
    for (int row = 0; row < 4; ++row) {
      // Rows above the pivot are cleared as well as those below, so no back substitution is
      // needed.
      if (row == col) continue;
      const double factor = a[row][col];
      if (factor == 0.0) continue;
      for (int k = 0; k < 8; ++k) a[row][k] -= factor * a[col][k];
    }
  }
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) out.m[row][col] = static_cast<float>(a[row][col + 4]);
  }
  return out;
}

Vector4 Matrix4x4::GetColumn(int index) const {
  if (index < 0 || index > 3) throw std::out_of_range("Matrix4x4 column index " + std::to_string(index));
  return {m[0][index], m[1][index], m[2][index], m[3][index]};
}

Vector4 Matrix4x4::GetRow(int index) const {
  if (index < 0 || index > 3) throw std::out_of_range("Matrix4x4 row index " + std::to_string(index));
  return {m[index][0], m[index][1], m[index][2], m[index][3]};
}

// Compares without tolerance: 0 equals -0, and a matrix holding a NaN does not even equal itself.
bool Matrix4x4::Exactly(const Matrix4x4& other) const {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (m[row][col] != other.m[row][col]) return false;
    }
  }
  return true;
}

// Applied to a vector, the product acts as b first and then a. The sums go into a separate matrix,
// so neither operand changes while it is still being read.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][col];
      out.m[row][col] = sum;
    }
  }
  return out;
}

}  // namespace cairn::engine
