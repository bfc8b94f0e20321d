/*
 * Drives casters and the movement between their casts: bolt, bomb, ally rage, two ways of running
 * away, spikes and a battle cry. Casting is split in two: Execute brings the bot into place and
 * sets animator flags, and the animation's signal then calls the method that spawns the projectile
 * or applies the effect. Each casting state subscribes in Enter and unsubscribes in Exit, and its
 * flags carry progress between the two halves. The running states have no signal; they search the
 * navigation mesh for a reachable point and walk to it. Spikes share their aura through hooks kept
 * in the world.
 */
#include "client/ai/bot/bot_shaman_states.h"

#include <limits>
#include <memory>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/bot_skill_steps.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/ai/senses/in_fov.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/math/engine_random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/render/renderer.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_layers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

using S = BotAllStates;
using SoundType = SoundSettingsObject::SoundType;
using namespace bot_skill;

// Without a core or an event manager the projectile is dropped silently, while the cast still runs
// to its end.
void PushSpawn(BotAi& bot, const SpawnProjectileEvent& e) {
  GameCore* core = GameCore::Instance(bot.GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(e);
}

// Without a player there is no one to cast at: the bot waits.
using bot_skill::NoPlayer;

// A ray may hit a collider on a child object such as a limb, so the search climbs from the hit
// object through its parents until one carries the tag.
bool IsPlayerBody(const engine::Transform& hit) {
  for (const engine::Transform* t = &hit; t != nullptr; t = t->Parent()) {
    if (t->GetGameObject().CompareTag("Player")) return true;
  }
  return false;
}

// The caster closes in to half its range before it casts, and keeps casting within all of it.
bool OutOfRange(const BotAi& bot, bool followPlayer, float range) {
  // With a range of 12, a following bot counts as out of range beyond 6, and one that has stopped
  // following only beyond 12.
  return bot.GetPlayerDist() > (followPlayer ? range * 0.5f : range);
}

// The previous destination goes into the search and the result is stored back on the bot, so each
// frame has the last answer at hand.
void FollowPlayerOn(BotAi& bot, int32_t areaMask) {
  const engine::Vector3 destination = SampledPlayerPoint(bot, areaMask, bot.GetDestinationPoint());
  bot.SetDestinationPoint(destination);
  SetAgentDestination(bot, destination);
  AgentStep(bot, destination);
}

// Turns a candidate into one the bot can really walk to. A path that ends short of the point is
// refused as well as a missing one, and an empty point passes through as empty, so a search result
// can be handed in unchecked.
std::optional<engine::Vector3> CompletePathTo(BotAi& bot, std::optional<engine::Vector3> point, int32_t areaMask) {
  if (!point) return std::nullopt;
  engine::NavMeshPath path;
  if (!engine::Navigation::Of(bot.GetWorld()).CalculatePath(bot.Position(), *point, areaMask, path)) return std::nullopt;
  if (path.Status() != engine::NavMeshPathStatus::PathComplete) return std::nullopt;
  return point;
}

}  // namespace

// ---- the magic bolt ----

void MagicAttackState::Enter() {
  BotAi& bot = *_entity;
  const S next = bot.CheckNextState();
  if (next != S::Idle) {
    bot.ChangeState(next);
    return;
  }
  // Subscribed only when the bot stays in this state; the early return above leaves no connection
  // behind.
  _castConnection = bot.AnimationSendAnimEvent.Add([this] { DoMagicCast(); });
  SpeedByState(bot, bot.StatesConfig().ShamanMagicAttackStateConfig.MoveSpeedCoefficient);
}

