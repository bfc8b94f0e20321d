#pragma once
// The first touch as the player's camera and the build mode read it: whether the screen is
// touched, whether that touch lies over the UI, where it is, and how far it moved this frame
// measured on the ground (the plane y = 0). Only touch 0 is ever looked at: a second finger
// changes nothing.

#include <optional>

#include "engine/math/vector.h"

namespace cairn {

namespace engine {
class Camera;
struct Ray;
class World;
}  // namespace engine

class TouchHelper {
 public:
  static bool IsScreenTouched(engine::World& world);
  // False without a touch; else whether a UI ray cast at the touch hits something with a UI
  // rectangle.
  static bool IsPointerAboveUI(engine::World& world);
  // (x, y, 0) in screen pixels; zero without a touch.
  static engine::Vector3 GetTouchPosition(engine::World& world);
  // The touch's movement this frame on the ground, as (dx, dz): the way the ground point under
  // the finger moved. Through the given camera, or the first of the world's cameras when none is
  // given. Zero without a touch, without a camera, or when either ray misses the ground plane.
  static engine::Vector2 GetTouchDelta(engine::World& world, const engine::Camera* camera = nullptr);
  // Where the ray meets y = 0, as (x, z). None for a ray parallel to the ground, whose meeting
  // point would be infinite or NaN and would poison a camera that moves by it.
  static std::optional<engine::Vector2> IntersectionVsZeroCoordPlane(const engine::Ray& ray);
  // Whether a UI ray cast at the screen point hits at least one object with a UI rectangle.
  static bool IsPointerOverUiObject(engine::World& world, engine::Vector2 screenPosition);
};

}  // namespace cairn
