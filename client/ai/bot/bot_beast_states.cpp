/*
 * Runs the special attacks of melee bots as states in which Enter hooks an animation signal,
 * Execute moves the bot and advances timers, and Exit undoes both. Control arrives from two sides:
 * the frame-by-frame Execute, which raises animator flags, and the clip's event, which lands an
 * area strike or a bite. The leap is the exception, since its damage comes from Execute on landing
 * and the event only marks take-off. Flags such as _castStarted and _isCastCompleted join the two
 * sides and are reset in Enter, so one state object can be entered again and again.
 */
#include "client/ai/bot/bot_beast_states.h"

#include <algorithm>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_attacker.h"
#include "client/ai/bot/bot_skill_steps.h"
#include "client/ai/senses/in_fov.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/scene_utilities.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

using S = BotAllStates;
using SoundType = SoundSettingsObject::SoundType;
using Kind = BotAreaStrikeState::Kind;
using namespace bot_skill;

// Does nothing when the player has no effects handler, so callers need not test for one.
void AddPlayerEffect(BotAi& bot, const std::string& id) {
  if (ITemporaryEffectHandler* effects = bot.GetPlayerEffectsHandler()) effects->AddEffect(id);
}

}  // namespace

// ---- the area strikes ----

struct BotAreaStrikeState::Settings {
  // Points into the config asset rather than at a copy, so Of must be given the asset's own record
  // and never a temporary.
  const AIStatesAsset::AiState* Common = nullptr;
  float Damage = 0, CastTime = 0, DamageAngle = 0, DamageRadius = 0, Accuracy = 0, AfterCastWaitTime = 0;
  engine::LayerMask ObstacleCheckLayerMask;
  engine::Vector3 ObstacleCheckOffset;
  engine::Vector3 DamageAreaOffset;

  // A template because the strikes' records are separate types that share these field names.
  // DamageAreaOffset is not copied here; Record fills it in for the tail prick alone and it keeps
  // its default for the rest.
  template <class R>
  static Settings Of(const R& r) {
    Settings s;
    s.Common = &r;
    s.Damage = r.Damage;
    s.CastTime = r.CastTime;
    s.DamageAngle = r.DamageAngle;
    s.DamageRadius = r.DamageRadius;
    s.Accuracy = r.Accuracy;
    s.AfterCastWaitTime = r.AfterCastWaitTime;
    s.ObstacleCheckLayerMask = r.ObstacleCheckLayerMask;
    s.ObstacleCheckOffset = r.ObstacleCheckOffset;
    return s;
  }
};

BotAllStates BotAreaStrikeState::StateID() const {
  switch (_kind) {
    case Kind::Cleave: return S::CastCleave;
    case Kind::TailStrike: return S::TailStrike;
    case Kind::GiantPunch: return S::GiantPunch;
    case Kind::TailPrick: return S::TailPrick;
  }
  return S::CastCleave;
}

BotAreaStrikeState::Settings BotAreaStrikeState::Record() const {
  const AIStatesAsset& asset = _entity->StatesConfig();
  switch (_kind) {
    case Kind::Cleave: return Settings::Of(asset.CastCleaveStateConfig);
    case Kind::TailStrike: return Settings::Of(asset.CastTailStrikeStateConfig);
    case Kind::GiantPunch: return Settings::Of(asset.CastGiantPunchConfig);
    case Kind::TailPrick: {
      Settings s = Settings::Of(asset.CastTailPrickConfig);
      s.DamageAreaOffset = asset.CastTailPrickConfig.DamageAreaOffset;
      return s;
    }
  }
  return Settings::Of(asset.CastCleaveStateConfig);
}

// The tail strike lands on the melee hit's event, the others on the cast's.
engine::Signal<>& BotAreaStrikeState::StrikeEvent() const {
  // _kind is set only in the constructor, so Enter and Exit get the same signal here and the
  // stored connection is removed from the one it was added to.
  return _kind == Kind::TailStrike ? _entity->AnimationSendEvent : _entity->AnimationSendAnimEvent;
}

// Fixes the apex and direction of the sector that Strike tests later. The apex is the red
// indicator's position, not the bot's, so the indicator must already be in place when this runs.
void BotAreaStrikeState::FreezeOrigin() {
  _startPosition = _entity->CastIndicatorRed().GetTransform().Position();
  _startForward = UnitTowards(_startPosition, _entity->GetPlayerPosition());
}

