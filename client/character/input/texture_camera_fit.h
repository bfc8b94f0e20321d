#pragma once
// Fits a camera that renders into a texture to that texture's shape when enabled (the
// inventory avatar's and the other picture-in-picture cameras).

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Camera;
}

class CameraAspectRatio final : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;

 protected:
  // Logs "width {0}; height {1}" of the target texture and sets the aspect to width / height;
  // without a camera or a target texture it logs an error and changes nothing.
  void OnEnable() override;
};

}  // namespace cairn
