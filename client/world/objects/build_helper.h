#pragma once
// What prepares a scene object whose definition makes it interactable or gives it a selection
// colour: the island objects when they are bound to their state, built units once built.
//
//   BuildHelper::TryConfigureAsInteractable(transform, "driftwood_chest", state.AlreadyInteracted);
//   BuildHelper::ConfigureAsWithSelectorObject(transform, "driftwood_chest");

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cairn {

class Anchor;
class BuildUnit;
class IslandSpawnable;
struct MultitypeBuildContainer;
enum class BuildObjectUpgradeState : int32_t;
namespace engine {
class GameObject;
class Transform;
class World;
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

  // ---- built units (client/world/building/build_unit_helper.cpp) ----
  // The world offset added to the main camera's position for the automatic anchor ray.
  static constexpr float CamOffsetZ = 5.0f;
  // The unit template of a buildable definition (its PrefabName resource), cached by id.
  static engine::GameObject* GetPrefab(engine::World& world, const std::string& id);
  // An instance of the template with its configuration id set; null for an unknown template.
  static BuildUnit* InstantiateBuildUnit(engine::World& world, const std::string& id);
  static BuildUnit* InstantiateBuildUnit(engine::World& world, const std::string& id, engine::Vector3 position,
                                         engine::Quaternion rotation);
  static BuildUnit* InstantiateBuildUnit(engine::World& world, const std::string& id, engine::Transform& parent);
  // A built object recreated from the logic state (nothing for the wreck once a motorcycle exists).
  static BuildUnit* TryInstantiateLoadedBuildUnit(engine::World& world, const MultitypeBuildContainer& container,
                                                  Anchor* anchor);
  // Sets up the built object's interactions by its container's kind.
  static void ConfigureToBuiltState(BuildUnit& unit, int32_t containerID);
  static void ActivateBuildEffects(BuildUnit& unit);
  static BuildObjectUpgradeState TrySpendForUpgradeContainer(BuildUnit& unit);
  static Anchor* GetNearestAnchor(BuildUnit& unit);
  static engine::Vector3 GetOffsetForSize(const engine::Transform& transform, int32_t size);
  static engine::Vector3 GetPositionOffset(const Anchor& anchor, int32_t size);
  static bool IsFactoryPrebuild(BuildUnit& unit);
  static bool IsTrackedObjOutOfScreen(engine::World& world, engine::Vector3 screenPos, float margin);
};

}  // namespace cairn
