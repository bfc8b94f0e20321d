/*
 * Turns the decisions of NPC states into calls on the handlers for movement, attack, visuals and
 * tracking, keeping no data of its own. Steps given the components act on the handlers directly
 * with values from a config, while most steps given a composed state first look up its processor
 * for a record type and leave the work to it. Evade and patrol choose random points, accept only
 * those a complete path leads to, and otherwise fall back to their start point. Area attacks
 * prepare the indicator, the attack handler and the callback before the indication starts.
 */
#include "client/ai/npc/state_actions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/area_indicators.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/cast_indication_handler.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/processor_interfaces.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "client/ai/npc/state_configs.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/components/aiming_target.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

namespace {

using engine::Vector3;
using A = StateActionsExtensions;

// Shorter than this a direction has none.
constexpr float kNoDirection = 0.00001f;

// NpcTracker is dereferenced without a test, so it must be set before any step that uses this
// helper or the three built on it.
engine::Transform& Npc(const StateControllerComponents& c) { return c.NpcTracker->Npc(); }
engine::World& WorldOf(const StateControllerComponents& c) { return Npc(c).GetWorld(); }
engine::EngineRandom& RandomOf(const StateControllerComponents& c) { return WorldOf(c).Random(); }
engine::GameObject* NpcObject(const StateControllerComponents& c) { return &Npc(c).GetGameObject(); }

// The mesh point within searchRadius of wanted to which a complete path leads from start.
std::optional<Vector3> ReachableSample(const engine::Navigation& navigation, Vector3 start, Vector3 wanted,
                                       float searchRadius, std::int32_t mask) {
  const std::optional<engine::NavMeshHit> hit = navigation.SamplePosition(wanted, searchRadius, mask);
  if (!hit) return std::nullopt;
  engine::NavMeshPath path;
  // Lying on the mesh is not enough: a point on a separate patch has only a partial path or none,
  // and an NPC sent there would never arrive.
  if (!navigation.CalculatePath(start, hit->Position, mask, path) ||
      path.Status() != engine::NavMeshPathStatus::PathComplete) {
    return std::nullopt;
  }
  return hit->Position;
}

// start moved across the ground by a random point of the ball of radius distance.
Vector3 RandomAround(engine::EngineRandom& random, Vector3 start, float distance) {
  // The vertical part of r is dropped, so the point keeps start's height. With distance 10, an r
  // of (0.5, 0.8, -0.2) moves start by (5, 0, -2).
  const Vector3 r = random.InsideUnitSphere();
  return start + Vector3{r.x * distance, 0.0f, r.z * distance};
}

// The state's processor of the first record that is a Record, as a Processor; none otherwise.
template <class Record, class Processor>
Processor* ProcessorOf(IComplexState& state) {
  // The lookup goes by record type and the cast by processor type. A cast of null gives null, so a
  // missing processor and one of another kind look the same to the caller.
  return dynamic_cast<Processor*>(state.ConfigProcessors().GetDataProcessor<Record>());
}

// Reads the movement target at the moment of the call, so a step that sets the target must run
// before the one that starts the area.
AreaProcessingContext ContextOf(const StateControllerComponents& c) {
  return {c.CastIndication, &Npc(c), c.MovementHandler->TargetPosition()};
}

ProjectileInfo InfoOf(const IProjectileLaunchingConfig& config) {
  return ProjectileInfo{config.Type(), config.FlightSpeed(), config.Range(), std::nullopt};
}

// The body out of sight and out of the player's aim, or back; only an enemy body hides.
void SetBodyVisible(StateControllerComponents& components, bool visible) {
  if (components.NpcTracker == nullptr) return;
  auto* body = dynamic_cast<BotController*>(&components.NpcTracker->BotController());
  if (body == nullptr) return;
  body->SetVisible(visible);
  // Aiming follows visibility, so that the player cannot keep aiming at a body that is out of
  // sight.
  if (AimingTarget* aim = body->GetAimingTarget()) aim->SetEnabled(visible);
}

}  // namespace

