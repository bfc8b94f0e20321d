/*
 * Builds the bundled bots in layers: BuildCrabTemplate gives the body, BuildBot reshapes it and
 * adds the rig, the agent and the AI, and the template functions supply size, blood, settings and
 * states. Settings are made once and shared by all worlds, while the rig and the declared clip
 * methods are kept once per world in BotTemplateStatics. The rig text and the AI are tied by
 * names: the states set the animator's parameters, and the clips call back the methods that
 * DeclareBotAiClipMethods declares.
 */
#include "client/ai/bot/bot_templates.h"

#include <utility>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_shaman_states.h"
#include "client/ai/bot/spider_behaviours.h"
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
using S = BotAllStates;

// One per world, through World::Statics: the rig is empty until BotRig first reads it, and the
// flag keeps the clip methods from being declared twice.
struct BotTemplateStatics {
  ControllerPtr Rig;
  bool MethodsDeclared = false;
};

// The base layer walks on the mover's "Vert" and lies down in "Dead" (played at its end for a
// bot dead before it started). Layer 1 swings while the attacker lets it ("isAttack"): the swing
// is tagged "Stoped" and its clip lands the blow through SendEvent. Layer 2 casts while the AI
// holds "MagicAttackEnd" and not "StopCast"; its clip lets the shot go through SendAnimEvent.
constexpr const char* kBotRig = R"({"name": "BotRig",
  "parameters": [{"name": "MoveSpeed", "type": "float", "default": 1}, {"name": "Vert", "type": "float"},
                 {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"}, {"name": "IdleID", "type": "float"},
                 {"name": "isAttack", "type": "bool"}, {"name": "AttackID", "type": "int"},
                 {"name": "AttackInProcces", "type": "bool"}, {"name": "AttackSpeed", "type": "float", "default": 1},
                 {"name": "IsTwoHanded", "type": "bool"}, {"name": "inStun", "type": "bool"},
                 {"name": "Dead", "type": "bool"}, {"name": "IsDead", "type": "trigger"},
                 {"name": "StopCast", "type": "bool", "default": true}, {"name": "MagicAttackEnd", "type": "bool"}],
  "clips": [{"name": "Idle", "length": 1.5}, {"name": "Walk", "length": 1}, {"name": "Death", "length": 1},
            {"name": "Attack", "length": 0.8, "events": [{"time": 0.45, "function": "SendEvent"}]},
            {"name": "Cast", "length": 1, "events": [{"time": 0.6, "function": "SendAnimEvent"}]}],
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
        "transitions": [{"to": "Attack", "conditions": [{"parameter": "isAttack", "mode": "if"}]}]},
       {"name": "Attack", "tag": "Stoped", "clip": "Attack", "speedParameter": "AttackSpeed",
        "transitions": [{"to": "Empty", "exitTime": 1}]}]}},
    {"name": "Cast",
     "machine": {"defaultState": "Empty", "states": [
       {"name": "Empty", "loop": true,
        "transitions": [{"to": "Cast", "conditions": [{"parameter": "MagicAttackEnd", "mode": "if"},
                                                      {"parameter": "StopCast", "mode": "ifNot"}]}]},
       {"name": "Cast", "tag": "Stoped", "clip": "Cast",
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "StopCast", "mode": "if"}]},
                        {"to": "Empty", "exitTime": 1}]}]}}]})";

// Makes a new asset on each call, so the web spider and the gas bot can write their own records
// into it without changing the eel's. The coefficients of stun and death are zero, and a chase at
// 1.6 is faster than a patrol at 0.6.
std::shared_ptr<AIStatesAsset> MeleeAsset() {
  auto asset = std::make_shared<AIStatesAsset>();
  asset->IdleStateConfig.MoveSpeedCoefficient = 1;
  asset->PatrolStateConfig.MoveSpeedCoefficient = 0.6f;
  asset->MeleeAttackStateConfig.MoveSpeedCoefficient = 1.6f;
  asset->EvadeStateConfig.MoveSpeedCoefficient = 1.4f;
  asset->StunStateConfig.MoveSpeedCoefficient = 0;
  asset->DeadStateConfig.MoveSpeedCoefficient = 0;
  return asset;
}

void BuildBot(GameObject& root, float height, BloodType blood, std::shared_ptr<const AIStatesAsset> config,
              std::vector<S> states) {
  // The same body as every enemy of the island: the crab's, in the bot's shape and with its rig.
  BuildCrabTemplate(root);
  // The components fetched here are used without a null check, so BuildCrabTemplate must run first
  // and must keep providing the collider, the animator, the controller and the health bar.
  CapsuleCollider& collider = *root.GetComponent<CapsuleCollider>();
  collider.SetRadius(0.4f);
  collider.SetHeight(height);
  // Half the height as centre puts the foot of the capsule at the root's origin: at height 0.8 the
  // centre is 0.4 and the body spans 0 to 0.8. With radius 0.4 that capsule is a sphere.
  collider.SetCenter({0.0f, height / 2.0f, 0.0f});
  root.GetComponent<Animator>()->SetController(BotRig(root.GetWorld()));
  root.GetComponent<BotController>()->_bloodType = blood;
  // The bar hangs 0.4 above the top of the capsule, at 1.2 for a bot 0.8 high.
  root.GetComponent<BotHealthBarController>()->SetBarOffset({0.0f, height + 0.4f, 0.0f});
  root.AddComponent<NavMeshAgent>().SetStoppingDistance(0.3f);
  BotAi& ai = root.AddComponent<BotAi>();
  ai._statesConfig = std::move(config);
  for (S state : states) ai._botStates.push_back({state});
}

}  // namespace

