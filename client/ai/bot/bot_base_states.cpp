/*
 * Runs the bot's non-combat behaviour as state objects with Enter, Execute and Exit, sharing small
 * helpers for speed, facing, stopping and stuck detection. Standing and patrolling alternate until
 * the player is seen or heard, when BotLeavesForBattle hands control to battle; the run back to
 * the spawn area ends in Idle, and stun ends in whatever CheckNextState picks. The states steer
 * one shared nav agent and mover, so what Enter changes on them has to be undone in Exit. Path
 * targets, timers and flags live in the state objects and outlast a visit unless Enter resets
 * them.
 */
#include "client/ai/bot/bot_base_states.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_mover.h"
#include "client/ai/bot/bot_skill_steps.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/ai/npc/position_generator.h"
#include "client/character/components/cast_indicators.h"
#include "engine/animation/animator.h"
#include "engine/math/engine_random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

using S = BotAllStates;

// Turns the agent's world velocity into the bot's own axes and keeps the forward part, so a purely
// sideways slide gives 0, a forward speed of 0.4 gives 0.4 and 3.5 is cut to 1. Without an agent
// it is 0.
float BotForwardInput(const BotAi& bot) {
  const engine::NavMeshAgent* agent = bot.GetNavMesh();
  if (agent == nullptr) return 0.0f;
  const engine::Vector3 local = bot.GetSelfTrans().InverseTransformDirection(agent->Velocity());
  return std::clamp(local.z, -1.0f, 1.0f);
}

// True means the state change has already been asked for, so an Execute that gets true must return
// at once and not go on steering the agent.
bool BotLeavesForBattle(BotAi& bot) {
  if (!bot.IsPlayerVisibleOrHearing()) return false;
  bot.ChangeToBattleState();
  bot.SetAllCooldowns();
  return true;
}

namespace {

using bot_skill::DeltaTime;

// Gives zero movement with a look point, so the body turns without walking. Does nothing without a
// mover.
void MoverFace(BotAi& bot, engine::Vector3 point) {
  if (SimpleMover* mover = bot.Mover()) mover->SetInputs(0.0f, point, 0.0f);
}

// Drops the old path before lifting the stop, otherwise the agent would resume walking to its
// previous target. A disabled agent is left alone, since it cannot take path calls.
void LetMove(BotAi& bot) {
  if (auto* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) {
    agent->ResetPath();
    agent->SetIsStopped(false);
  }
}

// Only pauses the agent: its path is kept, unlike in LetMove, which clears it.
void StopAgent(BotAi& bot) {
  if (auto* agent = bot.GetNavMesh()) agent->SetIsStopped(true);
}

// Exit handlers clear only the flag set here; the multiplier keeps its last value until someone
// sets another.
void DriveSpeed(BotAi& bot, float multiplier) {
  bot.SetSpeedByState(true);
  bot.SetSpeedMultiplier(multiplier);
}

// Moved less than one frame's walk since the last check: the timer grows, else it restarts.
void TrackStuck(BotAi& bot, engine::Vector3& lastPosition, float& stuckTimer) {
  const engine::NavMeshAgent* agent = bot.GetNavMesh();
  const float speed = agent != nullptr ? agent->Speed() : 0.0f;
  const float dt = DeltaTime(bot);
  // At speed 3 and a frame of 0.02 s the threshold is 0.06, so a move of 0.05 adds 0.02 to the
  // timer and one of 0.07 clears it. With speed 0 or no agent the test cannot pass, so the timer
  // stays at 0.
  if (engine::Vector3::Distance(bot.Position(), lastPosition) < speed * dt) {
    stuckTimer += dt;
  } else {
    stuckTimer = 0.0f;
  }
  lastPosition = bot.Position();
}

}  // namespace

// ---- Idle ----

void BotWaitState::Enter() {
  const auto& config = _entity->StatesConfig().IdleStateConfig;
  DriveSpeed(*_entity, config.MoveSpeedCoefficient);
  _currentTime = 0.0f;
  if (auto* anim = _entity->GetAnim()) anim->SetFloat("IdleID", 0.0f);
  // Reloads the look target from the settings, so an OverrideLookAtTarget made earlier lasts only
  // until the next Enter.
  _lookAtTarget = config.LookAtPlayer;
  _target = _entity->GetPlayerChestTrans();
  Face();
}

// Falls back to the direction the bot started with when looking is off or the target is gone.
// StartForward is a direction, so it is added to the position to make a point.
void BotWaitState::Face() {
  engine::Transform* target = _target.Get();
  if (_lookAtTarget && target != nullptr) {
    MoverFace(*_entity, target->Position());
  } else {
    MoverFace(*_entity, _entity->Position() + _entity->StartForward);
  }
}

