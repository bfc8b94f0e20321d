#include "client/ai/npc/state_controller_components.h"

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/cast_indication_handler.h"
#include "client/ai/npc/components_activity_handler.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "client/character/components/pet_controller.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"

namespace cairn {

void StateControllerComponents::SetActive(bool isActive) { Activity->ChangeActivity(isActive); }

std::unique_ptr<StateControllerComponents> ComponentsBuilder::Build(StateController& controller) {
  auto components = std::make_unique<StateControllerComponents>();
  engine::GameObject& object = controller.GetGameObject();
  IBotController* body = object.GetComponent<IBotController>();
  engine::NavMeshAgent* agent = object.GetComponent<engine::NavMeshAgent>();
  // The movement, attack, visuals, NPC tracker and cast indication join the bundle here, in
  // the order their dependencies ask, with the decisions' inputs over them
  // (ComponentDecisionInputs).
  if (body != nullptr) {
    components->PlayerTracker = components->Keep(std::make_unique<cairn::PlayerTracker>(*body, controller));
  }
  components->CastIndication = components->Keep(std::make_unique<CastIndicationHandler>(object.GetTransform()));
  components->StateStatistics = components->Keep(std::make_unique<StatesRuntimeStatistics>(controller, controller));
  components->Activity = components->Keep(std::make_unique<ComponentsActivityHandler>(
      std::initializer_list<engine::Behaviour*>{agent}));
  components->_additionalComponents = object.GetComponents<IAIComponent>();
  for (AIComponent* component :
       {static_cast<AIComponent*>(components->PlayerTracker), static_cast<AIComponent*>(components->StateStatistics)}) {
    if (component != nullptr) components->AllAIComponents.push_back(component);
  }
  for (AIComponent* component : components->AllAIComponents) components->Activity->AddComponent(*component);
  components->Activity->ChangeActivity(true);
  return components;
}

}  // namespace cairn
