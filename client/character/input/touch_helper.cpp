/*
 * Answers questions about touch 0 from the world's input and keeps no state of its own.
 * GetTouchDelta casts the touch's previous and current screen points onto the ground and subtracts
 * the two meeting points. Where there is no touch, camera or meeting point, the methods return
 * false, zero or an empty optional, so callers can use the result without an error path.
 */
#include "client/character/input/touch_helper.h"

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/shapes.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace cairn {

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using engine::World;

bool TouchHelper::IsScreenTouched(World& world) { return Input::Of(world).TouchCount() > 0; }

bool TouchHelper::IsPointerAboveUI(World& world) {
  const Input& input = Input::Of(world);
  if (input.TouchCount() == 0) return false;
  return IsPointerOverUiObject(world, input.GetTouch(0).Position);
}

Vector3 TouchHelper::GetTouchPosition(World& world) {
  const Input& input = Input::Of(world);
  if (input.TouchCount() == 0) return Vector3::Zero();
  const Vector2 at = input.GetTouch(0).Position;
  return {at.x, at.y, 0.0f};
}

Vector2 TouchHelper::GetTouchDelta(World& world, const engine::Camera* camera) {
  const Input& input = Input::Of(world);
  if (input.TouchCount() == 0) return Vector2::Zero();
  if (camera == nullptr) {
    const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(world);
    if (cameras.empty()) return Vector2::Zero();
    camera = cameras.front();
  }
  const engine::Touch& touch = input.GetTouch(0);
  // The previous point is rebuilt from the touch itself, so nothing has to be remembered. Both
  // rays use the camera as it stands now, which keeps the camera's own movement out of the result.
  const Vector2 previousAt = touch.Position - touch.DeltaPosition;
  const auto previous = IntersectionVsZeroCoordPlane(camera->ScreenPointToRay({previousAt.x, previousAt.y, 0.0f}));
  const auto current = IntersectionVsZeroCoordPlane(camera->ScreenPointToRay({touch.Position.x, touch.Position.y, 0.0f}));
  // One missing point is enough to give zero: the camera then pauses for a frame instead of
  // jumping.
  if (!previous || !current) return Vector2::Zero();
  const Vector2 delta = *current - *previous;
  // Two far points of nearly level rays can still differ by more than a float holds.
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return Vector2::Zero();
  return delta;
}

std::optional<Vector2> TouchHelper::IntersectionVsZeroCoordPlane(const engine::Ray& ray) {
  if (ray.direction.y == 0.0f) return std::nullopt;
  // From origin (0, 10, 0) with direction (0, -1, 1), t is 10 and the result is (0, 10).
  const float t = -ray.origin.y / ray.direction.y;
  const Vector2 point{ray.origin.x + t * ray.direction.x, ray.origin.z + t * ray.direction.z};
  // The test above catches only an exact 0; a tiny direction.y can still overflow the division,
  // and that ends here.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
  return point;
}

bool TouchHelper::IsPointerOverUiObject(World& world, Vector2 screenPosition) {
  for (const engine::RaycastResult& hit : engine::EventSystem::Of(world).RaycastAll(screenPosition)) {
    // The hit may refer to an object that is gone, and a hit without a UI rectangle does not
    // count, so the search goes on past both.
    const engine::GameObject* object = hit.Object.Get();
    if (object != nullptr && object->GetComponent<engine::RectTransform>() != nullptr) return true;
  }
  return false;
}

}  // namespace cairn