void BotWaitState::Execute() {
  engine::Animator* anim = _entity->GetAnim();
  // Beyond DisableDistance the bot sleeps: the animator is off, the wait clock stands still and
  // the player check is skipped. With the default of 32, a player at 40 leaves the bot idle
  // however long it waits.
  if (_entity->GetPlayerDist() > _entity->DisableDistance) {
    if (anim != nullptr && anim->Enabled()) anim->SetEnabled(false);
    return;
  }
  if (anim != nullptr && !anim->Enabled()) anim->SetEnabled(true);
  _currentTime += DeltaTime(*_entity);
  Face();
  if (BotLeavesForBattle(*_entity)) return;
  if (_currentTime > _entity->StatesConfig().IdleStateConfig.WaitTimer) _entity->ChangeState(S::Patrol);
}

void BotWaitState::Exit() {
  _entity->SetSpeedByState(false);
  // The state may be left while the bot sleeps, so the animator is switched back on for the next
  // state.
  if (auto* anim = _entity->GetAnim()) anim->SetEnabled(true);
}

void BotWaitState::OverrideLookAtTarget(engine::Transform* target) {
  _target = target;
  _lookAtTarget = target != nullptr;
}

// ---- Patrol ----

BotPatrolState::BotPatrolState() = default;

// The handler captures this, so it must be off the signal before the state object goes.
BotPatrolState::~BotPatrolState() {
  if (_delaySignal != nullptr && _delayConnection != 0) _delaySignal->Remove(_delayConnection);
}

bool BotPatrolState::HasOverridePatrol() const {
  const IMobPatrolProcessor* patrol = _entity->PatrolProcessor();
  return patrol != nullptr && !patrol->TrajectoryIsEmpty();
}

// Works once, on the first Enter, because it needs _entity's world and settings. The delay handler
// is added only if the patrol processor has a trajectory by then.
void BotPatrolState::Init() {
  if (_initialized) return;
  _initialized = true;
  const auto& config = _entity->StatesConfig().PatrolStateConfig;
  _positionGenerator = std::make_unique<NavMeshMobPositionGenerator>(_entity->GetWorld(), config.NavAreaMask(), 20);
  if (HasOverridePatrol()) {
    _delaySignal = &_entity->PatrolProcessor()->PointDelayFinishEvent();
    _delayConnection = _delaySignal->Add([this] { HandleDelayFinished(); });
  }
  _canMoveToNextPoint = true;
}

void BotPatrolState::Enter() {
  Init();
  _stuckTimer = 0.0f;
  LetMove(*_entity);
  const auto& config = _entity->StatesConfig().PatrolStateConfig;
  // Saves the agent's own braking and stopping distance for Exit to put back. Braking is off
  // during patrol so that the agent doesn't slow down as it nears each point.
  if (auto* agent = _entity->GetNavMesh()) {
    _isDefaultAutoBraking = agent->AutoBraking();
    agent->SetAutoBraking(false);
    _defaultStopDistance = agent->StoppingDistance();
    agent->SetStoppingDistance(config.StopDistance);
  }
  const float coefficient = HasOverridePatrol() ? _entity->PatrolProcessor()->MoveSpeedCoefficient() : config.MoveSpeedCoefficient;
  DriveSpeed(*_entity, coefficient);
  if (auto* agent = _entity->GetNavMesh()) agent->SetSpeed(_entity->BotController().GetMoveSpeed() * coefficient);
  _pathSetted = false;
  // Random patrol is centred on the spawn point at first. After an evade it moves to where the bot
  // now stands; a bot with a trajectory keeps the first value.
  if (!_patroolStartPoint.has_value()) {
    _patroolStartPoint = _entity->GetSpawnPoint();
  } else if (!HasOverridePatrol() && _entity->PreviousStateIsEvadeFromPlayer()) {
    _patroolStartPoint = _entity->Position();
  }
  // Stays last: Exit restores the agent settings saved above, so leaving before they were saved
  // would write back stale ones.
  BotLeavesForBattle(*_entity);
}

