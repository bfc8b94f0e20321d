/*
 * Sets and clears marks on renderers; no geometry is merged. A combine walks the tree once and
 * records each renderer it marks. The undo works from that record, so changes to the tree or the
 * leave-out list in between do not alter which marks it clears.
 */
#include "engine/render/mesh_combiner.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace cairn::engine {

// merged_ stays empty here: its renderers were marked by the original, and undoing the copy must
// not unmark them.
SkinnedMeshCombiner::SkinnedMeshCombiner(const SkinnedMeshCombiner& original)
    : Component(original), ignored_(original.ignored_) {}

void SkinnedMeshCombiner::CombineMeshes() {
  if (combined_) return;
  for (SkinnedMeshRenderer* r : GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    if (IsIgnored(*r)) continue;
    r->combined_ = true;
    merged_.emplace_back(r);
  }
  combined_ = true;
}

void SkinnedMeshCombiner::UndoCombineMeshes() {
  if (!combined_) return;
  for (const auto& r : merged_) {
    if (SkinnedMeshRenderer* renderer = r.Get()) renderer->combined_ = false;
  }
  merged_.clear();
  combined_ = false;
}

std::vector<SkinnedMeshRenderer*> SkinnedMeshCombiner::CombinedRenderers() const {
  std::vector<SkinnedMeshRenderer*> out;
  for (const auto& r : merged_) {
    if (SkinnedMeshRenderer* renderer = r.Get()) out.push_back(renderer);
  }
  return out;
}

void SkinnedMeshCombiner::AddToIgnore(SkinnedMeshRenderer& renderer) {
  if (!IsIgnored(renderer)) ignored_.emplace_back(&renderer);
}

void SkinnedMeshCombiner::RemoveFromIgnore(const SkinnedMeshRenderer& renderer) {
  // Empty references are dropped in the same pass.
  std::erase_if(ignored_, [&](const auto& r) { return r.Get() == &renderer || !r; });
}

bool SkinnedMeshCombiner::IsIgnored(const SkinnedMeshRenderer& renderer) const {
  return std::any_of(ignored_.begin(), ignored_.end(), [&](const auto& r) { return r.Get() == &renderer; });
}

void StaticBatching::Combine(std::span<GameObject* const> objects, GameObject& root) {
  (void)root;
  for (GameObject* o : objects) {
    if (!o) continue;
    // Setting the mark again changes nothing, so objects may repeat or lie below one another.
    for (Renderer* r : o->GetComponentsInChildren<Renderer>(true)) r->staticBatched_ = true;
  }
}

}  // namespace cairn::engine
