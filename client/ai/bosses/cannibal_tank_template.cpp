/*
 * Builds the cannibal tank's template on top of the crab's: it resizes the body, swaps in the
 * tank's own animator rig, and adds the navigation agent and the AI with its settings and state
 * list. InstallCannibalTankTemplate registers the builder and the clip methods, which must be in
 * place before a tank's clips raise their events. The rig is shared per world and the settings by
 * all tanks, so neither belongs to a single enemy.
 */
#include "client/ai/bosses/cannibal_tank_template.h"

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/bosses/animator_state_hooks.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/cannibal_tank_states.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

using namespace engine;
using T = new_ai::AIStateType;

struct CannibalTankTemplateStatics {
  ControllerPtr Rig;
};

// Parameter names must match the strings the states set, and Base must stay the first layer
// because DeadState plays "Dead" on layer 0. Slam and Rage have no exit time: they return to Empty
// only when their bool is cleared, which the states do at the clip event and again in Exit. The
// slam's event comes 0.7 seconds into its clip, so with the 1 second wind-up set below the blow
// lands about 1.7 seconds after the state begins. Dead has no way out.
constexpr const char* kCannibalTankRig = R"({"name": "CannibalTankRig",
  "parameters": [{"name": "MoveSpeed", "type": "float", "default": 1}, {"name": "Vert", "type": "float"},
                 {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"},
                 {"name": "isAttack", "type": "bool"}, {"name": "AttackID", "type": "int"},
                 {"name": "AttackInProcces", "type": "bool"}, {"name": "AttackSpeed", "type": "float", "default": 1},
                 {"name": "AttackGround", "type": "bool"}, {"name": "CastRage", "type": "bool"},
                 {"name": "Dead", "type": "bool"}, {"name": "IsDead", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1.5}, {"name": "Walk", "length": 1.2}, {"name": "Death", "length": 1.5},
            {"name": "Attack", "length": 1.0, "events": [{"time": 0.55, "function": "SendEvent"}]},
            {"name": "GroundAttack", "length": 1.2, "events": [{"time": 0.7, "function": "SendAnimEvent"}]},
            {"name": "Rage", "length": 1.0, "events": [{"time": 0.6, "function": "SendAnimEvent"}]}],
  "layers": [
    {"name": "Base",
     "machine": {"defaultState": "Idle", "states": [
       {"name": "Idle", "clip": "Idle", "loop": true,
        "transitions": [{"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "greater", "threshold": 0.1}]}]},
       {"name": "Walk", "clip": "Walk", "loop": true, "speedParameter": "MoveSpeed",
        "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "less", "threshold": 0.1}]}]},
       {"name": "Dead", "tag": "Dead", "clip": "Death"}]},
     "anyState": [{"to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]},
    {"name": "Attack",
     "machine": {"defaultState": "Empty", "states": [
       {"name": "Empty", "loop": true,
        "transitions": [{"to": "Swing", "conditions": [{"parameter": "isAttack", "mode": "if"}]}]}],
      "machines": [
        {"name": "Swing", "defaultState": "Attack", "hooks": ["BotAttackStateBehaviour"], "states": [
          {"name": "Attack", "tag": "Stoped", "clip": "Attack", "speedParameter": "AttackSpeed",
           "transitions": [{"to": "Empty", "exitTime": 1}]}]}]}},
    {"name": "Skills",
     "machine": {"defaultState": "Empty", "states": [
       {"name": "Empty", "loop": true,
        "transitions": [{"to": "Slam", "conditions": [{"parameter": "AttackGround", "mode": "if"}]},
                        {"to": "Rage", "conditions": [{"parameter": "CastRage", "mode": "if"}]}]},
       {"name": "Slam", "clip": "GroundAttack",
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "AttackGround", "mode": "ifNot"}]}]},
       {"name": "Rage", "clip": "Rage",
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "CastRage", "mode": "ifNot"}]}]}]}}]})";

}  // namespace

void BuildCannibalTankTemplate(GameObject& root) {
  // Has to come first: the collider, animator and health bar fetched below are used without a null
  // check and are expected from the crab's body.
  BuildCrabTemplate(root);
  CapsuleCollider& collider = *root.GetComponent<CapsuleCollider>();
  collider.SetRadius(0.7f);
  collider.SetHeight(2.2f);
  // Half the height of 2.2, which puts the bottom of the capsule at the root's origin. The health
  // bar's 2.6 is then 0.4 above its top.
  collider.SetCenter({0.0f, 1.1f, 0.0f});
  root.GetComponent<Animator>()->SetController(CannibalTankRig(root.GetWorld()));
  root.GetComponent<BotHealthBarController>()->SetBarOffset({0.0f, 2.6f, 0.0f});
  root.AddComponent<NavMeshAgent>().SetStoppingDistance(0.3f);
  // Added after the body and the agent it works with.
  CannibalTankAI& tank = root.AddComponent<CannibalTankAI>();
  tank._statesConfig = CannibalTankSettings();
  // Idle after the attacks (its condition holds whenever the tank is not attacking); Dead, which
  // no scan picks, before MeleeAttack, so a spawn behaviour that drops Idle starts the fight.
  tank._statesPriority = {T::CastRage, T::GroundAttack, T::Dead, T::MeleeAttack, T::Idle};
}

std::shared_ptr<const cannibal_tank::CannibalTankAIConfig> CannibalTankSettings() {
  // Built on the first call and handed out as const to every tank, so a change here reaches all of
  // them.
  static const std::shared_ptr<const cannibal_tank::CannibalTankAIConfig> settings = [] {
    auto config = std::make_shared<cannibal_tank::CannibalTankAIConfig>();
    config->_idle.MoveSpeedCoefficient = 1;
    config->_attack.MoveSpeedCoefficient = 1.2f;
    config->_dead.MoveSpeedCoefficient = 0;
    auto& slam = config->_groundAttack;
    // Zero keeps the tank in place during the slam, as it does for the rage and for death.
    slam.MoveSpeedCoefficient = 0;
    slam.CooldownTime = 8;
    slam.StrikeThreshold = 3;
    slam.BeforeAttackTime = 1;
    // The slam adds DISTANCE_OFFSET to this, so it reaches 3.3 units.
    slam.AttackRadius = 3;
    slam.AttackDamage = 5;
    auto& rage = config->_castRage;
    rage.MoveSpeedCoefficient = 0;
    // Compared with less than or equal, so a tank with 50 of 100 health left already qualifies.
    rage.HPThreshold = 0.5f;
    rage.EffectsIDs = {"haste"};
    return config;
  }();
  return settings;
}

ControllerPtr CannibalTankRig(World& world) {
  CannibalTankTemplateStatics& statics = world.Statics().Get<CannibalTankTemplateStatics>();
  // The rig is parsed for the first tank of a world and reused for later ones. The hook catalog
  // has to know the BotAttackStateBehaviour hook that the rig's Swing machine names.
  if (!statics.Rig) statics.Rig = ReadAnimatorController(kCannibalTankRig, AnimatorHookCatalog());
  return statics.Rig;
}

void InstallCannibalTankTemplate(World& world) {
  world.App().Resources().AddTemplate(kCannibalTankTemplatePath, BuildCannibalTankTemplate);
  DeclareEnemyBodyClipMethods(world);
  // The name must equal the function in the rig's GroundAttack and Rage events. This call is what
  // reaches the listeners of the slam and the rage; without it neither would complete.
  world.ClipMethods().Declare("SendAnimEvent", &CannibalTankAI::SendAnimEvent);
}

}  // namespace cairn
