/*
 * Puts the data records of NPC states into effect on the movement, attack, tracker and scene
 * objects they are given. Setup or Show applies a record, and Unset or Reset, where there is one,
 * takes back what it can. The patrol is the one with a running cycle: UpdateTarget walks to a
 * point, stops there and hands over to the patrol's delay, whose finish event lets it walk on.
 * Effects are either spawned through the game event queue or switched on and off on objects found
 * below the NPC.
 */
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/processor_routines.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/world/objects/playable.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

// ---- patrol ----

void LocationPatrolProcessor::Init(StateControllerComponents& components) {
  // A second pass would subscribe to the delay event again, running HandleDelayFinished twice per
  // pause, and would clear a pause still in progress.
  if (_initialized) return;
  _initialized = true;
  _movement = components.MovementHandler;
  _patrol = components.NpcTracker != nullptr ? components.NpcTracker->Patrol() : nullptr;
  if (HasPatrol()) {
    // The callback holds a bare this, so it asks the lifetime observer first, in case the event
    // fires after the processor is gone.
    _patrol->PointDelayFinishEvent().Add([this, alive = _lifetime.Observe()] {
      if (alive.IsAlive()) HandleDelayFinished();
    });
  }
  _canMoveToNextPoint = true;
}

// Without a movement handler there is nothing to walk with.
bool LocationPatrolProcessor::HasPatrol() const {
  return _patrol != nullptr && !_patrol->TrajectoryIsEmpty() && _movement != nullptr;
}

void LocationPatrolProcessor::Setup(StateControllerComponents& components) {
  Init(components);
  _stateCurrent = true;
  if (!HasPatrol()) return;
  _movement->EnableMove();
  _movement->SetSpeedWithMultiplier(_patrol->MoveSpeedCoefficient());
  TrySetTarget();
}

bool LocationPatrolProcessor::TrySetTarget() {
  const PatrolPoint next = _patrol->Trajectory().GetNextPoint(_movement->PositionGenerator());
  if (!_movement->CanReach(next.Position)) return false;
  _movement->SetTarget(next.Position);
  return true;
}

void LocationPatrolProcessor::UpdateTarget() {
  if (!HasPatrol() || !_canMoveToNextPoint) return;
  const float giveUpAfter = _data->StuckTimeToRenewTarget;
  // Being stuck too long counts as arriving, so a blocked NPC does not push at one point forever.
  // With StuckTimeToRenewTarget at 4, a stuck time of 4.5 ends the walk; at 0 only TargetReached
  // does.
  const bool reached = _movement->TargetReached() || (giveUpAfter > 0.0f && _movement->StuckTime() > giveUpAfter);
  if (reached) {
    _movement->DisableMove();
    // Cleared before HandlePointReach, so that a delay finishing inside that call would not have
    // its permission overwritten.
    _canMoveToNextPoint = false;
    _patrol->HandlePointReach();
    return;
  }
  // The mover keeps its former target when the new point is out of reach, so the trajectory's
  // choice is withdrawn as well.
  if (!TrySetTarget()) _patrol->Trajectory().CancelNext();
}

void LocationPatrolProcessor::HandleDelayFinished() {
  // Set even when another state is current; otherwise UpdateTarget would keep returning early
  // after the patrol is entered again.
  _canMoveToNextPoint = true;
  // Another state moves the NPC now: the next entry of the patrol walks on to the point.
  if (!_stateCurrent || !HasPatrol()) return;
  _movement->EnableMove();
  TrySetTarget();
}

void LocationPatrolProcessor::Reset() {
  _stateCurrent = false;
  if (!HasPatrol()) return;
  // Without this flag the place on the path and a pause in progress both survive until the next
  // entry.
  if (_data->ResetPathOnExit) {
    _canMoveToNextPoint = true;
    _patrol->Trajectory().Reset();
  }
  _movement->ResetMoveSpeed();
}

// ---- effects ----

namespace {

void SpawnEffect(engine::Transform& source, EffectsController::EffectType type, engine::Vector3 offset) {
  engine::World& world = source.GetWorld();
  GameCore* core = GameCore::Instance(world);
  // With no core or no game events the effect is dropped silently, not queued for later.
  if (core == nullptr || !core->HasGameEvents()) return;
  const engine::Vector3 at = source.Position() + source.TransformVector(offset);
  core->GameEvents().PushEvent(
      EffectsController::SpawnEffectEvent(type, at, engine::Vector3::Zero(), engine::Vector3::One()));
}

}  // namespace

