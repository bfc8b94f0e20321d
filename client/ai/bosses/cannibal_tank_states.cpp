/*
 * Carries out the cannibal tank's fight: states drive the body's agent, mover, attacker and
 * animator through new_ai::IBot, and conditions tell the states controller whether a state may be
 * picked. The slam and the rage work in two halves. Execute starts a clip by raising an animator
 * bool; the clip's event then calls a listener that does the damage or adds the effects and marks
 * the state complete, and a later Execute asks the controller to move on. Both listen to the same
 * bot event, so each subscribes in Enter and has to unsubscribe in Exit. StatesBuilder makes
 * states and conditions from one shared settings object.
 */
#include "client/ai/bosses/cannibal_tank_states.h"

#include <algorithm>
#include <utility>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_attacker.h"
#include "client/ai/body/simple_mover.h"
#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/scene_utilities.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace cairn::cannibal_tank {
namespace {

using SoundType = SoundSettingsObject::SoundType;
constexpr float kSampleDistance = 10.0f;

engine::World& WorldOf(new_ai::IBot& bot) { return bot.Controller().GetWorld(); }
float DeltaTime(new_ai::IBot& bot) { return WorldOf(bot).Time().DeltaTime(); }

// The player's chest is above the ground, so the point is brought onto the navigation mesh, using
// kSampleDistance and the areas the state's settings allow, before the agent or the mover gets it.
engine::Vector3 NearestMeshPoint(new_ai::IBot& bot, engine::Vector3 point, const new_ai::AIStateConfig& config) {
  return NavMeshUtils::GetSampled(WorldOf(bot), point, kSampleDistance, config.NavAreaMask());
}

SimpleMover* TankMover(new_ai::IBot& bot) {
  auto* mover = bot.Controller().GetComponent<BotMover>();
  return mover != nullptr ? &mover->Mover : nullptr;
}

// A body without an attacker counts as not busy, so AttackState may leave on any tick instead of
// waiting for a swing that cannot come.
bool AttackerBusy(new_ai::IBot& bot) {
  const SimpleAttacker* attacker = TankAttacker(bot);
  return attacker != nullptr && attacker->AttackProceed();
}

void SetAnimBool(new_ai::IBot& bot, const char* name, bool value) {
  if (engine::Animator* anim = bot.Anim()) anim->SetBool(name, value);
}

void PlaySound(new_ai::IBot& bot, SoundType sound) {
  if (IObjectSoundController* sounds = bot.SoundController()) sounds->PlaySound(static_cast<int32_t>(sound));
}

}  // namespace

SimpleAttacker* TankAttacker(new_ai::IBot& bot) {
  auto* attacker = bot.Controller().GetComponent<BotAttacker>();
  return attacker != nullptr ? &attacker->Attacker : nullptr;
}

// ---- MeleeAttack ----

void AttackState::Enter() {
  // AttackCondition accepts a discovered player as well as a visible one, so the tank can return
  // to melee after a slam even when it has lost sight of the player.
  _entity->SetPlayerDiscovered(true);
  if (engine::NavMeshAgent* agent = _entity->NavAgent(); agent != nullptr && agent->Enabled()) {
    agent->ResetPath();
    // GroundAttackState stops the agent and its Exit does not release it, so the chase has to.
    agent->SetIsStopped(false);
  }
  _entity->SetSpeedWithMultiplier(_stateConfig.MoveSpeedCoefficient);
}

void AttackState::Execute() {
  new_ai::IBot& bot = *_entity;
  // A swing in progress holds the state; other states get their chance only between swings. After
  // a change the tick ends here, so the lines below cannot restart the agent or raise the attack
  // flag on behalf of a state that has been left.
  if (!AttackerBusy(bot) && bot.StatesController().MoveToNextState()) return;
  const engine::Vector3 target = NearestMeshPoint(bot, bot.PlayerChestPosition(), _stateConfig);
  const bool inRange = bot.Controller().IsPlayerInRange();
  engine::NavMeshAgent* agent = bot.NavAgent();
  if (agent != nullptr && agent->Enabled()) {
    const engine::Vector3 fromPlayer = bot.GetDirectionFromPlayer();
    // A player at (0, 0, 0) and a tank at (4, 0, 0) give the destination (1, 0, 0). When the two
    // coincide the direction has no length to divide by, and the target itself is used.
    const float length = fromPlayer.Magnitude();
    // One unit short of the player, on the boss's side.
    agent->SetDestination(length > 1e-5f ? target + fromPlayer / length : target);
    agent->SetUpdateRotation(true);
    agent->SetIsStopped(inRange || bot.IsAttackLayerStopped());
  }
  const engine::Vector2 input = bot.GetAnimationMoveInput();
  if (SimpleMover* mover = TankMover(bot)) mover->SetInputs(input.x, target, input.y);
  if (inRange) {
    // RotateTo faces the player here; the agent's own turning, switched on above for the chase,
    // would compete with it.
    if (agent != nullptr) agent->SetUpdateRotation(false);
    bot.RotateTo(target);
    if (agent != nullptr) agent->SetIsStopped(true);
  } else {
    bot.RotateByPath();
  }
  // The flag is left as it is during a swing, so a player who steps out of range midway does not
  // clear it.
  if (!AttackerBusy(bot)) bot.SetAttack(inRange);
}

