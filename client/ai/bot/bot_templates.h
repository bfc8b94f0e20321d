#pragma once
// The scene templates of the enemies the hand-written bot AI drives, and their settings:
// - "eel_green", the bundled eel: a melee bot that idles, patrols, chases and strikes, runs
//   back, is stunned and dies (Idle, Patrol, MeleeAttack, Evade, Stun, Dead);
// - "web_spider": walks into a clear line of the player and shoots a web (Idle, Patrol,
//   MeleeAttack, WebShotSpider, Evade, Stun, Dead);
// - "gas_bot": stands and, once hurt, breathes gas around itself (Gas, Dead).
// Each carries the body with its effect handler, combat-text anchor, aiming target, melee
// attacker, mover and health bar, a navigation agent, an animator playing the bot rig ("BotRig":
// its layer 1 swings, tagged "Stoped", and calls SendEvent at the blow; its layer 2 casts and
// calls SendAnimEvent) and the bot AI with its states and settings.
//
//   InstallBotTemplates(world);
//   world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kEelTemplatePath), at, rotation);

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace cairn {
namespace engine {
class GameObject;
class World;
}  // namespace engine

class AIStatesAsset;
enum class BloodType : int32_t;
enum class BotAllStates : int32_t;

inline constexpr const char* kEelTemplatePath = "eel_green";
inline constexpr const char* kWebSpiderTemplatePath = "web_spider";
inline constexpr const char* kGasBotTemplatePath = "gas_bot";

// The settings of each kind, the same object for every call.
std::shared_ptr<const AIStatesAsset> EelStatesAsset();
std::shared_ptr<const AIStatesAsset> WebSpiderStatesAsset();
std::shared_ptr<const AIStatesAsset> GasBotStatesAsset();

// The bot rig as data, for rigs that build on it.
engine::AnimatorControllerDefinition BotRigDefinition();
// The bots' animator controller, the same one for every call of a world.
engine::ControllerPtr BotRig(engine::World& world);
// The body every bot template builds on, with its agent and a bot AI of these settings and states.
void BuildBotTemplate(engine::GameObject& root, float height, BloodType blood, std::shared_ptr<const AIStatesAsset> config,
                      const std::vector<BotAllStates>& states);
// What the template "eel_green" is made of, on root (for templates of the eel with more on it).
void BuildEelTemplate(engine::GameObject& root);
// The clip methods of the body and the bot AI, and the AI's spike-aura hooks, declared once per
// world: every installer of a template built on BuildBotTemplate asks for them.
void DeclareBotAiClipMethods(engine::World& world);
// Registers the three templates, with the clip methods of the body and the AI. Their health bars
// and cast markings come with the game's content (bot_health_bar.h, cast_marking_templates.h).
void InstallBotTemplates(engine::World& world);

}  // namespace cairn
