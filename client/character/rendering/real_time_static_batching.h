#pragma once
// Merges the static meshes under its object for drawing when the scene starts: every mesh
// renderer of the object and below it (depth first, an object's own before its children's)
// whose mesh is readable, on an object without a skinned renderer, and, with the skip flag set,
// of more than 299 vertices (smaller ones batch dynamically anyway).

#include <vector>

#include "engine/scene/component.h"

namespace cairn {

namespace engine {
class MeshRenderer;
}

class RealTimeStaticBatching final : public engine::Behaviour {
 public:
  static constexpr int kDynamicBatchingVertexLimit = 299;

  void SetSkipMeshsWhichCanBeBatchedByDynamicBatching(bool skip) { skipMeshsWhichCanBeBatchedByDynamicBatching_ = skip; }
  // The renderers Start would batch now.
  std::vector<engine::MeshRenderer*> CollectBatchable() const;

 protected:
  void Start() override;

 private:
  bool skipMeshsWhichCanBeBatchedByDynamicBatching_ = false;
};

}  // namespace cairn
