// Reads arbitrary bytes as a whole NPC template, as an enemy's template is read. Any input is
// either refused with NpcTemplateError or read into states each of its own class, whose every
// transition leads to one of them and whose decisions take the configs of their two states or
// refuse them with an invalid-cast error; anything else (another exception, a crash) is a
// finding. Besides the game's classes two stand-in states are registered, one simple and one
// composed, so that transitions always have something to lead to.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <typeindex>
#include <vector>

#include "client/ai/npc/complex_npc_state.h"
#include "client/ai/npc/npc_template.h"
#include "client/ai/npc/npc_template_types.h"
#include "client/ai/npc/state_configs.h"
#include "core/commands/command_errors.h"

namespace {

class FuzzWaitState final : public cairn::NPCState<cairn::IdleStateConfig> {};
class FuzzRoamState final : public cairn::ComplexNPCState<cairn::PatrolStateConfig> {};

const cairn::NpcTemplateRegistry& Registry() {
  static const cairn::NpcTemplateRegistry registry = [] {
    cairn::NpcTemplateRegistry r;
    cairn::RegisterNpcTemplateTypes(r);
    cairn::RegisterNpcState<FuzzWaitState>(r, "FuzzWaitState");
    cairn::RegisterNpcState<FuzzRoamState>(r, "FuzzRoamState");
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AuthoredStates read;
  try {
    read = ReadNpcTemplate(Registry(), "fuzz", text);
  } catch (const NpcTemplateError&) {
    return 0;
  }
  std::set<std::type_index> classes;
  std::set<const IState*> states;
  for (const auto& state : read.States) {
    if (!state) std::abort();
    const IState& one = *state;
    if (!classes.insert(std::type_index(typeid(one))).second) std::abort();
    states.insert(state.get());
  }
  std::vector<IState*> all{read.AnyState.get()};
  for (const auto& state : read.States) all.push_back(state.get());
  for (IState* state : all) {
    if (state == nullptr) continue;
    for (const auto& transition : state->Transitions()) {
      if (!states.contains(transition->To())) std::abort();
      try {
        transition->Setup(*state);
      } catch (const InvalidCastError&) {
        // A decision paired with a config that lacks what it reads: the machine refuses it.
      }
    }
  }
  return 0;
}
