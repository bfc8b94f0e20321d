/*
 * Applies a definition's interaction settings and selector colour to a scene object. Both entry
 * points resolve the id through SpawnableOf and leave the object untouched when nothing is found.
 * Interactable objects additionally pass through InteractableOf, which reduces the different
 * definition types to one delay and icon.
 */
#include "client/world/objects/build_helper.h"

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_indicators.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

// Returns null when there is no game core, no definitions are loaded or the id is unknown, so
// callers need a single check.
const IslandSpawnable* SpawnableOf(engine::Transform& obj, std::string_view configId) {
  GameCore* core = GameCore::Instance(obj.GetWorld());
  if (core == nullptr || !core->GetDefinitions()) return nullptr;
  const IslandSpawnable* definition = nullptr;
  core->GetDefinitions()->TryGetValue<IslandSpawnable>(configId, definition);
  return definition;
}

// A template because the fields are read by name from each definition type; a missing icon becomes
// an empty string.
template <class Def>
std::optional<InteractableObjectInfo> InfoOf(const Def& def) {
  return InteractableObjectInfo{def.InteractionDelay, def.InteractionIcon.value_or("")};
}

}  // namespace

// The runtime type decides: a kind not tested here yields nullopt, so TryConfigureAsInteractable
// skips it whatever delay it carries.
std::optional<InteractableObjectInfo> InteractableOf(const IslandSpawnable& definition) {
  if (const auto* chest = dynamic_cast<const IslandChests*>(&definition)) return InfoOf(*chest);
  if (const auto* door = dynamic_cast<const LocationDoorDef*>(&definition)) return InfoOf(*door);
  if (const auto* lever = dynamic_cast<const LocationLever*>(&definition)) return InfoOf(*lever);
  if (const auto* elevator = dynamic_cast<const LocationElevatorDef*>(&definition)) return InfoOf(*elevator);
  return std::nullopt;
}

void BuildHelper::TryConfigureAsInteractable(engine::Transform& obj, std::string_view configId, bool alreadyInteracted) {
  const IslandSpawnable* definition = SpawnableOf(obj, configId);
  if (definition == nullptr) return;
  const std::optional<InteractableObjectInfo> info = InteractableOf(*definition);
  if (!info || info->InteractionDelay <= 0.0f) return;
  engine::GameObject& object = obj.GetGameObject();
  AimingTarget* aiming = object.GetComponent<AimingTarget>();
  if (aiming == nullptr) {
    obj.GetWorld().Log().LogError("the interactable object " + object.Name() + " has no aiming target");
    return;
  }
  auto* visualizer = object.GetComponent<WorldObjectInteractionVisualizer>();
  // An existing visualizer is reused, so configuring the same object again does not add a second
  // one.
  if (visualizer == nullptr) visualizer = &object.AddComponent<WorldObjectInteractionVisualizer>();
  visualizer->Initialize(info->InteractionIcon, aiming->NeedShowIconAlways());
  aiming->SetUseType(User::UseID::LongPickUp);
  if (User::IUsable* usable = object.GetComponent<User::IUsable>()) {
    // With a delay of 3, a fresh object takes 3 as its use time and one already interacted with
    // takes 0.
    usable->SetProceedTimer(alreadyInteracted ? 0.0f : info->InteractionDelay);
  }
}

void BuildHelper::ConfigureAsWithSelectorObject(engine::Transform& obj, std::string_view configId) {
  const IslandSpawnable* definition = SpawnableOf(obj, configId);
  if (definition == nullptr) return;
  // Without an override the colour is an empty string, which is still handed to the enabled
  // targets.
  const std::string color = definition->OverrideSelectorColor().value_or("");
  for (AimingTarget* aiming : obj.GetGameObject().GetComponents<AimingTarget>()) {
    if (aiming->Enabled()) aiming->SetOverrideSelectorColor(color);
  }
}

}  // namespace cairn
