/*
 * Derives state names from class names and keeps the transitions a state owns, in the order they
 * were added.
 */
#include "client/ai/npc/npc_state.h"

#include "client/ai/npc/npc_transition.h"
#include "engine/scene/component.h"

namespace cairn {

std::string StateNameOfClass(std::string_view className) {
  constexpr std::string_view kSuffix = "State";
  if (!className.ends_with(kSuffix)) return std::string(className);
  std::string name;
  for (std::size_t i = 0; i < className.size();) {
    // Removes the suffix wherever it stands, so "StunStateLongState" gives "StunLong" and "State"
    // alone gives an empty name.
    if (className.substr(i, kSuffix.size()) == kSuffix) {
      i += kSuffix.size();
    } else {
      name += className[i++];
    }
  }
  return name;
}

std::string StateClassName(const std::type_info& type) { return engine::detail::SimpleTypeName(type); }

ITransition& NPCStateBase::AddTransition(std::unique_ptr<ITransition> transition) {
  _transitions.push_back(std::move(transition));
  // The reference stays valid as more transitions are added, because the vector moves only the
  // owning pointers. The transition passed in must not be null.
  return *_transitions.back();
}

void NPCStateBase::SetupTransitions() {
  // A Setup that throws ends the loop, leaving the later transitions without their configs.
  for (const std::unique_ptr<ITransition>& transition : _transitions) transition->Setup(*this);
}

}  // namespace cairn
