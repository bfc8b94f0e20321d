/*
 * Drives the boss through one state at a time: entering a state prepares the boss, each tick then
 * moves it and advances timers, and leaving takes back what would disturb the next state. The
 * states hold no direct reference to one another and meet only through the shared boss: its
 * animator bools, navigation agent, mover, move speed multiplier and one red cast indicator.
 * Control passes on through SwitchNextState or ChangeState. In the cleave and the roar the tick
 * only starts the animation; the clip's event then calls back to apply the result and ask for the
 * next state. Body parts are looked up at each use, and most steps are skipped when a part is
 * absent.
 */
#include "client/ai/bosses/cannibal_warchief_states.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_attacker.h"
#include "client/ai/body/simple_mover.h"
#include "client/ai/bosses/boss_arena.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/scene_utilities.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::cannibal_warchief {
namespace {

using SoundType = SoundSettingsObject::SoundType;

float DeltaTime(const CannibalWarchiefAI& boss) { return boss.GetWorld().Time().DeltaTime(); }

void SetBool(CannibalWarchiefAI& boss, const char* name, bool value) {
  if (engine::Animator* anim = boss.Anim()) anim->SetBool(name, value);
}

// Without an animator the answer is false, so the attack state then counts the boss as being
// between swings.
bool GetBool(const CannibalWarchiefAI& boss, const char* name) {
  const engine::Animator* anim = boss.Anim();
  return anim != nullptr && anim->GetBool(name);
}

void Play(CannibalWarchiefAI& boss, SoundType sound) {
  if (IObjectSoundController* sounds = boss.SoundController()) sounds->PlaySound(static_cast<int32_t>(sound));
}

// Gives a pointer into the component, or null without one, so callers look it up again at each use
// instead of keeping it.
SimpleMover* Mover(CannibalWarchiefAI& boss) {
  auto* mover = boss.Controller().GetComponent<BotMover>();
  return mover != nullptr ? &mover->Mover : nullptr;
}

SimpleAttacker* Attacker(CannibalWarchiefAI& boss) {
  auto* attacker = boss.Controller().GetComponent<BotAttacker>();
  return attacker != nullptr ? &attacker->Attacker : nullptr;
}

void SetMoverInputs(CannibalWarchiefAI& boss, float vertical, engine::Vector3 target, float horizontal) {
  if (SimpleMover* mover = Mover(boss)) mover->SetInputs(vertical, target, horizontal);
}

// Limits the z velocity to the mover's input range: 1.8 becomes 1, while -0.4 passes unchanged.
float ForwardInput(const CannibalWarchiefAI& boss) { return std::clamp(boss.GetVelocity().z, -1.0f, 1.0f); }

// Treats a disabled agent like a missing one. Death disables the agent, so callers that go through
// here give it no more orders.
engine::NavMeshAgent* EnabledAgent(CannibalWarchiefAI& boss) {
  engine::NavMeshAgent* agent = boss.NavAgent();
  return agent != nullptr && agent->Enabled() ? agent : nullptr;
}

void StopAgent(CannibalWarchiefAI& boss, bool stopped) {
  if (engine::NavMeshAgent* agent = EnabledAgent(boss)) agent->SetIsStopped(stopped);
}

// Turns the boss about the vertical axis only; pitch and roll are written back as they were, so a
// player standing higher or lower does not tilt the body.
void FaceYaw(CannibalWarchiefAI& boss, engine::Vector3 point) {
  engine::Transform& self = boss.GetTransform();
  const engine::Vector3 direction = point - self.Position();
  // With the point straight above, below or at the boss there is no horizontal direction to take a
  // yaw from, so the facing stays. The limit is on the squared length and equals 0.00001 units.
  if (direction.x * direction.x + direction.z * direction.z <= 1e-10f) return;
  const engine::Vector3 euler = self.EulerAngles();
  const float yaw = engine::Quaternion::LookRotation(direction).EulerAngles().y;
  self.SetEulerAngles({euler.x, yaw, euler.z});
}

engine::Vector3 UnitTowards(engine::Vector3 from, engine::Vector3 to) {
  const engine::Vector3 offset = to - from;
  const float length = offset.Magnitude();
  // Points that practically coincide give the zero vector instead of a division by a length near
  // zero.
  return length <= 0.00001f ? engine::Vector3{} : offset / length;
}

// Rolls the attack against the player's armour and hands the damage to the player from the
// boss's transform; false without a player or when the hit was refused.
bool HitPlayer(CannibalWarchiefAI& boss, const AttackInfo& attack, SharedLogicRandom& random, DamageRandomObject& randomDamage) {
  IDamageable* player = boss.GetPlayerDamageable();
  if (player == nullptr) return false;
  const Damage damage = DamageCalculator::ProceedDamage(attack, player->GetArmorInfo(), random, randomDamage);
  return player->Damage(damage, &boss.GetTransform());
}

}  // namespace

