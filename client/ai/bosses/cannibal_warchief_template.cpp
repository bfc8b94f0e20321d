/*
 * Assembles the boss and its adds from shared body templates, and supplies the data that the
 * boss's states run on. Installation registers the two builders by path and declares the methods
 * that animation clips may call; a builder runs later, on the root object it is given. The boss's
 * builder adds the navigation agent and AI to the body, then attaches the rig and settings. The
 * rig is parsed once per world, while the settings are one constant object for the whole process.
 * Parameter, tag and event names in the rig have to match the strings used by the states, so both
 * sides must change together.
 */
#include "client/ai/bosses/cannibal_warchief_template.h"

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/bosses/animator_state_hooks.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/spider_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/world/mobs/add_mob.h"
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
using W = cannibal_warchief::WarchiefStates;

// Lives in the world's statics, so the rig is shared by the warchiefs of one world and not between
// worlds.
struct CannibalWarchiefTemplateStatics {
  ControllerPtr Rig;
};

// Layer order is part of the contract: the attack state asks layer 1 for the tag "Stoped". The
// wind-up loops until AttackEnd, so the cast time setting decides its length, not the clip. Cleave
// and Roar have no exit time and stay until their bool falls, which the states do after the clip's
// event, at 0.4 and 1.2. Removing such an event would leave the boss stuck in that state. Walk and
// Idle change over at a Vert of 0.1, so a smaller input shows as standing.
constexpr const char* kCannibalWarchiefRig = R"({"name": "CannibalWarchiefRig",
  "parameters": [{"name": "MoveSpeed", "type": "float", "default": 1}, {"name": "Vert", "type": "float"},
                 {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"}, {"name": "IdleID", "type": "float"},
                 {"name": "isAttack", "type": "bool"}, {"name": "AttackID", "type": "int"},
                 {"name": "AttackInProcces", "type": "bool"}, {"name": "AttackSpeed", "type": "float", "default": 1},
                 {"name": "ApplyCleave", "type": "bool"}, {"name": "AttackStartCast", "type": "bool"},
                 {"name": "AttackEnd", "type": "bool"}, {"name": "BattleRoar", "type": "bool"},
                 {"name": "MagicStartCast", "type": "bool"}, {"name": "MagicCastProceed", "type": "bool"},
                 {"name": "MagicEndCast", "type": "bool"}, {"name": "Dead", "type": "bool"}],
  "clips": [{"name": "Idle", "length": 1.5}, {"name": "Walk", "length": 1.2}, {"name": "Death", "length": 1.5},
            {"name": "Attack", "length": 1.0, "events": [{"time": 0.55, "function": "SendEvent"}]},
            {"name": "CleaveWindUp", "length": 1.0},
            {"name": "Cleave", "length": 0.8, "events": [{"time": 0.4, "function": "SendAnimEvent"}]},
            {"name": "Roar", "length": 1.6, "events": [{"time": 1.2, "function": "SendAnimEvent"}]},
            {"name": "Spin", "length": 0.6}],
  "layers": [
    {"name": "Base",
     "machine": {"defaultState": "Idle", "states": [
       {"name": "Idle", "clip": "Idle", "loop": true,
        "transitions": [{"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "greater", "threshold": 0.1}]}]},
       {"name": "Walk", "clip": "Walk", "loop": true, "speedParameter": "MoveSpeed",
        "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "less", "threshold": 0.1}]}]},
       {"name": "Dead", "tag": "Dead", "clip": "Death"}]},
     "anyState": [{"to": "Dead", "conditions": [{"parameter": "Dead", "mode": "if"}]}]},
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
        "transitions": [{"to": "CleaveWindUp", "conditions": [{"parameter": "AttackStartCast", "mode": "if"}]},
                        {"to": "Roar", "conditions": [{"parameter": "BattleRoar", "mode": "if"}]},
                        {"to": "Spin", "conditions": [{"parameter": "MagicCastProceed", "mode": "if"}]}]},
       {"name": "CleaveWindUp", "clip": "CleaveWindUp", "loop": true,
        "transitions": [{"to": "Cleave", "conditions": [{"parameter": "AttackEnd", "mode": "if"}]},
                        {"to": "Empty", "conditions": [{"parameter": "AttackStartCast", "mode": "ifNot"}]}]},
       {"name": "Cleave", "clip": "Cleave",
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "AttackStartCast", "mode": "ifNot"}]}]},
       {"name": "Roar", "clip": "Roar",
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "BattleRoar", "mode": "ifNot"}]}]},
       {"name": "Spin", "clip": "Spin", "loop": true,
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "MagicCastProceed", "mode": "ifNot"}]}]}]}}]})";

}  // namespace

