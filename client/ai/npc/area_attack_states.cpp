/*
 * Drives an NPC's area, leap, throw and split attacks through one pattern. Enter sets the chase,
 * the speed and the attack up, Execute hands the state itself to a cast helper, which asks the
 * Can... methods and calls the cast steps, and Exit undoes what the visit changed. The states
 * share the NPC's components through their controller, so whatever one leaves set there is seen by
 * the next. Areas started by a cast are the exception: they are held by the state object and
 * outlive the visit.
 */
#include "client/ai/npc/area_attack_states.h"

#include <utility>

#include "client/ai/npc/area_indicators.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/cast_cycle.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/special_states.h"
#include "client/ai/npc/state_actions.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cairn {

namespace {

using A = StateActionsExtensions;

// Without a player the movement target set earlier stays as it was.
void FollowPlayer(StateControllerComponents& c) {
  if (engine::Transform* player = c.PlayerTracker->PlayerTransform()) c.MovementHandler->SetTarget(*player);
}

// Where the player stands now, left there as the player moves on.
void TargetPlayerPosition(StateControllerComponents& c) { c.MovementHandler->SetTarget(c.PlayerTracker->PlayerPosition()); }

// Unlike FollowPlayer, a missing player clears the target here, so no stale object stays aimed at.
void AimAtPlayer(StateControllerComponents& c) {
  engine::Transform* player = c.PlayerTracker->PlayerTransform();
  c.AttackHandler->SetTarget(player != nullptr ? &player->GetGameObject() : nullptr);
}

// An attack counts from its preparation to the end of its animation: one of the three signs is
// enough. BlockOut and most CanFinishCast methods rest on this, so a cycle ends only when all
// three are false.
bool AttackingNow(const StateControllerComponents& c) {
  return c.AttackHandler->PrepareAttack() || c.AttackHandler->NowInAttack() || c.ActionVisuals->AttackInProcess();
}

// For the const questions a state answers before its controller has started: none then.
const StateControllerComponents* StartedComponents(const StateController* controller) {
  return controller != nullptr && controller->HasComponents() ? &controller->Components() : nullptr;
}

// A controller that has not started counts as not attacking, so BlockOut then holds nothing back.
bool StartedAndAttacking(const StateController* controller) {
  const StateControllerComponents* c = StartedComponents(controller);
  return c != nullptr && AttackingNow(*c);
}

// The statistics must exist by the time a state executes; FinishLeftCycle, which runs on exit,
// also copes with none.
StatesRuntimeStatistics& StatisticsOf(StateControllerComponents& c) { return *c.StateStatistics; }

// The common exit of the cast states: a cycle left unfinished counts as finished now.
void FinishLeftCycle(StateControllerComponents& c, const ICastableState& state) {
  if (c.StateStatistics != nullptr) CastStatisticsExtensions::ForceUpdateFinishCastTime(*c.StateStatistics, state);
}

// Runs, an unsafe config's state, at the config's speed.
void RunAtConfigSpeed(StateControllerComponents& c, const IBaseStateConfig& state, const IMovingConfig& speed) {
  // The multiplier comes after the running setup, so the config has the last word on the speed.
  // Callers pass the same config twice, once for each of the interfaces needed here.
  A::SetupRunningMovement(c, state);
  c.MovementHandler->SetSpeedWithMultiplier(speed.MoveSpeedMultiplier());
}

// The attack aimed at the player, with the config's numbers and its damage on.
void AimAttack(StateControllerComponents& c, const IAttackConfig& config) {
  AimAtPlayer(c);
  A::SetAttackInfoModifiers(c, config);
  c.AttackHandler->EnableDamage();
}

// Takes back what AimAttack set: the target, the attack numbers and the damage.
// JumpAreaAttackState::Exit makes the same three calls itself, mixed with its movement calls.
void ReleaseAttack(StateControllerComponents& c) {
  c.AttackHandler->SetTarget(nullptr);
  c.AttackHandler->UnsetAttackInfo();
  c.AttackHandler->DisableDamage();
}

}  // namespace

// ---- held areas ----

