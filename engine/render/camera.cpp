/*
 * Derives the projection, the view matrix and the point conversions from the lens settings and the
 * transform on every call; no matrix is cached, so a setter takes effect at once. World points go
 * through view and clip space to the viewport and then to pixels, and the opposite path feeds the
 * rays. ViewportToWorldPoint undoes the projection with its own formulas, so a change in
 * ProjectionMatrix must be matched there. Render clears and paints a target texture if there is
 * one, then adds a record either way.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/scalar.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::engine {

Camera* Camera::Main(World& world) {
  for (Camera* c : AllCameras(world)) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
  std::vector<Camera*> out;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

void Camera::SetFieldOfView(float degrees) {
  // NaN is handled first because std::clamp would hand it back unchanged. The limits keep the half
  // angle away from 0 and 90 degrees, where the projection breaks down.
  fieldOfView_ = std::isnan(degrees) ? 60.0f : std::clamp(degrees, 1e-5f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // Written as negated comparisons so that NaN is refused as well. Both planes are checked before
  // either is stored, so a throw leaves the old pair in place.
  if (!(nearPlane > 0.0f) || !(farPlane > nearPlane)) {
    throw std::invalid_argument("a camera's clip planes need 0 < near < far");
  }
  near_ = nearPlane;
  far_ = farPlane;
}

int Camera::PixelWidth() const { return target_ ? target_->Width() : GetWorld().App().Screen().Width(); }
int Camera::PixelHeight() const { return target_ ? target_->Height() : GetWorld().App().Screen().Height(); }

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  const int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::SetReplacementShader(std::string shader, std::string tag) {
  replacementShader_ = std::move(shader);
  replacementTag_ = std::move(tag);
}

Matrix4x4 Camera::ProjectionMatrix() const {
  Matrix4x4 p = Matrix4x4::Zero();
  const float n = near_;
  const float f = far_;
  const float aspect = Aspect();
  if (orthographic_) {
    p.m[0][0] = 1.0f / (orthographicSize_ * aspect);
    p.m[1][1] = 1.0f / orthographicSize_;
    // Maps view z = -near to -1 and z = -far to 1. With near 1 and far 3 the row is -1 and -2, so
    // z = -1 gives -1 and z = -3 gives 1.
    p.m[2][2] = -2.0f / (f - n);
    p.m[2][3] = -(f + n) / (f - n);
    p.m[3][3] = 1.0f;
  } else {
    const float cot = 1.0f / std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
    p.m[0][0] = cot / aspect;
    p.m[1][1] = cot;
    p.m[2][2] = -(f + n) / (f - n);
    p.m[2][3] = -2.0f * f * n / (f - n);
    // Makes clip w the distance in front of the eye, so dividing by it shrinks far things. With
    // near 1 and far 3, a point at z = -3 gets clip z 3 and w 3, hence depth 1.
    p.m[3][2] = -1.0f;
  }
  return p;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  // The object's own scale is left out, so scaling a camera's object does not stretch its view.
  const Matrix4x4 world = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
  return Matrix4x4::Scale({1, 1, -1}) * world.Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = ProjectionMatrix() * view;
  // In perspective, w is 0 for a point level with the eye; the tiny value avoids a division by
  // zero. Behind the eye w is negative and x and y come out mirrored, so callers should check that
  // the returned z is positive.
  const float w = clip.w == 0.0f ? 1e-20f : clip.w;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // The point in view space at depth z, through the inverse projection of its x and y.
  const float ndcX = v.x * 2.0f - 1.0f;
  const float ndcY = v.y * 2.0f - 1.0f;
  Vector3 view;
  if (orthographic_) {
    view = {ndcX * orthographicSize_ * Aspect(), ndcY * orthographicSize_, -v.z};
  } else {
    const float tanHalf = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
    // The visible width grows with depth: with a 90 degree field of view and aspect 1, viewport x
    // = 1 at z = 10 gives view x = 10. The orthographic case above does not depend on depth.
    view = {ndcX * tanHalf * Aspect() * v.z, ndcY * tanHalf * v.z, -v.z};
  }
  return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The z passed in is ignored. Starting at near_, which SetClipPlanes keeps above 0, sets the
  // start apart from the eye, so their difference below can serve as the direction.
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  if (orthographic_) return Ray(onNear, GetTransform().Forward());
  return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

namespace {

// A type of its own gives the painter its own place among the world's statics, so each world has
// its own painter.
struct CameraTargetPainterSlot {
  CameraTargetPainter Painter;
};

}  // namespace

void SetCameraTargetPainter(World& world, CameraTargetPainter painter) {
  world.Statics().Get<CameraTargetPainterSlot>().Painter = std::move(painter);
}

void Camera::Render() {
  if (target_) {
    target_->MarkRendered();
    std::vector<Color32>& pixels = target_->MutablePixels();
    // Depth and Nothing keep the pixels of the previous render, and the painter then draws over
    // them.
    if (clearFlags_ == CameraClearFlags::SolidColor || clearFlags_ == CameraClearFlags::Skybox)
      std::fill(pixels.begin(), pixels.end(), Color32(background_));
    if (const CameraTargetPainter& paint = GetWorld().Statics().Get<CameraTargetPainterSlot>().Painter) paint(*this, *target_);
  }
  renders_.push_back({GetWorld().Time().FrameCount(), target_ ? target_->Name() : std::string(), cullingMask_,
                      replacementShader_, replacementTag_});
}

}  // namespace cairn::engine
