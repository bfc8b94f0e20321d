#pragma once
// The cannibal tank's scene template, "cannibal_tank", and its settings: the enemy body with its
// effect handler, combat-text anchor, aiming target, melee attacker, mover and health bar, a
// navigation agent, the tank's animator ("CannibalTankRig") and CannibalTankAI with its
// priority list CastRage, GroundAttack, Dead, MeleeAttack, Idle.
//
// The rig: the base layer walks on the mover's "Vert" and lies down in "Dead" (trigger "IsDead";
// played at its end for a tank dead before it started). Layer 1 swings while the attacker lets
// it ("isAttack"): the swing is tagged "Stoped", keeps "AttackInProcces" while it plays and lands
// its blow through the body's SendEvent. Layer 2 slams while "AttackGround" holds and roars
// while "CastRage" holds; both clips call SendAnimEvent at their moment.
//
//   InstallCannibalTankTemplate(world);
//   world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kCannibalTankTemplatePath), at, rotation);

#include <memory>

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace cannibal_tank {
class CannibalTankAIConfig;
}  // namespace cannibal_tank

inline constexpr const char* kCannibalTankTemplatePath = "cannibal_tank";

// The tank's settings, the same object for every call.
std::shared_ptr<const cannibal_tank::CannibalTankAIConfig> CannibalTankSettings();
// The tank's animator controller, the same one for every call of a world.
engine::ControllerPtr CannibalTankRig(engine::World& world);
// What the template "cannibal_tank" is made of, on root (for templates of the tank with more on
// it).
void BuildCannibalTankTemplate(engine::GameObject& root);
// Registers the template, with the clip methods of the body and the tank. Its health bar and cast
// markings come with the game's content.
void InstallCannibalTankTemplate(engine::World& world);

}  // namespace cairn