void AttackState::Exit() {
  _entity->ResetMoveSpeed();
  _entity->SetAttack(false);
}

// ---- GroundAttack ----

void GroundAttackState::Enter() {
  new_ai::IBot& bot = *_entity;
  _timer = 0.0f;
  _attackStarted = false;
  _attackCompleted = false;
  if (engine::NavMeshAgent* agent = bot.NavAgent()) agent->SetIsStopped(true);
  const engine::Vector3 look = NearestMeshPoint(bot, bot.PlayerChestPosition(), _stateConfig);
  if (SimpleMover* mover = TankMover(bot)) mover->SetInputs(0.0f, look, 0.0f);
  bot.RotateTo(look);
  CastIndicator& indicator = bot.CastIndicatorRed();
  // Hidden while its shape is set; the first Execute shows it.
  indicator.SetActiveState(false);
  indicator.SetRadius(static_cast<float>(_stateConfig.AttackRadius));
  indicator.SetRange(static_cast<float>(CAST_RADIUS));
  indicator.SetProgress(1.0f);
  bot.SetSpeedWithMultiplier(_stateConfig.MoveSpeedCoefficient);
  // Origin and facing are fixed at the start of the wind-up, while ProcessAttack takes the
  // player's position at the moment of the blow, so the player can still walk out of reach.
  _startPosition = indicator.Transform().Position();
  const engine::Vector3 toPlayer = bot.PlayerChestPosition() - _startPosition;
  const float length = toPlayer.Magnitude();
  _startForward = length < 1e-5f ? engine::Vector3{} : toPlayer / length;
  _attackConnection = bot.AddAnimationSendAnimEvent([this] { ProcessAttack(); });
}

void GroundAttackState::Execute() {
  new_ai::IBot& bot = *_entity;
  // The clip event only sets this flag; the state is left from here, on the controller's own tick.
  if (_attackCompleted) {
    bot.StatesController().MoveToNextState();
    return;
  }
  _timer += DeltaTime(bot);
  CastIndicator& indicator = bot.CastIndicatorRed();
  indicator.SetActiveState(true);
  // A wind-up of 2 seconds shows 0.25 after half a second. With no wind-up the division is skipped
  // and the indicator keeps the full progress Enter gave it.
  if (_stateConfig.BeforeAttackTime != 0.0f) indicator.SetProgress(_timer / _stateConfig.BeforeAttackTime);
  if (!_attackStarted && _timer > _stateConfig.BeforeAttackTime) {
    _attackStarted = true;
    SetAnimBool(bot, "AttackGround", true);
  }
}

void GroundAttackState::ProcessAttack() {
  new_ai::IBot& bot = *_entity;
  // Reach is measured from the tank's present distance: with AttackRadius 3, a player 3.2 away
  // exceeds it by 0.2 and is hit, one 3.5 away exceeds it by 0.5 and is not.
  const bool hit = InFOV::IsInFOV(_startPosition, _startForward, bot.PlayerChestPosition(), static_cast<float>(CAST_RADIUS)) &&
                   bot.GetDirectionFromPlayer().Magnitude() - static_cast<float>(_stateConfig.AttackRadius) <= DISTANCE_OFFSET;
  // The flag carries the result of the reach test into the attacker, which is called on a miss
  // too, and is lowered again right after the blow.
  bot.SetAttack(hit);
  if (SimpleAttacker* attacker = TankAttacker(bot)) {
    // Works on a copy of the attacker's current record and changes only the physical damage.
    AttackInfo record = attacker->CurrentAttackInfo();
    record.PhysD = _stateConfig.AttackDamage;
    attacker->Attack(std::move(record));
  }
  bot.SetAttack(false);
  PlaySound(bot, SoundType::OnAttack);
  _attackCompleted = true;
  bot.CastIndicatorRed().SetActiveState(false);
  SetAnimBool(bot, "AttackGround", false);
  Cast();
}

void GroundAttackState::Exit() {
  // The rage's clip raises the same event, so a listener left behind would slam during the roar.
  // Hiding the indicator and clearing the bool again covers a slam cut short before its event, for
  // example by death.
  _entity->RemoveAnimationSendAnimEvent(_attackConnection);
  _attackConnection = 0;
  _entity->CastIndicatorRed().SetActiveState(false);
  SetAnimBool(*_entity, "AttackGround", false);
}

// ---- CastRage ----

void CastRageState::Enter() {
  _castStarted = false;
  _castCompleted = false;
  SetAnimBool(*_entity, "CastRage", false);
  _castConnection = _entity->AddAnimationSendAnimEvent([this] { CastRage(); });
}

void CastRageState::Execute() {
  // True only once the clip's event has come, at least one pass after the bool was raised below.
  if (_castCompleted) _entity->StatesController().MoveToNextState();
  if (!_castStarted) {
    _castStarted = true;
    SetAnimBool(*_entity, "CastRage", true);
  }
}

