#pragma once
// A small scene of the component character for the character tests: the character with its
// animator, stats, capsule, two ragdoll bones and aiming bones, built in code. The game's own
// player comes from its model templates; this one exercises the plain components alone.

#include "engine/animation/animator_controller.h"
#include "engine/scene/world.h"

namespace cairn {

// Where the scene is registered (a template).
inline constexpr const char* kComponentCharacterScenePath = "Characters/ComponentCharacter";
// The animator controller of that scene, by name: "ComponentCharacter".
engine::ControllerPtr ComponentCharacterController();
// Registers the scene, with the clip methods of its controller. Its aiming targets' selection
// markers are the selector's templates (selector.h).
void InstallComponentCharacterContent(engine::World& world);

}  // namespace cairn
