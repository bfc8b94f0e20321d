/*
 * Assembles the AI components of one NPC from what its game object carries, and takes them down in
 * reverse. Build hands each component to Keep, which owns it, and stores a plain pointer for the
 * others to use. A missing part carries through: without a body there is no NPC tracker, hence no
 * movement, visuals or decision inputs.
 */
#include "client/ai/npc/state_controller_components.h"

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/cast_indication_handler.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/decision_inputs.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "client/ai/npc/visual_events.h"
#include "client/character/components/pet_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {

// Emptied from the back by hand because the vector's own destructor promises no order. Each
// shared_ptr<void> still destroys its component as the type it was kept with.
StateControllerComponents::~StateControllerComponents() {
  while (!_kept.empty()) _kept.pop_back();
}

void StateControllerComponents::SetActive(bool isActive) { Activity->ChangeActivity(isActive); }

// The controller holds the bundle only after this returns, so a component's constructor must take
// the components it needs as arguments and not ask controller.Components() for them.
std::unique_ptr<StateControllerComponents> ComponentsBuilder::Build(StateController& controller) {
  auto components = std::make_unique<StateControllerComponents>();
  StateControllerComponents& c = *components;
  engine::GameObject& object = controller.GetGameObject();
  // What the object offers; a component whose parts are missing is not built, so an object with
  // less on it (a test body without a model) still runs its states on the rest.
  engine::Transform& transform = object.GetTransform();
  IBotController* body = object.GetComponent<IBotController>();
  engine::NavMeshAgent* agent = object.GetComponent<engine::NavMeshAgent>();
  ITemporaryEffectHandler* effects = object.GetComponent<ITemporaryEffectHandler>();
  IVisualEventsHandler* events = object.GetComponentInChildren<IVisualEventsHandler>();
  // The animator whose clips raise those events, so the swings the visuals pace are the ones
  // whose blows the attack hears; any animator below the object without such a model.
  engine::Animator* animator = nullptr;
  // A null events pointer gives a null cast, so an object without such a model goes on to the
  // wider search below.
  if (auto* eventsComponent = dynamic_cast<engine::Component*>(events)) {
    animator = eventsComponent->GetComponent<engine::Animator>();
  }
  if (animator == nullptr) animator = object.GetComponentInChildren<engine::Animator>();
  // The object's sound controller, when it has one that plays the clips' sounds.
  INpcSoundPlayer* sounds = object.GetComponent<INpcSoundPlayer>();
  const IMobDataHandler* mobData = object.GetComponent<IMobDataHandler>();

  c.CastIndication = c.Keep(std::make_unique<CastIndicationHandler>(transform));

  if (body != nullptr) {
    c.PlayerTracker = c.Keep(std::make_unique<cairn::PlayerTracker>(*body, controller));
    if (events != nullptr) {
      // The effects handler goes in as a pointer and may be null; events and body are bound by
      // reference, hence the checks around this.
      c.AttackHandler = c.Keep(std::make_unique<cairn::AttackHandler>(effects, controller, *events, *body));
    }
  }
  c.StateStatistics = c.Keep(std::make_unique<StatesRuntimeStatistics>(controller, controller));
  if (body != nullptr) {
    c.NpcTracker = c.Keep(std::make_unique<cairn::NpcTracker>(*body, controller, mobData, effects));
    if (agent != nullptr) {
      c.MovementHandler = c.Keep(std::make_unique<cairn::MovementHandler>(transform, *agent, *c.NpcTracker));
    }
  }
  // A movement handler exists only where the NPC tracker was made, so the tracker needs no test of
  // its own. Example: with body, events and animator but no agent, the visuals and decision inputs
  // stay null, and the player tracker, attack and statistics are the three updated components.
  if (animator != nullptr && events != nullptr && c.MovementHandler != nullptr && c.AttackHandler != nullptr) {
    c.ActionVisuals = c.Keep(
        std::make_unique<NPCVisualHandler>(*animator, controller, *events, sounds, *c.MovementHandler, *c.AttackHandler));
    c.DecisionInputs = c.Keep(
        std::make_unique<ComponentDecisionInputs<cairn::NpcTracker, cairn::MovementHandler, cairn::AttackHandler,
                                                 NPCVisualHandler>>(*c.NpcTracker, *c.MovementHandler,
                                                                    *c.AttackHandler, *c.ActionVisuals,
                                                                    object.GetWorld().Random()));
  }
  c.Activity = c.Keep(std::make_unique<ComponentsActivityHandler>(std::initializer_list<engine::Behaviour*>{agent}));
  // These belong to the object: the bundle neither keeps nor updates them, and only looks them up
  // through GetComponent.
  c._additionalComponents = object.GetComponents<IAIComponent>();

  // The update order is set here, apart from the order of making: the statistics are made before
  // the movement but updated last. The NPC tracker, cast indication and decision inputs are not in
  // the list, so the controller does not update them.
  for (AIComponent* component : {static_cast<AIComponent*>(c.PlayerTracker), static_cast<AIComponent*>(c.MovementHandler),
                                 static_cast<AIComponent*>(c.AttackHandler), static_cast<AIComponent*>(c.ActionVisuals),
                                 static_cast<AIComponent*>(c.StateStatistics)}) {
    if (component != nullptr) c.AllAIComponents.push_back(component);
  }
  for (AIComponent* component : c.AllAIComponents) c.Activity->AddComponent(*component);
  c.Activity->ChangeActivity(true);
  return components;
}

}  // namespace cairn