void A::Hide(StateControllerComponents& components) { SetBodyVisible(components, false); }

void A::Show(StateControllerComponents& components) { SetBodyVisible(components, true); }

void A::TriggerIn(StateControllerComponents& components, const ITriggeredConfig& config) {
  components.ActionVisuals->Trigger(config.TriggerIn());
}

void A::TriggerOut(StateControllerComponents& components, const ITriggeredConfig& config) {
  components.ActionVisuals->Trigger(config.TriggerOut());
}

void A::SetTriggers(StateControllerComponents& components, const ITriggeredConfig& config) {
  components.ActionVisuals->SetTriggers(config.TriggerIn(), config.TriggerOut());
}

// Both triggers are written together, so an exit trigger stored by an earlier state does not
// survive this call.
void A::SetTriggerIn(StateControllerComponents& components, const ITriggeredConfig& config) {
  components.ActionVisuals->SetTriggers(config.TriggerIn(), std::string());
}

void A::ResetTriggers(StateControllerComponents& components) {
  components.ActionVisuals->SetTriggers(std::string(), std::string());
}

void A::ExitActionAfterTime(StateControllerComponents& components, const ITimeLimitedConfig& config) {
  const float time = config.Limit() - config.FinishOffset();
  // A Limit of 3 with a FinishOffset of 0.5 exits after 2.5 seconds. An offset of 4 gives -1 and
  // schedules nothing, while exactly 0 is still scheduled.
  if (time < 0.0f) return;
  components.ActionVisuals->ExitActionAfterTime(time);
}

// The time is worked out once from the current target and speed, so both must be set first; later
// changes to them do not move the exit.
void A::ExitActionNearTarget(StateControllerComponents& components, const JumpAreaAttackStateConfig& config) {
  const MovementHandler& movement = *components.MovementHandler;
  const float distance = (movement.TargetPosition() - Npc(components).Position()).Magnitude();
  // At no speed the NPC would never arrive and its action never end: it ends at once.
  const float speed = movement.MovingSpeed();
  // A target 12 away at speed 6 with an offset of 0.5 gives 1.5 seconds. An offset of 3 gives -1,
  // which the max below raises to 0.
  const float time = speed > 0.0f ? distance / speed - config.JumpFinishOffsetTime : 0.0f;
  components.ActionVisuals->ExitActionAfterTime(std::max(time, 0.0f));
}

// The attack handler and the tracker are switched as a pair, so the two agree on whether the NPC
// is fighting.
void A::CheckBattle(StateControllerComponents& components, const IBaseStateConfig& config) {
  if (config.IsSafe()) {
    components.AttackHandler->ExitBattle();
    components.NpcTracker->HandleAttackFinish();
  } else {
    components.AttackHandler->EnterBattle();
    components.NpcTracker->HandleAttackStart();
  }
}

void A::SetupRunningMovement(StateControllerComponents& components, const IBaseStateConfig& config) {
  components.MovementHandler->SetRunningMovement(!config.IsSafe());
}

void A::TrackPlayer(StateControllerComponents& components, const IPlayerTrackerConfig& config) {
  if (!config.Track()) return;
  // When the tracker has no player, the earlier movement target stays in force.
  if (engine::Transform* player = components.PlayerTracker->PlayerTransform()) components.MovementHandler->SetTarget(*player);
}

void A::HandleDisabling(StateControllerComponents& components, const IDisablingConfig& config) {
  const float distance = components.NpcTracker->GetDisableDistance(config.DisableDistance());
  if (distance <= 0.0f) return;
  ComponentsActivityHandler& activity = *components.Activity;
  const float toPlayer = components.PlayerTracker->ToPlayerDistance();
  // A player at exactly the disable distance counts as near: with 30, the NPC is on at 30 and off
  // at 31. Both branches test IsActive first, so ChangeActivity is called only on a real change,
  // however often this step runs.
  if (distance < toPlayer) {
    if (activity.IsActive()) activity.ChangeActivity(false);
  } else if (!activity.IsActive()) {
    activity.ChangeActivity(true);
  }
}

