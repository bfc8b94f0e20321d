/*
 * Assembles an NPC driven by the state controller and returns pointers to its main parts. PlaceBot
 * creates the body and calls back to have the agent, model, states and controller added, in an
 * order where later parts can find earlier ones. The templates must be installed in the world
 * first. The pointers in the rig do not own anything: they hold while the NPC's object exists.
 */
#include "tests/support/client/npc_state_rig.h"

#include <memory>
#include <utility>

#include "client/ai/npc/anim_event_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_rig.h"
#include "tests/support/client/plain_crabs.h"

namespace cairn::testsupport {

// Needs a rig filled by PlaceNpcWithStates, as Controller is dereferenced unchecked.
StateControllerComponents& NpcStateRig::Components() const { return Controller->Components(); }

namespace {

// Without a controller the model comes from the shared template; with one, the same pair of
// components is built by hand around it.
engine::GameObject& MakeModel(engine::World& world, engine::Transform& parent, const engine::ControllerPtr& controller) {
  if (!controller) {
    return world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kNpcModelTemplatePath), &parent);
  }
  engine::GameObject& model = world.CreateObject("Model");
  model.GetTransform().SetParent(&parent);
  model.AddComponent<engine::Animator>().SetController(controller);
  model.AddComponent<AnimEventHandler>();
  return model;
}

}  // namespace

void InstallNpcStateRigTemplates(engine::World& world) {
  InstallCrabTemplates(world);
  InstallBotHealthBarTemplate(world);
  InstallNpcModelTemplate(world);
}

NpcStateRig PlaceNpcWithStates(engine::World& world, engine::Vector3 at, NpcAiStates::Author author,
                               NpcStateRigOptions options) {
  NpcStateRig rig;
  rig.Bot = PlaceBot(world, kCrabRedTemplatePath, options.ConfigId, at, "", [&](engine::GameObject& o) {
    rig.Agent = &o.AddComponent<engine::NavMeshAgent>();
    engine::GameObject& model = MakeModel(world, o.GetTransform(), options.ModelController);
    rig.Model = model.GetComponent<engine::Animator>();
    rig.Events = model.GetComponent<AnimEventHandler>();
    // Runs once the agent and model exist but before the states and controller are added, so extra
    // components are already there when those two arrive.
    if (options.Dress) options.Dress(o);
    rig.States = &o.AddComponent<NpcAiStates>();
    // The author is moved out, so this callback can serve just one placement.
    rig.States->SetAuthor(std::move(author));
    rig.Controller = &o.AddComponent<StateController>();
    if (options.NpcEffects != nullptr) {
      // The game's bundle, with the NPC tracker's effects going to the given handler (the
      // movement and decisions read the body through the first tracker, which is the same).
      rig.Controller->SetComponentsBuilder([npcEffects = options.NpcEffects](StateController& controller) {
        std::unique_ptr<StateControllerComponents> c = ComponentsBuilder::Build(controller);
        IBotController& body = *controller.GetGameObject().GetComponent<IBotController>();
        // Replaces the tracker that the standard build chose. Keep takes ownership, so the new one
        // lives with the bundle, while npcEffects stays a borrowed pointer that must outlive the
        // NPC.
        c->NpcTracker = c->Keep(std::make_unique<NpcTracker>(body, controller, nullptr, npcEffects));
        return c;
      });
    }
  });
  return rig;
}

}  // namespace cairn::testsupport
