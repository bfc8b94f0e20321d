/*
 * Writes lighting, fog, sun, wind and snow values into the world's global shader state, and
 * renders a foam texture on request. The scene lighting and the depth switch act once, when their
 * components start, so later changes to their fields are not picked up here. The foam camera works
 * from a flag in the world's statics: RequestUpdate raises it, then an Update lowers it and starts
 * Refresh, which runs across several frames. The snow component applies its look on enable and
 * takes back the keyword, material and extra content on disable.
 */
#include "client/character/rendering/scene_lighting.h"

#include <vector>

#include "client/character/rendering/shadow_mapper.h"
#include "engine/app/application.h"
#include "engine/async/task.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::rendering {

namespace {

// The zero w marks the vector as a direction, so a translation in a 4x4 matrix would not shift it.
engine::Vector4 Direction(engine::Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }

// Held in the world's statics, so a request raised in one world is not seen in another.
struct FoamRequest {
  bool NeedUpdate = false;
};

}  // namespace

// ---- renderManager_v2 ----

void renderManager_v2::Start() {
  engine::World& world = GetWorld();
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(world);
  globals.SetColor("_ambientColor", _lightColor);
  globals.SetColor("_shadowColor", _shadowColor);
  globals.SetColor("_fogColor", _fogColor);
  globals.SetColor("_fogSunColor", _fogSunColor);
  globals.SetFloat("_lightPower", _lightPower);
  globals.SetFloat("_fogDistance", _fogDistance);
  globals.SetFloat("_fogHeight", _fogHeight);
  globals.SetFloat("_fogHeightFalloff", _fogHeightFalloff);
  globals.SetFloat("_sunSize", _sunSize);
  globals.SetFloat("_sunLowHorizon", _sunLowHorizon);
  globals.SetFloat("_sunPower", _sunPower);
  globals.SetFloat("_windPower", _windPower);
  globals.SetTexture("_noiseTxr", _noiseTxr);
  globals.SetTexture("_cubeLUT", _cubeLUT);
  globals.SetVector("_windVector", Direction(_windVector));
  engine::RenderSettings::Of(world).SetSkybox(_skyMat);

  // Keywords are global, so both branches write one: without the disabling call, a keyword turned
  // on earlier by other code would stay on.
  if (_fogMode == FogMode::Directional) {
    globals.EnableKeyword("_FOGDIR_ON");
  } else {
    globals.DisableKeyword("_FOGDIR_ON");
  }
  if (_fogHeightMode == FogHeightMode::Yes) {
    globals.EnableKeyword("_FOGHEIGHT_ON");
  } else {
    globals.DisableKeyword("_FOGHEIGHT_ON");
  }

  // In Custom mode the main camera's depth texture is switched off here. The custom camera is set
  // afterwards, so if both are the same camera it still ends up with Depth.
  if (engine::Camera* main = engine::Camera::Main(world)) {
    main->SetDepthTextureMode(_depthMode == DepthMode::MainCamera ? engine::DepthTextureMode::Depth
                                                                   : engine::DepthTextureMode::None);
  }
  if (_depthMode == DepthMode::Custom) {
    if (engine::Camera* custom = _depthCamera.Get()) custom->SetDepthTextureMode(engine::DepthTextureMode::Depth);
  }

  // With preRender the light's forward is negated, so the vector points back towards the light: a
  // light facing (0, -1, 0) gives (0, 1, 0). If the transform is gone, the global keeps its
  // earlier value.
  if (_lightType == LightType::preRender) {
    if (engine::Transform* light = _lightMain.Get()) globals.SetVector("_lightMain", Direction(-light->Forward()));
  } else {
    globals.SetVector("_lightMain", Direction(_lightVector));
  }

  if (_postGrade == PostGrade::Shaders) {
    globals.EnableKeyword("_POST_ON");
    globals.SetFloat("_Contrast", _contrast);
    globals.SetFloat("_Saturation", _saturation);
  } else {
    globals.DisableKeyword("_POST_ON");
  }
  // Quality level 0 gives 100, level 2 gives 300. It is read once here, so a later change of the
  // setting does not reach this line.
  globals.SetGlobalMaximumLOD(world.App().Quality().Level() * 100 + 100);
}

// ---- foamCamera ----

void foamCamera::RequestUpdate(engine::World& world) { world.Statics().Get<FoamRequest>().NeedUpdate = true; }

// Reads the flag without clearing it; Update does the clearing.
bool foamCamera::NeedUpdate(engine::World& world) { return world.Statics().Get<FoamRequest>().NeedUpdate; }

