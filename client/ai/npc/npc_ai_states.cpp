/*
 * Builds an NPC's state list from an author callback and prunes it once by name. SetAuthor stores
 * a fresh set, Setup filters a working copy, cuts transitions to dropped states and picks the
 * default, and States then returns the survivors. The any-state is never pruned. Transitions are
 * cut on the state objects themselves, so only another SetAuthor brings them back.
 */
#include "client/ai/npc/npc_ai_states.h"

#include <algorithm>
#include <utility>

#include "client/ai/npc/any_state.h"
#include "client/ai/npc/npc_transition.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {
bool Names(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

NpcAiStates::NpcAiStates() : _anyState(std::make_shared<cairn::AnyState>()) {}

// The author is run again instead of sharing the original's states: Setup edits transitions in
// place, so pruning one NPC would otherwise change the other.
NpcAiStates::NpcAiStates(const NpcAiStates& original)
    : engine::Behaviour(original), TemplateName(original.TemplateName), _anyState(std::make_shared<cairn::AnyState>()) {
  if (original._author) SetAuthor(original._author);
}

void NpcAiStates::SetAuthor(Author author) {
  _author = std::move(author);
  AuthoredStates authored = _author ? _author() : AuthoredStates{};
  _anyState = authored.AnyState ? std::move(authored.AnyState) : std::make_shared<cairn::AnyState>();
  _states = std::move(authored.States);
  // This lets go of the previous set, so plain pointers taken from it, such as an earlier
  // DefaultState, must not be used afterwards.
  _owned = _states;
  _owned.push_back(_anyState);
  _allStates.clear();
  _defaultState = nullptr;
  _isReady = false;
}

const std::string& NpcAiStates::Template() const { return TemplateName.empty() ? Name() : TemplateName; }

std::vector<std::shared_ptr<IState>> NpcAiStates::States() const {
  if (_isReady) return _allStates;
  std::vector<std::shared_ptr<IState>> all{_anyState};
  all.insert(all.end(), _states.begin(), _states.end());
  return all;
}

// The pointer stays valid after the erase because _owned still holds the state.
void NpcAiStates::Remove(std::vector<std::shared_ptr<IState>>& states, std::size_t index) const {
  const IState* removed = states[index].get();
  states.erase(states.begin() + static_cast<std::ptrdiff_t>(index));
  // Every transition to it, not only the first: a later one would enter a state the machine
  // never initialised and the statistics never recorded.
  const auto dropTransitions = [removed](IState& state) {
    auto& transitions = state.Transitions();
    std::erase_if(transitions, [removed](const std::unique_ptr<ITransition>& t) { return t->To() == removed; });
  };
  dropTransitions(*_anyState);
  for (const std::shared_ptr<IState>& state : states) dropTransitions(*state);
}

void NpcAiStates::Setup(const std::vector<std::string>* spawnBehaviorVariant,
                        const std::vector<std::string>* statesVariant) {
  if (_isReady) {
    GetWorld().Log().LogError("NpcAiStates: the states of \"" + Template() +
                              "\" are set up already; the second set-up is ignored");
    return;
  }
  _defaultState = nullptr;
  std::vector<std::shared_ptr<IState>> states = _states;
  if (statesVariant != nullptr) {
    // Walking backwards means an erase shifts only entries already visited.
    for (std::size_t i = states.size(); i-- > 0;) {
      if (!Names(*statesVariant, states[i]->StateName())) Remove(states, i);
    }
  }
  // Runs after the states variant, so a spawn name cannot bring back a state dropped above.
  if (spawnBehaviorVariant != nullptr) {
    for (std::size_t i = states.size(); i-- > 0;) {
      if (dynamic_cast<const IStartingState*>(states[i].get()) == nullptr) continue;
      if (!Names(*spawnBehaviorVariant, states[i]->StateName())) {
        // The walk is from the end, so the first match is the latest in the list: with idle,
        // attack, evade and both starting states named, evade becomes the default.
        Remove(states, i);
      } else if (_defaultState == nullptr) {
        _defaultState = states[i].get();
      }
    }
  }
  _allStates = {_anyState};
  _allStates.insert(_allStates.end(), states.begin(), states.end());
  // back() is valid even when no state survived, since the any-state is in the list.
  if (_defaultState == nullptr) _defaultState = _allStates.back().get();
  _isReady = true;
}

}  // namespace cairn