void CastRageState::CastRage() {
  PlaySound(*_entity, SoundType::UseRage);
  if (ITemporaryEffectHandler* effects = _entity->EffectHandler()) {
    for (const std::string& id : _stateConfig.EffectsIDs) effects->AddEffect(id);
  }
  // Set even when the body has no effect handler, so the state can still end.
  _castCompleted = true;
  Cast();
}

void CastRageState::Exit() {
  _entity->RemoveAnimationSendAnimEvent(_castConnection);
  _castConnection = 0;
  SetAnimBool(*_entity, "CastRage", false);
}

// ---- Dead ----

void DeadState::Enter() {
  new_ai::IBot& bot = *_entity;
  bot.SetSpeedWithMultiplier(_stateConfig.MoveSpeedCoefficient);
  if (engine::Animator* anim = bot.Anim()) {
    anim->SetBool("isAttack", false);
    anim->SetBool("Dead", true);
    anim->SetTrigger("IsDead");
    // A tank that spawns dead skips the fall and is shown at the end of the death clip.
    if (bot.IsDeadOnStart()) anim->Play("Dead", 0, 1.0f);
  }
  if (engine::NavMeshAgent* agent = bot.NavAgent()) agent->SetEnabled(false);
  bot.Controller().SetEnabled(false);
  if (engine::CapsuleCollider* capsule = bot.Capsule()) capsule->SetEnabled(false);
}

// Restores the speed only; the agent, the body and the capsule stay disabled.
void DeadState::Exit() { _entity->ResetMoveSpeed(); }

// ---- conditions ----

bool IdleCondition::Check(new_ai::IBot& bot) { return !bot.Controller().IsPlayerAlive() || !bot.IsInAttackState(); }

// Refusing while melee is already current keeps AttackState's own request to move on from choosing
// melee again.
bool AttackCondition::Check(new_ai::IBot& bot) {
  const BotController& body = bot.Controller();
  return (body.IsPlayerVisible() || bot.PlayerDiscovered()) && body.IsPlayerAlive() &&
         bot.StatesController().CurrentStateType() != AIStateType::MeleeAttack;
}

bool GroundAttackCondition::Check(new_ai::IBot& bot) {
  const SimpleAttacker* attacker = TankAttacker(bot);
  const int strikes = attacker != nullptr ? attacker->AttackCount : 0;
  if (!bot.Controller().IsPlayerInRange()) return false;
  const bool cooledDown = bot.StatesController().GetTimeFromLastCast(AIStateType::GroundAttack) > _stateConfig.CooldownTime;
  // With StrikeThreshold 3 and CooldownTime 8, a count of 3 or more needs over 8 seconds since the
  // last slam, while a count of exactly 2 passes whatever the time. A body without an attacker
  // counts 0 strikes.
  return (cooledDown && strikes >= _stateConfig.StrikeThreshold) || strikes == _stateConfig.StrikeThreshold - 1;
}

bool CastRageCondition::Check(new_ai::IBot& bot) {
  // Without effects the rage would do nothing, so it is never picked; a cast count above zero
  // keeps it to one.
  if (_stateConfig.EffectsIDs.empty() || bot.StatesController().GetStateCastCount(AIStateType::CastRage) != 0) return false;
  const BotController& body = bot.Controller();
  return body.GetHealthRate() <= _stateConfig.HPThreshold;
}

// ---- builder ----

StatesBuilder::StatesBuilder(std::shared_ptr<const CannibalTankAIConfig> config)
    : _config(config ? std::move(config) : std::make_shared<const CannibalTankAIConfig>()) {}

std::shared_ptr<new_ai::BossState> StatesBuilder::CreateState(AIStateType type) {
  switch (type) {
    case AIStateType::Idle: return std::make_shared<IdleState>(_config->Idle());
    case AIStateType::MeleeAttack: return std::make_shared<AttackState>(_config->Attack());
    case AIStateType::Dead: return std::make_shared<DeadState>(_config->Dead());
    case AIStateType::CastRage: return std::make_shared<CastRageState>(_config->CastRage());
    case AIStateType::GroundAttack: return std::make_shared<GroundAttackState>(_config->GroundAttack());
    default: return nullptr;
  }
}

// Dead has a state but no condition, so it gets null here like the types the tank does not use.
std::shared_ptr<new_ai::IAIStateCondition> StatesBuilder::CreateCondition(AIStateType type) {
  switch (type) {
    case AIStateType::Idle: return std::make_shared<IdleCondition>(_config->Idle());
    case AIStateType::MeleeAttack: return std::make_shared<AttackCondition>(_config->Attack());
    case AIStateType::CastRage: return std::make_shared<CastRageCondition>(_config->CastRage());
    case AIStateType::GroundAttack: return std::make_shared<GroundAttackCondition>(_config->GroundAttack());
    default: return nullptr;
  }
}

}  // namespace cairn::cannibal_tank