// Alternates between walking and casting on _canCast. The walking half tests range, facing and
// line of fire and sets the flag; the casting half then repeats each frame until the signal calls
// DoMagicCast, which clears it and leaves the state.
void MagicAttackState::Execute() {
  BotAi& bot = *_entity;
  if (NoPlayer(bot)) return;
  const auto& config = bot.StatesConfig().ShamanMagicAttackStateConfig;
  // The switch to close combat waits until layer 1 is out of its attack animation, so a bolt
  // already being thrown is not cut off.
  if (config.CloseCombatIfPlayerIsNear && !LayerTagged(bot, 1, "Attack") && bot.CheckNextState() == S::BowmanCloseCombat) {
    bot.ChangeState(S::BowmanCloseCombat);
    return;
  }
  if (_canCast) {
    _followPlayer = false;
    RunAgent(bot, false);
    SetBool(bot, "StopCast", false);
    MagicAttack();
    PlayLoop(bot, SoundSettingsObject::Id(SoundType::CastMagic));
    return;
  }
  // While the attack animation still plays, the bot neither walks nor judges a new cast, so it
  // does not slide along during the throw.
  if (LayerTagged(bot, 1, "Attack")) return;
  _followPlayer = true;
  RunAgent(bot, true);
  SetBool(bot, "StopCast", true);
  FollowPlayer();
  // Judged after the step, so the cast starts on the next frame at the earliest.
  _canCast = !NeedToFollow();
  StopLoop(bot, SoundSettingsObject::Id(SoundType::CastMagic));
}

void MagicAttackState::FollowPlayer() { FollowPlayerOn(*_entity, _entity->StatesConfig().ShamanMagicAttackStateConfig.NavAreaMask()); }

void MagicAttackState::MagicAttack() {
  Face(*_entity, _entity->GetPlayerPosition());
  SetBool(*_entity, "MagicAttackEnd", true);
}

// Runs the cheap tests first and the raycast last. A missing player transform answers true, which
// keeps the bot from casting at nothing.
bool MagicAttackState::NeedToFollow() const {
  const BotAi& bot = *_entity;
  const engine::Transform* player = bot.GetPlayerChestTrans();
  if (player == nullptr) return true;
  if (OutOfRange(bot, _followPlayer, bot.StatesConfig().ShamanMagicAttackStateConfig.AttackRangeMax)) return true;
  if (!InFOV::IsInFOV(bot.GetSelfTrans(), *player, 15.0f)) return true;
  const engine::Vector3 from = GetProjectileSpawnPosition();
  engine::Vector3 toPlayer = player->Position() - from;
  // Flattening the direction keeps the ray at the height of the spawn point, so a height
  // difference to the player does not tilt it into the ground.
  toPlayer.y = 0.0f;
  const auto hit = engine::PhysicsWorld::Of(bot.GetWorld())
                       .Raycast(from, toPlayer.Normalized(), bot.GetPlayerDist(), engine::DefaultRaycastLayers());
  // The player's own body ends the line: it is what the bolt flies at.
  return hit.has_value() && !IsPlayerBody(hit->GetTransform());
}

// Puts the bolt in front of the caster on the line to the player, at most nine tenths of the way:
// a configured 3 with the player 2 away gives 1.8. When both stand on the same spot it returns the
// bot's own position, which avoids dividing by zero. NeedToFollow starts its ray here too, so the
// test covers the line the bolt starts on.
engine::Vector3 MagicAttackState::GetProjectileSpawnPosition() const {
  const BotAi& bot = *_entity;
  const engine::Vector3 own = bot.Position();
  const engine::Vector3 d = bot.GetPlayerPosition() - own;
  const float length = d.Magnitude();
  if (length <= 1e-5f) return own;
  const float k = std::min(bot.StatesConfig().ShamanMagicAttackStateConfig.ProjectileSpawnPositionDist, 0.9f * length);
  return own + d / length * k;
}

void MagicAttackState::DoMagicCast() {
  BotAi& bot = *_entity;
  // Cleared before the state changes, so the next visit begins by walking and testing again.
  _canCast = false;
  const auto& config = bot.StatesConfig().ShamanMagicAttackStateConfig;
  // If the player's transform is gone, no bolt is spawned, but the state is still left below;
  // otherwise the bot would stay in its cast.
  if (engine::Transform* player = bot.GetPlayerChestTrans()) {
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = config.ProjectileType;
    e->Target = player;
    e->Attack = WithOwnSource(bot, config.AttackParameters.ToAttack());
    e->SpawnPosition = GetProjectileSpawnPosition();
    e->OwnerNameKey = bot.GetNameKey();
    PushSpawn(bot, *e);
  }
  if (config.CloseCombatIfPlayerIsNear && bot.CheckNextState() == S::BowmanCloseCombat) {
    bot.ChangeState(S::BowmanCloseCombat);
  } else {
    bot.ChangeToBattleState();
  }
}

