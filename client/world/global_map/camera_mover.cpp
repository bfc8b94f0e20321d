#include "client/world/global_map/camera_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::global_map {

CameraMover* CameraMover::Of(engine::World& world) {
  engine::Camera* camera = engine::Camera::Main(world);
  return camera != nullptr ? camera->GetComponent<CameraMover>() : nullptr;
}

engine::Vector3 CameraMover::GetCameraPosition() const { return GetTransform().Position(); }

engine::Vector3 CameraMover::LookAtGoal(engine::Vector3 position, engine::Vector3 offset) const {
  const engine::Transform& eye = GetTransform();
  const engine::Vector3 from = eye.Position();
  const engine::Vector3 forward = eye.Forward();
  // A camera that does not look down has no ground point: it moves over the position itself.
  if (forward.y >= 0.0f) return engine::Vector3{position.x, from.y, position.z} + offset;
  const engine::Vector3 ground = from + forward * (-from.y / forward.y);
  return engine::Vector3{from.x + position.x - ground.x, from.y, from.z + position.z - ground.z} + offset;
}

void CameraMover::SetPositionToMove(engine::Vector3 position, bool immediate, engine::Vector3 offset) {
  goal_ = LookAtGoal(position, offset);
  if (immediate) {
    GetTransform().SetPosition(goal_);
    _isMovingToPos = false;
    return;
  }
  _isMovingToPos = true;
}

void CameraMover::LateUpdate() {
  if (!_isMovingToPos) return;
  engine::Transform& eye = GetTransform();
  const float dt = GetWorld().Time().DeltaTime();
  // Eases in: the same share of the way left each moment, onto the goal once within a hair.
  const float share = 1.0f - std::exp(-std::max(0.0f, _cameraMoveSpeed) * dt);
  const engine::Vector3 next = engine::Vector3::Lerp(eye.Position(), goal_, share);
  if (engine::Vector3::Distance(next, goal_) < 0.01f) {
    eye.SetPosition(goal_);
    _isMovingToPos = false;
    return;
  }
  eye.SetPosition(next);
}

}  // namespace cairn::global_map
