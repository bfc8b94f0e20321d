#include "tests/support/client/npc_state_rig.h"

#include <memory>
#include <utility>

#include "client/ai/body/crab_templates.h"
#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/decision_inputs.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_rig.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::testsupport {

engine::Vector3 MovementHandlerView::Velocity() const { return _movement->Velocity(); }
bool MovementHandlerView::IsRunningMovement() const { return _movement->IsRunningMovement(); }
float MovementHandlerView::MovingSpeedRatio() const { return _movement->MovingSpeedRatio(); }
float MovementHandlerView::RotationAngle() const { return _movement->RotationAngle(); }

StateControllerComponents& NpcStateRig::Components() const { return Controller->Components(); }

namespace {

engine::GameObject& MakeModel(engine::World& world, engine::Transform& parent, const engine::ControllerPtr& controller) {
  if (!controller) {
    InstallNpcModelTemplate(world);
    return world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kNpcModelTemplatePath), &parent);
  }
  engine::GameObject& model = world.CreateObject("Model");
  model.GetTransform().SetParent(&parent);
  model.AddComponent<engine::Animator>().SetController(controller);
  model.AddComponent<AnimEventHandler>();
  return model;
}

}  // namespace

NpcStateRig PlaceNpcWithStates(engine::World& world, engine::Vector3 at, NpcAiStates::Author author,
                               NpcStateRigOptions options) {
  InstallCrabTemplates(world);
  NpcStateRig rig;
  rig.Bot = PlaceBot(world, kCrabRedTemplatePath, "crab", at, "", [&](engine::GameObject& o) {
    rig.Agent = &o.AddComponent<engine::NavMeshAgent>();
    engine::GameObject& model = MakeModel(world, o.GetTransform(), options.ModelController);
    rig.Model = model.GetComponent<engine::Animator>();
    rig.Events = model.GetComponent<AnimEventHandler>();
    rig.States = &o.AddComponent<NpcAiStates>();
    rig.States->SetAuthor(std::move(author));
    rig.Controller = &o.AddComponent<StateController>();
    rig.Controller->SetComponentsBuilder([agent = rig.Agent, anim = rig.Model, events = rig.Events,
                                          npcEffects = options.NpcEffects](StateController& controller) {
      std::unique_ptr<StateControllerComponents> c = ComponentsBuilder::Build(controller);
      engine::GameObject& object = controller.GetGameObject();
      IBotController& body = *object.GetComponent<IBotController>();
      ITemporaryEffectHandler* bodyEffects = object.GetComponent<BotTemporaryEffectHandler>();
      c->NpcTracker = c->Keep(std::make_unique<NpcTracker>(body, controller, nullptr,
                                                           npcEffects != nullptr ? npcEffects : bodyEffects));
      c->MovementHandler = c->Keep(std::make_unique<MovementHandler>(object.GetTransform(), *agent, *c->NpcTracker));
      c->AttackHandler = c->Keep(std::make_unique<AttackHandler>(bodyEffects, controller, *events, body));
      MovementHandlerView& view = *c->Keep(std::make_unique<MovementHandlerView>(*c->MovementHandler));
      c->ActionVisuals =
          c->Keep(std::make_unique<NPCVisualHandler>(*anim, controller, *events, nullptr, view, *c->AttackHandler));
      c->DecisionInputs = c->Keep(
          std::make_unique<ComponentDecisionInputs<NpcTracker, MovementHandler, AttackHandler, NPCVisualHandler>>(
              *c->NpcTracker, *c->MovementHandler, *c->AttackHandler, *c->ActionVisuals, controller.GetWorld().Random()));
      c->AllAIComponents = {c->PlayerTracker, c->MovementHandler, c->AttackHandler, c->ActionVisuals,
                            c->StateStatistics};
      for (AIComponent* added : {static_cast<AIComponent*>(c->NpcTracker), static_cast<AIComponent*>(c->MovementHandler),
                                 static_cast<AIComponent*>(c->AttackHandler), static_cast<AIComponent*>(c->ActionVisuals)}) {
        c->Activity->AddComponent(*added);
      }
      c->Activity->ChangeActivity(true);
      return c;
    });
  });
  return rig;
}

}  // namespace cairn::testsupport
