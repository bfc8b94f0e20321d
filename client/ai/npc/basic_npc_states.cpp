/*
 * Turns each NPC state into calls on the handlers that the NPC's controller components hold for
 * movement, attack, visuals and tracking. Those handlers are shared by the states, so whatever an
 * Enter switches on or slows down stays that way until the matching Exit puts it back. Where Enter
 * works from a config, it starts with the battle check except in the stun state, and does nothing
 * if the config pointer is null. BlockOut holds a state in place while it returns true. The
 * function at the end makes the states available to templates by name.
 */
#include "client/ai/npc/basic_npc_states.h"

#include <string>
#include <vector>

#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/special_states.h"
#include "client/ai/npc/state_actions.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/components/pet_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cairn {

namespace {

using A = StateActionsExtensions;

// Without a player transform the previous movement target is kept, not cleared.
void TargetPlayer(StateControllerComponents& c) {
  if (engine::Transform* player = c.PlayerTracker->PlayerTransform()) c.MovementHandler->SetTarget(*player);
}

// Null when there is no player, which leaves the attack handler without a target, just as
// AttackState::Exit does.
engine::GameObject* PlayerObject(const StateControllerComponents& c) {
  engine::Transform* player = c.PlayerTracker->PlayerTransform();
  return player != nullptr ? &player->GetGameObject() : nullptr;
}

// Both dead states: out of battle, the flag up, the AI stopped for good.
void EnterDead(StateController& controller, const BaseFlagStateConfig& config,
               const std::shared_ptr<IMobEffectsData>& effects) {
  StateControllerComponents& c = controller.Components();
  A::CheckBattle(c, config);
  c.ActionVisuals->SetFlag(config.StateFlag(), true);
  // DeadState passes null and so gets no effects; NewDeadState passes those of its config.
  if (effects) A::HandleEffects(c, effects);
  // Comes last, so the flag and the effects are already in place when the AI stops.
  controller.Disable();
}

// A missing controller, component set or tracker counts as not dead, so the state is then not
// held.
bool BodyDead(const StateController* controller) {
  return controller != nullptr && controller->HasComponents() && controller->Components().NpcTracker != nullptr &&
         controller->Components().NpcTracker->BotController().IsDead();
}

}  // namespace

// ---- idle ----

bool IdleState::BlockOut() const {
  // The components may not be attached yet; the base rule decides until they are. With components
  // but no player tracker the state is free to leave.
  const StateController* controller = Controller();
  if (controller == nullptr || !controller->HasComponents()) return NPCState::BlockOut();
  const PlayerTracker* tracker = controller->Components().PlayerTracker;
  return tracker != nullptr && !tracker->IsPlayerAlive();
}

void IdleState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  c.MovementHandler->DisableMove();
  c.MovementHandler->ClearTarget();
  A::HandleDisabling(c, *Data);
  A::TrackPlayer(c, *Data);
  A::HandleEffects(c, Data->Effects);
}

// Repeated every frame because the distance to the player changes while the NPC stands idle.
void IdleState::Execute() {
  if (Data == nullptr) return;
  A::HandleDisabling(NpcComponentsOf(Controller()), *Data);
}

// Does not look at the config, so movement is switched back on even if Enter returned early.
void IdleState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->ClearTarget();
  c.MovementHandler->EnableMove();
}

// ---- patrol ----

void PatrolState::Enter() {
  StateControllerComponents& c = Components();
  A::CheckBattle(c, Config());
  A::SetupRunningMovement(c, Config());
  A::SetupPatrol(*this);
}

void PatrolState::Execute() { A::UpdatePatrolTarget(*this); }

void PatrolState::Exit() {
  // The processors belong to the state object and outlive this visit, so they are reset for the
  // next entry.
  ConfigProcessors().ResetAll();
  // The speed lives in the shared movement handler; a value left there would carry over into the
  // next state.
  Components().MovementHandler->ResetMoveSpeed();
}

// ---- follow ----

void FollowState::Enter() {
  // Needs no config: everything used here comes from the components.
  StateControllerComponents& c = NpcComponentsOf(Controller());
  TargetPlayer(c);
  c.MovementHandler->EnableMove();
}

void FollowState::Execute() { A::CheckNeedToMove(NpcComponentsOf(Controller())); }

void FollowState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->ClearTarget();
  // The per-frame check may have left the NPC standing, so movement is enabled again for the next
  // state.
  c.MovementHandler->EnableMove();
}

// ---- attack ----

bool AttackState::BlockOut() const {
  const StateController* controller = Controller();
  if (controller == nullptr || !controller->HasComponents()) return NPCState::BlockOut();
  const NPCVisualHandler* visuals = controller->Components().ActionVisuals;
  // True while a swing is animating, which keeps a transition from cutting it short.
  return visuals != nullptr && visuals->AttackInProcess();
}

void AttackState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  TargetPlayer(c);
  c.MovementHandler->EnableMove();
  A::SetupRunningMovement(c, *Data);
  // Applied after the running setup, so the config's multiplier is the last speed call of the
  // entry.
  c.MovementHandler->SetSpeedWithMultiplier(Data->MoveSpeedMultiplier());
  // Movement and attack keep separate targets, a transform and a game object; both must be set
  // here and dropped in Exit.
  c.AttackHandler->SetTarget(PlayerObject(c));
  A::SetupSimpleAttackEffects(c);
  A::SetTriggers(c, *Data);
  // Damage goes live once target, effects and triggers are ready.
  c.AttackHandler->EnableDamage();
}

