/*
 * Moves the main camera in three ways that share one smoothing step, StepShare. Init hands a
 * controller its transforms and settings, and PosChange then brings the camera part of the way to
 * a target. The top-down controller works that target out anew from the player's position; the
 * other two keep theirs in _newCamPos, set by MoveToTransformPosition or by a drag. ClampPos is
 * applied when such a target is made, not to the steps of the glide toward it.
 */
#include "client/character/input/camera_inputs.h"

#include <cmath>

#include "client/character/input/touch_helper.h"
#include "client/character/rendering/render_manager.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/use_events.h"
#include "core/events/client_events.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// The share of the way left that a glide covers this frame.
float StepShare(float rate, float deltaTime) { return engine::Clamp01(rate * deltaTime); }

}  // namespace

Vector3 ClampPos(Vector3 pos, const CamBoundaries& bounds, const engine::Camera& camera) {
  // engine::Clamp tests the lower bound first, so crossed bounds give a defined answer.
  const float y = engine::Clamp(pos.y, bounds.MinY, bounds.MaxY);
  // Taken from the clamped y, so a position below MinY gives h = 0 and leaves the x and z bounds
  // unshifted.
  const float h = y - bounds.MinY;
  // Degrees into the cosine, and a quaternion component as an angle: see the header.
  const float kx = h * std::fabs(std::cos(camera.FieldOfView()) * 0.5f);
  const float kz = h * std::fabs(std::cos(camera.GetTransform().Rotation().x) * 0.5f);
  // Both x bounds move by the same kx, so the box keeps its width and slides toward lower x as the
  // camera rises. With MinY 5, y 15 and a cosine of 1, h is 10 and kx is 5: bounds of -20..20
  // become -25..15.
  const float x = engine::Clamp(pos.x, bounds.LeftX - kx, bounds.RightX - kx);
  const float z = engine::Clamp(pos.z, bounds.DownZ - kz, bounds.UpZ - kz);
  return {x, y, z};
}

// ---- top-down ----

void TopDownCameraInput::Init(Transform& originTrans, Transform& camTrans,
                              const CharacterObject::TopDownCameraSettings& settings) {
  _topDownCameraSettings = settings;
  _originTrans = &originTrans;
  _camTrans = &camTrans;
  // With the default offset (0, 14, -8.5) the camera starts (0, 7, -4.25) from the player, and
  // PosChange then draws it back.
  _camOffset = settings.CamOffsetDefault * 0.5f;
  camTrans.SetPosition(originTrans.Position() + _camOffset);
  camTrans.LookAt(originTrans.Position());

  GameCore* core = GameCore::Instance(originTrans.GetWorld());
  // Without events the camera still follows; just the long-use sink and the riding offset never
  // set in.
  if (core == nullptr || !core->HasGameEvents()) return;
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&TopDownCameraInput::OnStartLongUse>(this));
  events.SubscribeTo(BindEventHandler<&TopDownCameraInput::OnEndLongUse>(this));
  events.SubscribeTo(BindEventHandler<&TopDownCameraInput::OnTransportChange>(this));
}

void TopDownCameraInput::OnStartLongUse(const StartLongUseEvent&) { _movingDown = true; }

// The offset restarts from 0 for the next long use. The camera does not jump back, because
// PosChange smooths its position.
void TopDownCameraInput::OnEndLongUse(const EndLongUseEvent&) {
  _movingDown = false;
  _offsetDown = 0.0f;
}

void TopDownCameraInput::OnTransportChange(const CharacterChangeTransportStateEvent& e) {
  // Stored before the origin is checked, so the riding offset applies even when no shadow setting
  // can be made.
  _movingOnMotorcycle = e.OnTransport;
  Transform* origin = _originTrans.Get();
  if (origin == nullptr) return;
  if (renderManager* lighting = renderManager::Instance(origin->GetWorld())) {
    lighting->SetProfilerShadowSettings(e.OnTransport ? 1.5f : 1.0f);
  }
}

