#pragma once
// The AI components of one NPC, built once when its state controller starts and handed to every
// state, action and decision. The bundle owns what it was given to keep; AllAIComponents are the
// ones the controller updates every frame, in their order (player tracker, movement, attack,
// visuals, statistics); the additional components are the AI components the NPC's object itself
// carries.
//
//   StateControllerComponents& c = controller.Components();
//   if (c.PlayerTracker->ToPlayerDistance() < 3.0f) ...
//
// Main thread only.

#include <memory>
#include <utility>
#include <vector>

namespace cairn {

class AIComponent;
class AttackHandler;
class CastIndicationHandler;
class ComponentsActivityHandler;
class IAIComponent;
class IDecisionInputs;
class MovementHandler;
class NPCVisualHandler;
class NpcTracker;
class PlayerTracker;
class StateController;
class StatesRuntimeStatistics;

class StateControllerComponents {
 public:
  StateControllerComponents() = default;
  // The kept components go last made, first gone: each may still reach those made before it.
  ~StateControllerComponents();
  StateControllerComponents(const StateControllerComponents&) = delete;
  StateControllerComponents& operator=(const StateControllerComponents&) = delete;

  cairn::ComponentsActivityHandler* Activity = nullptr;
  cairn::PlayerTracker* PlayerTracker = nullptr;
  StatesRuntimeStatistics* StateStatistics = nullptr;
  cairn::MovementHandler* MovementHandler = nullptr;
  cairn::AttackHandler* AttackHandler = nullptr;
  CastIndicationHandler* CastIndication = nullptr;
  NPCVisualHandler* ActionVisuals = nullptr;
  cairn::NpcTracker* NpcTracker = nullptr;
  // What the decisions read of the NPC tracker, movement, attack and visuals.
  IDecisionInputs* DecisionInputs = nullptr;
  // Updated every frame in this order.
  std::vector<AIComponent*> AllAIComponents;
  std::vector<IAIComponent*> _additionalComponents;

  // The first of the object's own AI components that is a T, else null.
  template <class T>
  T* GetComponent() const {
    for (IAIComponent* component : _additionalComponents) {
      if (auto* as = dynamic_cast<T*>(component)) return as;
    }
    return nullptr;
  }
  void SetActive(bool isActive);

  // Keeps a component alive as long as the bundle.
  template <class C>
  C* Keep(std::unique_ptr<C> component) {
    C* kept = component.get();
    _kept.push_back(std::shared_ptr<C>(std::move(component)));
    return kept;
  }

 private:
  std::vector<std::shared_ptr<void>> _kept;
};

// Builds an NPC's components from its object, each after those it needs: the player tracker and
// the attack over the body and the model's animation events, the statistics on the controller's
// events and clock, the NPC tracker over the body, the movement over the navigation agent, the
// visuals over the model's animator, the movement and the attack, the decisions' inputs over
// those four and the world's random, the activity switch over the navigation agent, the object's
// own AI components; then switches them on. A component whose parts the object lacks is left
// out (null, and not among AllAIComponents).
class ComponentsBuilder {
 public:
  static std::unique_ptr<StateControllerComponents> Build(StateController& controller);
};

}  // namespace cairn
