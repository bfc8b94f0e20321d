/*
 * Drives a bot through its nav agent, animator and cast sound, one Execute at a time. The walking
 * state keeps the agent on its destination and hands over to battle on arrival. The spitting state
 * alternates between following and casting, with _canCast choosing the branch. Execute only starts
 * a cast; the clip's event ends it through DoMagicCast, which fires the projectile and asks for
 * the battle state. Enter subscribes to that event and Exit has to undo it, along with the speed
 * override and the sound loop.
 */
#include "client/ai/bot/spider_states.h"

#include <algorithm>
#include <memory>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/simple_mover.h"
#include "client/ai/bot/bot_base_states.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/ai/senses/in_fov.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/character/rendering/scene_utilities.h"
#include "engine/render/renderer.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

using S = BotAllStates;
using SoundType = SoundSettingsObject::SoundType;

// Execute calls this frame after frame with the same value, so the loops object has to accept
// repeated play and stop requests.
void CastLoop(BotAi& bot, bool play) {
  IObjectSoundLoops* loops = bot.SoundLoops();
  if (loops == nullptr) return;
  if (play) {
    loops->PlayLoop(static_cast<int32_t>(SoundType::CastMagic));
  } else {
    loops->StopLoop(static_cast<int32_t>(SoundType::CastMagic));
  }
}

void SetStopped(BotAi& bot, bool stopped) {
  if (engine::NavMeshAgent* agent = bot.GetNavMesh()) agent->SetIsStopped(stopped);
}

void SetBool(BotAi& bot, const char* name, bool value) {
  if (engine::Animator* anim = bot.GetAnim()) anim->SetBool(name, value);
}

}  // namespace

// ---- GoToPoint ----

void MoveToPointState::Enter() {
  // Turns on the state's own speed, which the next line scales; Exit turns it off again so the
  // coefficient does not follow the bot into battle.
  _entity->SetSpeedByState(true);
  _entity->SetSpeedMultiplier(_entity->StatesConfig().GoToPointStateConfig.MoveSpeedCoefficient);
  // Another state may have sent the agent elsewhere since the last visit, so the point is asked
  // for again even if it has not changed.
  _askedPoint.reset();
}

void MoveToPointState::Execute() {
  BotAi& bot = *_entity;
  if (bot.GetPlayerDist() < kPlayerNear) {
    bot.ChangeToBattleState();
    return;
  }
  _destinationPoint = bot.GetDestinationPoint();
  engine::NavMeshAgent* agent = bot.GetNavMesh();
  if (agent == nullptr || !agent->Enabled()) return;
  // The point is remembered only when the agent accepts it, so a refused request is repeated on
  // the next Execute. A destination that changes on the way differs from _askedPoint and is
  // requested too.
  if (_askedPoint != _destinationPoint && agent->SetDestination(_destinationPoint)) _askedPoint = _destinationPoint;
  agent->SetIsStopped(false);
  // The mover is aimed at a spot ahead along the agent's velocity, so the body follows the path's
  // bends instead of pointing straight at the destination.
  if (SimpleMover* mover = bot.Mover()) mover->SetInputs(BotForwardInput(bot), bot.Position() + agent->Velocity(), 0.0f);
  // Until the path is ready, the remaining distance says nothing reliable about the new route and
  // could pass for an arrival.
  if (agent->PathPending()) return;
  const float radius = engine::Navigation::Of(bot.GetWorld()).AgentType(agent->AgentTypeId()).Radius;
  // Arrival scales with the agent's size: a radius of 0.4 counts as there within 0.6.
  if (agent->RemainingDistance() <= radius * 1.5f) bot.ChangeToBattleState();
}

void MoveToPointState::Exit() { _entity->SetSpeedByState(false); }

// ---- SpiderRangeAttack ----