void MagicAttackState::Exit() {
  BotAi& bot = *_entity;
  SpeedByStateOff(bot);
  SetBool(bot, "StopCast", true);
  bot.AnimationSendAnimEvent.Remove(_castConnection);
  _castConnection = 0;
  StopLoop(bot, SoundSettingsObject::Id(SoundType::CastMagic));
}

// ---- the bomb ----

void ThrowBombState::Enter() {
  BotAi& bot = *_entity;
  const S next = bot.CheckNextState();
  if (next != S::Idle) {
    bot.ChangeState(next);
    return;
  }
  SpeedByState(bot, bot.StatesConfig().ThrowBombStateConfig.MoveSpeedCoefficient);
  _castConnection = bot.AnimationSendAnimEvent.Add([this] { DoMagicCast(); });
}

void ThrowBombState::Execute() {
  BotAi& bot = *_entity;
  if (NoPlayer(bot)) return;
  if (_canCast) {
    // Stamped again on each casting frame, so the time that remains is that of the last frame
    // before the throw, not of the cast's start.
    bot.SetLastCastTime(S::ThrowBomb);
    _followPlayer = false;
    RunAgent(bot, false);
    SetBool(bot, "StopCast", false);
    Face(bot, bot.GetPlayerPosition());
    SetBool(bot, "MagicAttackEnd", true);
    return;
  }
  _followPlayer = true;
  RunAgent(bot, true);
  SetBool(bot, "StopCast", true);
  FollowPlayer();
  _canCast = !NeedToFollow();
}

void ThrowBombState::FollowPlayer() { FollowPlayerOn(*_entity, _entity->StatesConfig().ThrowBombStateConfig.NavAreaMask()); }

// Facing is not tested here, unlike for the bolt: range and a free line are enough, since the
// casting branch turns the bot to the player.
bool ThrowBombState::NeedToFollow() const {
  const BotAi& bot = *_entity;
  if (bot.GetPlayerChestTrans() == nullptr) return true;
  return OutOfRange(bot, _followPlayer, bot.StatesConfig().ThrowBombStateConfig.AttackRange) || HasObstacle();
}

// Tests the straight line between bot and player, both ends raised by the same offset, as two rays
// that meet in the middle. For ends at x = 0 and x = 8 they cover 0 to 4 and 4 to 8; a hit on
// either blocks the throw. Trigger volumes are ignored, so only solid colliders count.
bool ThrowBombState::HasObstacle() const {
  const BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().ThrowBombStateConfig;
  const engine::Vector3 start = bot.Position() + config.BombFlyObstacleCheckOffset;
  const engine::Vector3 end = bot.GetPlayerPosition() + config.BombFlyObstacleCheckOffset;
  const engine::Vector3 mid = (start + end) / 2.0f;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(bot.GetWorld());
  const auto blocked = [&](engine::Vector3 from, engine::Vector3 to) {
    return physics
        .Raycast(from, UnitTowards(from, to), engine::Vector3::Distance(from, to), config.ObstacleCheckLayerMask,
                 engine::QueryTriggerInteraction::Ignore)
        .has_value();
  };
  return blocked(start, mid) || blocked(mid, end);
}

void ThrowBombState::DoMagicCast() {
  BotAi& bot = *_entity;
  _canCast = false;
  // Execute raised this flag on each casting frame; it is lowered here so that the animator does
  // not go into another throw.
  SetBool(bot, "MagicAttackEnd", false);
  const auto& config = bot.StatesConfig().ThrowBombStateConfig;
  if (engine::Transform* player = bot.GetPlayerChestTrans()) {
    // The attack is built from the bomb's own damage and radius instead of an AttackParameters
    // record; WithOwnSource then works in the bot's side of it.
    AttackInfo attack;
    attack.ItemType = ItemType::All;
    attack.PhysD = config.BombDamage;
    attack.Accuracy = 10000;
    attack.Range = config.BombDamageRadius;
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::BomberBomb;
    e->Target = player;
    e->Attack = WithOwnSource(bot, attack);
    e->SpawnPosition = bot.Position();
    e->OwnerNameKey = bot.GetNameKey();
    PushSpawn(bot, *e);
  }
  Play(bot, SoundSettingsObject::Id(SoundType::OnAttack));
  bot.ChangeToBattleState();
}

void ThrowBombState::Exit() {
  BotAi& bot = *_entity;
  SpeedByStateOff(bot);
  SetBool(bot, "StopCast", true);
  bot.AnimationSendAnimEvent.Remove(_castConnection);
  _castConnection = 0;
}