// ---- Idle ----

void BossWaitState::Enter() {
  _currentTime = 0;
  // Each state sets its own multiplier on entry and puts 1 back on exit, so no coefficient carries
  // over into the next state.
  _entity->SetMoveSpeedMultiplier(_entity->StatesConfig().IdleStateConfig().MoveSpeedCoefficient);
  if (engine::Animator* anim = _entity->Anim()) anim->SetFloat("IdleID", 0.0f);
}

void BossWaitState::Execute() {
  _currentTime += DeltaTime(*_entity);
  // Hearing the player leads straight to Attack; the choice of special states is first asked from
  // there.
  if (_entity->IsHearingPlayer()) _entity->ChangeState(WarchiefStates::Attack);
}

void BossWaitState::Exit() { _entity->SetMoveSpeedMultiplier(1); }

// ---- Attack ----

void BossAttackState::Enter() {
  CannibalWarchiefAI& boss = *_entity;
  // The previous state may have left an old route behind, and the heavy strike leaves the agent
  // stopped, so both are cleared before the chase begins.
  if (engine::NavMeshAgent* agent = EnabledAgent(boss)) {
    agent->ResetPath();
    agent->SetIsStopped(false);
  }
  _currentTimer = 0;
  boss.SetMoveSpeedMultiplier(boss.StatesConfig().AttackStateConfig().MoveSpeedCoefficient);
}