HeldCastAreas::HeldCastAreas() = default;
// Defined here because the header only declares IAreaProcessor, and destroying the unique_ptrs
// needs the complete type.
HeldCastAreas::~HeldCastAreas() = default;

// Cleaning happens only here, so a finished area stays in the list until the next cast. It runs
// before the new area is added, and it runs even when the new one is null.
void HeldCastAreas::Keep(std::unique_ptr<IAreaProcessor> area) {
  DropFinished();
  if (area) _areas.push_back(std::move(area));
}

// A finished area has handed its marking back: its way back is spent.
void HeldCastAreas::DropFinished() {
  // An empty OnFinish is the sign of a spent area: AreaIndicatorBase::HandBack moves the callback
  // out before calling it. An area that never received a marking has no callback either, and goes
  // in the same sweep.
  std::erase_if(_areas, [](const std::unique_ptr<IAreaProcessor>& area) {
    const IAreaIndicator* indicator = area->GetAreaIndicator();
    return indicator == nullptr || !indicator->OnFinish();
  });
}

// ---- circle area ----

bool CastAreaAttackState::BlockOut() const { return StartedAndAttacking(Controller()); }

// Without a config the visit is empty: Enter and Execute both return at once, while Exit still
// makes its releases.
void CastAreaAttackState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  FollowPlayer(c);
  RunAtConfigSpeed(c, *Data, *Data);
  A::SetTriggers(c, *Data);
  AimAttack(c, *Data);
}

void CastAreaAttackState::Execute() {
  if (Data == nullptr) return;
  CastableExtensions::HandleCastFlow(*this, StatisticsOf(NpcComponentsOf(Controller())));
}

// The areas are deliberately not touched: a marking already shown can still be tested by an attack
// event after the NPC has left the state.
void CastAreaAttackState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FinishLeftCycle(c, *this);
  c.MovementHandler->ClearTarget();
  c.MovementHandler->ResetMoveSpeed();
  ReleaseAttack(c);
}

bool CastAreaAttackState::CanStartCast() { return NpcComponentsOf(Controller()).PlayerTracker->IsPlayerInRange(); }

// Swaps the moving target given by Enter for a fixed point and stops the NPC; FinishCast puts both
// back.
void CastAreaAttackState::StartCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  TargetPlayerPosition(c);
  c.MovementHandler->DisableMove();
}

void CastAreaAttackState::Cast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  CastableExtensions::UpdateOnNextAttack(*this, c);
  // The cast picks the overload of StartAreaAttack: IAreaConfig here and in the leap,
  // IPlaneAreaConfig for the rectangle. The returned area must be kept, or it would be destroyed
  // at the end of this statement and its fill stopped.
  _areas.Keep(A::StartAreaAttack(c, static_cast<const IAreaConfig&>(*Data)));
}

bool CastAreaAttackState::CanFinishCast() { return !AttackingNow(NpcComponentsOf(Controller())); }

void CastAreaAttackState::FinishCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
}

// ---- rectangle area ----

bool PlaneAreaAttackState::BlockOut() const { return StartedAndAttacking(Controller()); }

// No movement target is set here: CanStartCast is true for this state, and StartCast gives the
// chase its target.
void PlaneAreaAttackState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  A::SetTriggers(c, *Data);
  AimAttack(c, *Data);
  RunAtConfigSpeed(c, *Data, *Data);
}

void PlaneAreaAttackState::Execute() {
  if (Data == nullptr) return;
  CastableExtensions::HandleCastWithTimeBefore(*this, StatisticsOf(NpcComponentsOf(Controller())));
}

void PlaneAreaAttackState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FinishLeftCycle(c, *this);
  // The visit can end between StartCast, which begins the check, and Cast, which ends it, so it is
  // stopped here as well.
  c.PlayerTracker->StopCheckingObstacle();
  c.MovementHandler->ResetMoveSpeed();
  c.MovementHandler->ClearTarget();
  ReleaseAttack(c);
  A::ResetTriggers(c);
}

// In this state the start of a cycle begins the chase instead of ending it; the NPC stands still
// only from Cast on. The obstacle check started here supplies the answer CanCast waits for.
void PlaneAreaAttackState::StartCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
  A::StartCheckingObstacle(c, *Data);
}