void BotAreaStrikeState::Enter() {
  BotAi& bot = *_entity;
  const Settings record = Record();
  _strikeConnection = StrikeEvent().Add([this] { Strike(); });
  _castStarted = false;
  RunAgent(bot, true);
  _lookPoint = SampledPlayerPoint(bot, record.Common->NavAreaMask(), _lookPoint);
  _timer = 0.0f;
  switch (_kind) {
    case Kind::Cleave:
      SetBool(bot, "IsWaitingBeforeCast", true);
      SetBool(bot, "ApplyCleave", false);
      break;
    case Kind::TailStrike:
      SetBool(bot, "MagicStartCast", false);
      SetBool(bot, "isSpecialAttack", false);
      break;
    case Kind::GiantPunch:
      SetBool(bot, "MagicStartCast", false);
      SetBool(bot, "MagicAttackEnd", false);
      break;
    case Kind::TailPrick:
      SetBool(bot, "isSpecialAttack", false);
      // Stays there: a later strike of the same bot draws at this offset too.
      bot.CastIndicatorRed().GetTransform().SetLocalPosition(record.DamageAreaOffset);
      break;
  }
  CastIndicator& indicator = bot.CastIndicatorRed();
  indicator.SetActiveState(false);
  indicator.SetRadius(record.DamageRadius);
  indicator.SetRange(record.DamageAngle);
  SetAttack(bot, false);
  SpeedByState(bot, record.Common->MoveSpeedCoefficient);
  FreezeOrigin();
  _isCastCompleted = false;
  _afterCastTimer = 0.0f;
}

void BotAreaStrikeState::Execute() {
  BotAi& bot = *_entity;
  const Settings record = Record();
  // Once Strike has landed, only this wait runs, so the cast flags are not raised again. With
  // AfterCastWaitTime 1 and frames of 0.25 s, the bot goes back to battle on the fourth frame.
  if (_isCastCompleted) {
    _afterCastTimer += DeltaTime(bot);
    if (_afterCastTimer >= record.AfterCastWaitTime) {
      if (_kind == Kind::GiantPunch) RunAgent(bot, true);
      bot.ChangeToBattleState();
    }
    return;
  }
  const float approach = _kind == Kind::GiantPunch || _kind == Kind::TailPrick ? 2.5f : 2.0f;
  // The distance is to the sampled point, which is refreshed only while walking. At 2.3 units a
  // cleave keeps walking, while a giant punch already casts. _castStarted latches the choice: a
  // player who then runs off is not followed.
  if (engine::Vector3::Distance(bot.Position(), _lookPoint) > approach && !_castStarted) {
    _lookPoint = SampledPlayerPoint(bot, record.Common->NavAreaMask(), _lookPoint);
    SetAgentDestination(bot, _lookPoint);
    AgentStep(bot);
    return;
  }
  if (_kind == Kind::GiantPunch) {
    RunAgent(bot, false);
    SetBool(bot, "MagicStartCast", true);
  }
  if (_kind == Kind::TailPrick) SetBool(bot, "isSpecialAttack", true);
  bot.SetLastCastTime(StateID());
  // Taken again on the first cast frame because the bot has walked since Enter. It must come
  // before _castStarted is set, and must not repeat, or the sector would follow the player and
  // could not be dodged.
  if (!_castStarted) FreezeOrigin();
  _castStarted = true;
  Face(bot, _lookPoint);
  RunAgent(bot, false);
  _timer += DeltaTime(bot);
  CastIndicator& indicator = bot.CastIndicatorRed();
  indicator.SetActiveState(true);
  // A cast time of zero counts as full at once instead of dividing by zero. With CastTime 2, a
  // timer of 0.5 gives 0.25; the value passes 1 if the clip's event comes later than the cast
  // time.
  indicator.SetProgress(record.CastTime > 0.0f ? _timer / record.CastTime : 1.0f);
  // Running out of time deals no damage. It only raises the flags below, on each frame until the
  // event calls Strike, which alone completes the cast.
  if (_timer <= record.CastTime) return;
  switch (_kind) {
    case Kind::Cleave: SetBool(bot, "ApplyCleave", true); break;
    case Kind::TailStrike:
      SetBool(bot, "isSpecialAttack", true);
      SetBool(bot, "MagicStartCast", true);
      break;
    case Kind::GiantPunch: SetBool(bot, "MagicAttackEnd", true); break;
    case Kind::TailPrick: SetBool(bot, "isSpecialAttack", true); break;
  }
}