void SpiderRangeAttack::Enter() {
  BotAi& bot = *_entity;
  const S next = bot.CheckNextState();
  // A more pressing state wins before anything is set up. The return matters: the change runs
  // Exit, and a subscription added after that would outlive the state.
  if (next != S::Idle) {
    bot.ChangeState(next);
    return;
  }
  // The callback holds a bare this, so the connection is kept for Exit to remove.
  _castConnection = bot.AnimationSendAnimEvent.Add([this] { DoMagicCast(); });
  bot.SetSpeedByState(true);
  bot.SetSpeedMultiplier(bot.StatesConfig().SpiderRangeAttackStateConfig.MoveSpeedCoefficient);
  const EnemyConfig* enemy = bot.BotController().GetEnemyConfig();
  _debuff.Reset(enemy != nullptr ? enemy->MeleeAttackDebaffChance : 0.0f);
}

void SpiderRangeAttack::Execute() {
  BotAi& bot = *_entity;
  engine::Transform* chest = bot.GetPlayerChestTrans();
  if (chest == nullptr) {
    // No one to spit at: the spider waits where it is.
    SetStopped(bot, true);
    CastLoop(bot, false);
    bot.TryChangeState(S::Idle);
    return;
  }
  // This branch repeats until the clip's event calls DoMagicCast. Range and line of sight are not
  // tested again, so a player who steps away does not cancel a cast already begun.
  if (_canCast) {
    const S next = bot.CheckNextState();
    if (next != S::Idle) {
      bot.ChangeState(next);
      return;
    }
    _followPlayer = false;
    SetStopped(bot, true);
    SetBool(bot, "StopCast", false);
    // No forward input: the spider holds its place while the mover is aimed at the player's chest.
    if (SimpleMover* mover = bot.Mover()) mover->SetInputs(0.0f, chest->Position(), 0.0f);
    // Stays true for the length of the cast; DoMagicCast sets it back to false.
    SetBool(bot, "MagicAttackEnd", true);
    CastLoop(bot, true);
    return;
  }
  const engine::Animator* anim = bot.GetAnim();
  // Layer 1 holds the bite, and the layer count is tested first because a rig may have only the
  // base layer. While the bite plays, the spider neither moves nor decides on a cast.
  if (anim != nullptr && anim->LayerCount() > 1 && anim->GetCurrentAnimatorStateInfo(1).IsTag("Attack")) {
    SetStopped(bot, true);
    return;
  }
  // Set before NeedToFollow is asked, because it selects the shorter of the two distance limits
  // there.
  _followPlayer = true;
  if (engine::NavMeshAgent* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) agent->SetIsStopped(false);
  SetBool(bot, "StopCast", true);
  if (NeedToFollow()) FollowPlayer();
  // Asked again after the move, since the spider may have turned or come closer. A true result
  // takes effect on the next Execute, which opens the casting branch.
  _canCast = !NeedToFollow();
  CastLoop(bot, false);
}

bool SpiderRangeAttack::NeedToFollow() const {
  const engine::Transform* chest = _entity->GetPlayerChestTrans();
  if (chest == nullptr) return false;
  const float range = _entity->StatesConfig().SpiderRangeAttackStateConfig.AttackRangeMax;
  const float d = engine::Vector3::Distance(_entity->Position(), chest->Position());
  // Two limits keep the spider from wavering at the edge of its range. With a range of 7, one that
  // is not following starts beyond 7, but one already following goes on until it is within 3.5.
  if ((d > range && !_followPlayer) || (d > range * 0.5f && _followPlayer)) return true;
  return HasObstacle() || !InFOV::IsInFOV(_entity->GetSelfTrans(), *chest, 15.0f);
}

bool SpiderRangeAttack::HasObstacle() const {
  const engine::Transform* chest = _entity->GetPlayerChestTrans();
  if (chest == nullptr) return false;
  const auto& config = _entity->StatesConfig().SpiderRangeAttackStateConfig;
  const engine::Transform& self = _entity->GetSelfTrans();
  const float d = engine::Vector3::Distance(self.Position(), chest->Position());
  _ray = engine::Ray(self.Position() + config.ProjectileSpawnOffset, self.Forward());
  // The probe runs along the spider's own forward, not towards the player, and is as long as the
  // distance to the chest. It matches the line to the player only when the spider faces them,
  // which NeedToFollow's view test covers.
  return _entity->HasObstacle(_ray.direction * d, config.ProjectileSpawnOffset, config.MissileAttackLayer);
}

