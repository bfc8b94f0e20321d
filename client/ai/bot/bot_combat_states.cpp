/*
 * Runs the frame-by-frame logic of four fighting states: Enter prepares timers, speed and
 * animation signals, and Execute steers the bot and decides what comes next. Strikes and shots do
 * not happen in Execute: it sets the attack or the animator flags, and the signal sent back by the
 * animation rolls the debuff, counts the hit or spawns the web. The connection taken in Enter is
 * therefore dropped again in Exit, or the callback would outlive the visit. The gas state uses no
 * signal and runs on one timer shared by its waiting and casting stages. Projectiles and gas
 * clouds leave as events through the game core.
 */
#include "client/ai/bot/bot_combat_states.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_attacker.h"
#include "client/ai/body/simple_mover.h"
#include "client/ai/bot/bot_base_states.h"
#include "client/ai/bot/bot_skill_steps.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/effects_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

using S = BotAllStates;
using SoundType = SoundSettingsObject::SoundType;

using bot_skill::DeltaTime;

// Drops the event silently when the world has no core or the core has no event manager, so callers
// need no check of their own.
template <class E>
void Push(engine::World& world, const E& e) {
  GameCore* core = GameCore::Instance(world);
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(e);
}

// The special attack due, taken at once; false when none is.
bool TakeSpecialAttack(BotAi& bot) {
  // Idle stands for "nothing due" here. After true the bot has already been told to change state,
  // so the caller must return at once and leave the rest of its own work undone.
  const S next = bot.CheckNextState();
  if (next == S::Idle) return false;
  bot.ChangeState(next);
  return true;
}

// Clears the path left over from earlier and releases the agent, which another state may have
// stopped. A missing or disabled agent is left untouched.
void LetMove(BotAi& bot) {
  if (auto* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) {
    agent->ResetPath();
    agent->SetIsStopped(false);
  }
}

using bot_skill::AttackerBusy;
using bot_skill::FaceYaw;
using bot_skill::InStoppingState;
using bot_skill::NoPlayer;
using bot_skill::SetAttack;
using bot_skill::TurnTowards;

}  // namespace

// ---- the melee debuff ----

bool BotDebuffChance::Roll(float roll, float baseChance) {
  // The first roll of a streak has count 0 and uses the chance as it is; after two failures count
  // is -2, so a chance of 0.2 becomes 0.2 + 0.2 * 2 = 0.6. Because Reset leaves count alone,
  // re-entering the state with count -2 and a base of 0.1 makes the first roll at 0.3, not 0.1.
  if (count != 0) chance += chance * static_cast<float>(-count);
  if (roll <= chance) {
    count = 0;
    chance = baseChance;
    return true;
  }
  // The growth is not capped: once the chance reaches 1, a roll from [0, 1] must succeed, and that
  // success ends the streak.
  --count;
  return false;
}

// Returns before rolling when the enemy has no debuff, so the streak and the world's random
// sequence stay unchanged. A successful roll resets the streak even if the player has no effects
// handler to receive the debuff.
void BotDebuffChance::OnHit(BotAi& bot, const EnemyConfig* config) {
  if (config == nullptr || config->MeleeAttackDebaff.empty()) return;
  if (!Roll(bot.GetWorld().Random().Value(), config->MeleeAttackDebaffChance)) return;
  if (ITemporaryEffectHandler* effects = bot.GetPlayerEffectsHandler()) effects->AddEffect(config->MeleeAttackDebaff);
}

// ---- MeleeAttack ----

void BotMeleeAttackState::Enter() {
  // A special attack that is due replaces the melee visit before anything is subscribed or sped
  // up.
  if (TakeSpecialAttack(*_entity)) return;
  LetMove(*_entity);
  // The callback reads _currentBotConfig when the animation fires, not here, so it sees the value
  // assigned two lines further down.
  _hitConnection = _entity->AnimationSendEvent.Add([this] { _debuff.OnHit(*_entity, _currentBotConfig); });
  _currentTimer = 0.0f;
  _currentBotConfig = _entity->BotController().GetEnemyConfig();
  _debuff.Reset(_currentBotConfig != nullptr ? _currentBotConfig->MeleeAttackDebaffChance : 0.0f);
  _entity->SetSpeedByState(true);
  _entity->SetSpeedMultiplier(_entity->StatesConfig().MeleeAttackStateConfig.MoveSpeedCoefficient);
}