void AttackState::Execute() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  // The attack goes first, so the move check after it sees a swing begun in this same frame.
  A::HandleAttack(c);
  A::CheckNeedToMove(c);
}

// Undoes the entry handler by handler and also ends a looping attack, so neither damage nor effect
// parameters stay active in the next state.
void AttackState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->ClearTarget();
  c.MovementHandler->ResetMoveSpeed();
  c.AttackHandler->SetTarget(nullptr);
  c.MovementHandler->EnableMove();
  c.AttackHandler->UnsetEffectParameters();
  c.AttackHandler->FinishLoopAttack();
  c.AttackHandler->DisableDamage();
}

// ---- evade ----

void EvadeState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  A::StartEvade(c, *Data);
  A::SetupRunningMovement(c, *Data);
  c.MovementHandler->SetSpeedWithMultiplier(Data->MoveSpeedMultiplier());
  const std::vector<std::string> effects = Data->Effects();
  // Applied by name; Exit must remove the same names.
  c.NpcTracker->ApplyEffects(effects);
}

void EvadeState::Exit() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  // Read from the config again, not remembered from Enter. If the list changed in between, an
  // effect applied on entry would stay on the NPC.
  const std::vector<std::string> effects = Data->Effects();
  c.NpcTracker->RemoveEffects(effects);
  c.MovementHandler->ResetMoveSpeed();
  // Aims at the player again, so the NPC does not keep heading for its escape point.
  TargetPlayer(c);
}

// ---- rest ----

void RestState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  c.MovementHandler->SetSpeedWithMultiplier(Data->MoveSpeedMultiplier());
  A::SetTriggers(c, *Data);
  c.ActionVisuals->EnterAction();
  // Scheduled after EnterAction, so there is an action to end when the time runs out.
  A::ExitActionAfterTime(c, *Data);
}

void RestState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->ResetMoveSpeed();
  // Called whether or not the timer has fired, so leaving early ends the action too.
  c.ActionVisuals->ExitAction();
  A::ResetTriggers(c);
}

// ---- stun ----

void StunState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  // Exit has the same config check, so disabling and enabling movement stay paired.
  c.MovementHandler->DisableMove();
  A::TriggerIn(c, *Data);
}

void StunState::Exit() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.MovementHandler->EnableMove();
  A::TriggerOut(c, *Data);
}

// ---- effect action ----

void EffectActionState::Enter() {
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  A::SetTriggers(c, *Data);
  c.ActionVisuals->EnterAction();
  // Spawned even when the state has been left by then.
  SpecialStatesExtensions::ShowEffectAfterTime(c, *Data, Data->WaitTimer);
}

void EffectActionState::Exit() {
  StateControllerComponents& c = NpcComponentsOf(Controller());
  c.ActionVisuals->ExitAction();
  A::ResetTriggers(c);
}

// ---- simple action ----

void SimpleActionState::Enter() {
  A::CheckBattle(Components(), Config());
  A::EnterAction(*this);
  A::ShowEffect(*this);
  A::SetupMobEffects(*this);
}

void SimpleActionState::Exit() {
  // The action ends before the processors are reset, while they still hold what this visit set up.
  A::ExitAction(*this);
  ConfigProcessors().ResetAll();
}

// ---- death ----

void DeathState::Enter() {
  // Unlike the dead states this does not disable the controller, so a transition can still lead on
  // from here.
  if (Data == nullptr) return;
  StateControllerComponents& c = NpcComponentsOf(Controller());
  A::CheckBattle(c, *Data);
  A::TriggerIn(c, *Data);
}

bool DeadState::BlockOut() const { return BodyDead(Controller()); }

void DeadState::Enter() {
  if (Data == nullptr) return;
  EnterDead(*Controller(), *Data, nullptr);
}

bool NewDeadState::BlockOut() const { return BodyDead(Controller()); }

void NewDeadState::Enter() {
  if (Data == nullptr) return;
  EnterDead(*Controller(), *Data, Data->Effects);
}

// The strings are what templates refer to. When a class is renamed its string must stay, or
// existing templates no longer find the state; a new state needs a line here to be usable from a
// template.
void RegisterBasicNpcStateTypes(NpcTemplateRegistry& registry) {
  RegisterNpcState<IdleState>(registry, "IdleState");
  RegisterNpcState<PatrolState>(registry, "PatrolState");
  RegisterNpcState<FollowState>(registry, "FollowState");
  RegisterNpcState<AttackState>(registry, "AttackState");
  RegisterNpcState<EvadeState>(registry, "EvadeState");
  RegisterNpcState<RestState>(registry, "RestState");
  RegisterNpcState<StunState>(registry, "StunState");
  RegisterNpcState<EffectActionState>(registry, "EffectActionState");
  RegisterNpcState<SimpleActionState>(registry, "SimpleActionState");
  RegisterNpcState<DeathState>(registry, "DeathState");
  RegisterNpcState<DeadState>(registry, "DeadState");
  RegisterNpcState<NewDeadState>(registry, "NewDeadState");
  RegisterNpcState<EmptyAttack>(registry, "EmptyAttack");
}

}  // namespace cairn