void SpiderRangeAttack::FollowPlayer() {
  BotAi& bot = *_entity;
  const engine::Transform* chest = bot.GetPlayerChestTrans();
  if (chest == nullptr) return;
  // AreaMask is used as an area's index and becomes a single bit: 3 gives 8. Masking with 31 keeps
  // the shift within the width of the integer, so 35 also gives 8.
  const int32_t mask = 1 << (bot.StatesConfig().SpiderRangeAttackStateConfig.AreaMask & 31);
  // Without a mesh point near the player the spider keeps heading where it was going.
  if (const auto near = engine::Navigation::Of(bot.GetWorld()).SamplePosition(chest->Position(), 10.0f, mask)) {
    _followPoint = near->Position;
    if (engine::NavMeshAgent* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) {
      agent->SetDestination(near->Position);
    }
  }
  // Empty until a first sample has succeeded; until then the spider does not move.
  if (_followPoint.has_value()) bot.Move(BotForwardInput(bot), *_followPoint);
}

engine::Vector3 SpiderRangeAttack::SpawnPosition(engine::Vector3 chest) const {
  const auto& config = _entity->StatesConfig().SpiderRangeAttackStateConfig;
  const engine::Vector3 own = _entity->Position();
  const float d = engine::Vector3::Distance(own, chest);
  // Guards the division below when the spider and the chest are practically at the same spot.
  if (d <= 0.00001f) return own;
  // With a configured distance of 2, a chest 5 away gives 2, while a chest 1 away gives 0.9, so
  // the spit still starts short of the target.
  const float r = std::min(config.ProjectileSpawnPositionDist, 0.9f * d);
  return own + (chest - own) / d * r;
}

void SpiderRangeAttack::DoMagicCast() {
  BotAi& bot = *_entity;
  // Cleared before the chest is looked at, so the cast ends even when the player is gone and
  // nothing is fired.
  _canCast = false;
  SetBool(bot, "MagicAttackEnd", false);
  engine::Transform* chest = bot.GetPlayerChestTrans();
  if (chest != nullptr) {
    const auto& config = bot.StatesConfig().SpiderRangeAttackStateConfig;
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::PoisonProjectile;
    e->Target = chest;
    e->Attack = config.AttackParameters.ToAttack();
    const AttackInfo own = bot.BotController().GetAttackInfo();
    // The attack's values come from the state's settings; only the source name and EquipD are
    // taken from the bot's own attack.
    e->Attack.AttackSourceNameKey = own.AttackSourceNameKey;
    e->Attack.EquipD = own.EquipD;
    e->SpawnPosition = SpawnPosition(chest->Position());
    e->OwnerNameKey = bot.GetNameKey();
    e->OverrideProjectileSpawnOffset = config.ProjectileSpawnOffset;
    // Rolled as the spit leaves, not when it lands.
    _debuff.OnHit(bot, bot.BotController().GetEnemyConfig());
    GameCore* core = GameCore::Instance(bot.GetWorld());
    if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(*e);
  }
  // Kept last because the change can run Exit, which removes the very subscription this call came
  // through.
  bot.ChangeToBattleState();
}

// Also runs when Enter hands over at once; _castConnection is then still 0, its value while
// nothing is subscribed.
void SpiderRangeAttack::Exit() {
  BotAi& bot = *_entity;
  bot.SetSpeedByState(false);
  SetBool(bot, "StopCast", true);
  bot.AnimationSendAnimEvent.Remove(_castConnection);
  _castConnection = 0;
  CastLoop(bot, false);
}

}  // namespace cairn