void BossAttackState::Execute() {
  CannibalWarchiefAI& boss = *_entity;
  // The order of the test matters: during a swing the choice is not even asked, so a special
  // cannot cut the swing off. Once a switch has happened, this tick must not give the agent
  // further orders.
  if (!GetBool(boss, "AttackInProcces") && boss.SwitchNextState()) return;
  const EnemyConfig* config = boss.Controller().GetEnemyConfig();
  // Without an enemy config the range is 0, so the boss counts as in range only when it stands on
  // the target point itself.
  const float range = config != nullptr ? config->Range : 0.0f;
  engine::World& world = boss.GetWorld();
  _targetPos = NavMeshUtils::GetSampled(world, boss.PlayerPosition(), 20.0f, boss.StatesConfig().AttackStateConfig().AreaMask);
  engine::Transform& self = boss.GetTransform();
  // Distance is measured to the sampled navigation point, not to the player's raw position, so
  // stopping, facing and swinging below all use the same target.
  const float distance = engine::Vector3::Distance(self.Position(), _targetPos);
  engine::NavMeshAgent* agent = EnabledAgent(boss);
  if (agent != nullptr) {
    // One unit short of the player on the boss's side (the boss's own place when it is closer).
    engine::Vector3 back = self.Position() - _targetPos;
    if (back.Magnitude() > 1.0f) back = back.Normalized();
    agent->SetDestination(_targetPos + back);
    agent->SetUpdateRotation(true);
    const engine::Animator* anim = boss.Anim();
    // The tag is spelled as in the rig, where the swing on layer 1 carries it. The layer count is
    // checked first because a controller with a single layer has no layer 1 to ask.
    const bool stopping = anim != nullptr && anim->LayerCount() > 1 && anim->GetCurrentAnimatorStateInfo(1).IsTag("Stoped");
    // Holds the boss in place within range and also through a swing, even if the player steps away
    // meanwhile. With range 2 and distance 1.5 the difference is -0.5, so it stops.
    agent->SetIsStopped(distance - range <= 0.0f || stopping);
  }
  const engine::Vector2 input = boss.GetAnimationMoveInput();
  SetMoverInputs(boss, input.x, _targetPos, input.y);
  if (agent != nullptr) {
    const float dt = DeltaTime(boss);
    engine::Vector3 direction;
    NavMeshUtils::PathLerp(world, agent->Path(), std::clamp(dt * 8.0f / 10.0f, 0.0f, 1.0f), direction);
    // A path without corners gives no direction: the boss keeps its facing.
    if (direction.SqrMagnitude() > 1e-10f) {
      // Turns part of the way towards the path on each tick: a tick of 0.05 gives a factor of 0.4,
      // and from 0.125 upwards the cap of 1 completes the turn at once.
      self.SetRotation(engine::Quaternion::Lerp(self.Rotation(), engine::Quaternion::LookRotation(direction), std::min(dt * 8.0f, 1.0f)));
    }
  }
  // In range the boss looks at the target instead of along its path. The agent's own rotation goes
  // off first so that it does not compete with FaceYaw; the next tick turns it on again before
  // this test.
  if (distance <= range) {
    _currentTimer = 0;
    if (agent != nullptr) agent->SetUpdateRotation(false);
    FaceYaw(boss, _targetPos);
    StopAgent(boss, true);
  }
  // Inputs are refreshed only while no attack is proceeding, so a running one keeps the target and
  // the decision it started with.
  if (SimpleAttacker* attacker = Attacker(boss); attacker != nullptr && !attacker->AttackProceed()) {
    attacker->SetInputs(distance <= range, boss.GetPlayerDamageable());
  }
}

void BossAttackState::Exit() {
  _entity->SetMoveSpeedMultiplier(1);
  // Withdraws the attack request whether or not an attack is proceeding; otherwise the attacker
  // would keep the last in-range input after the state is gone.
  if (SimpleAttacker* attacker = Attacker(*_entity)) attacker->SetInputs(false, _entity->GetPlayerDamageable());
}

// ---- Dead ----

void BossDeadState::Enter() {
  CannibalWarchiefAI& boss = *_entity;
  boss.SetMoveSpeedMultiplier(boss.StatesConfig().DeadStateConfig().MoveSpeedCoefficient);
  if (engine::Animator* anim = boss.Anim()) {
    // The swing layer starts a swing whenever this bool holds, so it is cleared along with raising
    // the death bool.
    anim->SetBool("isAttack", false);
    anim->SetBool("Dead", true);
    // A boss that is dead from the start is put at the end of the clip (normalized time 1), so it
    // already lies there instead of falling again.
    if (boss.IsDeadOnStart()) anim->Play("Dead", 0, 1.0f);
  }
  // Exit does not turn these parts back on; whoever brings the boss back to life has to enable the
  // agent, controller and capsule.
  if (engine::NavMeshAgent* agent = boss.NavAgent()) agent->SetEnabled(false);
  boss.Controller().SetEnabled(false);
  if (engine::CapsuleCollider* capsule = boss.Capsule()) capsule->SetEnabled(false);
}

void BossDeadState::Exit() { _entity->SetMoveSpeedMultiplier(1); }

// ---- HeavyStrike ----