// ---- the rage ----

void RageMagicState::Enter() {
  BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().ShamanRageStateConfig;
  // The state object is reused between visits, so the whole progress of the last cast is reset
  // first. The target list must be empty too, because FindNearestFriend appends to it.
  _castStarted = false;
  _castEnded = false;
  _castTimer = 0.0f;
  _rateOfFire = config.CastTime;
  _aimingTargets.clear();
  _castConnection = bot.AnimationSendAnimEvent.Add([this] { DoMagicCast(); });
  AimingTarget* friendTarget = FindNearestFriend();
  // With no ally in reach there is nothing to buff, and the bot goes to Idle before it starts
  // walking.
  if (friendTarget == nullptr) {
    bot.ChangeState(S::Idle);
    return;
  }
  // If no walkable point is found near the ally, _destinationPoint keeps the value it already had.
  _destinationPoint = SampledPoint(bot, friendTarget->GetTransform().Position(), 10.0f, config.NavAreaMask()).value_or(_destinationPoint);
  SetAgentDestination(bot, _destinationPoint);
  RunAgent(bot, true);
  SpeedByState(bot, config.MoveSpeedCoefficient);
}

// Does two jobs: it fills _aimingTargets with all living allies in reach, which DoMagicCast buffs
// later, and returns the closest one as the place to walk to. The caster itself is left out of
// both.
AimingTarget* RageMagicState::FindNearestFriend() {
  BotAi& bot = *_entity;
  const float reach = bot.StatesConfig().ShamanRageStateConfig.ActivationRange;
  const engine::Vector3 own = bot.Position();
  const AimingTarget* self = bot.GetAimingTarget();
  AimingTargets::Of(bot.GetWorld()).All.ForEach([&](AimingTarget& target) {
    if (target.GetTargetType() != AimingTarget::TargetType::Enemy || &target == self) return;
    // Reach is exclusive: with an ActivationRange of 10, an ally exactly 10 away is not taken.
    if (engine::Vector3::Distance(own, target.GetTransform().Position()) >= reach) return;
    // An enemy target without a bot body is no ally to buff.
    const auto* body = target.GetGameObject().GetComponentInParent<cairn::BotController>();
    if (body == nullptr || body->IsDead()) return;
    _aimingTargets.emplace_back(&target);
  });
  AimingTarget* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<AimingTarget>& entry : _aimingTargets) {
    AimingTarget* target = entry.Get();
    if (target == nullptr) continue;
    // Squared distances order the same way as real ones and spare the square root. On a tie the
    // later entry wins.
    const float d = (target->GetTransform().Position() - own).SqrMagnitude();
    if (d <= best) {
      best = d;
      nearest = target;
    }
  }
  return nearest;
}

void RageMagicState::Execute() {
  BotAi& bot = *_entity;
  AgentStep(bot);
  // Casting begins within 2 units of the destination, and _castStarted keeps it going even if the
  // bot is pushed away afterwards. Once _castEnded is set nothing more happens here: the state
  // then waits for the animation signal.
  if ((engine::Vector3::Distance(bot.Position(), _destinationPoint) <= 2.0f || _castStarted) && !_castEnded) {
    RunAgent(bot, false);
    SetBool(bot, "StopCast", false);
    MagicAttack();
  }
}

void RageMagicState::MagicAttack() {
  BotAi& bot = *_entity;
  _castStarted = true;
  Face(bot, bot.GetPlayerPosition());
  SetBool(bot, "MagicStartCast", true);
  _castTimer += DeltaTime(bot);
  // With a cast time of 3 s and frames of 0.5 s, the first five calls keep the loop sounding and
  // the sixth, at 3.0, ends the cast.
  if (_castTimer < _rateOfFire) {
    PlayLoop(bot, SoundSettingsObject::Id(SoundType::CastMagicRage));
    return;
  }
  _castEnded = true;
  SetBool(bot, "MagicEndCast", true);
  StopLoop(bot, SoundSettingsObject::Id(SoundType::CastMagicRage));
}

