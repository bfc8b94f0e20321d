/*
 * Small free functions that keep no state of their own: what they change lives in the bot, its
 * agent, its animator or its attacker. Walking takes two parts, the agent that plans the path
 * (SetAgentDestination, RunAgent) and the mover that carries the body along it (AgentStep), so a
 * state that chases uses both. A blow goes through WithOwnSource, which completes the attack, and
 * HitPlayer, which rolls it and delivers it.
 */
#include "client/ai/bot/bot_skill_steps.h"

#include <algorithm>
#include <utility>

#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/body/simple_attacker.h"
#include "client/ai/bot/bot_base_states.h"
#include "client/character/combat/damageable.h"
#include "core/random/shared_logic_random.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::bot_skill {

float DeltaTime(const BotAi& bot) { return bot.GetWorld().Time().DeltaTime(); }

void Face(BotAi& bot, engine::Vector3 point) { bot.Move(0.0f, point); }

// The target is the bot's position plus the agent's velocity: at (2, 0, 0) with velocity (0, 0, 3)
// it is (2, 0, 3). Without an agent it is the bot's own position.
void AgentStep(BotAi& bot) {
  const engine::NavMeshAgent* agent = bot.GetNavMesh();
  AgentStep(bot, bot.Position() + (agent != nullptr ? agent->Velocity() : engine::Vector3{}));
}

void AgentStep(BotAi& bot, engine::Vector3 target) { bot.Move(BotForwardInput(bot), target); }

void RunAgent(BotAi& bot, bool run) {
  if (engine::NavMeshAgent* agent = bot.GetNavMesh()) agent->SetIsStopped(!run);
}

void SetAgentDestination(BotAi& bot, engine::Vector3 point) {
  if (engine::NavMeshAgent* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) agent->SetDestination(point);
}

void SpeedByState(BotAi& bot, float coefficient) {
  bot.SetSpeedByState(true);
  bot.SetSpeedMultiplier(coefficient);
}

// Clears only the flag; the multiplier given to SpeedByState is not reset here.
void SpeedByStateOff(BotAi& bot) { bot.SetSpeedByState(false); }

void SetBool(BotAi& bot, std::string_view name, bool value) {
  if (engine::Animator* anim = bot.GetAnim()) anim->SetBool(name, value);
}

bool GetBool(const BotAi& bot, std::string_view name) {
  const engine::Animator* anim = bot.GetAnim();
  return anim != nullptr && anim->GetBool(name);
}

// The layer count is checked first because rigs differ in their layers and InStoppingState asks
// for layers 1 and 2 of any of them. The index must not be negative.
bool LayerTagged(const BotAi& bot, int layer, std::string_view tag) {
  const engine::Animator* anim = bot.GetAnim();
  return anim != nullptr && layer < anim->LayerCount() && anim->GetCurrentAnimatorStateInfo(layer).IsTag(tag);
}

void Play(BotAi& bot, int32_t soundType) {
  if (IObjectSoundController* sounds = bot.SoundController()) sounds->PlaySound(soundType);
}

void PlayLoop(BotAi& bot, int32_t soundType) {
  if (IObjectSoundLoops* loops = bot.SoundLoops()) loops->PlayLoop(soundType);
}

void StopLoop(BotAi& bot, int32_t soundType) {
  if (IObjectSoundLoops* loops = bot.SoundLoops()) loops->StopLoop(soundType);
}

std::optional<engine::Vector3> SampledPoint(const BotAi& bot, engine::Vector3 near, float radius, int32_t areaMask) {
  const auto hit = engine::Navigation::Of(bot.GetWorld()).SamplePosition(near, radius, areaMask);
  if (!hit) return std::nullopt;
  return hit->Position;
}

// A missing player gives previous too, so a caller that passes its last destination keeps it.
engine::Vector3 SampledPlayerPoint(const BotAi& bot, int32_t areaMask, engine::Vector3 previous) {
  if (bot.GetPlayerChestTrans() == nullptr) return previous;
  return SampledPoint(bot, bot.GetPlayerPosition(), 10.0f, areaMask).value_or(previous);
}

void TurnTowards(BotAi& bot, engine::Vector3 direction) {
  if (direction.SqrMagnitude() <= 1e-10f) return;
  engine::Transform& self = bot.GetSelfTrans();
  // A 0.02 s frame turns 16% of the remaining way; from 0.125 s up the factor is held at 1, so a
  // long frame ends on the target and does not overshoot.
  const float t = std::min(DeltaTime(bot) * 8.0f, 1.0f);
  self.SetRotation(engine::Quaternion::Slerp(self.Rotation(), engine::Quaternion::LookRotation(direction), t));
}

void FaceYaw(BotAi& bot, engine::Vector3 point) {
  engine::Transform& self = bot.GetSelfTrans();
  const engine::Vector3 direction = point - self.Position();
  // A point straight above or below has no yaw, so the rotation stays as it is.
  if (direction.x * direction.x + direction.z * direction.z <= 1e-10f) return;
  const engine::Vector3 euler = self.EulerAngles();
  const float yaw = engine::Quaternion::LookRotation(direction).EulerAngles().y;
  self.SetEulerAngles({euler.x, yaw, euler.z});
}

bool InStoppingState(const BotAi& bot) { return LayerTagged(bot, 1, "Stoped") || LayerTagged(bot, 2, "Stoped"); }

bool AttackerBusy(const BotAi& bot) {
  const SimpleAttacker* attacker = bot.Attacker();
  return attacker != nullptr && attacker->AttackProceed();
}

void SetAttack(BotAi& bot, bool isAttack) {
  if (SimpleAttacker* attacker = bot.Attacker()) attacker->SetInputs(isAttack, bot.GetPlayerDamageable());
}

engine::Vector3 UnitTowards(engine::Vector3 from, engine::Vector3 to) {
  const engine::Vector3 d = to - from;
  const float length = d.Magnitude();
  return length <= 1e-5f ? engine::Vector3{} : d / length;
}

// The attack comes in by value, so the caller's record keeps its own source; without a body it is
// returned unchanged.
AttackInfo WithOwnSource(const BotAi& bot, AttackInfo attack) {
  if (const cairn::BotController* body = bot.GetBotController()) {
    const AttackInfo own = body->GetAttackInfo();
    attack.AttackSourceNameKey = own.AttackSourceNameKey;
    attack.EquipD = own.EquipD;
  }
  return attack;
}

// Without a player it returns before the roll, so neither random object is drawn from.
bool HitPlayer(BotAi& bot, const AttackInfo& attack, SharedLogicRandom& random, DamageRandomObject& randomDamage) {
  IDamageable* player = bot.GetPlayerDamageable();
  if (player == nullptr) return false;
  const ArmorInfo armor = player->GetArmorInfo();
  const Damage damage = DamageCalculator::ProceedDamage(attack, armor, random, randomDamage);
  return player->Damage(damage, &bot.GetSelfTrans());
}

// The state change is already requested when this returns true, so the caller should leave its
// step at once.
bool NoPlayer(BotAi& bot) {
  if (bot.GetPlayerChestTrans() != nullptr) return false;
  bot.ChangeState(BotAllStates::Idle);
  return true;
}

}  // namespace cairn::bot_skill