void A::CheckNeedToMove(StateControllerComponents& components) {
  const AttackHandler& attack = *components.AttackHandler;
  // One true term is enough to stand, and a player in range counts even when no attack is going
  // on. Movement returns only when all four are false.
  const bool stand = attack.NowInAttack() || attack.PrepareAttack() || components.ActionVisuals->AttackInProcess() ||
                     components.PlayerTracker->IsPlayerInRange();
  if (stand) {
    components.MovementHandler->DisableMove();
  } else {
    components.MovementHandler->EnableMove();
  }
}

void A::StartEvade(StateControllerComponents& components, const IFreeMovingConfig& config) {
  const Vector3 start = Npc(components).Position();
  const Vector3 toPlayer = components.PlayerTracker->ToPlayerDirection();
  // The height difference is dropped so that the NPC flees along the ground. A direction of (3, 2,
  // -4) to the player becomes (-3, 0, 4), of length 5, and then (-0.6, 0, 0.8).
  Vector3 away{-toPlayer.x, 0.0f, -toPlayer.z};
  const float length = away.Magnitude();
  // With the player straight above, below or at the same spot there is no direction to normalise,
  // and dividing by a length near 0 would give useless values. The zero vector makes the start
  // itself the wanted point.
  away = length > kNoDirection ? away / length : Vector3::Zero();
  const Vector3 target =
      RandomizePositionInAngle(start, away, config, components.MovementHandler->AreaMask(), components);
  components.MovementHandler->SetTarget(target);
}

void A::StartPatrol(StateControllerComponents& components, const IFreeMovingConfig& config) {
  const float distance = components.NpcTracker->GetPatrolDistance(config.Distance());
  // Leaves the current movement target as it is.
  if (distance <= 0.0f) return;
  MovementHandler& movement = *components.MovementHandler;
  // The circle is drawn round the spawn position, not the NPC, so repeated patrols do not drift
  // away from it. If every try fails, the target is the spawn position itself.
  movement.SetTarget(RandomizePositionInSphere(movement.SpawnPosition, config, distance, movement.AreaMask(), components));
}

void A::SetTargetPosition(StateControllerComponents& components, const ITargetOffsetConfig& config) {
  const PlayerTracker& tracker = *components.PlayerTracker;
  const Vector3 player = tracker.PlayerPosition();
  // For an NPC at the origin and a player at (0, 0, 10), an Offset of 2 gives (0, 0, 12).
  const Vector3 wanted = player + tracker.ToPlayerDirection().Normalized() * config.Offset();
  MovementHandler& movement = *components.MovementHandler;
  // The search radius shrinks as the player comes nearer. Only the mesh position is asked for
  // here; no path to it is checked, unlike for evade and patrol.
  const auto hit = engine::Navigation::Of(WorldOf(components))
                       .SamplePosition(wanted, tracker.ToPlayerDistance(), movement.AreaMask());
  movement.SetTarget(hit ? hit->Position : player);
}

void A::StartCheckingObstacle(StateControllerComponents& components, const IObstacleCheckingConfig& config) {
  components.PlayerTracker->StartCheckingObstacle(config.ObstacleCheckLayerMask(), config.ObstacleCheckOffset());
}

// The range is read anew on each call, so the loop attack follows the player in and out of range
// only as long as the state keeps calling this.
void A::HandleAttack(StateControllerComponents& components) {
  if (components.PlayerTracker->IsPlayerInRange()) {
    components.AttackHandler->StartLoopAttack(NpcObject(components));
  } else {
    components.AttackHandler->PauseLoopAttack();
  }
}

void A::SetupSimpleAttackEffects(StateControllerComponents& components) {
  const auto* body = dynamic_cast<const BotController*>(&components.NpcTracker->BotController());
  const EnemyConfig* enemy = body != nullptr ? body->GetEnemyConfig() : nullptr;
  if (enemy == nullptr) return;
  components.AttackHandler->SetEffectParameters({enemy->MeleeAttackDebaffChance, {enemy->MeleeAttackDebaff}});
}