void EffectDataProcessor::Show(engine::Transform& source) {
  const EffectsController::EffectType type = _data->EffectType;
  const engine::Vector3 offset = _data->Offset;
  // A delay of zero or less spawns within this call. The delayed branch copies type and offset and
  // does not capture the processor, so it does not depend on the processor or its data still
  // existing.
  if (_data->Delay <= 0.0f) {
    SpawnEffect(source, type, offset);
    return;
  }
  // At the source's place of that moment; nothing once it is gone.
  RunAfterGameTime(source.GetWorld(), _data->Delay, [from = engine::Ref<engine::Transform>(&source), type, offset] {
    if (engine::Transform* s = from.Get()) SpawnEffect(*s, type, offset);
  });
}

void MobEffectsProcessor::Find(engine::Transform& source, const ListObjects& paths, std::vector<Playable>& into) {
  for (const std::string& path : paths.List) {
    engine::Transform* object = source.Find(path);
    if (object == nullptr) continue;
    IPlayable* effect = object->GetGameObject().GetComponent<IPlayable>();
    if (effect == nullptr) continue;
    into.push_back({dynamic_cast<engine::Component*>(effect), effect});
  }
}

void MobEffectsProcessor::Init(engine::Transform& source) {
  if (_initialized) return;
  // The paths are looked up once, on the first Show; objects added below the source later are not
  // picked up.
  _initialized = true;
  Find(source, _data->EffectsToStart, _effectsToStart);
  Find(source, _data->EffectsToStop, _effectsToStop);
}

// An effect whose scene object has gone is skipped.
void MobEffectsProcessor::SetPlay(const std::vector<Playable>& effects, bool play) {
  for (const Playable& p : effects) {
    if (p.Owner.Get() != nullptr) p.Effect->SetPlay(play);
  }
}

void MobEffectsProcessor::Show(engine::Transform& source) {
  Init(source);
  SetPlay(_effectsToStart, true);
  SetPlay(_effectsToStop, false);
}

void MobEffectsProcessor::Reset() {
  // Only the started effects are switched off again; those that Show stopped stay stopped.
  if (_data->NeedToStopStartedEffects) SetPlay(_effectsToStart, false);
}

// ---- buffs, attack, movement ----

void PlayerBuffsDataProcessor::Setup(AttackHandler& attack, NpcTracker&) {
  attack.SetEffectParameters({_data->Chance, _data->Effects.List});
}

void PlayerBuffsDataProcessor::Unset(AttackHandler& attack, NpcTracker&) { attack.UnsetEffectParameters(); }

void SelfBuffsDataProcessor::Setup(AttackHandler&, NpcTracker& npc) {
  const float roll = npc.Npc().GetWorld().Random().Value();
  // With a Chance of 0.25, a roll of 0.2 applies the effects and 0.3 does not. Unset removes them
  // without knowing how the roll went.
  if (roll > _data->Chance) return;
  npc.ApplyEffects(_data->Effects.List);
}

void SelfBuffsDataProcessor::Unset(AttackHandler&, NpcTracker& npc) { npc.RemoveEffects(_data->Effects.List); }

void AttackModifyDataProcessor::Setup(AttackHandler& attack) {
  // The changes go into a local copy that is then set as a whole: a PhysD of 10 with a multiplier
  // of 1.5 is set as 15. IgnoreEvasion is only ever switched on, so a false in the data keeps the
  // raw value.
  AttackInfo modified = attack.RawAttackInfo();
  modified.PhysD *= _data->DamageMultiplier;
  if (_data->IgnoreEvasion) modified.IgnoreEvasion = true;
  attack.SetAttackInfo(modified);
  attack.EnableDamage();
}

void MoveDataProcessor::Setup(MovementHandler& movement, PlayerTracker&) {
  movement.SetSpeedWithMultiplier(_data->MoveSpeedMultiplier);
  movement.EnableMove();
}

}  // namespace cairn