// Buffs the allies gathered on entry, wherever they have moved since; those who came near later
// are not included. An ally without an effects handler is skipped and the others still get each
// configured effect.
void RageMagicState::DoMagicCast() {
  BotAi& bot = *_entity;
  const auto& ids = bot.StatesConfig().ShamanRageStateConfig.EffectsIDs;
  for (const engine::Ref<AimingTarget>& entry : _aimingTargets) {
    AimingTarget* ally = entry.Get();
    if (ally == nullptr) continue;  // gone since the cast began
    auto* effects = ally->GetGameObject().GetComponentInParent<ITemporaryEffectHandler>();
    if (effects == nullptr) continue;
    for (const std::string& id : ids) effects->AddEffect(id);
  }
  Play(bot, SoundSettingsObject::Id(SoundType::UseRage));
  bot.ChangeState(S::Idle);
}

void RageMagicState::Exit() {
  BotAi& bot = *_entity;
  SpeedByStateOff(bot);
  SetBool(bot, "StopCast", true);
  bot.AnimationSendAnimEvent.Remove(_castConnection);
  _castConnection = 0;
  // Stopped here too, since the state can be left before the cast time has run out.
  StopLoop(bot, SoundSettingsObject::Id(SoundType::CastMagicRage));
}

// ---- falling back ----

void FallbackState::Enter() {
  BotAi& bot = *_entity;
  // Reset before the player check, so even a visit that picks no destination has its full time
  // limit.
  _fallbackTimer = 0.0f;
  if (NoPlayer(bot)) return;
  if (!TryFindPositionToRun(_destinationPoint)) {
    bot.ChangeToBattleState();
    return;
  }
  SetAgentDestination(bot, _destinationPoint);
  RunAgent(bot, true);
  SpeedByState(bot, bot.StatesConfig().ShamanFallbackStateConfig.MoveSpeedCoefficient);
}

// Looks for one point on the far side of the bot from the player. On false, result is left at
// zero, so callers must check the return value before using it.
bool FallbackState::TryFindPositionToRun(engine::Vector3& result) {
  BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().ShamanFallbackStateConfig;
  result = {};
  const engine::Vector3 p = bot.GetPlayerPosition();
  const float f = config.FallbackDistance;
  // The step scales with the present gap: with the player at 0, the bot at 3 and a
  // FallbackDistance of 2, the point lies at 3 * 4 = 12, shifted by up to 2 in a random direction.
  const engine::Vector3 c = p + (bot.Position() - p) * (2.0f * f) + bot.GetWorld().Random().InsideUnitSphere() * f;
  // The point is sampled with the state's area mask, but the path is checked with the agent's own,
  // so it must be reachable over the areas this agent may walk. Without an agent all areas count.
  const auto q = CompletePathTo(bot, SampledPoint(bot, c, 50.0f, config.NavAreaMask()),
                                bot.GetNavMesh() != nullptr ? bot.GetNavMesh()->AreaMask() : engine::kAllAreas);
  if (!q) return false;
  result = *q;
  return true;
}

void FallbackState::Execute() {
  BotAi& bot = *_entity;
  AgentStep(bot);
  if (engine::Vector3::Distance(bot.Position(), _destinationPoint) < 2.0f) {
    bot.ChangeToBattleState();
    return;
  }
  _fallbackTimer += DeltaTime(bot);
  // A time limit for a bot that is blocked or cannot get within 2 units: after more than 5 s it
  // returns to battle anyway.
  if (_fallbackTimer > 5.0f) bot.ChangeToBattleState();
}

void FallbackState::Exit() { SpeedByStateOff(*_entity); }

// ---- running around ----

void RunAroundState::Enter() {
  BotAi& bot = *_entity;
  SpeedByState(bot, bot.StatesConfig().RunAroundStateConfig.MoveSpeedCoefficient);
  if (NoPlayer(bot)) return;
  _isRunning = TryFindPositionToRun(_destinationPoint);
  if (_isRunning) {
    SetAgentDestination(bot, _destinationPoint);
    RunAgent(bot, true);
  } else {
    // With no place to run to, the forward input is zero and the target point lies one velocity
    // step ahead, or at the bot itself when it has no agent.
    bot.Move(0.0f, bot.Position() + (bot.GetNavMesh() != nullptr ? bot.GetNavMesh()->Velocity() : engine::Vector3{}));
  }
}