void A::SetAttackInfoModifiers(StateControllerComponents& components, const IAttackConfig& config) {
  // PhysDamageMultiplier is applied only together with IgnoreEvasion; without the flag the
  // multiplier has no effect.
  if (!config.IgnoreEvasion()) return;
  // Works on a local copy, so the fields not touched below are carried over unchanged. A PhysD of
  // 10 with a multiplier of 1.5 becomes 15.
  AttackInfo info = components.AttackHandler->RawAttackInfo();
  info.PhysD *= config.PhysDamageMultiplier();
  info.IgnoreEvasion = true;
  components.AttackHandler->SetAttackInfo(std::move(info));
}

void A::StartProjectileAttack(StateControllerComponents& components, const IProjectileLaunchingConfig& config) {
  components.AttackHandler->StartProjectileAttack(InfoOf(config), NpcObject(components));
}

void A::StartFakeProjectile(StateControllerComponents& components, const IProjectileLaunchingConfig& config) {
  components.AttackHandler->StartFakeProjectile(InfoOf(config));
}

std::unique_ptr<IAreaProcessor> A::StartAreaAttack(StateControllerComponents& components, const IAreaConfig& config) {
  // The config's values are copied into a record of their own, so that the circle and the
  // rectangle both go through the one overload that takes a record.
  auto record = std::make_shared<CastCircleAreaConfig>();
  record->EffectName = config.EffectName();
  record->DelayBefore = config.DelayBefore();
  record->Unparent = config.Unparent();
  record->AtTarget = config.AtTarget();
  record->Radius = config.Radius();
  record->Angle = config.Angle();
  return StartAreaAttack(components, std::shared_ptr<const ICastAreaConfig>(std::move(record)));
}

std::unique_ptr<IAreaProcessor> A::StartAreaAttack(StateControllerComponents& components,
                                                   const IPlaneAreaConfig& config) {
  // Only the effect name, delay and size are filled in; anything else in the record keeps its
  // default.
  auto record = std::make_shared<CastPlaneAreaConfig>();
  record->EffectName = config.EffectName();
  record->DelayBefore = config.DelayBefore();
  record->Size = config.Size();
  return StartAreaAttack(components, std::shared_ptr<const ICastAreaConfig>(std::move(record)));
}

std::unique_ptr<IAreaProcessor> A::StartAreaAttack(StateControllerComponents& components,
                                                   const std::shared_ptr<const ICastAreaConfig>& record) {
  // The effect name is read from CastAreaConfig, not from the interface, hence the cast. A null
  // record also gives null here and is refused with the records of other types.
  const auto* area = dynamic_cast<const CastAreaConfig*>(record.get());
  if (area == nullptr || components.CastIndication == nullptr) return nullptr;
  std::unique_ptr<IAreaProcessor> processor = AreaIndicatorBuilder::BuildAreaIndicator(
      record, components.CastIndication->GetOrCreateIndicator(area->EffectName));
  if (!processor) return nullptr;
  // The processor gets its record before its indicator is prepared, and the indicator is fetched
  // only after that.
  processor->Setup(record);
  processor->SetupIndicator(ContextOf(components));
  IAreaIndicator* indicator = processor->GetAreaIndicator();
  AttackHandler* attack = components.AttackHandler;
  // The handler is in area-attack mode and the callback is in place before the indication starts,
  // so that even an area that fills very quickly finds both ready.
  attack->StartAreaAttack(NpcObject(components));
  // The callback holds a plain pointer to the attack handler, which therefore has to outlive the
  // indication.
  indicator->SetOnFullProgress([attack](IAreaIndicator& full) { attack->ProcessAreaAttack(full); });
  indicator->StartIndication();
  return processor;
}

