#pragma once
// View-cone tests shared by every fighter: the creatures' senses, the player's auto-play and
// aiming. They keep nothing and allocate nothing: they run for every creature every frame.
//
// Two measures live here, and they are not the same:
//   - IsInFOV takes the full opening of a horizontal cone in degrees (90 = 45 to each side);
//   - IsInFOVInAngles and AngleBetween use the linear measure (1 - cos) x 180 of the 3D angle:
//     0 dead ahead, 180 at right angles, 360 straight behind. An "angle" of 90 there is a cone of
//     60 degrees to each side. AngleBetween(u, t) <= a exactly when IsInFOVInAngles(u, t, a).
// Forward vectors are used as given: not flattened, not renormalised.

#include "engine/math/vector.h"

namespace cairn {

namespace engine {
class Transform;
}

class InFOV {
 public:
  // dot(unitForward, normalised(targetPos - unitPos)) >= fov: fov is a minimum cosine, in 3D.
  static bool IsInFOVWithMagic(engine::Vector3 unitPos, engine::Vector3 unitForward, engine::Vector3 targetPos,
                               float fov);
  static bool IsInFOVWithMagic(const engine::Transform& unit, const engine::Transform& target, float fov);
  // The cosine threshold 1 - angle / 180.
  static bool IsInFOVInAngles(const engine::Transform& unit, const engine::Transform& target, float angle);
  // (1 - cos) x 180 of the angle between the unit's forward and the way to the target.
  static float AngleBetween(const engine::Transform& unit, const engine::Transform& target);

  // Horizontal cone of full opening `angle` degrees.
  static bool IsInFOV(const engine::Transform& unit, const engine::Transform& target, float angle);
  static bool IsInFOV(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 target, float angle);
  // Also false when the target lies more than `distance` away horizontally (equal passes); its
  // height does not count.
  static bool IsInFOV(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 target, float angle,
                      float distance);
};

}  // namespace cairn
