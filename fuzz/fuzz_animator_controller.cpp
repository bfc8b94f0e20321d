// Reads arbitrary bytes as an animator controller document, as a rig's controller data is read.
// Any input is either refused with AnimatorControllerError or built into a controller whose every
// resolved index (default states, destinations, parameters, clips, machines) lies in range;
// anything else (another exception, a crash, an index out of range) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/animation/animator_controller_json.h"

namespace {

using cairn::engine::AnimatorController;

bool InRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

bool Resolved(const AnimatorController::Layer& layer, const AnimatorController& c) {
  const auto transition = [&](const AnimatorController::Transition& t) {
    if (!InRange(t.Destination, layer.States.size())) return false;
    for (const auto& condition : t.Conditions) {
      if (!InRange(condition.Parameter, c.Parameters().size())) return false;
    }
    return true;
  };
  if (layer.Machines.empty() || layer.Machines.front().Parent != -1) return false;
  for (std::size_t m = 0; m < layer.Machines.size(); ++m) {
    const auto& machine = layer.Machines[m];
    if (!InRange(machine.DefaultState, layer.States.size())) return false;
    if (m > 0 && !(machine.Parent >= 0 && static_cast<std::size_t>(machine.Parent) < m)) return false;
  }
  for (const auto& s : layer.States) {
    if (!InRange(s.Machine, layer.Machines.size())) return false;
    if (s.Clip != -1 && !InRange(s.Clip, c.Clips().size())) return false;
    if (s.SpeedParameter != -1 && !InRange(s.SpeedParameter, c.Parameters().size())) return false;
    for (const auto& t : s.Transitions) {
      if (!transition(t)) return false;
    }
  }
  for (const auto& t : layer.AnyState) {
    if (!transition(t)) return false;
  }
  return true;
}

class NoHook final : public cairn::engine::StateHook {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StateHookCatalog hooks{MakeHookFactory<NoHook>("AttackHook"), MakeHookFactory<NoHook>("swing")};
  ControllerPtr controller;
  try {
    controller = ReadAnimatorController(text, hooks);
  } catch (const AnimatorControllerError&) {
    return 0;
  }
  if (controller->Layers().empty()) std::abort();
  for (const auto& layer : controller->Layers()) {
    if (!Resolved(layer, *controller)) std::abort();
  }
  return 0;
}
