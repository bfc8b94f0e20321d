#pragma once
// The small moves the bots' skill states share: facing a point, walking the agent's path,
// starting and stopping the agent, the speed a state sets, the animator's bools and tags, the
// bot's sounds, the nearest mesh point, and a blow at the player rolled from a state's own
// random. Each tolerates a bot without the part it touches (no agent, animator or sounds: the
// step does nothing), and a blow without a player lands nowhere. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/vector.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class BotAi;
class SharedLogicRandom;

namespace bot_skill {

float DeltaTime(const BotAi& bot);
// The mover turns the bot towards the point without walking.
void Face(BotAi& bot, engine::Vector3 point);
// The mover walks the agent's path: its velocity as input, towards the given point (by
// default where the velocity leads).
void AgentStep(BotAi& bot);
void AgentStep(BotAi& bot, engine::Vector3 target);
void RunAgent(BotAi& bot, bool run);
// Only an enabled agent takes a destination.
void SetAgentDestination(BotAi& bot, engine::Vector3 point);
void SpeedByState(BotAi& bot, float coefficient);
void SpeedByStateOff(BotAi& bot);
void SetBool(BotAi& bot, std::string_view name, bool value);
bool GetBool(const BotAi& bot, std::string_view name);
// The animator's current state on that layer carries the tag.
bool LayerTagged(const BotAi& bot, int layer, std::string_view tag);
void Play(BotAi& bot, int32_t soundType);
void PlayLoop(BotAi& bot, int32_t soundType);
void StopLoop(BotAi& bot, int32_t soundType);
// The nearest mesh point within radius in the areas of the mask; none when there is none.
std::optional<engine::Vector3> SampledPoint(const BotAi& bot, engine::Vector3 near, float radius, int32_t areaMask);
// The nearest mesh point within 10 of the player, or previous when there is none.
engine::Vector3 SampledPlayerPoint(const BotAi& bot, int32_t areaMask, engine::Vector3 previous);
// Turns towards the look rotation of the direction (world up) by frame time x 8.
void TurnTowards(BotAi& bot, engine::Vector3 direction);
// Faces the point by yaw only, keeping pitch and roll.
void FaceYaw(BotAi& bot, engine::Vector3 point);
// Layer 1 or 2 rests in a state tagged "Stoped" (a swing that holds the feet).
bool InStoppingState(const BotAi& bot);
// The body's melee attacker is mid-swing.
bool AttackerBusy(const BotAi& bot);
// The body's melee attacker swings at the player, or stops.
void SetAttack(BotAi& bot, bool isAttack);
// The unit vector from one point to another; zero when they are 1e-5 or less apart.
engine::Vector3 UnitTowards(engine::Vector3 from, engine::Vector3 to);
// The attack's AttackSourceNameKey and EquipD taken from the bot's own attack.
AttackInfo WithOwnSource(const BotAi& bot, AttackInfo attack);
// Rolls the attack against the player's armour and hands the damage to the player, from the
// bot's transform; false when there is no player to hit or the hit was refused.
bool HitPlayer(BotAi& bot, const AttackInfo& attack, SharedLogicRandom& random, DamageRandomObject& randomDamage);
// A bot with no player to fight goes back to Idle: true when it did.
bool NoPlayer(BotAi& bot);

}  // namespace bot_skill
}  // namespace cairn