void HeavyStrikeState::Enter() {
  CannibalWarchiefAI& boss = *_entity;
  const CannibalWarchiefAIStates::HeavyStrikeState& config = boss.StatesConfig().HeavyStrikeStateConfig();
  // The cleave and roar clips raise the same animation event, so the subscription must last only
  // as long as this state. If it stayed, the roar's event would also land a cleave.
  _cleaveConnection = boss.AddAnimationEvent([this] { ApplyCleave(); });
  _castStarted = false;
  boss.SetMoveSpeedMultiplier(config.MoveSpeedCoefficient);
  StopAgent(boss, false);
  _lookPoint = NavMeshUtils::GetSampled(boss.GetWorld(), boss.PlayerPosition(), kSampleDistance, config.AreaMask);
  SetBool(boss, "ApplyCleave", false);
  _timer = 0;
  CastIndicator& indicator = boss.CastIndicatorRed();
  indicator.SetActiveState(false);
  indicator.SetRadius(config.DamageRange);
  // The indicator's radius takes the reach and its range takes the angle, so the marking is drawn
  // from the same two settings that the blow is tested against.
  indicator.SetRange(config.DamageAngle);
  TakeStart();
}

void HeavyStrikeState::TakeStart() {
  // The cone starts at the indicator's position, where the marking is drawn, and points at the
  // player's position at this moment.
  _startPosition = _entity->CastIndicatorRed().Transform().Position();
  _startForward = UnitTowards(_startPosition, _entity->PlayerPosition());
}

void HeavyStrikeState::Execute() {
  CannibalWarchiefAI& boss = *_entity;
  const CannibalWarchiefAIStates::HeavyStrikeState& config = boss.StatesConfig().HeavyStrikeStateConfig();
  engine::Transform& self = boss.GetTransform();
  // The distance is to the point sampled earlier, and a new sample is taken only while that point
  // is over 2 units away. On reaching it the wind-up starts, even if the player has just run on.
  // After that the distance no longer matters, so the boss cannot fall back into the chase.
  if (!_castStarted && engine::Vector3::Distance(self.Position(), _lookPoint) > kChaseStopDistance) {
    _lookPoint = NavMeshUtils::GetSampled(boss.GetWorld(), boss.PlayerPosition(), kSampleDistance, config.AreaMask);
    engine::NavMeshAgent* agent = EnabledAgent(boss);
    if (agent != nullptr) agent->SetDestination(_lookPoint);
    // The look target lies ahead along the agent's velocity, so the boss faces the way it runs;
    // without an agent it is the boss's own position.
    SetMoverInputs(boss, ForwardInput(boss), self.Position() + (agent != nullptr ? agent->Velocity() : engine::Vector3{}), 0.0f);
    return;
  }
  SetBool(boss, "AttackStartCast", true);
  // Must come before the flag is raised, so that the cone is fixed on the first wind-up tick only.
  // From then on the player can leave it by stepping aside.
  if (!_castStarted) TakeStart();
  _castStarted = true;
  SetMoverInputs(boss, 0.0f, _lookPoint, 0.0f);
  StopAgent(boss, true);
  _timer += DeltaTime(boss);
  CastIndicator& indicator = boss.CastIndicatorRed();
  indicator.SetActiveState(true);
  // A cast time of 0 counts as complete, which avoids dividing by zero. With a cast time of 1, a
  // timer of 0.25 fills a quarter.
  indicator.SetProgress(config.CastTime > 0.0f ? _timer / config.CastTime : 1.0f);
  // Lets the rig leave the looping wind-up for the cleave clip. The state stays active until that
  // clip's event calls ApplyCleave.
  if (_timer > config.CastTime) SetBool(boss, "AttackEnd", true);
}

void HeavyStrikeState::ApplyCleave() {
  CannibalWarchiefAI& boss = *_entity;
  const CannibalWarchiefAIStates::HeavyStrikeState& config = boss.StatesConfig().HeavyStrikeStateConfig();
  const engine::Vector3 player = boss.PlayerPosition();
  // Direction is judged from the start fixed at the wind-up, while the distance below uses where
  // the boss and player are now. Both must hold, and a player exactly at DamageRange is missed.
  const bool inCone = InFOV::IsInFOV(_startPosition, _startForward, player, config.DamageAngle);
  // Clearing the cast bool lets the rig leave the cleave. AttackEnd has to be cleared too, or the
  // next wind-up would go over into the swing immediately. Both happen on a miss as well.
  SetBool(boss, "AttackStartCast", false);
  SetBool(boss, "AttackEnd", false);
  if (boss.GetPlayerChestTrans() != nullptr && engine::Vector3::Distance(boss.GetTransform().Position(), player) < config.DamageRange &&
      inCone) {
    // Works on a copy because the settings are shared and constant, while the source name belongs
    // to this boss.
    AttackInfo attack = config.AttackStats;
    attack.AttackSourceNameKey = boss.GetNameKey();
    // The effect follows only a hit that the player's damage receiver accepted; a refused one
    // leaves no effect.
    if (HitPlayer(boss, attack, _random, _randomDamage)) {
      if (ITemporaryEffectHandler* effects = boss.GetPlayerEffectHandler()) effects->AddEffect(config.EffectToApplyOnEnemyId);
    }
  }
  Play(boss, SoundType::HeavystrikeHit);
  boss.SwitchNextState();
}

