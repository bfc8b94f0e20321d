/*
 * Moves the global map's camera either by a glide toward a stored goal or by the player's
 * gestures, never both in one update. SetPositionToMove works out the goal and starts the glide;
 * while it runs, Update skips the touches, and afterwards HandleTouches takes over and clamps each
 * frame. The drag, zoom and needs-reset flags carry a gesture from frame to frame until no finger
 * is left. Selecting a location feeds the same goal through an event subscribed to while the
 * component is enabled.
 */
#include "client/world/global_map/camera_mover.h"

#include <algorithm>
#include <cmath>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/character/input/touch_helper.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/events/event_handler.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::global_map {
namespace {

struct CameraMoverStatics {
  engine::Ref<CameraMover> instance;
};

// lo..hi without the undefined order of std::clamp when bounds cross.
float ClampedBetween(float value, float lo, float hi) { return std::max(lo, std::min(hi, value)); }

}  // namespace

CameraMover* CameraMover::Of(engine::World& world) {
  engine::Camera* camera = engine::Camera::Main(world);
  return camera != nullptr ? camera->GetComponent<CameraMover>() : nullptr;
}

CameraMover* CameraMover::Instance(engine::World& world) {
  const CameraMoverStatics* statics = world.Statics().Find<CameraMoverStatics>();
  return statics != nullptr ? statics->instance.Get() : nullptr;
}

// The goal starts at the camera's own place, and the speed in force returns to the configured one,
// dropping any override copied from an original.
void CameraMover::Awake() {
  goal_ = GetTransform().Position();
  _cameraMoveSpeed = _moveSpeed;
}

void CameraMover::OnEnable() {
  GetWorld().Statics().Get<CameraMoverStatics>().instance = this;
  reach::Subscribe<&CameraMover::OnLocationSelect>(*this, subscribed_);
}

void CameraMover::OnDisable() {
  reach::Unsubscribe<&CameraMover::OnLocationSelect>(*this, subscribed_);
}

void CameraMover::OnLocationSelect(const LocationSelectEvent& e) {
  if (e.Location == nullptr) return;
  SetPositionToMove(e.Location->GetTransform().Position() + _locationAimOffset, false);
}

engine::Vector3 CameraMover::GetCameraPosition() const { return GetTransform().Position(); }

// The angle lies between the view and straight down, so height times its tangent is the distance
// along z from the camera to the point it sees. At 45 degrees, from height 10, looking at (3, 0,
// 20) puts the camera at (3, 10, 10). Only z is stood back, which presumes a view without sideways
// turn.
engine::Vector3 CameraMover::GetPosToMove(engine::Vector3 position, engine::Vector3 from) const {
  const engine::Vector3 forward = GetTransform().Forward();
  const engine::Vector3 down = engine::Vector3::Down();
  float angle = 0.0f;
  const float lengths = forward.Magnitude() * down.Magnitude();
  // Rounding can push the cosine slightly past 1 when the camera looks straight down, and acos
  // would then return NaN; the clamp prevents that.
  if (lengths >= 1e-15f) angle = std::acos(ClampedBetween(engine::Vector3::Dot(forward, down) / lengths, -1.0f, 1.0f));
  return {position.x, from.y, position.z - (from.y - position.y) * std::tan(angle)};
}

void CameraMover::SetPositionToMove(engine::Vector3 position, bool immediate, engine::Vector3 offset) {
  goal_ = GetPosToMove(position, GetCameraPosition() + offset);
  if (immediate) {
    GetTransform().SetPosition(goal_);
    // A jump also cancels a glide under way, which would otherwise go on in the next update.
    _isMovingToPos = false;
    return;
  }
  _isMovingToPos = true;
}

void CameraMover::ImmediateSetCameraYPosition(float y) {
  engine::Vector3 at = GetCameraPosition();
  at.y = y;
  GetTransform().SetPosition(at);
  // Moving the goal along ends a running glide at its next step, as the distance left is zero;
  // with the old goal it would pull the camera back to the former height.
  goal_ = at;
}

void CameraMover::ResetDragZoom() {
  dragStarted_ = false;
  zoomStarted_ = false;
  needsReset_ = false;
}

void CameraMover::Update() {
  if (engine::Camera::Main(GetWorld()) == nullptr) return;
  if (_isMovingToPos) {
    GlideStep();
    return;
  }
  HandleTouches();
}

void CameraMover::GlideStep() {
  engine::Transform& eye = GetTransform();
  const float distance = engine::Vector3::Distance(eye.Position(), goal_);
  if (distance <= kStopDistance) {
    _isMovingToPos = false;  // close enough: where it is, not on the goal
    return;
  }
  // The step shrinks with the distance: at speed 1.5 and a frame of 0.02 s, 10 units away gives
  // 0.3, then 9.7 away gives 0.291. In a very long frame MoveTowards still stops at the goal.
  const float step = _cameraMoveSpeed * GetWorld().Time().DeltaTime() * distance;
  eye.SetPosition(engine::Vector3::MoveTowards(eye.Position(), goal_, step));
}

