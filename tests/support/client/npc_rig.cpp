/*
 * Supplies an NPC model made in code: an animator controller described in JSON, and a template
 * that puts it on an object. The controller is parsed on first request and kept in the world's
 * statics, so all models in a world share it. InstallNpcModelTemplate must run before anything
 * loads kNpcModelTemplatePath; the controller itself can also be fetched directly through NpcRig.
 */
#include "tests/support/client/npc_rig.h"

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/ai/npc/anim_event_handler.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

using namespace engine;

// Kept per world rather than in a C++ static, so a controller does not carry over from one test's
// world to the next. Rig is empty until NpcRig first fills it.
struct NpcRigStatics {
  ControllerPtr Rig;
};

// Layer 1 holds the attack animations; its machines' hook keeps "AttackInProcces" while one plays.
constexpr const char* kNpcRig = R"({"name": "NpcRig",
  "parameters": [{"name": "Vert", "type": "float"}, {"name": "Hor", "type": "float"},
                 {"name": "State", "type": "float"}, {"name": "Rot", "type": "float"},
                 {"name": "MoveSpeed", "type": "float", "default": 1},
                 {"name": "MoveSpeedConverter", "type": "float", "default": 0.05},
                 {"name": "AttackSpeed", "type": "float", "default": 1},
                 {"name": "AttackInProcces", "type": "bool"}, {"name": "isAttack", "type": "bool"},
                 {"name": "Attack", "type": "trigger"}, {"name": "Throw", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1.5},
            {"name": "Walk", "length": 1, "events": [{"time": 0.5, "function": "SoundAnimEvent", "string": "Step"}]},
            {"name": "Attack", "length": 0.6, "events": [
              {"time": 0.05, "function": "SoundAnimEvent", "string": "Swing"},
              {"time": 0.35, "function": "AttackAnimEvent"}]},
            {"name": "Throw", "length": 0.8, "events": [
              {"time": 0.05, "function": "SoundStartLoopAnimEvent", "string": "Cast"},
              {"time": 0.5, "function": "CastAnimEvent"},
              {"time": 0.55, "function": "SoundStopLoopAnimEvent", "string": "Cast"}]}],
  "layers": [
    {"name": "Base",
     "machine": {"defaultState": "Idle", "states": [
       {"name": "Idle", "clip": "Idle", "loop": true, "speedParameter": "MoveSpeed",
        "transitions": [{"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "greater", "threshold": 0.1}]}]},
       {"name": "Walk", "clip": "Walk", "loop": true, "speedParameter": "MoveSpeed",
        "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "less", "threshold": 0.1}]}]}]}},
    {"name": "Attack",
     "machine": {"defaultState": "Stoped", "states": [
       {"name": "Stoped", "tag": "Stoped", "loop": true,
        "transitions": [{"to": "Swing", "conditions": [{"parameter": "Attack", "mode": "if"}]},
                        {"to": "Cast", "conditions": [{"parameter": "Throw", "mode": "if"}]}]}],
      "machines": [
        {"name": "Swing", "defaultState": "Attack", "hooks": ["BotAttackStateBehaviour"], "states": [
          {"name": "Attack", "tag": "Attack", "clip": "Attack", "speedParameter": "AttackSpeed",
           "transitions": [{"to": "Stoped", "exitTime": 1}]}]},
        {"name": "Cast", "defaultState": "Throw", "hooks": ["BotAttackStateBehaviour"], "states": [
          {"name": "Throw", "tag": "Attack", "clip": "Throw",
           "transitions": [{"to": "Stoped", "exitTime": 1}]}]}]}}]})";

// The handler sits on the same object as the animator because the clips' events are calls by
// function name, such as AttackAnimEvent, which it has to receive. The rig is taken from the
// object's own world, which keeps the sharing within that world.
void BuildModel(GameObject& root) {
  root.AddComponent<Animator>().SetController(NpcRig(root.GetWorld()));
  root.AddComponent<AnimEventHandler>();
}

}  // namespace

ControllerPtr NpcRig(World& world) {
  NpcRigStatics& statics = world.Statics().Get<NpcRigStatics>();
  // The hook catalogue lets the reader resolve "BotAttackStateBehaviour", which the JSON gives
  // only as a name. Tests that time a blow depend on the clip numbers: the Attack clip is 0.6
  // long, sounds "Swing" at 0.05 and calls AttackAnimEvent at 0.35. AttackSpeed is the speed
  // parameter of that state but not of Throw, whose CastAnimEvent is at 0.5. On the base layer a
  // Vert of 0.5 leads to Walk and 0 leads back to Idle, both against the threshold 0.1.
  if (!statics.Rig) statics.Rig = ReadAnimatorController(kNpcRig, AnimatorHookCatalog());
  return statics.Rig;
}

void InstallNpcModelTemplate(World& world) {
  // Declares the methods that the clip events name, ahead of any model being made from the
  // template.
  DeclareAnimEventMethods(world);
  world.App().Resources().AddTemplate(kNpcModelTemplatePath, BuildModel);
}

}  // namespace cairn