void BotAreaStrikeState::Strike() {
  BotAi& bot = *_entity;
  const Settings record = Record();
  if (_kind == Kind::TailStrike) {
    SetBool(bot, "isSpecialAttack", false);
    SetBool(bot, "MagicStartCast", false);
  }
  if (bot.GetPlayerChestTrans() != nullptr) {
    const engine::Vector3 player = bot.GetPlayerPosition();
    // The tail prick measures its radius from the offset indicator, the others from where the bot
    // stands now.
    const engine::Vector3 centre = _kind == Kind::TailPrick ? bot.CastIndicatorRed().GetTransform().Position() : bot.Position();
    // The angle is tested against the frozen sector, but the distance against the player's present
    // position. With DamageRadius 3, a player inside the angle is hit at 2.9 units and missed at
    // 3.1.
    bool hit = InFOV::IsInFOV(_startPosition, _startForward, player, record.DamageAngle) &&
               engine::Vector3::Distance(centre, player) <= record.DamageRadius;
    // The cleave skips the obstacle test, so cover does not stop it.
    if (hit && _kind != Kind::Cleave) {
      hit = !bot.HasObstacle(player - bot.Position(), record.ObstacleCheckOffset, record.ObstacleCheckLayerMask);
    }
    if (hit) {
      AttackInfo attack;
      const SimpleAttacker* attacker = bot.Attacker();
      attack.ItemType = attacker != nullptr ? attacker->GetWeaponType() : ItemType::All;
      attack.PhysD = record.Damage;
      attack.Accuracy = record.Accuracy;
      attack.IgnoreEvasion = true;
      HitPlayer(bot, WithOwnSource(bot, attack), _random, _randomDamage);
      // Follows from the sector test alone: the outcome of HitPlayer is not consulted, so the
      // effect is added whatever damage was dealt.
      if (_kind == Kind::TailStrike) AddPlayerEffect(bot, "stun_knock_down_effect");
    }
  }
  Play(bot, SoundSettingsObject::Id(SoundType::HeavystrikeHit));
  // Reached on a miss and without a player too; otherwise Execute would never get to its closing
  // wait and the bot would stay in the cast.
  _isCastCompleted = true;
  bot.HideCastIndicatorRed();
}

void BotAreaStrikeState::Exit() {
  BotAi& bot = *_entity;
  switch (_kind) {
    case Kind::Cleave:
      SetBool(bot, "IsWaitingBeforeCast", false);
      SetBool(bot, "ApplyCleave", false);
      break;
    case Kind::TailStrike:
      SetBool(bot, "isSpecialAttack", false);
      SetBool(bot, "MagicStartCast", false);
      break;
    case Kind::GiantPunch:
      SetBool(bot, "MagicStartCast", false);
      SetBool(bot, "MagicAttackEnd", false);
      break;
    case Kind::TailPrick: SetBool(bot, "isSpecialAttack", false); break;
  }
  SpeedByStateOff(bot);
  // The handler captures this state, so it has to go on every exit; left in place, a later clip
  // event would strike from a state that is no longer active, and the next Enter would add a
  // second handler.
  StrikeEvent().Remove(_strikeConnection);
  _strikeConnection = 0;
  bot.HideCastIndicatorRed();
}

// ---- the bleeding bite ----

void CastBleedingState::Enter() {
  BotAi& bot = *_entity;
  _castStarted = false;
  _biteConnection = bot.AnimationSendAnimEvent.Add([this] { ApplyBleeding(); });
  RunAgent(bot, true);
  SetBool(bot, "BleedingStart", false);
  SpeedByState(bot, bot.StatesConfig().ShamanRageStateConfig.MoveSpeedCoefficient);
}

