#pragma once
// The scene templates of two enemy kinds with skills, and their settings:
// - "shaman": keeps its distance and casts a magic bolt within half its range, throws a bomb,
//   falls back from a player too close, buffs the allies around with its rage and lets out a
//   battle cry (Idle, Patrol, ShamanMagicAttack, ShamanRage, ShamanFallback, BattelCry,
//   ThrowBomb, Evade, Stun, Dead);
// - "beast": a melee animal that cleaves, strikes with its tail, bites to bleed and leaps at
//   the player (Idle, Patrol, MeleeAttack, CastCleave, TailStrike, CastBleeding, TigerJump,
//   Evade, Stun, Dead).
// Both carry the bundled bots' body and agent; their rigs ("ShamanRig", "BeastRig") raise the
// casts' moments through SendAnimEvent and the melee and tail blows through SendEvent, and hold a
// cast's pose until the state clears its bool.
//
//   InstallCasterBeastTemplates(world);
//   world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kShamanTemplatePath), at, rotation);

#include <memory>

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine

class AIStatesAsset;

inline constexpr const char* kShamanTemplatePath = "shaman";
inline constexpr const char* kBeastTemplatePath = "beast";
// The buff the shaman's rage gives its allies.
inline constexpr const char* kShamanRageEffect = "shaman_rage_effect";

std::shared_ptr<const AIStatesAsset> ShamanStatesAsset();
std::shared_ptr<const AIStatesAsset> BeastStatesAsset();

// What the templates "shaman" and "beast" are made of, on root (for templates of them with more
// on them).
void BuildShamanTemplate(engine::GameObject& root);
void BuildBeastTemplate(engine::GameObject& root);
// Registers both templates, with the clip methods of the body and the bot AI. The projectiles they
// throw, their health bars and cast markings come with the game's content.
void InstallCasterBeastTemplates(engine::World& world);

}  // namespace cairn
