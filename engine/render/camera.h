#pragma once
// Cameras, headless: the projection maths of a camera and a record of its renders.
//
// A camera looks along its transform's forward (+z) with its up as up. Its view space follows
// the usual graphics convention (right-handed, looking down -z), so WorldToCameraMatrix flips
// z, and the projection maps the view volume to -1..1 on every axis. Viewport points run from
// (0, 0) at the bottom left to (1, 1) at the top right of what the camera draws; screen points
// are in pixels of its target texture, or of the screen without one, from the bottom left. The
// z of a viewport or screen point is the distance in front of the camera along its forward.
//
// A perspective camera has a vertical field of view in degrees; an orthographic one shows
// orthographicSize units above and below its centre. Its aspect is width over height of what
// it draws unless set.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Whether a camera also makes a depth texture for the shaders.
enum class DepthTextureMode { None, Depth };

// One render of a camera, as recorded.
struct CameraRender {
  std::int64_t Frame = 0;
  std::string Target;  // the render texture's name, or empty for the screen
  std::int32_t CullingMask = -1;
  std::string ReplacementShader;
  std::string ReplacementTag;
};

class Camera;

// What draws a camera's view into its target texture, after the render cleared it: the picture
// painter of the desktop window's module installs one; without it (headless) a render into a
// texture leaves only the clear.
using CameraTargetPainter = std::function<void(const Camera&, RenderTexture&)>;
void SetCameraTargetPainter(World& world, CameraTargetPainter painter);

class Camera : public Behaviour {
 public:
  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* Main(World& world);
  // Every enabled camera on an active object, in hierarchy order.
  static std::vector<Camera*> AllCameras(World& world);

  float FieldOfView() const { return fieldOfView_; }
  // Clamped to 1e-5..179 degrees.
  void SetFieldOfView(float degrees);
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  // Throws std::invalid_argument unless 0 < near < far.
  void SetClipPlanes(float nearPlane, float farPlane);
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  std::int32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(std::int32_t mask) { cullingMask_ = mask; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  DepthTextureMode GetDepthTextureMode() const { return depthMode_; }
  void SetDepthTextureMode(DepthTextureMode mode) { depthMode_ = mode; }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
  // Every object drawn with the shader of that name where its own shader has the tag; empty
  // names to draw as usual.
  void SetReplacementShader(std::string shader, std::string tag);
  void ResetReplacementShader() { SetReplacementShader({}, {}); }
  const std::string& ReplacementShader() const { return replacementShader_; }
  const std::string& ReplacementTag() const { return replacementTag_; }

  // Pixel size of what it draws: the target texture's, else the screen's.
  int PixelWidth() const;
  int PixelHeight() const;

  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // A point at z units in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point: from the camera's eye for a perspective camera,
  // straight along its forward for an orthographic one.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  // Renders once now, into its target texture (made on the device if need be), and records it.
  void Render();
  const std::vector<CameraRender>& Renders() const { return renders_; }

 private:
  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  std::optional<float> aspect_;
  float depth_ = 0.0f;
  std::int32_t cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.19f, 0.3f, 0.47f, 0.0f};
  DepthTextureMode depthMode_ = DepthTextureMode::None;
  std::shared_ptr<RenderTexture> target_;
  std::string replacementShader_, replacementTag_;
  std::vector<CameraRender> renders_;
};

}  // namespace cairn::engine