void BuildBotTemplate(GameObject& root, float height, BloodType blood, std::shared_ptr<const AIStatesAsset> config,
                      const std::vector<S>& states) {
  BuildBot(root, height, blood, std::move(config), states);
}

void BuildEelTemplate(GameObject& root) {
  BuildBot(root, 0.8f, BloodType::Normal, EelStatesAsset(), {S::Idle, S::Patrol, S::MeleeAttack, S::Evade, S::Stun, S::Dead});
}

// The static is filled on the first call and shared by every eel in every world, so it is handed
// out as const; a variant must copy it before changing anything.
std::shared_ptr<const AIStatesAsset> EelStatesAsset() {
  static const std::shared_ptr<const AIStatesAsset> asset = MeleeAsset();
  return asset;
}

std::shared_ptr<const AIStatesAsset> WebSpiderStatesAsset() {
  // The lambda runs once, on the first call, and writes through a mutable pointer; after it
  // returns, callers see the asset as const.
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    std::shared_ptr<AIStatesAsset> a = MeleeAsset();
    auto& web = a->WebShotSpiderStateConfig;
    web.CooldownTime = 6;
    web.MoveSpeedCoefficient = 1.2f;
    web.AttackRangeMax = 8;
    web.MissileAttackLayer = LayerMask::Everything();
    web.AttackParameters.PhysD = 2;
    web.AttackParameters.Accuracy = 100;
    web.AttackParameters.Range = 10;
    return a;
  }();
  return asset;
}

std::shared_ptr<const AIStatesAsset> GasBotStatesAsset() {
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    // The common speeds come along with the base, but the gas template lists just the Gas and Dead
    // states.
    std::shared_ptr<AIStatesAsset> a = MeleeAsset();
    auto& gas = a->GasStateConfig;
    gas.AttackRange = 3;
    gas.AttackDelay = 2;
    gas.AttackChance = 50;
    gas.CastTime = 1.5f;
    gas.EffectID = "poison";
    return a;
  }();
  return asset;
}

// Reads the text anew on each call, so the caller may alter the result without touching the
// controller that BotRig shares.
AnimatorControllerDefinition BotRigDefinition() { return ReadAnimatorControllerDefinition(kBotRig, {}); }

// The first call in a world parses the text and later calls return the same pointer, so a change
// made to the controller would reach every bot that plays it.
ControllerPtr BotRig(World& world) {
  BotTemplateStatics& statics = world.Statics().Get<BotTemplateStatics>();
  if (!statics.Rig) statics.Rig = ReadAnimatorController(kBotRig, {});
  return statics.Rig;
}

// The flag is set before the work, so a second installer, or a call made during the declarations,
// returns at once. The names declared must match the "function" entries of the rigs' clips letter
// for letter.
void DeclareBotAiClipMethods(World& world) {
  BotTemplateStatics& statics = world.Statics().Get<BotTemplateStatics>();
  if (statics.MethodsDeclared) return;
  statics.MethodsDeclared = true;
  DeclareEnemyBodyClipMethods(world);
  ClipMethodRegistry& methods = world.ClipMethods();
  methods.Declare("SendEvent", &BotAi::SendEvent);
  methods.Declare("SendAnimEvent", &BotAi::SendAnimEvent);
  // The shaman's spike cast puts the spiders' spike aura on itself and takes it off again.
  BotSpikeAuraHooks& spikes = world.Statics().Get<BotSpikeAuraHooks>();
  // The presence of the SkillIsActive component is what counts as having an aura.
  spikes.HasAura = [](const BotAi& bot) { return bot.GetGameObject().GetComponent<SkillIsActive>() != nullptr; };
  spikes.EndAura = [](BotAi& bot) {
    // The component is asked to end its own work and is not removed here; a bot without an aura is
    // left alone.
    if (SkillIsActive* aura = bot.GetGameObject().GetComponent<SkillIsActive>()) aura->EndWorkAbility();
  };
  // Adds a component without asking whether one is there, so a caller that wants a single aura
  // checks HasAura or calls EndAura first.
  spikes.AddAura = [](BotAi& bot, Transform* player) {
    auto& aura = bot.GetGameObject().AddComponent<SkillIsActive>();
    aura.gg = player;
    aura.OwnerNameKey = bot.GetNameKey();
    aura._stateConfig = bot.StatesConfig().CastSpikesStateConfig;
    // The 10 seconds of activity named in BotSpikeAuraHooks are set here and not in the bot's
    // settings.
    aura.countdownActiveAbility = 10;
    aura.animatorEnemy = bot.GetAnim();
  };
}

// Registers builder functions under their paths; the rig is parsed only when a template is built.
// A new kind needs a path, settings and a state list whose skills the rig can play.
void InstallBotTemplates(World& world) {
  Resources& resources = world.App().Resources();
  resources.AddTemplate(kEelTemplatePath, BuildEelTemplate);
  resources.AddTemplate(kWebSpiderTemplatePath, [](GameObject& root) {
    BuildBot(root, 0.8f, BloodType::Insectoid, WebSpiderStatesAsset(),
             {S::Idle, S::Patrol, S::MeleeAttack, S::WebShotSpider, S::Evade, S::Stun, S::Dead});
  });
  resources.AddTemplate(kGasBotTemplatePath, [](GameObject& root) {
    BuildBot(root, 1.0f, BloodType::Insectoid, GasBotStatesAsset(), {S::Gas, S::Dead});
  });
  DeclareBotAiClipMethods(world);
  // The web spider's shots hold the player in the spiders' web.
  InstallSpiderBehaviours(world);
}

}  // namespace cairn
