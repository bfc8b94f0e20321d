/*
 * Renders the scene's depth from the light's side with one camera and publishes the result to the
 * shaders. Waking, a settings change and turning shadows on run the same setup, which picks the
 * texture size, aims the camera at the texture and sets the shader keyword. From then on the fixed
 * step moves the camera along with the followed one, and the frame update publishes the matrix and
 * the light direction. The size steers the setup: at 0 it makes no texture and turns camera and
 * keyword off.
 */
#include "client/character/rendering/shadow_mapper.h"

#include <string>

#include "client/ui/shell/settings_controller.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::rendering {

namespace {

const int& ProjectionId() {
  static const int id = engine::ShaderPropertyId("_shadowProjectionMatrix");
  return id;
}
const int& LightMainId() {
  static const int id = engine::ShaderPropertyId("_lightMain");
  return id;
}
const int& ShadowTextureId() {
  static const int id = engine::ShaderPropertyId("_shadowTxr");
  return id;
}

}  // namespace

// Beyond the base, a copy takes over just the size. Texture, camera references, settings
// connection and the initialised flag start at their defaults, so a copy doesn't share the
// original's texture and sets itself up when it wakes.
shadowMapper::shadowMapper(const shadowMapper& original) : engine::Behaviour(original), _rtSize(original._rtSize) {}

shadowMapper* shadowMapper::Instance(engine::World& world) {
  return world.Statics().Get<engine::InstanceSlot<shadowMapper>>().Instance.Get();
}

// A clip coordinate of -1 becomes 0.5 * -1 + 0.5 = 0, and 1 becomes 1. The offsets sit in the last
// column, so the matrix is applied from the left, as in Update.
engine::Matrix4x4 shadowMapper::TextureBiasMatrix() {
  engine::Matrix4x4 bias;
  bias.m[0][0] = 0.5f;
  bias.m[1][1] = 0.5f;
  bias.m[2][2] = 0.5f;
  bias.m[0][3] = 0.5f;
  bias.m[1][3] = 0.5f;
  bias.m[2][3] = 0.5f;
  return bias;
}

void shadowMapper::Awake() {
  GetWorld().Statics().Get<engine::InstanceSlot<shadowMapper>>().Instance = this;
  Initialize();
}

void shadowMapper::Initialize() {
  // SetShadowSettings can get here before Awake does; the flag makes the second call do nothing.
  if (_isInitialized) return;
  _isInitialized = true;
  _cam = GetComponent<engine::Camera>();
  _usedMainCamera = engine::Camera::Main(GetWorld());
  SetupSettings();
}

void shadowMapper::OnEnable() {
  settingsConnection_ = ui::SettingsController::onSettingsUpdated(GetWorld()).Add([this] { SetupSettings(); });
}

void shadowMapper::OnDisable() {
  if (settingsConnection_) ui::SettingsController::onSettingsUpdated(GetWorld()).Remove(*settingsConnection_);
  settingsConnection_.reset();
}

void shadowMapper::SetupSettings() {
  // The size has to come first: the next two steps branch on it and get a texture of that size
  // through rt().
  InitRtSettings();
  initCamera();
  InitShaderGlobals();
}

void shadowMapper::ReleaseTexture() {
  if (_rt) _rt->Release();
  _rt.reset();
}

void shadowMapper::InitRtSettings() {
  // rt() makes a texture just when none is held, so without this release a new size would keep the
  // old texture.
  ReleaseTexture();
  engine::World& world = GetWorld();
  const int g = static_cast<int>(
      ui::SettingsController::GetSettingsByType(world, ui::SettingsController::SettingsType::GraphicSettings));
  // Tested before the switch, whose case 0 would turn shadows off on this map too.
  if (g < 1 && world.ActiveScene().Name == kGlobalMapScene) {
    _rtSize = static_cast<int>(shadowMapSize::Low);
    return;
  }
  switch (g) {
    case 0: _rtSize = static_cast<int>(shadowMapSize::None); break;
    case 1: _rtSize = static_cast<int>(shadowMapSize::Low); break;
    case 2: _rtSize = static_cast<int>(shadowMapSize::Medium); break;
    case 3: _rtSize = static_cast<int>(shadowMapSize::High); break;
    default: break;  // an unknown level keeps the size it had
  }
}

