#pragma once
// The NPC's movement as its visuals read it. MovementHandler answers it; the visuals' tests
// script it.

#include "engine/math/vector.h"

namespace cairn {

class INpcMovementView {
 public:
  virtual ~INpcMovementView() = default;
  // In the NPC's own frame: units per second along a path, a unit direction in a straight line.
  virtual engine::Vector3 Velocity() const = 0;
  virtual bool IsRunningMovement() const = 0;
  virtual float MovingSpeedRatio() const = 0;
  // Degrees; negative turns one way, anything else the other.
  virtual float RotationAngle() const = 0;
};

}  // namespace cairn