// Only the upper distance counts, and it is strict: with a DistanceRange of (2, 6) a player at 1
// or 5.9 passes and one at 6 does not.
bool PlaneAreaAttackState::CanCast() {
  const PlayerTracker& tracker = *NpcComponentsOf(Controller()).PlayerTracker;
  return !tracker.HasObstacle() && tracker.ToPlayerDistance() < Data->DistanceRange.y;
}

// The clear line has served its purpose, so the check ends first. The player's position is then
// fixed and the NPC halted before the area is started, and the projectile follows last.
void PlaneAreaAttackState::Cast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.PlayerTracker->StopCheckingObstacle();
  TargetPlayerPosition(c);
  c.MovementHandler->DisableMove();
  CastableExtensions::UpdateOnNextAttack(*this, c);
  _areas.Keep(A::StartAreaAttack(c, static_cast<const IPlaneAreaConfig&>(*Data)));
  A::StartFakeProjectile(c, *Data);
}

// FinishCast is empty for this state, so within a visit it is the next StartCast that sets the
// chase going again.
bool PlaneAreaAttackState::CanFinishCast() { return !AttackingNow(NpcComponentsOf(Controller())); }

// ---- leap ----

bool JumpAreaAttackState::BlockOut() const { return StartedAndAttacking(Controller()); }

void JumpAreaAttackState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  RunAtConfigSpeed(c, *Data, *Data);
  A::SetTriggers(c, *Data);
  AimAttack(c, *Data);
}

void JumpAreaAttackState::Execute() {
  if (Data == nullptr) return;
  CastableExtensions::HandleCastWithTimeBefore(*this, StatisticsOf(NpcComponentsOf(Controller())));
}

// The moving type is set back to true because Cast switches it to false and the visit may end
// before another StartCast. ResetMoveSpeed likewise ends the leap's speed along with the running
// speed.
void JumpAreaAttackState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FinishLeftCycle(c, *this);
  c.PlayerTracker->StopCheckingObstacle();
  c.MovementHandler->SetMovingType(true);
  c.MovementHandler->ClearTarget();
  c.AttackHandler->SetTarget(nullptr);
  c.MovementHandler->ResetMoveSpeed();
  c.AttackHandler->UnsetAttackInfo();
  c.AttackHandler->DisableDamage();
  A::ResetTriggers(c);
}

void JumpAreaAttackState::StartCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  // A second cycle in one visit begins after a leap that left the moving type false.
  c.MovementHandler->SetMovingType(true);
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
}

// The line is tested at the moment of asking, through the movement handler, so this state needs no
// obstacle check started beforehand. With a DistanceRange of (3, 8) a player at 5 passes, while 3
// and 8 themselves fail.
bool JumpAreaAttackState::CanCast() {
  const StateControllerComponents& c = NpcComponentsOf(Controller());
  if (c.MovementHandler->CheckObstacle(*Data)) return false;
  const float distance = c.PlayerTracker->ToPlayerDistance();
  return Data->DistanceRange.x < distance && distance < Data->DistanceRange.y;
}

// Movement is not disabled as in the other area casts, since moving is the leap itself. The leap's
// speed and moving type are in place before the target is set, and the target before the area that
// marks the landing point.
void JumpAreaAttackState::Cast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->SetSpeedWithMultiplier(Data->JumpSpeedCoeff);
  c.MovementHandler->SetMovingType(false);
  A::SetTargetPosition(c, *Data);
  CastableExtensions::UpdateOnNextAttack(*this, c);
  _areas.Keep(A::StartAreaAttack(c, static_cast<const IAreaConfig&>(*Data)));
  c.ActionVisuals->EnterAction();
  A::ExitActionNearTarget(c, *Data);
}

bool JumpAreaAttackState::CanFinishCast() { return !AttackingNow(NpcComponentsOf(Controller())); }

void JumpAreaAttackState::FinishCast() { FollowPlayer(NpcComponentsOf(Controller())); }

// ---- throws ----

void MultipleThrowAttackState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  FollowPlayer(c);
  RunAtConfigSpeed(c, *Data, *Data);
  A::SetTriggerIn(c, *Data);
  AimAttack(c, *Data);
}

