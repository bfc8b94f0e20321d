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

namespace {

// The body's senses as the player tracker asks them.
class BodySenses final : public ISensingBot {
 public:
  explicit BodySenses(IBotController& body) : _body(&body) {}
  engine::Transform& Root() const override { return _body->Transform(); }
  bool IsInHearZone(engine::Vector3 point) const override { return _body->IsInHearZone(point); }
  bool IsInVision(engine::Vector3 point) const override { return _body->IsInVision(point); }
  float Range() const override {
    const IBotStats* stats = _body->BotStats();
    return stats != nullptr ? stats->RangeValue() : 0.0f;
  }

 private:
  IBotController* _body;
};

}  // namespace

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
    ISensingBot& senses = *components->Keep(std::make_unique<BodySenses>(*body));
    components->PlayerTracker = components->Keep(std::make_unique<cairn::PlayerTracker>(senses, controller));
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