void HeavyStrikeState::Exit() {
  CannibalWarchiefAI& boss = *_entity;
  boss.SetMoveSpeedMultiplier(1);
  boss.RemoveAnimationEvent(_cleaveConnection);
  _cleaveConnection = 0;
  boss.CastIndicatorRed().SetActiveState(false);
}

// ---- BattleRoar ----

void BattleRoarState::Enter() {
  CannibalWarchiefAI& boss = *_entity;
  boss.SetMoveSpeedMultiplier(boss.StatesConfig().BattleRoarStateConfig().MoveSpeedCoefficient);
  // Listens to the same event as the cleave, so Exit must drop the connection again.
  _buffConnection = boss.AddAnimationEvent([this] { ApplyBuff(); });
  _isRoarPlayed = false;
  _timer = 0;
}

void BattleRoarState::Execute() {
  CannibalWarchiefAI& boss = *_entity;
  SetBool(boss, "BattleRoar", true);
  _timer += DeltaTime(boss);
  // The timer keeps running past the delay, so the flag is what limits the sound to once per roar.
  if (!_isRoarPlayed && _timer > boss.StatesConfig().BattleRoarStateConfig().RoarPlayDelay) {
    _isRoarPlayed = true;
    Play(boss, SoundType::BattleroarUse);
  }
}

void BattleRoarState::ApplyBuff() {
  CannibalWarchiefAI& boss = *_entity;
  // A boss without an effect handler gets no buff but still moves on; the switch does not depend
  // on it.
  if (ITemporaryEffectHandler* effects = boss.EffectHandler()) effects->AddEffect(boss.StatesConfig().BattleRoarStateConfig().SelfEffectId);
  boss.SwitchNextState();
}

void BattleRoarState::Exit() {
  CannibalWarchiefAI& boss = *_entity;
  const CannibalWarchiefAIStates::BattleRoarState& config = boss.StatesConfig().BattleRoarStateConfig();
  boss.SetMoveSpeedMultiplier(1);
  boss.RemoveAnimationEvent(_buffConnection);
  _buffConnection = 0;
  std::vector<BossAdsSpawnPoint*> points;
  // Spawn points that no longer exist are dropped here, because the sort and the spawning below
  // use the pointers unchecked.
  for (const engine::Ref<BossAdsSpawnPoint>& point : boss.GetSpawnPoints()) {
    if (BossAdsSpawnPoint* live = point.Get()) points.push_back(live);
  }
  // The stable sort keeps the list order among equal queues. With queues 2, 0, 1, 0 and two adds,
  // the second and fourth points get one each.
  std::stable_sort(points.begin(), points.end(),
                   [](const BossAdsSpawnPoint* a, const BossAdsSpawnPoint* b) { return a->SpawnQueueLength() < b->SpawnQueueLength(); });
  int remaining = config.AddsCount;
  // A point is used at most once per roar, so fewer live points than AddsCount means fewer adds.
  for (BossAdsSpawnPoint* point : points) {
    point->SpawnEnemy(config.AddsObject, config.AddObjectConfigId);
    if (--remaining == 0) break;
  }
  SetBool(boss, "BattleRoar", false);
}

// ---- BladeStorm ----

