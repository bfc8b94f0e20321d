/*
 * Assembles a crab enemy out of components on a given object and supplies the animator controller
 * those components steer. The controller is read from the JSON text below on the first request and
 * kept in the world's statics, so the crabs of one world share it while each has its own Animator.
 * The event name in that text reaches the body's method through a separate declaration, which is
 * also made once per world.
 */
#include "client/ai/body/crab_templates.h"

#include <string>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/character/components/aiming_target.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/items/item_types.h"

namespace cairn {
namespace {

using namespace engine;

// Held by the world's statics, so a second world reads its own rig and declares its own methods.
// An empty Rig means it has not been read yet.
struct CrabStatics {
  ControllerPtr Rig;
  bool MethodsDeclared = false;
};

// Layer 1 is what the attacker reads: it rests in "Empty"; while the attacker lets it
// ("isAttack") it plays the claw swing, tagged "Stoped" as every enemy's attack state is, whose
// clip lands its blow through SendEvent. The base layer walks on the mover's "Vert".
constexpr const char* kCrabRig = R"({"name": "CrabRig",
  "parameters": [{"name": "MoveSpeed", "type": "float", "default": 1}, {"name": "Vert", "type": "float"},
                 {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"},
                 {"name": "isAttack", "type": "bool"}, {"name": "AttackID", "type": "int"},
                 {"name": "AttackInProcces", "type": "bool"},
                 {"name": "AttackSpeed", "type": "float", "default": 1}, {"name": "IsDead", "type": "bool"}],
  "clips": [{"name": "Idle", "length": 1.5}, {"name": "Walk", "length": 1}, {"name": "Death", "length": 1},
            {"name": "Attack", "length": 0.8, "events": [{"time": 0.45, "function": "SendEvent"}]}],
  "layers": [
    {"name": "Base",
     "machine": {"defaultState": "Idle", "states": [
       {"name": "Idle", "clip": "Idle", "loop": true,
        "transitions": [{"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "greater", "threshold": 0.1}]}]},
       {"name": "Walk", "clip": "Walk", "loop": true, "speedParameter": "MoveSpeed",
        "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "less", "threshold": 0.1}]}]},
       {"name": "Death", "tag": "Dead", "clip": "Death"}]},
     "anyState": [{"to": "Death", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]},
    {"name": "Attack",
     "machine": {"defaultState": "Empty", "states": [
       {"name": "Empty", "loop": true,
        "transitions": [{"to": "Attack", "conditions": [{"parameter": "isAttack", "mode": "if"}]}]},
       {"name": "Attack", "tag": "Stoped", "clip": "Attack", "speedParameter": "AttackSpeed",
        "transitions": [{"to": "Empty", "exitTime": 1}]}]}}]})";

}  // namespace

void BuildCrabTemplate(engine::GameObject& root) {
  root.SetTag("Enemy");
  CapsuleCollider& collider = root.AddComponent<CapsuleCollider>();
  collider.SetRadius(0.5f);
  collider.SetHeight(1.0f);
  // With a height of 1.0, a centre at y 0.5 puts the collider's foot at the object's origin (0.5 -
  // 1.0 / 2 = 0), so a new height calls for a new centre.
  collider.SetCenter({0.0f, 0.5f, 0.0f});
  // The controller is set before the body, attacker and mover are added, so whatever they do on
  // being added meets an animator that already has its parameters.
  root.AddComponent<Animator>().SetController(CrabRig(root.GetWorld()));
  BotController& body = root.AddComponent<BotController>();
  body._weaponType = ItemType::Hands;
  body._bloodType = BloodType::Normal;
  // After the body: the handler finds its bot as it wakes.
  root.AddComponent<BotTemporaryEffectHandler>();
  root.AddComponent<CombatIndicateShowerTarget>();
  root.AddComponent<AimingTarget>(AimingTarget::Setup{});
  root.AddComponent<BotAttacker>();
  root.AddComponent<BotMover>();
  // Over the crab's shell.
  root.AddComponent<BotHealthBarController>().SetBarOffset({0.0f, 1.4f, 0.0f});
}

ControllerPtr CrabRig(World& world) {
  CrabStatics& statics = world.Statics().Get<CrabStatics>();
  // Later calls return the same shared controller, so values that differ from crab to crab belong
  // in the parameters of its Animator.
  if (!statics.Rig) statics.Rig = ReadAnimatorController(kCrabRig, {});
  return statics.Rig;
}

void DeclareEnemyBodyClipMethods(World& world) {
  CrabStatics& statics = world.Statics().Get<CrabStatics>();
  if (statics.MethodsDeclared) return;
  statics.MethodsDeclared = true;
  // The name must match the clip event's "function" text exactly. In the rig the event sits at
  // 0.45 of a 0.8 s swing, so at an "AttackSpeed" of 2 the blow lands after 0.225 s.
  world.ClipMethods().Declare("SendEvent", &BotController::SendEvent);
  world.ClipMethods().Declare("AnimationEffect_Sound", &BotController::AnimationEffect_Sound);
}

}  // namespace cairn
