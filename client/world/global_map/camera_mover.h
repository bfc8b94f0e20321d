#pragma once
// The global map's camera: one finger pans the map, two zoom along the view, and the camera stays
// inside a box that depends on its height; it glides to a point when an island is selected or a
// part of the map asks (centring buttons, show effects). The camera looks down at the map at a
// tilt about its horizontal axis; the map lies in the plane y = 0.
//
//   CameraMover::Of(world)->SetPositionToMove(raft.Position(), true);
//
// A gesture begun over the screen's widgets does nothing until every finger lifts. The glide is
// exponential (each second covers a share of the way left), ends within 0.01 of its goal without
// snapping onto it and is not clamped; the first frame after it clamps. Main thread only; one per
// global-map scene, on its main camera.

#include <optional>

#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::global_map {

struct LocationSelectEvent;

struct CamBoundaries {
  float MinY = 0.0f;
  float MaxY = 0.0f;
  float UpZ = 0.0f;
  float DownZ = 0.0f;
  float LeftX = 0.0f;
  float RightX = 0.0f;
};

class CameraMover final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  static constexpr float kDefaultMoveSpeed = 1.5f;  // the share of the way left covered a second, as a rate
  static constexpr float kStopDistance = 0.01f;

  CameraMover() = default;
  CameraMover(const CameraMover& original)
      : engine::Behaviour(original),
        _camBoundaries(original._camBoundaries),
        _moveSpeed(original._moveSpeed),
        _cameraMoveSpeed(original._cameraMoveSpeed),
        _locationAimOffset(original._locationAimOffset),
        _pinchZoomSpeed(original._pinchZoomSpeed),
        _mouseSensitivity(original._mouseSensitivity),
        _mouseWheelZoomSpeed(original._mouseWheelZoomSpeed) {}

  // The mover of the world's main camera, or none.
  static CameraMover* Of(engine::World& world);
  // The mover that became active last (kept when it goes inactive), or none.
  static CameraMover* Instance(engine::World& world);

  CamBoundaries _camBoundaries;
  float _moveSpeed = kDefaultMoveSpeed;        // the configured glide speed
  float _cameraMoveSpeed = kDefaultMoveSpeed;  // the glide speed in force
  engine::Vector3 _locationAimOffset{0.0f, 1.0f, 0.0f};
  float _pinchZoomSpeed = 0.005f;  // world units a pixel of pinch
  float _mouseSensitivity = 20.0f;
  float _mouseWheelZoomSpeed = 5.0f;

  // Where a camera at from, tilted as this one is, stands to look at position: its height kept,
  // stood back along z so that its view meets the position.
  engine::Vector3 GetPosToMove(engine::Vector3 position, engine::Vector3 from) const;
  engine::Vector3 GetCameraPosition() const;
  // The goal is computed as if the camera stood at its position + offset: it ends at the current
  // height + offset.y.
  void SetPositionToMove(engine::Vector3 position, bool immediate, engine::Vector3 offset = {});
  bool IsMovingToPos() const { return _isMovingToPos; }
  engine::Vector3 Goal() const { return goal_; }
  void SetOverrideMoveSpeed(float speed) { _cameraMoveSpeed = speed; }
  void SetDefaultMoveSpeed() { _cameraMoveSpeed = _moveSpeed; }
  void ImmediateSetCameraYPosition(float y);
  void ResetDragZoom();
  bool IsDragStarted() const { return dragStarted_; }
  bool IsZoomStarted() const { return zoomStarted_; }
  bool NeedsReset() const { return needsReset_; }
  // The mouse for a desktop build: the left button drags, the wheel ("Mouse ScrollWheel") zooms.
  // The frame's update does not call it.
  void MouseMover();

  // The bounds clamp exactly as the map's bounds were tuned to it: the field of view's number
  // (degrees) goes to the cosine as radians, and the rotation's x component goes to it as an
  // angle. Both margins shift both limits of their axis.
  static engine::Vector3 ClampAsTuned(engine::Vector3 position, const CamBoundaries& bounds, float fieldOfViewDegrees,
                                      engine::Quaternion rotation);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnLocationSelect(const LocationSelectEvent& e);
  void GlideStep();
  void HandleTouches();
  void StartDrag();
  void ClampToBounds();

  engine::Vector3 goal_;
  bool _isMovingToPos = false;
  bool dragStarted_ = false;
  bool zoomStarted_ = false;
  bool needsReset_ = false;
  std::optional<engine::Vector3> previousMouse_;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace cairn::global_map