void CastBleedingState::Execute() {
  BotAi& bot = *_entity;
  const float d = engine::Vector3::Distance(bot.Position(), _destinationPoint);
  if (d > 2.0f && !_castStarted) {
    _destinationPoint = SampledPlayerPoint(bot, bot.StatesConfig().ShamanRageStateConfig.NavAreaMask(), _destinationPoint);
    SetAgentDestination(bot, _destinationPoint);
    AgentStep(bot);
    return;
  }
  // Tested before the latch is set, so the sound plays once per bite although the lines below run
  // on every frame.
  if (!_castStarted) Play(bot, SoundSettingsObject::Id(SoundType::OnAttack));
  _castStarted = true;
  Face(bot, bot.GetPlayerPosition());
  RunAgent(bot, false);
  SetBool(bot, "StopCast", false);
  SetBool(bot, "BleedingStart", true);
}

void CastBleedingState::ApplyBleeding() {
  BotAi& bot = *_entity;
  // The bite lands on the clip's event, not in Execute, which only keeps the flag raised. The
  // distance to the player is not measured again here.
  SetBool(bot, "BleedingStart", false);
  AddPlayerEffect(bot, "bleeding_effect");
  bot.ChangeToBattleState();
}

void CastBleedingState::Exit() {
  BotAi& bot = *_entity;
  SpeedByStateOff(bot);
  SetBool(bot, "BleedingStart", false);
  bot.AnimationSendAnimEvent.Remove(_biteConnection);
  _biteConnection = 0;
}

// ---- the leap ----

void TigerJumpState::Enter() {
  BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().TigerJumpStateConfig;
  // The attack is built once on entry and used at landing, so its damage and accuracy are those
  // the config held when the leap began.
  _attack = AttackInfo{};
  _attack.ItemType = ItemType::All;
  _attack.PhysD = config.Damage;
  _attack.Accuracy = config.Accuracy;
  _attack = WithOwnSource(bot, _attack);
  SetBool(bot, "JumpEnd", false);
  _jumpStarted = false;
  RunAgent(bot, false);
  if (engine::NavMeshAgent* agent = bot.GetNavMesh()) {
    // Kept for Exit to restore. An acceleration of 8 becomes 80 for the length of this state.
    _oldAcceleration = agent->Acceleration();
    agent->SetAcceleration(_oldAcceleration * 10.0f);
  }
  _jumpConnection = bot.AnimationSendAnimEvent.Add([this] { JumpProceed(); });
  _isCastCompleted = false;
  _afterCastTimer = 0.0f;
  // Kept last so that the acceleration is saved and the handler connected, ready for Exit to undo,
  // before a refused leap sends the bot back to battle.
  if (!TryStartJump()) bot.ChangeToBattleState();
}

engine::Vector3 TigerJumpState::GetJumpTargetPosition() const {
  const BotAi& bot = *_entity;
  const engine::Transform* player = bot.GetPlayerChestTrans();
  if (player == nullptr) return bot.Position();
  engine::Vector3 target = player->Position();
  // Leads a moving player by a fixed 4 units along the way the chest faces, whatever the actual
  // speed. A player at (0, 0, 10) facing +x gives (4, 0, 10).
  if (bot.IsPlayerMoving()) target += player->Forward() * 4.0f;
  return target;
}

bool TigerJumpState::TryStartJump() {
  BotAi& bot = *_entity;
  if (bot.GetPlayerChestTrans() == nullptr) return false;
  const auto& config = bot.StatesConfig().TigerJumpStateConfig;
  engine::Vector3 v = GetJumpTargetPosition() - bot.Position();
  // Shortens the leap to the longest allowed while keeping its direction: with AttackRangeMax 8, a
  // target 12 units off becomes a point 8 units off.
  if (v.SqrMagnitude() > config.AttackRangeMax * config.AttackRangeMax) v = v / v.Magnitude() * config.AttackRangeMax;
  const auto landing = SampledPoint(bot, bot.Position() + v, config.AttackRangeMax, config.NavAreaMask());
  // Without a walkable landing point or a clear path the leap is refused, and the earlier
  // _destinationPoint and the animator stay untouched.
  if (!landing || HasJumpObstacle(*landing)) return false;
  _destinationPoint = *landing;
  SetBool(bot, "JumpStart", true);
  return true;
}

