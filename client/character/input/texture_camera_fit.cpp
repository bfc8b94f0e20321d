/*
 * On enable, gives the camera the shape of its target texture once; a texture changed later needs
 * another enable.
 */
#include "client/character/input/texture_camera_fit.h"

#include <string>

#include "engine/engine_log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {

void CameraAspectRatio::OnEnable() {
  engine::Camera* target = camera.Get();
  // A missing camera and a missing texture both end as null here, so one check covers them.
  const engine::RenderTexture* texture = target != nullptr ? target->TargetTexture().get() : nullptr;
  if (texture == nullptr) {
    GetWorld().Log().LogError("CameraAspectRatio on \"" + GetGameObject().Name() +
                              "\" needs a camera that renders into a texture");
    return;
  }
  GetWorld().Log().Log("width " + std::to_string(texture->Width()) + "; height " + std::to_string(texture->Height()));
  // Converted before dividing: 300 x 400 gives 0.75, where integer division would give 0.
  target->SetAspect(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
}

}  // namespace cairn
