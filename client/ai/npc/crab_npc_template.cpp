/*
 * Holds the crab's state machine as a text document and registers it with the game's resources.
 * Idle and Follow both lead to Attack, which is the hub: it leaves for Rest, CastAreaAttack or
 * Follow, and the slam comes back to Attack once its cast is finished. Death hangs on the
 * any-state, so no single state lists it, and it has no transition out.
 */
#include "client/ai/npc/crab_npc_template.h"

#include "client/ai/npc/npc_template.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Without a spawn behaviour the last state is where an NPC starts: idle.
constexpr const char* kCrabNpcTemplate = R"({"type": "NpcTemplate",
  "anyState": {"type": "AnyState", "transitions": [
    {"type": "FSMTransition", "to": "Death", "decision": {"type": "IsDeadDecision"}}]},
  "states": [
    {"type": "AttackState",
     "config": {"type": "AttackStateConfig", "EnterActionTrigger": "Attack", "MoveSpeedCoeff": 1.5},
     "transitions": [
      {"type": "FSMTransition", "to": "Rest", "decision": {"type": "DeadPlayerDecision"}},
      {"type": "FSMTransition", "to": "CastAreaAttack", "decision": {"type": "CastCooldownTimeFinished"}},
      {"type": "FSMTransition", "to": "Follow", "decision": {"type": "LosingPlayerDecision"}}]},
    {"type": "CastAreaAttackState",
     "config": {"type": "CastAreaAttackStateConfig", "CooldownTime": 3, "CooldownFromStart": true,
                "DelayAfterCast": 0.5, "EnterActionTrigger": "Attack", "CastEffectName": "[vfx]_castEffect_Red",
                "CastAreaRange": 2.5, "CastAreaAngle": 360, "CastAreaDuration": 1},
     "transitions": [
      {"type": "FSMTransition", "to": "Attack", "decision": {"type": "CastIsFinished"}}]},
    {"type": "FollowState", "transitions": [
      {"type": "FSMTransition", "to": "Attack", "decision": {"type": "FindPlayerDecision"}}]},
    {"type": "RestState", "transitions": [
      {"type": "FSMTransition", "to": "Idle", "decision": {"type": "EmptyDecision"}}]},
    {"type": "DeathState"},
    {"type": "IdleState", "transitions": [
      {"type": "FSMTransition", "to": "Attack", "decision": {"type": "FindPlayerDecision"}}]}]})";

}  // namespace

// The compiler does not check the names inside the text. A transition's "to" is the state's type
// without its "State" ending ("CastAreaAttack" for CastAreaAttackState), so renaming a state means
// changing each transition that leads to it. The slam's CastEffectName repeats the value of
// kRedCastMarking as a literal and must be changed along with that constant.
void InstallCrabNpcTemplate(engine::World& world) {
  AddNpcTemplate(world.App().Resources(), kCrabNpcTemplatePath, kCrabNpcTemplate, MakeNpcTemplateRegistry());
}

}  // namespace cairn