bool TigerJumpState::HasJumpObstacle(engine::Vector3 endPoint) const {
  const BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().TigerJumpStateConfig;
  const engine::Vector3 own = bot.Position();
  // The ray runs MaxJumpHeight above the line from the bot to the landing point, so lower things
  // do not block. On level ground with a height of 2, a crate of 1.5 is cleared and a wall of 3
  // stops the leap.
  return engine::PhysicsWorld::Of(bot.GetWorld())
      .Raycast(own + engine::Vector3{0.0f, config.MaxJumpHeight, 0.0f}, UnitTowards(own, endPoint),
               engine::Vector3::Distance(own, endPoint), config.JumpCheckLayerMask, engine::QueryTriggerInteraction::Ignore)
      .has_value();
}

void TigerJumpState::Execute() {
  BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().TigerJumpStateConfig;
  if (_isCastCompleted) {
    _afterCastTimer += DeltaTime(bot);
    if (_afterCastTimer >= config.AfterCastWaitTime) bot.ChangeToBattleState();
    return;
  }
  Face(bot, _jumpStarted ? _destinationPoint : bot.Position() + bot.GetSelfTrans().Forward());
  if (!_jumpStarted) {
    // Take-off has two triggers, the clip's event and the animator already being in its loop.
    // Whichever comes first wins, as JumpProceed ignores the second.
    if (GetBool(bot, "JumpLoop")) JumpProceed();
    if (!_jumpStarted) return;
  }
  JumpMove();
  const float d = engine::Vector3::Distance(bot.Position(), _destinationPoint);
  // The landing clip starts before the bot touches down. With DistanceToJumpEnd 1, at 3.5 units
  // JumpEnd is set while the flight goes on, and the hit comes only at 1 unit or less.
  if (d < 4.0f) {
    SetBool(bot, "JumpStart", false);
    SetBool(bot, "JumpEnd", true);
  }
  if (d <= config.DistanceToJumpEnd) {
    // Sets _isCastCompleted, so later frames take the waiting branch and the leap can hit only
    // once.
    EndJump();
    ProcessAttack();
  }
}

void TigerJumpState::JumpProceed() {
  if (_jumpStarted) return;
  BotAi& bot = *_entity;
  _jumpStarted = true;
  // The leap moves the transform itself: the agent would hold it to the mesh.
  if (engine::NavMeshAgent* agent = bot.GetNavMesh()) agent->SetEnabled(false);
  Play(bot, SoundSettingsObject::Id(SoundType::Jump));
}

void TigerJumpState::JumpMove() {
  BotAi& bot = *_entity;
  const float step = bot.StatesConfig().TigerJumpStateConfig.JumpSpeed * DeltaTime(bot);
  // MoveTowards stops at the target, so a long frame cannot overshoot: a step of 1 with 0.4 left
  // moves 0.4.
  bot.GetSelfTrans().SetPosition(engine::Vector3::MoveTowards(bot.Position(), _destinationPoint, step));
}

void TigerJumpState::EndJump() {
  BotAi& bot = *_entity;
  if (engine::NavMeshAgent* agent = bot.GetNavMesh()) {
    agent->SetEnabled(true);
    agent->SetIsStopped(true);
  }
  _isCastCompleted = true;
}

void TigerJumpState::ProcessAttack() {
  BotAi& bot = *_entity;
  // Measured at landing, so a player who left during the flight is missed. The comparison is
  // strict: exactly DamageDistance away is a miss.
  if (bot.GetPlayerDist() < bot.StatesConfig().TigerJumpStateConfig.DamageDistance) HitPlayer(bot, _attack, _random, _randomDamage);
}

void TigerJumpState::Exit() {
  BotAi& bot = *_entity;
  SetBool(bot, "JumpStart", false);
  SpeedByStateOff(bot);
  if (engine::NavMeshAgent* agent = bot.GetNavMesh()) {
    agent->SetVelocity({});
    agent->SetAcceleration(_oldAcceleration);
    // A leap cut short never reaches EndJump, so the agent that JumpProceed switched off is
    // switched on here as well.
    agent->SetEnabled(true);
  }
  bot.AnimationSendAnimEvent.Remove(_jumpConnection);
  _jumpConnection = 0;
}

// ---- the charge ----