void A::StartAreaAttack(IComplexState& state) {
  auto* processor = dynamic_cast<IAreaProcessor*>(state.ConfigProcessors().GetDataProcessor<ICastAreaConfig>());
  if (processor == nullptr) return;
  StateControllerComponents& components = state.Components();
  // The processor belongs to the state, so it is neither built nor given a record here; only its
  // indicator is prepared for the current NPC and target.
  processor->SetupIndicator(ContextOf(components));
  IAreaIndicator* indicator = processor->GetAreaIndicator();
  AttackHandler* attack = components.AttackHandler;
  attack->StartAreaAttack(NpcObject(components));
  // The callback keeps a reference to the state, which must still exist when the area fills. The
  // attack is processed first and the action entered after it.
  indicator->SetOnFullProgress([attack, &state](IAreaIndicator& full) {
    attack->ProcessAreaAttack(full);
    EnterAction(state);
  });
  indicator->StartIndication();
}

// Also called from the area callback, so it can run well after the state itself was entered.
void A::EnterAction(IComplexState& state) {
  if (auto* p = ProcessorOf<IActionData, IActionVisualsDataProcessor>(state)) p->Enter(*state.Components().ActionVisuals);
}

void A::ExitAction(IComplexState& state) {
  if (auto* p = ProcessorOf<IActionData, IActionVisualsDataProcessor>(state)) p->Exit(*state.Components().ActionVisuals);
}

void A::ShowEffect(IComplexState& state) {
  if (auto* p = ProcessorOf<IEffectData, IEffectProcessor>(state)) p->Show(Npc(state.Components()));
}

// Uses the same processor interface as ShowEffect but looks it up under another record, so one
// state can have both kinds of effect.
void A::SetupMobEffects(IComplexState& state) {
  if (auto* p = ProcessorOf<IMobEffectsData, IEffectProcessor>(state)) p->Show(Npc(state.Components()));
}

void A::SetupMoving(IComplexState& state) {
  StateControllerComponents& c = state.Components();
  if (auto* p = ProcessorOf<IMoveData, IMoveProcessor>(state)) p->Setup(*c.MovementHandler, *c.PlayerTracker);
}

void A::SetupPatrol(IComplexState& state) {
  if (auto* p = ProcessorOf<IPatrolData, IPatrolProcessor>(state)) p->Setup(state.Components());
}

// UpdateTarget is given no components, so it relies on SetupPatrol having passed them to the same
// processor earlier.
void A::UpdatePatrolTarget(IComplexState& state) {
  if (auto* p = ProcessorOf<IPatrolData, IPatrolProcessor>(state)) p->UpdateTarget();
}

void A::SetupAttackModifiers(IComplexState& state) {
  if (auto* p = ProcessorOf<IAttackModifyData, IAttackModifyingProcessor>(state)) p->Setup(*state.Components().AttackHandler);
}

void A::SetupBuffs(IComplexState& state) {
  StateControllerComponents& c = state.Components();
  if (auto* p = ProcessorOf<IBuffsData, IBuffsProcessor>(state)) p->Setup(*c.AttackHandler, *c.NpcTracker);
}

// Looks up the same record type as SetupBuffs, so the processor that set the buffs is the one
// asked to remove them.
void A::UnsetBuffs(IComplexState& state) {
  StateControllerComponents& c = state.Components();
  if (auto* p = ProcessorOf<IBuffsData, IBuffsProcessor>(state)) p->Unset(*c.AttackHandler, *c.NpcTracker);
}

void A::HandleEffects(StateControllerComponents& components, const std::shared_ptr<IMobEffectsData>& effects) {
  // A null pointer and records of other kinds both end here. The cast is only a test; the
  // processor receives the pointer as it was passed.
  if (std::dynamic_pointer_cast<EnterEffectsData>(effects) == nullptr) return;
  MobEffectsProcessor processor;
  processor.Setup(effects);
  processor.Show(Npc(components));
}

// Goes straight to the attack handler without looking up a processor, so it also takes effect for
// a state that has no attack-modifying record.
void A::UnsetAttackModifiers(IComplexState& state) {
  AttackHandler& attack = *state.Components().AttackHandler;
  attack.UnsetAttackInfo();
  attack.DisableDamage();
}

