#pragma once
// The game's own shadow map: an orthographic camera that follows the main camera and renders
// the scene's depth into a square texture, with the matrix ("_shadowProjectionMatrix") and the
// light direction ("_lightMain") that the shaders need to read it. Its size follows the player's
// graphics setting: none at 0 (but 1024 on the global map), 1024 at 1 and 2, 2048 at 3.
//
// It sits on the shadow camera's object (tagged "shadowCamera"); the last to wake is the
// world's instance. Each settings change sets it up again, so a new graphics level resizes or
// removes the map.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn::engine {
class Camera;
class RenderTexture;
class World;
}  // namespace cairn::engine

namespace cairn::rendering {

class shadowMapper : public engine::Behaviour {
 public:
  enum class shadowMapSize : int32_t { None = 0, Low = 1024, Medium = 1024, High = 2048 };

  static constexpr std::string_view kGlobalMapScene = "GlobalMap2";
  static constexpr std::string_view kDepthShader = "Game/Tech/renderDepth";
  static constexpr std::string_view kReplacementTag = "RenderType";
  static constexpr std::string_view kShadowsKeyword = "_SHADOWS_ON";

  shadowMapper() = default;
  shadowMapper(const shadowMapper& original);

  static shadowMapper* Instance(engine::World& world);
  // Scale 0.5 and offset 0.5 on x, y and z: from clip space to texture space.
  static engine::Matrix4x4 TextureBiasMatrix();

  // The texture size, then the camera, then the shader globals.
  void SetupSettings();
  // Off: keyword off, camera off, texture released. On: set up again.
  void SetShadowsEnabled(bool value);
  // Initialises first if needed.
  void SetShadowSettings(engine::Vector3 angle, engine::Vector3 offset, float overridenOrthographicCamSize);
  void LinkToCamera(engine::Camera* targetCamera);
  // The depth texture, made on first use; none while the size is 0.
  const std::shared_ptr<engine::RenderTexture>& rt();

  engine::Camera* cam() const;
  engine::Camera* UsedMainCamera() const;
  int RtSize() const { return _rtSize; }
  engine::Vector3 Offset() const { return _offset; }
  const engine::Matrix4x4& ShadowProjectionMatrix() const { return shadowProjectionMatrix; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Initialize();
  void InitRtSettings();
  void initCamera();
  void InitShaderGlobals();
  void ReleaseTexture();

  engine::Ref<engine::Camera> _cam;
  int _rtSize = static_cast<int>(shadowMapSize::High);
  engine::Vector3 _offset;
  bool _isInitialized = false;
  std::shared_ptr<engine::RenderTexture> _rt;
  engine::Ref<engine::Camera> _usedMainCamera;
  engine::Matrix4x4 shadowProjectionMatrix;
  std::optional<engine::Signal<>::Connection> settingsConnection_;
};

}  // namespace cairn::rendering
