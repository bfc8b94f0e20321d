#pragma once
// The inventory avatar: a camera that renders the character model for the inventory and other
// screens into a texture of its own (1200 x 1600), in its own lighting profile. While any avatar
// shows, the main camera draws nothing; the mask it had before the first avatar comes back with
// the last, and only then do the shadow map and the scene's lighting return to the main camera
// and the scene's profile, for the time of day that was shown before the first (an avatar shown
// over another would otherwise take the first avatar's own lighting for the scene's).

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class renderPostProcessingProfile;

namespace engine {
class Camera;
class RenderTexture;
class World;
}  // namespace engine

namespace rendering {

class renderInventoryAvatar : public engine::Behaviour {
 public:
  static constexpr int kTextureWidth = 1200;
  static constexpr int kTextureHeight = 1600;
  static constexpr std::string_view kAvatarShader = "Game/Tech/renderInventoryAvatar";

  renderInventoryAvatar() = default;
  renderInventoryAvatar(const renderInventoryAvatar& original);

  // How many avatar renderers are enabled in the world.
  static int EnabledCount(engine::World& world);

  // The avatar image, made on first use.
  const std::shared_ptr<engine::RenderTexture>& rt();

  std::shared_ptr<const renderPostProcessingProfile> ppProfile;
  engine::Vector3 backLightPos;
  engine::Color backLightColor;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Camera> _cam;
  engine::Ref<engine::Camera> _mainCam;
  std::shared_ptr<engine::RenderTexture> _rt;
};

}  // namespace rendering
}  // namespace cairn