void CastChargeAndBite::Enter() {
  BotAi& bot = *_entity;
  const S next = bot.CheckNextState();
  // Idle here means that no other state is wanted. Any other answer hands over before the handler
  // and the speed change are set up.
  if (next != S::Idle) {
    bot.ChangeState(next);
    return;
  }
  if (engine::NavMeshAgent* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) {
    agent->ResetPath();
    agent->SetIsStopped(false);
  }
  // Reads _currentBotConfig when the event fires, not when the handler is added, so the assignment
  // two lines below is in time.
  _biteConnection = bot.AnimationSendEvent.Add([this] { _debuff.OnHit(*_entity, _currentBotConfig); });
  _currentTimer = 0.0f;
  _currentBotConfig = bot.BotController().GetEnemyConfig();
  _debuff.Reset(_currentBotConfig != nullptr ? _currentBotConfig->MeleeAttackDebaffChance : 0.0f);
  SpeedByState(bot, bot.StatesConfig().CastChargeAndBiteStateConfig.MoveSpeedCoefficient * 3.0f);
}

void CastChargeAndBite::Execute() {
  BotAi& bot = *_entity;
  const float dt = DeltaTime(bot);
  _currentTimer += dt;
  // The timer counts time without reaching the player, as it returns to zero whenever he is in
  // range with nothing in between. A bot that has no Evade state keeps chasing.
  if (_currentTimer > bot.StatesConfig().CastChargeAndBiteStateConfig.TimerToGoBack && bot.StateExist(S::Evade)) {
    bot.ChangeState(S::Evade);
    return;
  }
  if (bot.GetPlayerChestTrans() == nullptr) {
    bot.ChangeState(S::Idle);
    return;
  }
  _targetPos = bot.GetPlayerPosition();
  const float b = engine::Vector3::Distance(bot.Position(), _targetPos);
  // Without a config the range is zero, and since no distance is below zero the bot follows but
  // never attacks.
  const float range = _currentBotConfig != nullptr ? _currentBotConfig->Range : 0.0f;
  engine::NavMeshAgent* agent = bot.GetNavMesh();
  if (agent != nullptr && agent->Enabled()) {
    agent->SetDestination(_targetPos);
    // Halts slightly inside the attack range: with Range 2 it stops at 1.95, while attacks begin
    // below 2, so it does not stand just out of reach.
    agent->SetIsStopped(InStoppingState(bot) || b <= range - 0.05f);
  }
  AgentStep(bot, _targetPos);
  if (agent != nullptr) {
    engine::Vector3 direction;
    // The blend factor grows with frame time: 0.05 s gives 0.04, and the clamp holds it at 1 from
    // 1.25 s on.
    NavMeshUtils::PathLerp(bot.GetWorld(), agent->Path(), std::clamp(dt * 8.0f / 10.0f, 0.0f, 1.0f), direction);
    TurnTowards(bot, direction);
  }
  const engine::Transform& self = bot.GetSelfTrans();
  const auto line = engine::PhysicsWorld::Of(bot.GetWorld())
                        .Raycast(self.Position() + self.Up(), self.Forward(), range, bot.StatesConfig().AttackCheckLayer);
  // Something other than the player is first in the line of attack, so the rest is skipped: the
  // chase timer keeps running and the attack flag stays as it was. A ray that hits nothing does
  // not block.
  if (line.has_value() && !line->GetTransform().GetGameObject().CompareTag("Player")) return;
  if (b < range) {
    _currentTimer = 0.0f;
    FaceYaw(bot, _targetPos);
    RunAgent(bot, false);
  }
  // A change of state waits until the attacker is free, so a swing in progress is not cut off from
  // here.
  if (!AttackerBusy(bot)) {
    const S next = bot.CheckNextState();
    if (next != S::Idle) {
      bot.ChangeState(next);
      return;
    }
  }
  if (AttackerBusy(bot)) return;
  SetAttack(bot, b < range);
}

void CastChargeAndBite::Exit() {
  BotAi& bot = *_entity;
  // Execute may have halted the agent within reach of the player; it is released here so the next
  // state can move.
  RunAgent(bot, true);
  SpeedByStateOff(bot);
  bot.AnimationSendEvent.Remove(_biteConnection);
  _biteConnection = 0;
  SetAttack(bot, false);
}

}  // namespace cairn
