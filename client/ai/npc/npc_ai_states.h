#pragma once
// The state list of a data-driven NPC: the any-state and the states authored on its template, in
// their order. The enemy body's set-up prunes the list for this enemy with two name lists of the
// definitions and chooses the starting state; the state controller reads it from then on.
//
//   NpcAiStates& states = object.AddComponent<NpcAiStates>();
//   states.SetAuthor([] { return AuthoredStates{any, {idle, attack}}; });   // or the template's
//   states.Setup(&spawnVariant.AvailableStates, nullptr);                   // by the body
//
// Pruning: a states variant keeps only the states it names; a spawn behaviour keeps or drops
// the starting states (idle, evade) by name, the one latest in the list among those kept being
// the default. Without either the default is the last state that survived, or the any-state.
// Every transition to a removed state goes with it, so nothing enters a state that was never
// initialised.
//
// The states belong to the list for its whole life (removed ones too, so that nothing that
// named them dangles). A copy of the component (a template instantiated) authors states of its
// own. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/components/pet_controller.h"
#include "engine/scene/component.h"

namespace cairn {

class IState;

struct AuthoredStates {
  // None: a new any-state without transitions.
  std::shared_ptr<IState> AnyState;
  std::vector<std::shared_ptr<IState>> States;
};

class NpcAiStates final : public engine::Behaviour, public IAIStates {
 public:
  // Makes a fresh set of the template's states on every call.
  using Author = std::function<AuthoredStates()>;

  NpcAiStates();
  NpcAiStates(const NpcAiStates& original);

  // Replaces the authored states with a fresh set from author; copies keep the author.
  void SetAuthor(Author author);
  // The name of the template the states were authored on, for the errors that name it; the
  // object's name when empty.
  std::string TemplateName;
  const std::string& Template() const;

  // Each list none when the enemy has no such variant. Once: a second call is refused with an
  // error and changes nothing.
  void Setup(const std::vector<std::string>* spawnBehaviorVariant, const std::vector<std::string>* statesVariant) override;

  bool IsReady() const { return _isReady; }
  IState* DefaultState() const { return _defaultState; }
  IState& AnyState() const { return *_anyState; }
  // The any-state first, then the states: after set-up those that survived, before it the
  // authored ones.
  std::vector<std::shared_ptr<IState>> States() const;

 private:
  void Remove(std::vector<std::shared_ptr<IState>>& states, std::size_t index) const;

  Author _author;
  std::shared_ptr<IState> _anyState;
  std::vector<std::shared_ptr<IState>> _states;
  // Every state ever authored here, removed ones included.
  std::vector<std::shared_ptr<IState>> _owned;
  std::vector<std::shared_ptr<IState>> _allStates;
  IState* _defaultState = nullptr;
  bool _isReady = false;
};

}  // namespace cairn