void CameraMover::StartDrag() {
  dragStarted_ = true;
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(GlobalMapCameraDragStart{});
}

// One finger pans, two or more zoom by the first two. The first frame of either gesture only sets
// its flag, and movement follows from the next. Flags outlast a change in the number of fingers,
// so lifting one of two resumes a pan that had already started.
void CameraMover::HandleTouches() {
  engine::World& world = GetWorld();
  const engine::Input& input = engine::Input::Of(world);
  engine::Transform& eye = GetTransform();
  const int touches = input.TouchCount();
  if (touches == 0) {
    ResetDragZoom();
  } else if (touches == 1) {
    const engine::Vector2 delta = TouchHelper::GetTouchDelta(world);
    if (dragStarted_) {
      // Subtracted so the map follows the finger: a delta of (2, 1) moves the camera by -2 in x
      // and -1 in z.
      eye.SetPosition(eye.Position() - engine::Vector3{delta.x, 0.0f, delta.y});
    } else if (delta.Magnitude() > 0.01f) {
      if (TouchHelper::IsPointerAboveUI(world) || needsReset_) {
        // Latched, so a finger that slides off a widget onto the map still starts nothing.
        needsReset_ = true;
      } else {
        StartDrag();
      }
    }
  } else if (zoomStarted_) {
    const engine::Touch& first = input.GetTouch(0);
    const engine::Touch& second = input.GetTouch(1);
    // Taking each finger's delta off its position gives last frame's spacing. Fingers going from
    // 100 to 140 apart give a pinch of -40, which at 0.005 moves the camera 0.2 forward along its
    // view.
    const float before = engine::Vector2::Distance(first.Position - first.DeltaPosition, second.Position - second.DeltaPosition);
    const float now = engine::Vector2::Distance(first.Position, second.Position);
    const float pinch = before - now;
    eye.SetPosition(eye.Position() + eye.Forward() * (-pinch * _pinchZoomSpeed));
  } else if (TouchHelper::IsPointerAboveUI(world) || needsReset_) {
    needsReset_ = true;
  } else {
    zoomStarted_ = true;  // the zoom moves from the next frame on
  }
  ClampToBounds();
}

engine::Vector3 CameraMover::ClampAsTuned(engine::Vector3 position, const CamBoundaries& bounds, float fieldOfViewDegrees,
                                          engine::Quaternion rotation) {
  // Height is clamped first because both margins grow with it; measured from MinY it cannot be
  // negative.
  const float y = ClampedBetween(position.y, bounds.MinY, bounds.MaxY);
  const float height = y - bounds.MinY;
  // For a field of view of 60 the factor is about 0.476, so 10 above MinY the margin is 4.76 and x
  // limits of -50 and 50 become -54.76 and 45.24.
  const float marginX = height * std::fabs(std::cos(fieldOfViewDegrees) * 0.5f);
  const float marginZ = height * std::fabs(std::cos(rotation.x) * 0.5f);
  return {ClampedBetween(position.x, bounds.LeftX - marginX, bounds.RightX - marginX), y,
          ClampedBetween(position.z, bounds.DownZ - marginZ, bounds.UpZ - marginZ)};
}

void CameraMover::ClampToBounds() {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera == nullptr) return;
  engine::Transform& eye = GetTransform();
  eye.SetPosition(ClampAsTuned(eye.Position(), _camBoundaries, camera->FieldOfView(), eye.Rotation()));
}

void CameraMover::MouseMover() {
  engine::World& world = GetWorld();
  const engine::Input& input = engine::Input::Of(world);
  engine::Transform& eye = GetTransform();
  const engine::Vector3 mouse = input.MousePosition();
  bool held = input.GetMouseButton(0);
  if (held) {
    // A press over a widget is ignored unless a drag is already running, which may pass over
    // widgets freely.
    if (!TouchHelper::IsPointerAboveUI(world)) {
      if (!dragStarted_) StartDrag();
    } else if (!dragStarted_) {
      previousMouse_.reset();
      held = false;
    }
  }
  if (held) {
    // On the very first call there is no earlier position, so the delta comes out as zero.
    if (!previousMouse_) previousMouse_ = mouse;
    const engine::Vector3 delta = (mouse - *previousMouse_) * _mouseSensitivity;
    // At speed 1.5 and 0.02 s this is 0.03; with sensitivity 20, a mouse move of 10 pixels shifts
    // the camera by 6 units.
    const float t = ClampedBetween(_cameraMoveSpeed * world.Time().DeltaTime(), 0.0f, 1.0f);
    eye.SetPosition(eye.Position() + engine::Vector3{-delta.x, 0.0f, -delta.y} * t);
  } else {
    dragStarted_ = false;
    previousMouse_.reset();
  }
  eye.SetPosition(eye.Position() + eye.Forward() * (input.GetAxis("Mouse ScrollWheel") * _mouseWheelZoomSpeed));
  ClampToBounds();
  previousMouse_ = mouse;
}

}  // namespace cairn::global_map
