#include "client/ai/bot/spider_templates.h"

#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/spider_behaviours.h"
#include "client/character/components/aiming_target.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

using namespace engine;
using S = BotAllStates;

struct SpiderTemplateStatics {
  ControllerPtr Rig;
  bool Installed = false;
};

// The base layer starts rising and lands the rise through SendEvent at its clip's end, then
// walks on "Vert" and lies down in "Dead". Layer 1 is the bite (tagged "Attack": the spider
// stands still while it plays). Layer 2 spits while the AI holds "MagicAttackEnd" and not
// "StopCast"; its clip lets the spit or the web go through SendAnimEvent.
constexpr const char* kSpiderRig = R"({"name": "SpiderRig",
  "parameters": [{"name": "MoveSpeed", "type": "float", "default": 1}, {"name": "Vert", "type": "float"},
                 {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"}, {"name": "IdleID", "type": "float"},
                 {"name": "isAttack", "type": "bool"}, {"name": "AttackID", "type": "int"},
                 {"name": "AttackInProcces", "type": "bool"}, {"name": "AttackSpeed", "type": "float", "default": 1},
                 {"name": "IsTwoHanded", "type": "bool"}, {"name": "inStun", "type": "bool"},
                 {"name": "Dead", "type": "bool"}, {"name": "IsDead", "type": "trigger"},
                 {"name": "StopCast", "type": "bool", "default": true}, {"name": "MagicAttackEnd", "type": "bool"}],
  "clips": [{"name": "Rise", "length": 1.2, "events": [{"time": 1.2, "function": "SendEvent"}]},
            {"name": "Idle", "length": 1.5}, {"name": "Walk", "length": 1}, {"name": "Death", "length": 1},
            {"name": "Bite", "length": 0.8, "events": [{"time": 0.45, "function": "SendEvent"}]},
            {"name": "Spit", "length": 1, "events": [{"time": 0.6, "function": "SendAnimEvent"}]}],
  "layers": [
    {"name": "Base",
     "machine": {"defaultState": "Rise", "states": [
       {"name": "Rise", "clip": "Rise", "transitions": [{"to": "Idle", "exitTime": 1}]},
       {"name": "Idle", "clip": "Idle", "loop": true,
        "transitions": [{"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "greater", "threshold": 0.1}]}]},
       {"name": "Walk", "clip": "Walk", "loop": true, "speedParameter": "MoveSpeed",
        "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Vert", "mode": "less", "threshold": 0.1}]}]},
       {"name": "Dead", "tag": "Dead", "clip": "Death"}]},
     "anyState": [{"to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]},
    {"name": "Attack",
     "machine": {"defaultState": "Empty", "states": [
       {"name": "Empty", "loop": true,
        "transitions": [{"to": "Bite", "conditions": [{"parameter": "isAttack", "mode": "if"}]}]},
       {"name": "Bite", "tag": "Attack", "clip": "Bite", "speedParameter": "AttackSpeed",
        "transitions": [{"to": "Empty", "exitTime": 1}]}]}},
    {"name": "Cast",
     "machine": {"defaultState": "Empty", "states": [
       {"name": "Empty", "loop": true,
        "transitions": [{"to": "Spit", "conditions": [{"parameter": "MagicAttackEnd", "mode": "if"},
                                                      {"parameter": "StopCast", "mode": "ifNot"}]}]},
       {"name": "Spit", "tag": "Stoped", "clip": "Spit",
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "StopCast", "mode": "if"}]},
                        {"to": "Empty", "exitTime": 1}]}]}}]})";

void BuildAmbushSpider(GameObject& root) {
  World& world = root.GetWorld();
  auto settings = std::make_shared<AIStatesAsset>(*AmbushSpiderStatesAsset());
  settings->SpiderRangeAttackStateConfig.MissileAttackLayer = world.Layers().GetMask({"Walls"});
  BuildBotTemplate(root, 0.6f, BloodType::Insectoid, std::move(settings),
                   {S::Idle, S::SpiderRangeAttack, S::WebShotSpider, S::Stun, S::Dead});
  root.GetComponent<Animator>()->SetController(SpiderRig(world));
  // Hidden until it rises: the model first among the children, the combat parts off.
  GameObject& model = world.CreateObject("Model", &root.GetTransform());
  model.GetTransform().SetAsFirstSibling();
  root.GetComponent<BotController>()->SetEnabled(false);
  root.GetComponent<BotAi>()->SetEnabled(false);
  root.GetComponent<AimingTarget>()->SetEnabled(false);
  root.GetComponent<BotHealthBarController>()->SetEnabled(false);
  root.AddComponent<StartUpSpider>();
}

}  // namespace

std::shared_ptr<const AIStatesAsset> AmbushSpiderStatesAsset() {
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    auto a = std::make_shared<AIStatesAsset>(*WebSpiderStatesAsset());
    a->WebShotSpiderStateConfig.CooldownTime = 3;
    auto& spit = a->SpiderRangeAttackStateConfig;
    spit.MoveSpeedCoefficient = 1.2f;
    spit.AttackRangeMax = 7;
    spit.AttackParameters.PoisonD = 1.5f;
    spit.AttackParameters.Accuracy = 100;
    spit.AttackParameters.Range = 10;
    return a;
  }();
  return asset;
}

std::shared_ptr<const AIStatesAsset> ArenaAddStatesAsset() {
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    auto a = std::make_shared<AIStatesAsset>(*EelStatesAsset());
    a->GoToPointStateConfig.MoveSpeedCoefficient = 1.4f;
    return a;
  }();
  return asset;
}

ControllerPtr SpiderRig(World& world) {
  SpiderTemplateStatics& statics = world.Statics().Get<SpiderTemplateStatics>();
  if (!statics.Rig) statics.Rig = ReadAnimatorController(kSpiderRig, {});
  return statics.Rig;
}

void InstallSpiderTemplates(World& world) {
  SpiderTemplateStatics& statics = world.Statics().Get<SpiderTemplateStatics>();
  if (!statics.Installed) {
    statics.Installed = true;
    InstallSpiderBehaviours(world);
  }
  Resources& resources = world.App().Resources();
  if (!resources.Contains(kAmbushSpiderTemplatePath)) resources.AddTemplate(kAmbushSpiderTemplatePath, BuildAmbushSpider);
  if (!resources.Contains(kArenaAddTemplatePath)) {
    resources.AddTemplate(kArenaAddTemplatePath, [](GameObject& root) {
      BuildBotTemplate(root, 0.8f, BloodType::Normal, ArenaAddStatesAsset(), {S::GoToPoint, S::MeleeAttack, S::Stun, S::Dead});
    });
  }
}

}  // namespace cairn