void MultipleThrowAttackState::Execute() {
  if (Data == nullptr) return;
  CastableExtensions::HandleCastFlow(*this, StatisticsOf(NpcComponentsOf(Controller())));
}

// FinishCast also ends the projectile attack, but this state does not override BlockOut and may be
// left in the middle of a burst, so it is ended here too.
void MultipleThrowAttackState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FinishLeftCycle(c, *this);
  c.MovementHandler->ClearTarget();
  c.MovementHandler->ResetMoveSpeed();
  c.AttackHandler->FinishProjectileAttack();
  ReleaseAttack(c);
}

void MultipleThrowAttackState::StartCast() { NpcComponentsOf(Controller()).MovementHandler->DisableMove(); }

// Each throw of a burst waits until the previous one is over by all three signs of AttackingNow.
bool MultipleThrowAttackState::CanCast() { return !AttackingNow(NpcComponentsOf(Controller())); }

void MultipleThrowAttackState::Cast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  // Taken anew for every throw, so a burst follows a moving player from throw to throw without
  // chasing.
  TargetPlayerPosition(c);
  CastableExtensions::UpdateOnNextAttack(*this, c);
  A::StartProjectileAttack(c, *Data);
}

bool MultipleThrowAttackState::CanFinishCast() { return !AttackingNow(NpcComponentsOf(Controller())); }

void MultipleThrowAttackState::FinishCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.AttackHandler->FinishProjectileAttack();
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
}

// ---- split ----

namespace {

// Gives null before the controller has started, without statistics, when the state has no entry,
// or when its entry holds no cast information; dynamic_cast passes a null entry on as null.
const IReadonlyCastStateInfo* CastInfoOf(const StateController* controller, const IState& state) {
  const StateControllerComponents* c = StartedComponents(controller);
  if (c == nullptr || c->StateStatistics == nullptr) return nullptr;
  return dynamic_cast<const IReadonlyCastStateInfo*>(c->StateStatistics->GetBaseStateInfo(state));
}

}  // namespace

// Without recorded information the state may be entered. With a StateLimit of 2, CastTimes of 0
// and 1 pass and 2 is refused; a limit of 0 or less is ignored. The last line refuses entry while
// a visit's cycle is open: entered at 10 with the last finish at 8 refuses, a finish at 12 allows.
bool TeleportSplitState::BlockIn() const {
  const IReadonlyCastStateInfo* info = CastInfoOf(Controller(), *this);
  if (info == nullptr) return false;
  const int limit = Data != nullptr ? Data->StateLimit : 0;
  if (limit > 0 && info->CastTimes() >= limit) return true;
  return info->LastEnterTime() > info->LastCastFinishTime();
}

// Held only once the split has begun: a visit whose split never starts (the player stays too far)
// would otherwise hold the NPC in this state for ever.
bool TeleportSplitState::BlockOut() const {
  // Entered at 10 with the last finish at 4: a last start of 3 belongs to an earlier visit and
  // leaves the NPC free, a start at 11 holds it, and a finish at 12 frees it again.
  const IReadonlyCastStateInfo* info = CastInfoOf(Controller(), *this);
  return info != nullptr && info->LastEnterTime() > info->LastCastFinishTime() &&
         info->LastCastStartTime() >= info->LastEnterTime();
}

// Only the target is aimed: this state sets no attack numbers and switches no damage on, which is
// why Exit has no ReleaseAttack.
void TeleportSplitState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
  A::SetTriggers(c, *Data);
  AimAtPlayer(c);
}

void TeleportSplitState::Execute() {
  if (Data == nullptr) return;
  CastableExtensions::HandleCastWithTimeBefore(*this, StatisticsOf(NpcComponentsOf(Controller())));
}

// Show is repeated here for a visit that ends between Cast, which hides the NPC, and FinishCast,
// which shows it. Movement is enabled for the same reason, as StartCast disabled it.
void TeleportSplitState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  FinishLeftCycle(c, *this);
  c.MovementHandler->EnableMove();
  A::ResetTriggers(c);
  SpecialStatesExtensions::ReleaseAllies(c);
  A::Show(c);
}