// Creating the texture on demand lets callers ask for it before Start has run, and they get the
// same object the camera later draws into.
const std::shared_ptr<engine::RenderTexture>& foamCamera::rt() {
  if (!_rt) _rt = std::make_shared<engine::RenderTexture>("foamTexture", kTextureSize, kTextureSize, 16);
  return _rt;
}

// Prepares the camera and the matrix that Refresh multiplies with. Without a camera it logs an
// error and _cam stays empty, which keeps Update from starting a refresh.
void foamCamera::Start() {
  _cam = GetComponent<engine::Camera>();
  _texMatrix = shadowMapper::TextureBiasMatrix();
  engine::Camera* camera = _cam.Get();
  if (camera == nullptr) {
    GetWorld().Log().LogError("foamCamera on " + GetGameObject().Name() + ": no camera to render the foam");
    return;
  }
  camera->SetEnabled(true);
  camera->SetOrthographic(true);
  camera->SetDepth(-9.0f);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
  camera->SetTargetTexture(rt());
  // Clears bit 16 and leaves the other bits set, so objects on the hidden layer are left out of
  // the foam.
  camera->SetCullingMask(~(1 << kHiddenLayer));
}

void foamCamera::Update() {
  FoamRequest& request = GetWorld().Statics().Get<FoamRequest>();
  // Returning before the flag is cleared leaves a request pending while there is no camera.
  if (!request.NeedUpdate || !_cam) return;
  // Cleared before the routine starts, so a request raised while Refresh is waiting sets the flag
  // anew and is not lost.
  request.NeedUpdate = false;
  StartRoutine(Refresh());
}

// Switches the camera on, publishes the matrix and texture one frame later, and switches the
// camera off a frame after that. The camera is fetched again after each wait because it may have
// been destroyed in the meantime.
async::Task<void> foamCamera::Refresh() {
  if (engine::Camera* camera = _cam.Get()) camera->SetEnabled(true);
  co_await WaitNextFrame();
  if (engine::Camera* camera = _cam.Get()) {
    engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(GetWorld());
    // Applied from right to left: world to camera space, then projection, then the texture matrix
    // from Start. The camera's current matrices are used, so the published mapping fits where it
    // stands now.
    globals.SetMatrix("_FoamProjectionMatrix", _texMatrix * camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    globals.SetTexture("_foamTexture", rt());
    camera->SetReplacementShader(replaceShaderEnv, "RenderType");
  }
  co_await WaitNextFrame();
  if (engine::Camera* camera = _cam.Get()) camera->SetEnabled(false);
}

// ---- DepthModeTurnOn ----

void DepthModeTurnOn::Start() {
  if (engine::Camera* c = camera.Get()) c->SetDepthTextureMode(engine::DepthTextureMode::Depth);
}

// ---- shaderSpecialEvent ----

void shaderSpecialEvent::OnEnable() {
  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(GetWorld());
  globals.EnableKeyword(kSnowKeyword);
  // The renderer is remembered apart from Terrain, so OnDisable restores the one that was changed
  // even if Terrain is reassigned while the event runs.
  m_Renderer = Terrain;
  if (engine::Renderer* terrain = m_Renderer.Get()) {
    // Must be read before the swap, otherwise the snow material would be saved as the one to
    // restore.
    oldMaterial = terrain->SharedMaterial();
    terrain->SetSharedMaterial(newMaterial);
  }
  globals.SetColor("_snowColor", _snowColor);
  globals.SetTexture("_snowTxr", _snowTxr);
  globals.SetFloat("_snowBrightness", _snowBrightness);
  globals.SetVector("_snowDirection", Direction(_snowDirection));
  if (engine::GameObject* extra = extraContent.Get()) extra->SetActive(true);
}

void shaderSpecialEvent::Update() {
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(GetWorld());
  if (cameras.empty()) return;
  // Takes the first camera in the list, which need not be the main one, and passes its Euler
  // angles rather than a direction.
  engine::ShaderGlobals::Of(GetWorld()).SetVector("_camRot", Direction(cameras.front()->GetTransform().EulerAngles()));
}

// The snow colour, texture and other globals keep their values; turning the keyword off is what
// ends their use. Dropping oldMaterial releases this component's share of it, and the next
// OnEnable saves it afresh.
void shaderSpecialEvent::OnDisable() {
  engine::ShaderGlobals::Of(GetWorld()).DisableKeyword(kSnowKeyword);
  if (engine::Renderer* terrain = m_Renderer.Get()) terrain->SetSharedMaterial(oldMaterial);
  oldMaterial.reset();
  if (engine::GameObject* extra = extraContent.Get()) extra->SetActive(false);
}

}  // namespace cairn::rendering
