#pragma once
// Mesh combining, as a no-op that keeps its state: a combiner merges the skinned renderers
// below its object (all but those on its leave-out list) into one for drawing, and can undo
// that. Nothing is drawn here, so combining only marks the renderers merged (IsCombined) and
// remembers them; undoing unmarks exactly those. Static batching marks renderers the same way.

#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {

class GameObject;
class Renderer;
class SkinnedMeshRenderer;

class SkinnedMeshCombiner : public Component {
 public:
  SkinnedMeshCombiner() = default;
  // A copy starts uncombined, with the same leave-out list.
  SkinnedMeshCombiner(const SkinnedMeshCombiner& original);

  // Merges the skinned renderers below the object, active or not, leaving out the list's; a
  // combiner that is combined already does nothing.
  void CombineMeshes();
  void UndoCombineMeshes();
  bool IsCombined() const { return combined_; }
  // The renderers that were merged by the last combine (none once undone).
  std::vector<SkinnedMeshRenderer*> CombinedRenderers() const;

  void AddToIgnore(SkinnedMeshRenderer& renderer);
  void RemoveFromIgnore(const SkinnedMeshRenderer& renderer);
  bool IsIgnored(const SkinnedMeshRenderer& renderer) const;

 private:
  bool combined_ = false;
  std::vector<Ref<SkinnedMeshRenderer>> ignored_;
  std::vector<Ref<SkinnedMeshRenderer>> merged_;
};

struct StaticBatching {
  // Marks every renderer of the objects and below them as batched under root.
  static void Combine(std::span<GameObject* const> objects, GameObject& root);
};

}  // namespace cairn::engine
