/*
 * Points a camera at a texture while the component is enabled and takes over the world's shared
 * rendering state for that time: the main camera's mask, the shadow mapper's camera, the back
 * light globals and the lighting profile. The enabled avatars are listed in per-world statics.
 * OnEnable saves the scene's state there and OnDisable restores it once the list is empty, so the
 * two have to stay paired.
 */
#include "client/character/rendering/inventory_avatar.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/character/rendering/lighting_profile.h"
#include "client/character/rendering/render_manager.h"
#include "client/character/rendering/shadow_mapper.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/locations/time_of_day_module.h"

namespace cairn::rendering {

namespace {

// The enabled avatars, and what the main camera drew and the lighting showed before the first
// of them.
struct AvatarStatics {
  std::vector<renderInventoryAvatar*> instances;
  engine::Ref<engine::Camera> maskedCamera;
  std::int32_t savedMask = -1;
  std::optional<TimeOfDay> savedTime;
};

AvatarStatics& Statics(engine::World& world) { return world.Statics().Get<AvatarStatics>(); }

}  // namespace

// The texture and camera references are not copied, so a copy makes its own texture instead of
// drawing into the original's.
renderInventoryAvatar::renderInventoryAvatar(const renderInventoryAvatar& original)
    : engine::Behaviour(original),
      ppProfile(original.ppProfile),
      backLightPos(original.backLightPos),
      backLightColor(original.backLightColor) {}

int renderInventoryAvatar::EnabledCount(engine::World& world) {
  return static_cast<int>(Statics(world).instances.size());
}

const std::shared_ptr<engine::RenderTexture>& renderInventoryAvatar::rt() {
  if (!_rt) {
    _rt = std::make_shared<engine::RenderTexture>("inventoryAvatar", kTextureWidth, kTextureHeight, 16,
                                                  engine::RenderTextureFormat::ARGB32);
  }
  return _rt;
}

void renderInventoryAvatar::Awake() { _mainCam = engine::Camera::Main(GetWorld()); }

void renderInventoryAvatar::OnEnable() {
  engine::World& world = GetWorld();
  AvatarStatics& statics = Statics(world);
  // Read before this avatar joins the list; afterwards the list is never empty and the mask would
  // not be saved.
  const bool first = statics.instances.empty();
  statics.instances.push_back(this);
  if (engine::Camera* main = engine::Camera::Main(world)) {
    // A later avatar would read the 0 written below. With a scene mask of -1, the first saves -1
    // and writes 0, and the second only writes 0 again.
    if (first) {
      statics.maskedCamera = main;
      statics.savedMask = main->CullingMask();
    }
    main->SetCullingMask(0);
  }

  engine::ShaderGlobals& globals = engine::ShaderGlobals::Of(world);
  globals.SetColor("_backLightColor", backLightColor);
  globals.SetVector("_backLightPos", {backLightPos.x, backLightPos.y, backLightPos.z, 0.0f});

  _cam = GetComponent<engine::Camera>();
  engine::Camera* camera = _cam.Get();
  if (camera != nullptr) camera->SetTargetTexture(rt());
  if (shadowMapper* mapper = shadowMapper::Instance(world)) mapper->LinkToCamera(camera);

  if (renderManager* lighting = renderManager::Instance(world)) {
    const TimeOfDay shown = lighting->CurrentTimeOfDay();
    // Tests the saved time itself rather than the first flag, so if the first avatar found no
    // lighting manager, a later one can still record the time.
    if (!statics.savedTime) statics.savedTime = shown;
    lighting->LoadPostProcessingProfile(ppProfile, shown, true);
  }
  if (camera != nullptr) camera->SetReplacementShader(std::string(kAvatarShader), "RenderType");
}

void renderInventoryAvatar::OnDisable() {
  engine::World& world = GetWorld();
  // The texture object stays in _rt, so rt() hands out the same one at the next enable.
  if (_rt) _rt->Release();

  AvatarStatics& statics = Statics(world);
  // Has to come before the empty check below, or the last avatar would still count itself and
  // restore nothing.
  std::erase(statics.instances, this);
  if (engine::Camera* camera = _cam.Get()) camera->ResetReplacementShader();
  if (!statics.instances.empty()) return;

  // The last avatar gives the camera back what it drew before the first.
  if (engine::Camera* masked = statics.maskedCamera.Get()) masked->SetCullingMask(statics.savedMask);
  statics.maskedCamera = nullptr;

  if (shadowMapper* mapper = shadowMapper::Instance(world); mapper != nullptr && _mainCam) mapper->LinkToCamera(_mainCam.Get());
  const std::optional<TimeOfDay> saved = statics.savedTime;
  // Cleared even when there is no lighting manager, so the next first avatar records a fresh time.
  statics.savedTime.reset();
  if (renderManager* lighting = renderManager::Instance(world)) {
    // With no recorded time the game logic's own time is used; when that is unknown too, the
    // lighting stays as it is.
    if (saved) {
      lighting->LoadDefaultWithTimeOfDay(*saved);
    } else if (const std::optional<TimeOfDay> now = CurrentLogicTimeOfDay(world)) {
      lighting->LoadDefaultWithTimeOfDay(*now);
    }
  }
}

}  // namespace cairn::rendering