void BladeStormState::Enter() {
  CannibalWarchiefAI& boss = *_entity;
  const CannibalWarchiefAIStates::BladestormState& config = boss.StatesConfig().BladestormStateConfig();
  boss.SetMoveSpeedMultiplier(config.MoveSpeedCoefficient);
  const AttackInfo own = boss.Controller().GetAttackInfo();
  // The settings supply the attack, then the source name and EquipD are replaced by the boss's
  // own. The copy has to come first or it would overwrite them.
  _attackInfo = config.AttackStats;
  _attackInfo.AttackSourceNameKey = own.AttackSourceNameKey;
  _attackInfo.EquipD = own.EquipD;
  _tickTimer = 0;
  _stateTimer = 0;
  CastIndicator& indicator = boss.CastIndicatorRed();
  indicator.SetActiveState(false);
  indicator.SetRadius(config.AttackStats.Range);
  indicator.SetRange(360.0f);
}

void BladeStormState::Execute() {
  CannibalWarchiefAI& boss = *_entity;
  const CannibalWarchiefAIStates::BladestormState& config = boss.StatesConfig().BladestormStateConfig();
  const float dt = DeltaTime(boss);
  _stateTimer += dt;
  SetBool(boss, "MagicStartCast", true);
  // During the wind-up nothing below runs: no chase order, no damage and no marking. The tick
  // timer stands still too, so the first hit needs a full interval after the wind-up.
  if (_stateTimer < config.CastTime) return;
  SetBool(boss, "MagicCastProceed", true);
  _targetPos = boss.PlayerPosition();
  if (engine::NavMeshAgent* agent = EnabledAgent(boss)) {
    agent->SetDestination(_targetPos);
    agent->SetIsStopped(false);
  }
  SetMoverInputs(boss, ForwardInput(boss), _targetPos, 0.0f);
  // The timer is tested before this tick's time is added. With an interval of 0.5 and ticks of 0.2
  // the tests see 0, 0.2, 0.4 and 0.6, so the fourth one strikes.
  if (_tickTimer > config.DamageTickTime) {
    if (boss.GetPlayerChestTrans() != nullptr &&
        engine::Vector3::Distance(boss.PlayerPosition(), boss.GetTransform().Position()) < config.AttackStats.Range) {
      HitPlayer(boss, _attackInfo, _random, _randomDamage);
    }
    // Resets even when the player was out of reach; a missed hit is not saved up for the moment
    // the player comes close.
    _tickTimer = 0;
  }
  FaceYaw(boss, _targetPos);
  _tickTimer += dt;
  CastIndicator& indicator = boss.CastIndicatorRed();
  indicator.SetActiveState(true);
  // The marking fills once per damage interval, so a full one announces the next hit.
  indicator.SetProgress(config.DamageTickTime > 0.0f ? _tickTimer / config.DamageTickTime : 1.0f);
  if (IObjectSoundLoops* loops = boss.SoundLoops()) loops->PlayLoop(static_cast<int32_t>(SoundType::BladestormUse));
  // The state timer includes the wind-up, hence the sum: 1 of casting and 3 of spinning end the
  // storm on the first tick past 4.
  if (_stateTimer > config.CastTime + config.DurationTime) {
    SetBool(boss, "MagicEndCast", true);
    boss.SwitchNextState();
  }
}

void BladeStormState::Exit() {
  CannibalWarchiefAI& boss = *_entity;
  // Repeated here because the storm can also be left before its time is up; the rig spins until
  // MagicCastProceed falls, and the loop sound and marking have to end with it.
  SetBool(boss, "MagicStartCast", false);
  SetBool(boss, "MagicCastProceed", false);
  SetBool(boss, "MagicEndCast", true);
  boss.CastIndicatorRed().SetActiveState(false);
  boss.SetMoveSpeedMultiplier(1);
  if (IObjectSoundLoops* loops = boss.SoundLoops()) loops->StopLoop(static_cast<int32_t>(SoundType::BladestormUse));
}

}  // namespace cairn::cannibal_warchief