// Searches for a distant point by a random walk from a first guess behind the bot. It makes at
// most six random steps and fails if none gives a walkable point far enough away, or if no
// complete path leads there. On false, result is zero.
bool RunAroundState::TryFindPositionToRun(engine::Vector3& result) {
  BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().RunAroundStateConfig;
  const int32_t mask = config.NavAreaMask();
  result = {};
  const engine::Vector3 p = bot.GetPlayerPosition();
  const engine::Vector3 b = bot.Position();
  const engine::Vector3 d = b - p;
  // Multiplying the offset by its own length makes the distance quadratic: a gap of 4 puts the
  // first guess 16 from the player, a gap of 2 only 4. If nothing walkable lies near it, the walk
  // starts from the bot's own position.
  engine::Vector3 c = p + d * d.Magnitude();
  if (!SampledPoint(bot, c, 50.0f, mask)) c = b;
  const float l = engine::Vector3::Distance(c, p);
  float e = 0.0f;
  int tries = 6;
  std::optional<engine::Vector3> q;
  while (true) {
    // The point must be at least as far from the bot as the first guess was from the player. In
    // the example with a gap of 4, the guess is 12 from the bot and 16 is needed, so the random
    // steps must carry it outwards.
    if (e >= l) {
      q = SampledPoint(bot, c, 50.0f, mask);
      if (q) break;
    }
    // Checked after the acceptance test, so the sixth and last step is still judged before the
    // search gives up.
    if (tries == 0) return false;
    --tries;
    // Steps add up instead of starting over from the first guess, so the search drifts further
    // with each try.
    c += bot.GetWorld().Random().InsideUnitSphere() * config.FindRunPointRange;
    e = engine::Vector3::Distance(b, c);
  }
  if (!CompletePathTo(bot, q, mask)) return false;
  result = *q;
  return true;
}

void RunAroundState::Execute() {
  BotAi& bot = *_entity;
  if (NoPlayer(bot)) return;
  const auto standStill = [&] {
    bot.Move(0.0f, bot.Position() + (bot.GetNavMesh() != nullptr ? bot.GetNavMesh()->Velocity() : engine::Vector3{}));
  };
  // Being within 2 units counts as arrived, and the next point is chosen at once, which keeps the
  // bot moving from point to point until a special attack comes due.
  if (engine::Vector3::Distance(bot.Position(), _destinationPoint) < 2.0f) {
    _isRunning = TryFindPositionToRun(_destinationPoint);
    if (!_isRunning) {
      standStill();
      return;
    }
    SetAgentDestination(bot, _destinationPoint);
  }
  const S next = bot.CheckNextState();
  if (next != S::Idle) bot.ChangeState(next);
  if (_isRunning) AgentStep(bot);
}

void RunAroundState::Exit() { SpeedByStateOff(*_entity); }

// ---- the spike cast ----

namespace {
BotSpikeAuraHooks* AuraHooks(BotAi& bot) {
  BotSpikeAuraHooks& hooks = bot.GetWorld().Statics().Get<BotSpikeAuraHooks>();
  // All three hooks must be set, since a cast that could make an aura but not end it would leave
  // it standing. Otherwise an error is logged and the caller skips the aura while the cast goes
  // on.
  if (hooks.HasAura && hooks.EndAura && hooks.AddAura) return &hooks;
  bot.GetWorld().Log().LogError("the spike cast of \"" + bot.GetConfigId() + "\" has no spike aura to make or end");
  return nullptr;
}
}  // namespace

// Needs only the one hook and logs nothing when it is absent: the answer is then simply no.
bool SetTheSpikes::HasAura() const {
  const BotSpikeAuraHooks& hooks = _entity->GetWorld().Statics().Get<BotSpikeAuraHooks>();
  return hooks.HasAura && hooks.HasAura(*_entity);
}

void SetTheSpikes::Enter() {
  BotAi& bot = *_entity;
  const auto& config = bot.StatesConfig().CastSpikesStateConfig;
  _castConnection = bot.AnimationSendAnimEvent.Add([this] { ApplyCastSpikes(); });
  RunAgent(bot, false);
  _isCastCompleted = false;
  _afterCastTimer = 0.0f;
  // MagicCastProceed tells ApplyCastSpikes what kind of cast this is: true means make an aura,
  // false means this cast has just ended one. The choice is stored in the animator and must be
  // made here, because once the aura is gone HasAura alone could no longer tell the two apart.
  SetBool(bot, "MagicCastProceed", true);
  if (HasAura() && GetBool(bot, "MagicCastProceed")) {
    SetBool(bot, "MagicCastProceed", false);
    if (BotSpikeAuraHooks* hooks = AuraHooks(bot)) hooks->EndAura(bot);
  }
  CastIndicator& indicator = bot.CastIndicatorRed();
  // The shape is set now, but the indicator is switched on only when the signal arrives.
  indicator.SetRadius(config.Radius);
  indicator.SetRange(config.Angle);
  SetBool(bot, "ApplyCleave", true);
}

