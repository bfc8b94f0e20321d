#pragma once
// Smaller lighting components of the scenes:
// - renderManager_v2: a self-contained set of global lighting, fog, wind and colour-grading
//   values (and the sky material) for the scenes built on it, written when it starts;
// - foamCamera: renders the water's foam mask into a texture of its own, one frame at each
//   refresh request (foamCamera::RequestUpdate);
// - DepthModeTurnOn: gives a camera its depth texture;
// - shaderSpecialEvent: the snow look of a special event, while it is enabled.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Camera;
class GameObject;
class Material;
class RenderTexture;
class Renderer;
class Texture2D;
class Transform;
class World;
}  // namespace cairn::engine

namespace cairn::rendering {

class renderManager_v2 : public engine::Behaviour {
 public:
  enum class FogMode : int32_t { Simple = 0, Directional = 1 };
  enum class FogHeightMode : int32_t { No = 0, Yes = 1 };
  enum class DepthMode : int32_t { None = 0, MainCamera = 1, Custom = 2 };
  enum class LightType : int32_t { Vector = 0, preRender = 1 };
  enum class PostGrade : int32_t { None = 0, Shaders = 1 };

  engine::Color _lightColor;  // "_ambientColor"
  engine::Color _shadowColor;
  engine::Color _fogColor;
  engine::Color _fogSunColor;
  float _lightPower = 1.0f;
  float _fogDistance = 0.07f;
  float _fogHeight = 20.0f;
  float _fogHeightFalloff = 2.0f;
  float _sunSize = 10.0f;
  float _sunLowHorizon = 1.0f;
  float _sunPower = 1.0f;
  float _windPower = 1.0f;
  std::shared_ptr<const engine::Texture2D> _noiseTxr;
  std::shared_ptr<const engine::Texture2D> _cubeLUT;
  engine::Vector3 _windVector;
  std::shared_ptr<engine::Material> _skyMat;
  FogMode _fogMode = FogMode::Simple;
  FogHeightMode _fogHeightMode = FogHeightMode::No;
  DepthMode _depthMode = DepthMode::MainCamera;
  engine::Ref<engine::Camera> _depthCamera;
  LightType _lightType = LightType::preRender;
  engine::Ref<engine::Transform> _lightMain;  // its forward, negated, is the light
  engine::Vector3 _lightVector;
  PostGrade _postGrade = PostGrade::Shaders;
  float _contrast = 3.0f;
  float _saturation = 1.0f;

 protected:
  void Start() override;
};

class foamCamera : public engine::Behaviour {
 public:
  static constexpr int kTextureSize = 1024;
  static constexpr int kHiddenLayer = 16;

  // Asks every foam camera of the world for one foam frame, from the next frame on.
  static void RequestUpdate(engine::World& world);
  static bool NeedUpdate(engine::World& world);

  // The replacement shader of the foam render, by the tag "RenderType".
  std::string replaceShaderEnv;

  const engine::Matrix4x4& texMatrix() const { return _texMatrix; }
  // The foam texture, made on first use.
  const std::shared_ptr<engine::RenderTexture>& rt();

 protected:
  void Start() override;
  void Update() override;

 private:
  async::Task<void> Refresh();

  engine::Ref<engine::Camera> _cam;
  engine::Matrix4x4 _texMatrix;
  std::shared_ptr<engine::RenderTexture> _rt;
};

class DepthModeTurnOn : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;

 protected:
  void Start() override;
};

class shaderSpecialEvent : public engine::Behaviour {
 public:
  static constexpr std::string_view kSnowKeyword = "_SNOW_ON";

  engine::Vector3 _snowDirection;
  engine::Color _snowColor;
  std::shared_ptr<const engine::Texture2D> _snowTxr;
  float _snowBrightness = 0.0f;
  std::shared_ptr<engine::Material> newMaterial;
  engine::Ref<engine::Renderer> Terrain;
  engine::Ref<engine::GameObject> extraContent;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Material> oldMaterial;
  engine::Ref<engine::Renderer> m_Renderer;
};

}  // namespace cairn::rendering
