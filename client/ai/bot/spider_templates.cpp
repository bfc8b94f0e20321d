/*
 * Builds the two spider scene templates by starting from the general bot's parts and changing what
 * differs. Settings are copied from another kind's asset and adjusted once, then shared as const
 * objects; the ambush template makes one more copy to add a mask that depends on its world. The
 * rig is likewise derived from the bot rig and kept per world. InstallSpiderTemplates has to run
 * for a world before either path can be loaded there.
 */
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

// Kept in the world's statics, so the spiders of one world share a controller and another world
// builds its own.
struct SpiderTemplateStatics {
  ControllerPtr Rig;
};

// The bot rig whose base layer starts rising and lands the rise through SendEvent at the clip's
// end; its bite on layer 1 is tagged "Attack" (the spider stands still while it plays) and its
// cast on layer 2 lets the spit or the web go.
AnimatorControllerDefinition SpiderRigDefinition() {
  AnimatorControllerDefinition rig = BotRigDefinition();
  rig.Name = "SpiderRig";
  AnimationClip rise{"Rise", 1.2f, {}};
  AnimationClipEvent risen;
  // Equal to the clip's length, which puts the event at the very end of the rise.
  risen.Time = 1.2f;
  risen.Event.FunctionName = "SendEvent";
  rise.Events.push_back(risen);
  rig.Clips.push_back(rise);
  AnimatorStateMachineDefinition& base = rig.Layers.at(0).Machine;
  AnimatorStateDefinition rising;
  rising.Name = "Rise";
  rising.Clip = "Rise";
  AnimatorTransitionDefinition done;
  // Read before DefaultState is replaced below; in the other order the rise would lead back into
  // itself.
  done.Destination = base.DefaultState;
  done.ExitTime = 1.0f;
  rising.Transitions.push_back(done);
  base.States.push_back(rising);
  base.DefaultState = "Rise";
  for (AnimatorStateDefinition& state : rig.Layers.at(1).Machine.States) {
    // SpiderRangeAttack::Execute looks for this tag on layer 1 to hold the spider still during the
    // bite.
    if (state.Name == "Attack") state.Tag = "Attack";
  }
  return rig;
}

void BuildAmbushSpider(GameObject& root) {
  World& world = root.GetWorld();
  // A private copy, because the shared asset is const and serves every world, while the layer mask
  // below belongs to this one.
  auto settings = std::make_shared<AIStatesAsset>(*AmbushSpiderStatesAsset());
  settings->SpiderRangeAttackStateConfig.MissileAttackLayer = world.Layers().GetMask({"Walls"});
  BuildBotTemplate(root, 0.6f, BloodType::Insectoid, std::move(settings),
                   {S::Idle, S::SpiderRangeAttack, S::WebShotSpider, S::Stun, S::Dead});
  // Replaces the controller on the Animator that BuildBotTemplate added. This and the lookups
  // below rely on that call having created the components, so it must come first.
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
  // Built on the first call and kept for the life of the program. Values not set here stay as the
  // web spider has them.
  static const std::shared_ptr<const AIStatesAsset> asset = [] {
    auto a = std::make_shared<AIStatesAsset>(*WebSpiderStatesAsset());
    a->WebShotSpiderStateConfig.CooldownTime = 3;
    auto& spit = a->SpiderRangeAttackStateConfig;
    spit.MoveSpeedCoefficient = 1.2f;
    // SpiderRangeAttack closes in to half of this before it decides to spit, so the spider starts
    // its cast within 3.5.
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
  // Built on first demand; later calls for the same world return the same controller.
  if (!statics.Rig) statics.Rig = AnimatorController::Build(SpiderRigDefinition());
  return statics.Rig;
}

void InstallSpiderTemplates(World& world) {
  Resources& resources = world.App().Resources();
  resources.AddTemplate(kAmbushSpiderTemplatePath, BuildAmbushSpider);
  resources.AddTemplate(kArenaAddTemplatePath, [](GameObject& root) {
    // Uses the shared asset directly, since nothing in these settings depends on the world.
    BuildBotTemplate(root, 0.8f, BloodType::Normal, ArenaAddStatesAsset(), {S::GoToPoint, S::MeleeAttack, S::Stun, S::Dead});
  });
  DeclareBotAiClipMethods(world);
  InstallSpiderBehaviours(world);
}

}  // namespace cairn
