#pragma once
// The crab's scene templates, "crab_red" and "crab_blue" (the two looks of the bundled "crab"):
// a body with its temporary-effect handler, combat-text anchor, aiming target, melee attacker,
// mover and health bar (the template "HealthBar", installed with the game's content), and an animator whose layer 1 strikes: while the attacker sets "isAttack" it plays
// a 0.8 s claw swing tagged "Stoped" whose clip calls SendEvent at the blow. The world object that places a crab
// adds itself and calls BotController::Setup("crab", ...). The game registers the templates with
// the island's mobs (island_mob_templates.h); the tests' plain crabs are
// tests/support/client/plain_crabs.h.

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine

inline constexpr const char* kCrabRedTemplatePath = "crab_red";
inline constexpr const char* kCrabBlueTemplatePath = "crab_blue";

// The crab's animator controller ("CrabRig"), the same one for every call of a world.
engine::ControllerPtr CrabRig(engine::World& world);
// Builds a crab on root, as both templates are (for templates of the crab with more on it).
void BuildCrabTemplate(engine::GameObject& root);
// The enemy body's clip methods (BotController's), declared once per world: every installer of an
// enemy built on the body asks for them.
void DeclareEnemyBodyClipMethods(engine::World& world);
}  // namespace cairn