void TopDownCameraInput::PosChange(float deltaTime) {
  Transform* origin = _originTrans.Get();
  Transform* cam = _camTrans.Get();
  if (origin == nullptr || cam == nullptr) return;
  // At CamSpeed 7 and a frame of 1/60 s this is about 0.117; from 1/7 s upward it is 1 and the
  // camera lands on its target at once.
  const float k = StepShare(_topDownCameraSettings.CamSpeed, deltaTime);

  const Vector3 targetOffset =
      _movingOnMotorcycle ? _topDownCameraSettings.CamOffsetMotorcycle : _topDownCameraSettings.CamOffsetDefault;
  // The offset is smoothed here and the position again below, so mounting or dismounting eases in
  // twice.
  _camOffset += (targetOffset - _camOffset) * k;

  const Vector3 player = origin->Position();
  Vector3 desired = player + _camOffset;
  if (_movingDown) {
    // Grows for as long as the use lasts: after 2 s the target is 0.5 lower and 0.5 further along
    // +z.
    _offsetDown += 0.25f * deltaTime;
    desired.y -= _offsetDown;
    desired.z += _offsetDown;
  }
  const Vector3 at = cam->Position();
  cam->SetPosition(at + (desired - at) * k);

  // LookAt serves to compute the wanted angles. The old ones must be read before it, since the
  // blend below starts from them, and the differences go through DeltaAngle because Euler angles
  // wrap at 360.
  const Vector3 a = cam->EulerAngles();
  cam->LookAt(player + _topDownCameraSettings.CamOffsetFromPlayer);
  const Vector3 b = cam->EulerAngles();
  // The heading stays 0 whatever the look-at says.
  cam->SetEulerAngles({a.x + engine::DeltaAngle(a.x, b.x) * k, 0.0f, a.z + engine::DeltaAngle(a.z, b.z) * k});
}

// ---- drag and cut-scene ----

void TrackingCameraInput::Init(Transform& trackedObj, engine::Camera& camera,
                               const CharacterObject::DragCameraSettings& settings) {
  _dragCameraSettings = settings;
  _trackedObj = &trackedObj;
  _camera = &camera;
  _cameraTransform = &camera.GetTransform();
}

// Aims once and does not follow the object afterwards. The call is virtual, so on the drag camera
// it also resets the touch state.
void TrackingCameraInput::StartTrack() {
  if (const Transform* tracked = _trackedObj.Get()) MoveToTransformPosition(*tracked);
}

void TrackingCameraInput::MoveToTransformPosition(const Transform& target) {
  const engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  // Only the target changes here; the camera itself moves in later PosChange calls.
  _newCamPos = ClampPos(target.Position() + _dragCameraSettings.CamOffset, _dragCameraSettings.CamBounds, *camera);
}

void TrackingCameraInput::GlideToTarget(float deltaTime) {
  Transform* cam = _cameraTransform.Get();
  if (cam == nullptr) return;
  const Vector3 at = cam->Position();
  cam->SetPosition(at + (_newCamPos - at) * StepShare(_dragCameraSettings.MoveCamSpeed, deltaTime));
}

void DragCameraInput::MoveToTransformPosition(const Transform& target) {
  TrackingCameraInput::MoveToTransformPosition(target);
  // Read after the base call, which has just stored the clamped height.
  _lockedY = _newCamPos.y;
  _isCaptured = false;
  _isCapturedAboveUI = false;
  // Without this, a finger still down would count as a drag in the next PosChange and overwrite
  // the new target before any glide.
  _ignoreOneFrame = true;
}

void DragCameraInput::PosChange(float deltaTime) {
  const engine::Camera* camera = _camera.Get();
  Transform* cam = _cameraTransform.Get();
  if (camera == nullptr || cam == nullptr) return;
  engine::World& world = camera->GetWorld();
  if (!TouchHelper::IsScreenTouched(world) || _ignoreOneFrame) {
    // After a drag _newCamPos is where the camera already stands, so lifting the finger leaves it
    // there.
    GlideToTarget(deltaTime);
    _isCaptured = false;
    _isCapturedAboveUI = false;
  } else if ((!_isCaptured && TouchHelper::IsPointerAboveUI(world)) || _isCapturedAboveUI) {
    // A touch that began on the UI never drags until it is lifted: the camera and its glide (to
    // an object it was sent to, say) go on as if nothing touched the screen.
    _isCapturedAboveUI = true;
    _isCaptured = true;
    GlideToTarget(deltaTime);
  } else {
    const Vector2 delta = TouchHelper::GetTouchDelta(world);
    // The camera moves against the finger: a ground movement of 2 toward +x shifts it 2 toward -x,
    // which keeps the grabbed ground under the finger. delta.y holds the z part.
    const Vector3 moved = cam->Position() - Vector3(delta.x, 0.0f, delta.y);
    const Vector3 clamped = ClampPos(moved, _dragCameraSettings.CamBounds, *camera);
    _newCamPos = {clamped.x, _lockedY, clamped.z};
    cam->SetPosition(_newCamPos);
    // Skips the UI test for the rest of this touch, so a drag that wanders over a button goes on.
    _isCaptured = true;
  }
  _ignoreOneFrame = false;
}

}  // namespace cairn