bool TeleportSplitState::CanStartCast() {
  return NpcComponentsOf(Controller()).PlayerTracker->ToPlayerDistance() < Data->DistanceToActivate;
}

void TeleportSplitState::StartCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->DisableMove();
  c.ActionVisuals->EnterAction();
}

// The order matters. The first effect plays where the NPC vanishes, the allies must exist before
// positions are given out, and the second effect comes after the move, at the new place. The NPC
// stays hidden until FinishCast.
void TeleportSplitState::Cast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  SpecialStatesExtensions::ShowEffect(c, *Data);
  A::Hide(c);
  SpecialStatesExtensions::SpawnAllies(c, *Data);
  SpecialStatesExtensions::SetupTeleportPositions(c, *Data);
  SpecialStatesExtensions::ShowEffect(c, *Data);
  SpecialStatesExtensions::ShowEffectsForAllies(c, *Data);
}

void TeleportSplitState::FinishCast() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::Show(c);
  SpecialStatesExtensions::ShowAllies(c);
}

// ---- composed special attack ----

bool AreaAttackState::BlockOut() const { return StartedAndAttacking(Controller()); }

// Buffs and attack modifiers set up here are paired with the Unset calls in Exit, and a new setup
// step needs its own counterpart there. Old triggers are cleared first, so the visit starts
// without those of the state before.
void AreaAttackState::Enter() {
  CastableExtensions::SetupCast(*this);
  StateControllerComponents& c = Components();
  A::ResetTriggers(c);
  A::CheckBattle(c, Config());
  AimAtPlayer(c);
  A::SetupAttackModifiers(*this);
  A::SetupRunningMovement(c, Config());
  A::SetupMoving(*this);
  A::SetupBuffs(*this);
  A::SetupMobEffects(*this);
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
}

void AreaAttackState::Execute() { CastableExtensions::HandleCasting(*this); }

void AreaAttackState::Exit() {
  // Completing comes first: CompleteCast makes the player the movement target again, and the
  // ClearTarget below has to have the last word.
  CastableExtensions::TryCompleteCast(*this);
  StateControllerComponents& c = Components();
  c.MovementHandler->ResetMoveSpeed();
  c.MovementHandler->ClearTarget();
  c.AttackHandler->SetTarget(nullptr);
  A::UnsetAttackModifiers(*this);
  A::UnsetBuffs(*this);
  ConfigProcessors().ResetAll();
}

bool AreaAttackState::CanStartCast() { return A::PlayerInRange(*this) && !A::Attacking(*this); }

bool AreaAttackState::CanCompleteCast() { return !A::Attacking(*this); }

void AreaAttackState::StartCast() {
  // Listeners are told before the state acts, so here they still find the NPC chasing. Cast and
  // CompleteCast keep the same order.
  _startCastEvent.Raise(*this);
  StateControllerComponents& c = Components();
  TargetPlayerPosition(c);
  c.MovementHandler->DisableMove();
  CastableExtensions::TryCastOnNextAttackProcess(*this);
  A::StartAreaAttack(*this);
}

void AreaAttackState::Cast() {
  _castEvent.Raise(*this);
  A::ShowEffect(*this);
  A::ExitAction(*this);
}

void AreaAttackState::CompleteCast() {
  _completeCastEvent.Raise(*this);
  StateControllerComponents& c = Components();
  FollowPlayer(c);
  c.MovementHandler->EnableMove();
}

// The strings are the names templates use, so renaming a class does not by itself call for
// changing its string.
void RegisterAreaAttackStateTypes(NpcTemplateRegistry& registry) {
  RegisterNpcState<CastAreaAttackState>(registry, "CastAreaAttackState");
  RegisterNpcState<PlaneAreaAttackState>(registry, "PlaneAreaAttackState");
  RegisterNpcState<JumpAreaAttackState>(registry, "JumpAreaAttackState");
  RegisterNpcState<MultipleThrowAttackState>(registry, "MultipleThrowAttackState");
  RegisterNpcState<TeleportSplitState>(registry, "TeleportSplitState");
  RegisterNpcState<AreaAttackState>(registry, "AreaAttackState");
}

}  // namespace cairn