void BuildCannibalWarchiefTemplate(GameObject& root) {
  // Has to come first: the collider, animator and health bar fetched below are used without a null
  // check and must already be on the root.
  BuildCrabTemplate(root);
  CapsuleCollider& collider = *root.GetComponent<CapsuleCollider>();
  collider.SetRadius(0.7f);
  collider.SetHeight(2.4f);
  // The centre is at half the height, 1.2 of 2.4, so the capsule stands on the root's origin. The
  // health bar at 2.8 floats 0.4 above its top.
  collider.SetCenter({0.0f, 1.2f, 0.0f});
  root.GetComponent<Animator>()->SetController(CannibalWarchiefRig(root.GetWorld()));
  root.GetComponent<BotHealthBarController>()->SetBarOffset({0.0f, 2.8f, 0.0f});
  root.AddComponent<NavMeshAgent>().SetStoppingDistance(0.3f);
  CannibalWarchiefAI& boss = root.AddComponent<CannibalWarchiefAI>();
  // All warchiefs point at the same constant settings, so anything that varies per boss has to be
  // kept in the boss or its states.
  boss._statesConfig = CannibalWarchiefSettings();
  boss.SetSpecialStates({W::HeavyStrike, W::BattleRoar, W::BladeStorm, W::Idle, W::Attack, W::Dead});
}

namespace {

void BuildCannibalWarchiefAdd(GameObject& root) {
  BuildBotTemplate(root, 0.8f, BloodType::Normal, ArenaAddStatesAsset(),
                   {BotAllStates::GoToPoint, BotAllStates::MeleeAttack, BotAllStates::Stun, BotAllStates::Dead});
  // The add's world object: it joins the scene's live adds, which hold the next roar back.
  root.AddComponent<AddMob>();
}

}  // namespace

std::shared_ptr<const CannibalWarchiefAIStates> CannibalWarchiefSettings() {
  // A function-local static is initialised once, on the first call, and C++ guarantees this even
  // with concurrent callers. Fields not set in the lambda keep their defaults.
  static const std::shared_ptr<const CannibalWarchiefAIStates> settings = [] {
    auto config = std::make_shared<CannibalWarchiefAIStates>();
    config->_idle.StateType = W::Idle;
    config->_attack.StateType = W::Attack;
    config->_attack.MoveSpeedCoefficient = 1.2f;
    // As a bit mask, -1 has all bits set, so sampling the player's position leaves out no
    // navigation area.
    config->_attack.AreaMask = -1;
    config->_dead.StateType = W::Dead;
    // A coefficient of 0 takes away the movement speed for the whole state; the roar does the
    // same.
    config->_dead.MoveSpeedCoefficient = 0;
    auto& strike = config->_heavyStrike;
    strike.StateType = W::HeavyStrike;
    strike.CooldownTime = 12;
    strike.MoveSpeedCoefficient = 1.5f;
    strike.AreaMask = -1;
    strike.HPThreshold = 1;
    strike.AttackStats.PhysD = 6;
    strike.AttackStats.Accuracy = 100;
    // Reach is larger than the 2 units at which the chase stops, so a player standing on the
    // sampled point is within reach when the wind-up begins.
    strike.DamageRange = 3;
    strike.DamageAngle = 90;
    strike.CastTime = 1;
    auto& roar = config->_battleRoar;
    roar.StateType = W::BattleRoar;
    roar.CooldownTime = 4;
    roar.MoveSpeedCoefficient = 0;
    roar.HPThreshold = 1;
    // Must be the path under which the add's template is registered, since the roar passes it to
    // the spawn points.
    roar.AddsObject = kCannibalWarchiefAddTemplatePath;
    // The roar uses a spawn point only once, so both adds appear only if the arena has at least
    // two live points.
    roar.AddsCount = 2;
    auto& storm = config->_bladestorm;
    storm.StateType = W::BladeStorm;
    storm.CooldownTime = 20;
    storm.MoveSpeedCoefficient = 1.3f;
    storm.AreaMask = -1;
    storm.HPThreshold = 0.5f;
    storm.AttackStats.PhysD = 2;
    storm.AttackStats.Accuracy = 100;
    // Serves twice: as the distance within which a storm tick hits and as the radius of the
    // marking, so the two change together.
    storm.AttackStats.Range = 2.5f;
    // Hits come slightly more than this far apart, because the timer must exceed it and is checked
    // once per tick.
    storm.DamageTickTime = 0.5f;
    storm.CastTime = 1;
    storm.DurationTime = 3;
    return config;
  }();
  return settings;
}

ControllerPtr CannibalWarchiefRig(World& world) {
  CannibalWarchiefTemplateStatics& statics = world.Statics().Get<CannibalWarchiefTemplateStatics>();
  // Parses the text on the first request only. The catalogue is passed along so that the hook
  // named in the rig's swing machine can be found.
  if (!statics.Rig) statics.Rig = ReadAnimatorController(kCannibalWarchiefRig, AnimatorHookCatalog());
  return statics.Rig;
}

void InstallCannibalWarchiefTemplate(World& world) {
  Resources& resources = world.App().Resources();
  // Only the builders are stored here, so installation must come before a load of either path.
  resources.AddTemplate(kCannibalWarchiefTemplatePath, BuildCannibalWarchiefTemplate);
  resources.AddTemplate(kCannibalWarchiefAddTemplatePath, BuildCannibalWarchiefAdd);
  DeclareBotAiClipMethods(world);
  // The name has to equal the function in the Cleave and Roar clip events; this is how those clips
  // reach the boss and through it the subscribed state.
  world.ClipMethods().Declare("SendAnimEvent", &CannibalWarchiefAI::SendAnimEvent);
}

}  // namespace cairn