void SetTheSpikes::Execute() {
  BotAi& bot = *_entity;
  if (!_isCastCompleted) {
    // Stamped on each frame until the cast completes, so the recorded time is that of its end.
    bot.SetLastCastTime(S::CastSpikes);
    return;
  }
  _afterCastTimer += DeltaTime(bot);
  // The chooser's answer is taken as it comes, Idle included, so the bot leaves this state in
  // either case.
  if (_afterCastTimer >= bot.StatesConfig().CastSpikesStateConfig.AfterCastWaitTime) bot.ChangeState(bot.CheckNextState());
}

// Casts alternate: one without an aura makes it, the next ends it and makes none.
void SetTheSpikes::ApplyCastSpikes() {
  // Makes the cast count once: a second signal from the same animation would otherwise add the
  // effect and the aura again.
  if (_isCastCompleted) return;
  BotAi& bot = *_entity;
  if (!HasAura()) {
    if (GetBool(bot, "MagicCastProceed")) {
      CastIndicator& indicator = bot.CastIndicatorRed();
      indicator.SetActiveState(true);
      indicator.SetProgress(0.0f);
      if (auto* effects = bot.GetComponent<BotTemporaryEffectHandler>()) {
        effects->AddEffect(bot.StatesConfig().CastSpikesStateConfig.SelfEffectId);
      }
      if (BotSpikeAuraHooks* hooks = AuraHooks(bot)) hooks->AddAura(bot, bot.GetPlayerChestTrans());
    } else {
      // Reached when Enter has ended the aura: nothing new is made, and the indicator left from
      // the earlier cast is hidden.
      bot.HideCastIndicatorRed();
    }
  }
  SetBool(bot, "ApplyCleave", false);
  _isCastCompleted = true;
}

void SetTheSpikes::Exit() {
  // Enter stopped the agent, so it must be released here or the next state could not walk.
  RunAgent(*_entity, true);
  _entity->AnimationSendAnimEvent.Remove(_castConnection);
  _castConnection = 0;
}

// ---- the battle cry ----

void BattelCryEffectState::Enter() {
  BotAi& bot = *_entity;
  _buffConnection = bot.AnimationSendAnimEvent.Add([this] { ApplyBuff(); });
  _afterCastTimer = 0.0f;
  _timer = 0.0f;
  RunAgent(bot, false);
  _isCastCompleted = false;
  SetBool(bot, "BattelCry", true);
}

void BattelCryEffectState::Execute() {
  BotAi& bot = *_entity;
  if (!_isCastCompleted) {
    bot.SetLastCastTime(S::BattelCry);
    return;
  }
  _afterCastTimer += DeltaTime(bot);
  // The wait runs from the signal, not from entering the state, so the length of the animation
  // comes on top of CrydlayDelay.
  if (_afterCastTimer >= bot.StatesConfig().CastBattelCryConfig.CrydlayDelay) {
    RunAgent(bot, true);
    bot.ChangeToBattleState();
  }
}

// The effect is added to the player's handler. Completion is marked even when there is none,
// because Execute waits for that mark before it lets the bot go back to battle.
void BattelCryEffectState::ApplyBuff() {
  if (ITemporaryEffectHandler* effects = _entity->GetPlayerEffectsHandler()) {
    effects->AddEffect(_entity->StatesConfig().CastBattelCryConfig.SelfEffectId);
  }
  _isCastCompleted = true;
}

void BattelCryEffectState::Exit() {
  BotAi& bot = *_entity;
  RunAgent(bot, true);
  bot.AnimationSendAnimEvent.Remove(_buffConnection);
  _buffConnection = 0;
  // Lowers the flag raised in Enter, so the cry animation is not asked for again after the state
  // is left.
  SetBool(bot, "BattelCry", false);
}

}  // namespace cairn
