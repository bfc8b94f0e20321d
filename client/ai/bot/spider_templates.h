#pragma once
// The scene templates of the ambush spider and the arena's add, and their settings:
// - "ambush_spider": lies hidden (its model, the first child, off; body, bot AI, aiming target
//   and health bar switched off) under a StartUpSpider until the player comes close, rises on
//   the spider rig's "Rise" clip (whose end calls SendEvent), then spits poison from range and
//   webs the player (Idle, SpiderRangeAttack, WebShotSpider, Stun, Dead);
// - "arena_add": walks to its destination point, then fights in melee (GoToPoint, MeleeAttack,
//   Stun, Dead).
// InstallSpiderTemplates registers both, with the spider behaviours and the bot AI's clip methods.

#include <memory>

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class World;
}  // namespace engine

class AIStatesAsset;

inline constexpr const char* kAmbushSpiderTemplatePath = "ambush_spider";
inline constexpr const char* kArenaAddTemplatePath = "arena_add";

// The settings of each kind, the same object for every call. The ambush spider's spit is blocked
// by the world's "Walls" layer, which its template sets.
std::shared_ptr<const AIStatesAsset> AmbushSpiderStatesAsset();
std::shared_ptr<const AIStatesAsset> ArenaAddStatesAsset();

// The spider rig: the bot rig with a "Rise" state its base layer starts in, and its bite tagged
// "Attack".
engine::ControllerPtr SpiderRig(engine::World& world);
void InstallSpiderTemplates(engine::World& world);

}  // namespace cairn