void BotMeleeAttackState::Execute() {
  BotAi& bot = *_entity;
  const float dt = DeltaTime(bot);
  _currentTimer += dt;
  // The timer measures how long the player has been neither seen nor heard, since Execute zeroes
  // it further down whenever the bot senses the player. Evade is tried before Patrol; if both are
  // refused the chase goes on and both are tried again next frame.
  if (_currentTimer > bot.StatesConfig().MeleeAttackStateConfig.TimerToGoBack) {
    if (bot.TryChangeState(S::Evade) || bot.TryChangeState(S::Patrol)) return;
  }
  if (NoPlayer(bot)) return;
  _targetPos = bot.GetPlayerPosition();
  const float d = engine::Vector3::Distance(bot.Position(), _targetPos);
  // Without a config the range is 0, so the bot keeps chasing and attacks only when it stands
  // exactly on the player.
  const float range = _currentBotConfig != nullptr ? _currentBotConfig->Range : 0.0f;
  engine::NavMeshAgent* agent = bot.GetNavMesh();
  if (agent != nullptr && agent->Enabled()) {
    agent->SetDestination(_targetPos);
    // Standing exactly at range counts as in reach, as in the comparisons below: with a range of 2
    // the agent stops at a distance of 2.0 and walks at 2.1.
    agent->SetIsStopped(InStoppingState(bot) || d - range <= 0.0f);
  }
  bot.Move(BotForwardInput(bot), _targetPos);
  if (agent != nullptr) {
    engine::Vector3 direction;
    // The fraction along the path grows with the frame time, 0.016 for a frame of 0.02 s, and is
    // clamped so that a very long frame cannot exceed 1.
    NavMeshUtils::PathLerp(bot.GetWorld(), agent->Path(), std::clamp(dt * 8.0f / 10.0f, 0.0f, 1.0f), direction);
    TurnTowards(bot, direction);
  }
  // Within range the turn along the path gives way to facing the player directly, so that the
  // strike points at the target.
  if (d <= range) FaceYaw(bot, _targetPos);
  if (bot.IsPlayerVisibleOrHearing()) _currentTimer = 0.0f;
  if (d <= range && agent != nullptr) agent->SetIsStopped(true);
  // Special attacks are asked for only between strikes, so a swing in progress is not cut off. The
  // attack flag is likewise changed only while the attacker is free; out of range it is set to
  // false.
  if (!AttackerBusy(bot) && TakeSpecialAttack(bot)) return;
  if (!AttackerBusy(bot)) SetAttack(bot, d <= range);
}

void BotMeleeAttackState::Exit() {
  if (auto* agent = _entity->GetNavMesh()) agent->SetIsStopped(false);
  _entity->SetSpeedByState(false);
  _entity->AnimationSendEvent.Remove(_hitConnection);
  _hitConnection = 0;
  // Clears the attack flag so the attacker does not go on striking in the next state.
  SetAttack(*_entity, false);
}

// ---- BowmanCloseCombat ----

void BowmanCloseCombatState::Enter() {
  if (TakeSpecialAttack(*_entity)) return;
  LetMove(*_entity);
  // Counts animation signals, not damage dealt: a swing that misses still uses up one of the
  // allowed hits.
  _hitConnection = _entity->AnimationSendEvent.Add([this] {
    ++_hitsCount;
    _debuff.OnHit(*_entity, _currentBotConfig);
  });
  _hitsCount = 0;
  _currentBotConfig = _entity->BotController().GetEnemyConfig();
  _debuff.Reset(_currentBotConfig != nullptr ? _currentBotConfig->MeleeAttackDebaffChance : 0.0f);
}

void BowmanCloseCombatState::Execute() {
  BotAi& bot = *_entity;
  // The limit is checked here and not in the callback, so the state changes on the frame after the
  // last hit instead of in the middle of the signal.
  if (_hitsCount >= bot.StatesConfig().BowmanCloseCombatStateConfig.Hits) {
    bot.ChangeState(S::EvadeFromPlayer);
    return;
  }
  if (NoPlayer(bot)) return;
  _targetPos = bot.GetPlayerPosition();
  // Levelling the target to the bot's own height keeps the turn horizontal and takes height out of
  // the range test below.
  _targetPos.y = bot.Position().y;
  TurnTowards(bot, _targetPos - bot.Position());
  const engine::Vector3 offset = _targetPos - bot.Position();
  const float range = _currentBotConfig != nullptr ? _currentBotConfig->Range : 0.0f;
  // The bot does not chase in this state: once the player is out of reach on the ground plane, the
  // battle state takes over.
  if (std::sqrt(offset.x * offset.x + offset.z * offset.z) > range) {
    bot.ChangeToBattleState();
    return;
  }
  FaceYaw(bot, _targetPos);
  if (!AttackerBusy(bot) && TakeSpecialAttack(bot)) return;
  if (!AttackerBusy(bot)) SetAttack(bot, true);
}