void BotPatrolState::ChooseTarget() {
  if (HasOverridePatrol()) {
    _targetPos = _entity->PatrolProcessor()->Trajectory().GetNextPoint(*_positionGenerator).Position;
    return;
  }
  // The spawn point is the fallback if every try is rejected. The random vector is flattened:
  // (0.5, 0.8, -0.3) with a patrol distance of 10 gives an offset of (5, 0, -3).
  _targetPos = _entity->GetSpawnPoint();
  engine::EngineRandom& random = _entity->GetWorld().Random();
  for (int i = 0; i < _triesCount; ++i) {
    const engine::Vector3 r = random.InsideUnitSphere();
    engine::Vector3 candidate = *_patroolStartPoint + engine::Vector3{r.x, 0.0f, r.z} * _entity->GetPatrolDistance();
    if (_positionGenerator->TryProcessPosition(candidate)) {
      _targetPos = candidate;
      return;
    }
  }
}

bool BotPatrolState::IsStuck() {
  TrackStuck(*_entity, _lastPosition, _stuckTimer);
  const engine::NavMeshAgent* agent = _entity->GetNavMesh();
  // A stopped agent is waiting at a point, not stuck, so it doesn't count however far the timer
  // has run.
  return agent != nullptr && !agent->IsStopped() && _stuckTimer > _entity->StatesConfig().PatrolStateConfig.MaxStuckTime;
}

void BotPatrolState::Execute() {
  const auto& config = _entity->StatesConfig().PatrolStateConfig;
  const bool withTrajectory = HasOverridePatrol();
  // Repeats every frame until a complete path is found; a partial one is refused. On a trajectory,
  // the failed point is cancelled before GetNextPoint is asked again.
  if (!_pathSetted) {
    ChooseTarget();
    const bool found = engine::Navigation::Of(_entity->GetWorld())
                           .CalculatePath(_entity->Position(), _targetPos, config.NavAreaMask(), _path);
    if (found && _path.Status() == engine::NavMeshPathStatus::PathComplete) {
      _pathSetted = true;
      _destinationAsked = false;
      _lastPosition = _entity->Position();
    } else if (withTrajectory && _canMoveToNextPoint) {
      _entity->PatrolProcessor()->Trajectory().CancelNext();
    }
  }
  if (BotLeavesForBattle(*_entity)) return;
  if (!_pathSetted) return;
  engine::NavMeshAgent* agent = _entity->GetNavMesh();
  if (agent == nullptr) return;
  // Asked once per target: every new request leaves the agent's path pending for a frame.
  if (agent->Enabled() && !_destinationAsked) _destinationAsked = agent->SetDestination(_targetPos);
  const float remaining = std::fabs(agent->RemainingDistance());
  const float moveInput = BotForwardInput(*_entity);
  // Near the end the bot faces the path's end, as the desired velocity fades there. While a path
  // is pending its end may belong to the previous request, so the velocity is used.
  const engine::Vector3 look = !agent->PathPending() && remaining < config.DistanceToLookAtPathEnd
                                   ? agent->PathEndPosition() - _entity->Position()
                                   : agent->DesiredVelocity();
  if (SimpleMover* mover = _entity->Mover()) mover->SetInputs(2.0f * moveInput, _entity->Position() + look, 0.0f);
  // The remaining distance means nothing until the path is ready, and could pass for an arrival.
  if (agent->PathPending()) return;
  if (remaining <= agent->StoppingDistance() || IsStuck()) {
    if (!withTrajectory) {
      _entity->ChangeState(S::Idle);
      return;
    }
    // The flag lets HandlePointReach run once per arrival. Flag and stop are set before the call,
    // so a delay that finishes inside it can undo both through HandleDelayFinished.
    if (_canMoveToNextPoint) {
      _canMoveToNextPoint = false;
      agent->SetIsStopped(true);
      _entity->PatrolProcessor()->HandlePointReach();
    }
  }
  _lastPosition = _entity->Position();
}

// Clearing _pathSetted makes the next Execute choose a new point. The stuck timer restarts because
// it may have grown while the bot stood waiting.
void BotPatrolState::HandleDelayFinished() {
  _canMoveToNextPoint = true;
  LetMove(*_entity);
  _stuckTimer = 0.0f;
  _pathSetted = false;
}

void BotPatrolState::Exit() {
  if (auto* agent = _entity->GetNavMesh()) {
    agent->SetStoppingDistance(_defaultStopDistance);
    agent->SetAutoBraking(_isDefaultAutoBraking);
  }
  _entity->SetSpeedByState(false);
  StopAgent(*_entity);
  MoverFace(*_entity, _targetPos);
}

// ---- Evade: back to the spawn area ----

void BotRunbackState::Enter() {
  _path = engine::NavMeshPath();
  _pathSetted = false;
  TrySetTarget();
  _stuckTimer = 0.0f;
  _triesCount = 0;
}

