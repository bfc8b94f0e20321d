/*
 * Picks the mesh renderers worth merging and, at Start, hands their objects to the engine's static
 * batching with this object as the root.
 */
#include "client/character/rendering/real_time_static_batching.h"

#include <string>

#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {

std::vector<engine::MeshRenderer*> RealTimeStaticBatching::CollectBatchable() const {
  std::vector<engine::MeshRenderer*> kept;
  for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const auto& mesh = r->GetMesh();
    // Comes before the vertex count is read, so a renderer without a mesh is dropped here and
    // never dereferenced below.
    if (!mesh || !mesh->IsReadable()) continue;
    if (r->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>() != nullptr) continue;
    // The limit itself counts as small: with the flag set, 299 vertices are skipped and 300 are
    // kept.
    if (skipMeshsWhichCanBeBatchedByDynamicBatching_ && mesh->VertexCount() <= kDynamicBatchingVertexLimit) continue;
    kept.push_back(r);
  }
  return kept;
}

void RealTimeStaticBatching::Start() {
  const std::vector<engine::MeshRenderer*> kept = CollectBatchable();
  GetWorld().Log().Log("RealStatic batching now batch " + std::to_string(kept.size()) + " objects");
  std::vector<engine::GameObject*> objects;
  objects.reserve(kept.size());
  for (engine::MeshRenderer* r : kept) objects.push_back(&r->GetGameObject());
  engine::StaticBatching::Combine(objects, GetGameObject());
}

}  // namespace cairn
