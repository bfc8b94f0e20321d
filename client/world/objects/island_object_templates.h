#pragma once
// Placeholder templates of the bundled island objects, built in code under the template names
// the definitions give: the palms "palm_a" and "palm_b" (three crown pieces over a trunk that
// falls and sinks), the rock "rock_a" (four pieces chipped away), the driftwood chest
// "chest_driftwood" and the sea star "sea_star_model". Each root carries its island-object
// component, a ResourceInteraction, an aiming target and a minimap marker; the boxes lie on
// the layer "IslandObject". The spawn point "spawn_point_marker" is a bare node.

#include "client/character/components/aiming_target.h"
#include "engine/math/vector.h"

namespace cairn::engine {
class GameObject;
class World;
}

namespace cairn {

inline constexpr int kIslandObjectLayer = 14;
inline constexpr const char* kIslandObjectLayerName = "IslandObject";

// A placeholder part of a template: a box of that size at a local position under parent, drawn
// with the default material, with a collider, on the layer "IslandObject".
engine::GameObject& IslandObjectBox(engine::GameObject& parent, const char* name, engine::Vector3 at,
                                    engine::Vector3 size);

// What every usable island object's root carries: its layer, a ResourceInteraction and a
// minimap marker; and its aiming target, used that way, with that selector.
void MakeUsableIslandObject(engine::GameObject& root);
AimingTarget& AimAtIslandObject(engine::GameObject& root, User::UseID kind, AimingTarget::SelectorType selector);

// Registers the templates, with the game's content. The selection markers and the interaction
// icon and progress bar they show are the selector's and the world object indicators' templates.
void InstallIslandObjectTemplates(engine::World& world);

}  // namespace cairn
