#pragma once
// The main camera's three controllers, owned by the player controller, which drives the one of
// its current camera mode each frame (PosChange):
//
//   - TopDownCameraInput follows the player from above with a fixed heading: it always faces
//     world +z, so "up" on the joystick is +z. It starts at half its offset and draws back; it
//     draws further back while the player rides, and sinks toward the player during a long use.
//   - DragCameraInput lets the player drag the view over a bounded box with one finger. A touch
//     that begins over the UI never drags until every finger is lifted, and leaves the camera
//     gliding where it was going; one that begins on the world keeps dragging over the UI.
//     Lifted, the camera stays where the drag left it.
//   - CutSceneCamera glides to a point the game chooses; touches do nothing.
//
// Glides and smoothing cover min(1, max(0, rate x frame time)) of the way left each frame.
// Main thread only; a controller whose transforms are gone does nothing.

#include "client/character/input/character_object.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Camera;
class Transform;
}  // namespace engine

struct CharacterChangeTransportStateEvent;
struct EndLongUseEvent;
struct StartLongUseEvent;

// The camera position inside the bounds, exactly as the game has always clamped it (the global
// map's camera shares the rule):
//   - y is held to MinY..MaxY, and h = y - MinY;
//   - x is held to (LeftX - kx)..(RightX - kx) with kx = h x |cos(field of view) x 0.5|, where
//     the field of view in DEGREES goes into the cosine as it is (not turned into radians);
//   - z is held to (DownZ - kz)..(UpZ - kz) with kz = h x |cos(rx) x 0.5|, where rx is the x
//     component of the camera's rotation QUATERNION taken as an angle (not an Euler angle).
// Both quirks shape where every authored box lets the camera go, so they stay. Each bound is
// tested lower first: when a lower bound exceeds its upper one, values below the lower bound get
// the lower bound and all others the upper one (a standard clamp is undefined there).
engine::Vector3 ClampPos(engine::Vector3 pos, const CamBoundaries& bounds, const engine::Camera& camera);

class TopDownCameraInput {
 public:
  // Puts the camera at the player plus half the on-foot offset, looking at the player, and
  // listens for long uses and transport changes on the game core's events (when there is a
  // core). The listening lasts as long as this controller.
  void Init(engine::Transform& originTrans, engine::Transform& camTrans,
            const CharacterObject::TopDownCameraSettings& settings);
  void PosChange(float deltaTime);

  engine::Vector3 CamOffset() const { return _camOffset; }
  float OffsetDown() const { return _offsetDown; }
  const Lifetime& GetLifetime() const { return _lifetime; }

 private:
  void OnStartLongUse(const StartLongUseEvent& e);
  void OnEndLongUse(const EndLongUseEvent& e);
  // Asks the lighting for wider shadows while riding; nothing when the scene has no lighting
  // manager.
  void OnTransportChange(const CharacterChangeTransportStateEvent& e);

  CharacterObject::TopDownCameraSettings _topDownCameraSettings;
  engine::Vector3 _camOffset;
  engine::Ref<engine::Transform> _originTrans;
  engine::Ref<engine::Transform> _camTrans;
  bool _movingDown = false;
  bool _movingOnMotorcycle = false;
  float _offsetDown = 0.0f;
  Lifetime _lifetime;  // last: it ends before the rest goes
};

// What the drag and the cut-scene cameras share: the object they track, the camera, and the
// target position they glide to.
class TrackingCameraInput {
 public:
  void Init(engine::Transform& trackedObj, engine::Camera& camera, const CharacterObject::DragCameraSettings& settings);
  // Aims at the tracked object.
  void StartTrack();
  // Aims at the target's position plus the offset, clamped to the bounds.
  virtual void MoveToTransformPosition(const engine::Transform& target);
  virtual void PosChange(float deltaTime) = 0;

  engine::Vector3 NewCamPos() const { return _newCamPos; }

 protected:
  TrackingCameraInput() = default;
  ~TrackingCameraInput() = default;
  // The camera covers its share of the way to _newCamPos.
  void GlideToTarget(float deltaTime);

  CharacterObject::DragCameraSettings _dragCameraSettings;
  engine::Vector3 _newCamPos;
  engine::Ref<engine::Transform> _trackedObj;
  engine::Ref<engine::Transform> _cameraTransform;
  engine::Ref<engine::Camera> _camera;
};

class DragCameraInput final : public TrackingCameraInput {
 public:
  // Also takes the target's height as the height held while dragging, forgets the touch, and
  // glides in the next frame even when a finger is down.
  void MoveToTransformPosition(const engine::Transform& target) override;
  void PosChange(float deltaTime) override;

 private:
  bool _isCaptured = false;
  bool _isCapturedAboveUI = false;
  bool _ignoreOneFrame = false;
  // The height while dragging: 0 until the camera is first aimed, so a drag before that puts
  // the camera on the ground, as it always has.
  float _lockedY = 0.0f;
};

class CutSceneCamera final : public TrackingCameraInput {
 public:
  void PosChange(float deltaTime) override { GlideToTarget(deltaTime); }
};

}  // namespace cairn