void BowmanCloseCombatState::Exit() {
  if (auto* agent = _entity->GetNavMesh()) agent->SetIsStopped(false);
  _entity->SetSpeedByState(false);
  _entity->AnimationSendEvent.Remove(_hitConnection);
  _hitConnection = 0;
  SetAttack(*_entity, false);
}

// ---- WebShotSpider ----

void WebShotSpider::Enter() {
  if (TakeSpecialAttack(*_entity)) return;
  _shotConnection = _entity->AnimationSendAnimEvent.Add([this] { Shoot(); });
  const float coefficient = _entity->StatesConfig().WebShotSpiderStateConfig.MoveSpeedCoefficient;
  _entity->SetSpeedByState(true);
  _entity->SetSpeedMultiplier(coefficient);
  // The agent's own speed is set as well, from the base move speed: 4 with a coefficient of 1.5
  // gives 6.
  if (auto* agent = _entity->GetNavMesh()) agent->SetSpeed(_entity->BotController().GetMoveSpeed() * coefficient);
}

// The ray starts one up-vector above the bot's position and runs along its forward direction, not
// towards the player, so the spider must also have turned to the player. Hitting nothing counts as
// not lined up, and the spider goes on walking.
bool WebShotSpider::NeedToFollow() const {
  const auto& config = _entity->StatesConfig().WebShotSpiderStateConfig;
  if (_entity->GetPlayerDist() > config.AttackRangeMax) return true;
  const engine::Transform& self = _entity->GetSelfTrans();
  const auto hit = engine::PhysicsWorld::Of(_entity->GetWorld())
                       .Raycast(self.Position() + self.Up(), self.Forward(), config.AttackRangeMax, config.MissileAttackLayer);
  return !hit.has_value() || !hit->GetTransform().GetGameObject().CompareTag("Player");
}

void WebShotSpider::Execute() {
  BotAi& bot = *_entity;
  if (NoPlayer(bot)) return;
  engine::Animator* anim = bot.GetAnim();
  engine::NavMeshAgent* agent = bot.GetNavMesh();
  IObjectSoundLoops* loops = bot.SoundLoops();
  // Once set, this branch repeats each frame and holds the spider in its cast without testing
  // range or line again, until the animation signal calls Shoot and clears the flag.
  if (_canCast) {
    if (agent != nullptr) agent->SetIsStopped(true);
    if (anim != nullptr) anim->SetBool("StopCast", false);
    if (SimpleMover* mover = bot.Mover()) mover->SetInputs(0.0f, bot.GetPlayerPosition(), 0.0f);
    if (anim != nullptr) anim->SetBool("MagicAttackEnd", true);
    if (loops != nullptr) loops->PlayLoop(static_cast<int32_t>(SoundType::CastMagic));
    return;
  }
  if (agent != nullptr) agent->SetIsStopped(false);
  if (anim != nullptr) anim->SetBool("StopCast", true);
  const auto& config = bot.StatesConfig().WebShotSpiderStateConfig;
  const engine::Vector3 player = bot.GetPlayerPosition();
  const auto near = engine::Navigation::Of(bot.GetWorld()).SamplePosition(player, 10.0f, config.NavAreaMask());
  // When no walkable point lies near the player, the raw player position is used instead.
  const engine::Vector3 point = near.has_value() ? near->Position : player;
  if (agent != nullptr && agent->Enabled()) agent->SetDestination(point);
  bot.Move(BotForwardInput(bot), point);
  // Tested after the move, so the cast begins on the next frame at the earliest.
  _canCast = !NeedToFollow();
  if (loops != nullptr) loops->StopLoop(static_cast<int32_t>(SoundType::CastMagic));
}

