// The display helpers that walk a model's renderers, apart from the rest so that the UI's units
// do not take in the scene's renderers.

#include "client/ui/shell/game_item_extensions.h"

#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::ui {

engine::GameObject* GameItemExtensions::CreateCustomizationModel(engine::World& world,
                                                                 const CustomizationPrefab& customization,
                                                                 engine::Transform* parent,
                                                                 engine::SkinnedMeshCombiner* combiner) {
  engine::GameObject* model = GetPrefab(world, customization);
  if (model == nullptr) return nullptr;
  engine::GameObject& instance = world.Instantiate(*model, parent);
  if (combiner != nullptr) {
    for (engine::SkinnedMeshRenderer* renderer : instance.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
      combiner->AddToIgnore(*renderer);
    }
  }
  return &instance;
}

}  // namespace cairn::ui
