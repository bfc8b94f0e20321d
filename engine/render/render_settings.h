#pragma once
// The scene-wide render settings of a world: the material its sky is drawn with. Recorded only,
// as the rest of rendering is; scene code sets it and tests read it back.

#include <memory>

namespace cairn::engine {

class Material;
class World;

class RenderSettings {
 public:
  static RenderSettings& Of(World& world);

  // None until set: the sky is then the camera's clear colour.
  const std::shared_ptr<Material>& Skybox() const { return skybox_; }
  void SetSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

 private:
  std::shared_ptr<Material> skybox_;
};

}  // namespace cairn::engine