// The target must lie in the configured areas, but the way there may cross any. The radius is
// drawn anew on each call, so a failed search can succeed on a later one. Speed and agent are
// touched only on success.
bool BotRunbackState::TrySetTarget() {
  engine::World& world = _entity->GetWorld();
  const auto& config = _entity->StatesConfig().EvadeStateConfig;
  const float radius = static_cast<float>(world.Random().Range(15, 30));
  engine::Navigation& navigation = engine::Navigation::Of(world);
  const std::optional<engine::NavMeshHit> hit =
      navigation.SamplePosition(_entity->GetSpawnPoint(), radius, config.NavAreaMask());
  if (hit.has_value()) _targetPos = hit->Position;
  if (!hit.has_value() || !navigation.CalculatePath(_entity->Position(), _targetPos, engine::kAllAreas, _path)) return false;
  _lastPosition = _entity->Position();
  _pathSetted = true;
  if (auto* agent = _entity->GetNavMesh()) {
    agent->SetDestination(_targetPos);
    agent->SetIsStopped(false);
  }
  DriveSpeed(*_entity, config.MoveSpeedCoefficient);
  return true;
}

void BotRunbackState::Execute() {
  if (!_pathSetted && !TrySetTarget()) {
    // The attempt made in Enter isn't counted, so the bot gives up and idles on the sixth failure
    // here, the seventh in all.
    if (++_triesCount >= 6) _entity->ChangeState(S::Idle);
    return;
  }
  if (BotLeavesForBattle(*_entity)) return;
  _entity->Move(BotForwardInput(*_entity), _targetPos);
  if (engine::Vector3::Distance(_entity->Position(), _targetPos) < 0.5f) {
    _entity->ChangeState(S::Idle);
    return;
  }
  TrackStuck(*_entity, _lastPosition, _stuckTimer);
  // Three seconds without progress end the run wherever the bot is, so a blocked way back can't
  // hold it in this state.
  if (_stuckTimer > 3.0f) _entity->ChangeState(S::Idle);
}

void BotRunbackState::Exit() {
  _entity->SetSpeedByState(false);
  StopAgent(*_entity);
  MoverFace(*_entity, _targetPos);
}

// ---- Stun ----

void BotStunState::Enter() {
  DriveSpeed(*_entity, _entity->StatesConfig().StunStateConfig.MoveSpeedCoefficient);
  StopAgent(*_entity);
  if (auto* anim = _entity->GetAnim()) {
    anim->SetBool("isAttack", false);
    anim->SetBool("inStun", true);
  }
  _entity->GetWorld().Log().Log("enter stune");
}

void BotStunState::Execute() {
  engine::World& world = _entity->GetWorld();
  const bool inStun = _entity->IsStun();
  world.Log().Log(std::string("updet stune ") + (inStun ? "True" : "False"));
  // Looks straight ahead with no input, which holds the current heading for as long as the stun
  // lasts.
  MoverFace(*_entity, _entity->Position() + _entity->GetSelfTrans().Forward());
  if (inStun) return;
  world.Log().Log("next state stune");
  _entity->ChangeState(_entity->CheckNextState());
}

void BotStunState::Exit() {
  _entity->SetSpeedByState(false);
  // Undoes the stop from Enter, otherwise the next state would inherit a halted agent.
  if (auto* agent = _entity->GetNavMesh()) agent->SetIsStopped(false);
  if (auto* anim = _entity->GetAnim()) anim->SetBool("inStun", false);
  _entity->GetWorld().Log().Log("exit stune");
}

// ---- Dead ----

void BotDeadState::Enter() {
  DriveSpeed(*_entity, _entity->StatesConfig().DeadStateConfig.MoveSpeedCoefficient);
  if (auto* anim = _entity->GetAnim()) {
    anim->SetBool("isAttack", false);
    anim->SetBool("Dead", true);
    anim->SetTrigger("IsDead");
    // Normalized time 1 is the end of the clip, so a bot dead from the start already lies there
    // and isn't seen falling.
    if (_entity->IsDeadOnStart) anim->Play("Dead", 0, 1.0f);
  }
  _entity->HideCastIndicatorRed();
  // Agent, body controller and capsule are all switched off, so the corpse no longer steers or
  // blocks anything with its capsule.
  if (auto* agent = _entity->GetNavMesh()) agent->SetEnabled(false);
  _entity->BotController().SetEnabled(false);
  if (auto* capsule = _entity->GetCapsuleCollider()) capsule->SetEnabled(false);
}

}  // namespace cairn