void WebShotSpider::Shoot() {
  BotAi& bot = *_entity;
  _canCast = false;
  const auto& config = bot.StatesConfig().WebShotSpiderStateConfig;
  const float d = bot.GetPlayerDist();
  // Keeps the spawn point short of the player: with a configured distance of 2 and the player 1
  // away, the web starts at 0.9.
  const float s = std::min(config.ProjectileSpawnPositionDist, 0.9f * d);
  const engine::Vector3 toPlayer = bot.GetPlayerPosition() - bot.Position();
  // A player at practically the same spot gives a zero direction instead of a division by zero,
  // and the web starts at the bot's position.
  const engine::Vector3 direction = d <= 1e-5f ? engine::Vector3{} : toPlayer / d;
  auto e = std::make_shared<SpawnProjectileEvent>();
  e->Type = ProjectileType::SpecialProjectile;
  e->SpawnPosition = bot.Position() + direction * s;
  e->Target = bot.GetPlayerChestTrans();
  e->Attack = config.AttackParameters.ToAttack();
  // Strength comes from the state's settings, but the source name and EquipD come from the bot's
  // own attack, so the hit is credited to this bot.
  const AttackInfo own = bot.BotController().GetAttackInfo();
  e->Attack.AttackSourceNameKey = own.AttackSourceNameKey;
  e->Attack.EquipD = own.EquipD;
  e->OwnerNameKey = bot.GetNameKey();
  Push(bot.GetWorld(), *e);
  bot.ChangeToBattleState();
}

void WebShotSpider::Exit() {
  _entity->SetSpeedByState(false);
  if (auto* anim = _entity->GetAnim()) anim->SetBool("StopCast", true);
  _entity->AnimationSendAnimEvent.Remove(_shotConnection);
  _shotConnection = 0;
  if (IObjectSoundLoops* loops = _entity->SoundLoops()) loops->StopLoop(static_cast<int32_t>(SoundType::CastMagic));
}

// ---- Gas ----

void BotGasState::Enter() {
  const auto& config = _entity->StatesConfig().GasStateConfig;
  // Starting with the delay already used up makes the first frame after the bot is hurt roll for a
  // cast, without a wait.
  _timer = config.AttackDelay;
  CastIndicator& indicator = _entity->CastIndicatorRed();
  indicator.SetActiveState(false);
  indicator.SetRadius(config.AttackRange);
  indicator.SetRange(CAST_RADIUS);
}

void BotGasState::Execute() {
  // At full health the timer stands still as well, so neither waiting nor casting advances.
  if (!_entity->IsNotFullHealth()) return;
  const auto& config = _entity->StatesConfig().GasStateConfig;
  _timer += DeltaTime(*_entity);
  if (_stage == GasAttackStage::BetweenAttacks) {
    if (_timer > config.AttackDelay) {
      TryStartCast();
      // Zeroed whether or not the roll succeeded: a success starts timing the cast from 0, a
      // failure waits a whole AttackDelay again.
      _timer = 0.0f;
    }
    return;
  }
  CastIndicator& indicator = _entity->CastIndicatorRed();
  // A cast time of 0 shows a full indicator and avoids the division; with 2 s, half a second in
  // gives 0.25.
  indicator.SetProgress(config.CastTime > 0 ? _timer / config.CastTime : 1.0f);
  if (_timer > config.CastTime) {
    _stage = GasAttackStage::BetweenAttacks;
    indicator.SetActiveState(false);
    indicator.SetProgress(0.0f);
    Attack();
    _timer = 0.0f;
  }
}

void BotGasState::TryStartCast() {
  const int32_t r = _random.Next(0, 100);
  // AttackChance is a percentage: 30 succeeds for rolls 0 to 29, and 0 never does.
  if (_entity->StatesConfig().GasStateConfig.AttackChance > static_cast<float>(r)) {
    _stage = GasAttackStage::Cast;
    _entity->CastIndicatorRed().SetActiveState(true);
  }
}

void BotGasState::Attack() {
  BotAi& bot = *_entity;
  if (bot.IsDead()) return;
  const auto& config = bot.StatesConfig().GasStateConfig;
  const float d = bot.GetPlayerDist();
  // The sound carries further than the gas: with a range of 4 it plays up to 14 away, while the
  // effect reaches the player only up to 4. The cloud event below is sent at any distance.
  if (d <= config.AttackRange * 3.5f) {
    if (IObjectSoundController* sounds = bot.SoundController()) sounds->PlaySound(static_cast<int32_t>(SoundType::OnAttack));
    if (d <= config.AttackRange) {
      if (ITemporaryEffectHandler* effects = bot.GetPlayerEffectsHandler()) effects->AddEffect(config.EffectID);
    }
  }
  Push(bot.GetWorld(), EffectsController::SpawnEffectEvent(EffectsController::EffectType::InsectoidGas, bot.Position()));
}

}  // namespace cairn