void shadowMapper::initCamera() {
  shadowProjectionMatrix = TextureBiasMatrix();
  if (!_cam) _cam = GetComponent<engine::Camera>();
  engine::Camera* camera = _cam.Get();
  if (camera == nullptr) {
    GetWorld().Log().LogError("shadowMapper on " + GetGameObject().Name() + ": no camera to render the shadow map");
    return;
  }
  if (_rtSize == 0) {
    camera->SetEnabled(false);
    return;
  }
  camera->SetEnabled(true);
  camera->SetOrthographic(true);
  camera->SetDepth(-9.0f);
  camera->SetClearFlags(engine::CameraClearFlags::Depth);
  camera->SetTargetTexture(rt());
  camera->SetDepthTextureMode(engine::DepthTextureMode::Depth);
  camera->SetReplacementShader(std::string(kDepthShader), std::string(kReplacementTag));
}

void shadowMapper::InitShaderGlobals() {
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(GetWorld());
  if (_rtSize == 0) {
    globals.DisableKeyword(kShadowsKeyword);
    return;
  }
  globals.SetTexture(ShadowTextureId(), rt());
  globals.EnableKeyword(kShadowsKeyword);
}

const std::shared_ptr<engine::RenderTexture>& shadowMapper::rt() {
  if (!_rt && _rtSize != 0) {
    _rt = std::make_shared<engine::RenderTexture>("shadowMap", _rtSize, _rtSize, 16, engine::RenderTextureFormat::Depth);
  }
  return _rt;
}

void shadowMapper::Update() {
  engine::Camera* camera = _cam.Get();
  if (camera == nullptr) return;
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(GetWorld());
  // Reads from right to left: world to camera, to clip space, to texture space. It is computed
  // again each frame because FixedUpdate moves the camera.
  globals.SetMatrix(ProjectionId(), shadowProjectionMatrix * camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
  // Points back towards the light: a camera looking along (0, -1, 0) gives (0, 1, 0). The w of 0
  // marks a direction, not a position.
  const engine::Vector3 light = -camera->GetTransform().Forward();
  globals.SetVector(LightMainId(), {light.x, light.y, light.z, 0.0f});
}

void shadowMapper::FixedUpdate() {
  // After LinkToCamera(nullptr) this falls back to the world's main camera.
  if (!_usedMainCamera) _usedMainCamera = engine::Camera::Main(GetWorld());
  engine::Camera* followed = _usedMainCamera.Get();
  engine::Camera* camera = _cam.Get();
  if (followed == nullptr || camera == nullptr) return;
  camera->GetTransform().SetPosition(followed->GetTransform().Position() + _offset);
}

void shadowMapper::SetShadowSettings(engine::Vector3 angle, engine::Vector3 offset, float overridenOrthographicCamSize) {
  // Fetches the shadow camera; without it the angle and the size below would be skipped.
  Initialize();
  if (engine::Camera* camera = _cam.Get()) {
    camera->GetTransform().SetEulerAngles(angle);
    camera->SetOrthographicSize(overridenOrthographicCamSize);
  }
  _offset = offset;
}

void shadowMapper::SetShadowsEnabled(bool value) {
  if (value) {
    SetupSettings();
    return;
  }
  engine::ShaderGlobals::Of(GetWorld()).DisableKeyword(kShadowsKeyword);
  if (engine::Camera* camera = _cam.Get()) camera->SetEnabled(false);
  ReleaseTexture();
}

engine::Camera* shadowMapper::cam() const { return _cam.Get(); }

engine::Camera* shadowMapper::UsedMainCamera() const { return _usedMainCamera.Get(); }

void shadowMapper::LinkToCamera(engine::Camera* targetCamera) { _usedMainCamera = targetCamera; }

}  // namespace cairn::rendering