// The same attack tests as in CheckNeedToMove, without the one for range, so a player standing
// near does not count as an attack.
bool A::Attacking(IComplexState& state) {
  const StateControllerComponents& c = state.Components();
  return c.AttackHandler->PrepareAttack() || c.AttackHandler->NowInAttack() || c.ActionVisuals->AttackInProcess();
}

bool A::PlayerInRange(IComplexState& state) { return state.Components().PlayerTracker->IsPlayerInRange(); }

Vector3 A::RandomizeDirection(Vector3 direction, float from, float to, StateControllerComponents& components) {
  const float angle = RandomOf(components).Range(from, to);
  // A turn keeps the length, so a unit direction stays one and a zero direction stays zero
  // whatever the angle.
  return engine::Quaternion::AngleAxis(angle, Vector3::Up()) * direction;
}

Vector3 A::RandomizePositionInAngle(Vector3 start, Vector3 initDirection, const IFreeMovingConfig& config,
                                    std::int32_t mask, StateControllerComponents& components) {
  const float distance = config.Distance();
  const double sqrDistance = static_cast<double>(distance) * static_cast<double>(distance);
  const engine::Navigation& navigation = engine::Navigation::Of(WorldOf(components));
  const Vector3 direction =
      RandomizeDirection(initDirection, config.AngleConstraints().x, config.AngleConstraints().y, components);
  const Vector3 wanted = start + direction * distance;
  // The search can return a mesh point far from the wanted one, which could undo the chosen
  // direction. The squared limit of 7 allows about 2.6 units: a hit 2 away (4) passes, one 3 away
  // (9) does not.
  if (const auto hit = navigation.SamplePosition(wanted, MaxNavMeshSamplingDistance, mask);
      hit && (hit->Position - wanted).SqrMagnitude() < kAcceptedSampleSqrDistance) {
    engine::NavMeshPath path;
    if (navigation.CalculatePath(start, hit->Position, mask, path) &&
        path.Status() == engine::NavMeshPathStatus::PathComplete) {
      return hit->Position;
    }
  }
  // From here on the angle bounds no longer apply: tries go in any direction round start and are
  // judged by their distance from the player.
  const Vector3 player = components.PlayerTracker->PlayerPosition();
  engine::EngineRandom& random = RandomOf(components);
  // The start is not scored against the samples; it is returned when no try gives a reachable
  // point apart from the player, or when MaxTriesCount is 0.
  Vector3 result = start;
  float best = 0.0f;
  for (int32_t i = 0; i < config.MaxTriesCount(); ++i) {
    const auto sampled =
        ReachableSample(navigation, start, RandomAround(random, start, distance), MaxNavMeshSamplingDistance, mask);
    if (!sampled) continue;
    const float score = (*sampled - player).SqrMagnitude();
    // A point at least Distance from the player ends the search. With Distance 10 that means a
    // score of 100; if the tries reach only 6 and 8 away, the scores are 36 and 64 and the second
    // is kept.
    if (sqrDistance <= score) return *sampled;
    if (score > best) {
      result = *sampled;
      best = score;
    }
  }
  return result;
}

// The distance is a parameter because the patrol distance may differ from the config's own, which
// is not read here. The first reachable point wins, with no ranking. Snapping to the mesh can
// shift a point by up to MaxNavMeshSamplingDistance, so the result may lie farther from start than
// distance.
Vector3 A::RandomizePositionInSphere(Vector3 start, const IFreeMovingConfig& config, float distance,
                                     std::int32_t mask, StateControllerComponents& components) {
  const engine::Navigation& navigation = engine::Navigation::Of(WorldOf(components));
  engine::EngineRandom& random = RandomOf(components);
  for (int32_t i = 0; i < config.MaxTriesCount(); ++i) {
    if (const auto sampled =
            ReachableSample(navigation, start, RandomAround(random, start, distance), MaxNavMeshSamplingDistance, mask)) {
      return *sampled;
    }
  }
  return start;
}

}  // namespace cairn
