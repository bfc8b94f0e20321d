#pragma once
// The logic's own three-float vector: positions, rotations, scales and directions inside the
// logic core (object points, spawn points, corpse positions, projectile offsets), so that the
// core never depends on the engine's vector type. Every operation is single precision unless
// it says otherwise, and every operation returns a new vector: both cores must compute the
// same bits.

#include "core/defs/definition.h"
#include "core/records/record.h"

namespace cairn {

struct SharedVector3 {
  float X = 0;
  float Y = 0;
  float Z = 0;

  static SharedVector3 FromFloats(float x, float y, float z) { return SharedVector3{x, y, z}; }

  // Square root of the summed squared component differences.
  static float Distance(const SharedVector3& a, const SharedVector3& b);
  // Square root of X² + Y² + Z², computed in double precision.
  static float Magnitude(const SharedVector3& v);
  // v divided by its magnitude; (0, 0, 0) when the magnitude is 0.00001 or less.
  static SharedVector3 Normalize(const SharedVector3& v);
  // t clamped to [0, 1], then a + t × (b − a) per component.
  static SharedVector3 Lerp(const SharedVector3& a, const SharedVector3& b, float t);
  // True when no component differs by more than the smallest positive float: in effect, equal.
  static bool Compare(const SharedVector3& a, const SharedVector3& b);

  friend SharedVector3 operator-(const SharedVector3& a, const SharedVector3& b) {
    return SharedVector3{a.X - b.X, a.Y - b.Y, a.Z - b.Z};
  }
  friend SharedVector3 operator/(const SharedVector3& v, float d) { return SharedVector3{v.X / d, v.Y / d, v.Z / d}; }

  CAIRN_RECORD(SharedVector3, "CommonModules.SharedVector3", Class, (0, X), (1, Y), (2, Z))
  // Inside definitions (a projectile offset) a vector is an object of its three members.
  CAIRN_DEFINITION(SharedVector3, "CommonModules.SharedVector3", (X, X), (Y, Y), (Z, Z))
};

}  // namespace cairn
