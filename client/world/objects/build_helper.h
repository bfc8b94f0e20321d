#pragma once
// What prepares a scene object whose definition makes it interactable or gives it a selection
// colour: the island objects when they are bound to their state, built units once built.
//
//   BuildHelper::TryConfigureAsInteractable(transform, "driftwood_chest", state.AlreadyInteracted);
//   BuildHelper::ConfigureAsWithSelectorObject(transform, "driftwood_chest");

#include <optional>
#include <string>
#include <string_view>

namespace cairn {

class IslandSpawnable;
namespace engine {
class Transform;
}

// The interaction a definition asks for: how long a use takes and the icon shown over it.
struct InteractableObjectInfo {
  float InteractionDelay = 0.0f;
  std::string InteractionIcon;
};
// None for a definition that is no interactable object.
std::optional<InteractableObjectInfo> InteractableOf(const IslandSpawnable& definition);

class BuildHelper {
 public:
  // Only for an interactable definition with a positive delay: the object's interaction icon and
  // progress bar are set up from it, its aiming target becomes a long pick-up, and its usable
  // takes the delay as its use time (0 once interacted with, so the next use is immediate).
  static void TryConfigureAsInteractable(engine::Transform& obj, std::string_view configId, bool alreadyInteracted);
  // Every enabled aiming target on the object takes the definition's selector colour.
  static void ConfigureAsWithSelectorObject(engine::Transform& obj, std::string_view configId);
};

}  // namespace cairn
