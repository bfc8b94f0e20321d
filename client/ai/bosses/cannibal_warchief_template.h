#pragma once
// The cannibal warchief's scene template, "cannibal_warchief", its settings and rig, and the
// template of the adds its roar summons, "cannibal_warchief_add".
//
// The warchief: the enemy body with its effect handler, combat-text anchor, aiming target, melee
// attacker, mover and health bar, a navigation agent, the warchief's animator
// ("CannibalWarchiefRig") and CannibalWarchiefAI with its list HeavyStrike, BattleRoar,
// BladeStorm, Idle, Attack, Dead. The rig: the base layer walks on the mover's "Vert" and lies
// down in "Dead" (bool "Dead"). Layer 1 swings while the attacker lets it ("isAttack"): the swing
// is tagged "Stoped", keeps "AttackInProcces" while it plays and lands its blow through the
// body's SendEvent. Layer 2 holds the specials: the cleave winds up on "AttackStartCast" and
// swings on "AttackEnd", the roar plays on "BattleRoar", both clips calling SendAnimEvent at
// their moment; the blade storm spins while "MagicCastProceed" holds.
//
// The add walks to its gathering point, then fights in melee (GoToPoint, MeleeAttack, Stun,
// Dead); its world object is the add mob, which its spawn point sets up.
//
//   InstallCannibalWarchiefTemplate(world);
//   world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kCannibalWarchiefTemplatePath), at, rotation);

#include <memory>

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine
class CannibalWarchiefAIStates;

inline constexpr const char* kCannibalWarchiefTemplatePath = "cannibal_warchief";
inline constexpr const char* kCannibalWarchiefAddTemplatePath = "cannibal_warchief_add";

// The warchief's settings, the same object for every call.
std::shared_ptr<const CannibalWarchiefAIStates> CannibalWarchiefSettings();
// The warchief's animator controller, the same one for every call of a world.
engine::ControllerPtr CannibalWarchiefRig(engine::World& world);
// What the template "cannibal_warchief" is made of, on root (for templates of the warchief with
// more on it).
void BuildCannibalWarchiefTemplate(engine::GameObject& root);
// Registers both templates, with the clip methods of the body, the bot AI and the warchief. Their
// health bars and cast markings come with the game's content.
void InstallCannibalWarchiefTemplate(engine::World& world);

}  // namespace cairn
