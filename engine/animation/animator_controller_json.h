#pragma once
// Animator controllers written as JSON, for rigs whose controllers are kept as data:
//
//   {"name": "Survivor",
//    "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Attack", "type": "trigger"}],
//    "clips": [{"name": "Attack", "length": 0.8, "events": [{"time": 0.4, "function": "SendEvent"}]}],
//    "layers": [{"name": "Base", "ikPass": true,
//                "machine": {"defaultState": "Idle",
//                            "states": [{"name": "Idle", "clip": "Idle", "loop": true,
//                                        "transitions": [{"to": "Attack", "duration": 0.1,
//                                                         "conditions": [{"parameter": "Attack", "mode": "if"}]}]}],
//                            "machines": [{"name": "Attack", "defaultState": "Swing", "hooks": ["AttackHook"], ...}]},
//                "anyState": [...]}]}
//
// Members: a parameter has "name", "type" (float, int, bool, trigger) and an optional "default"
// of its type; a clip "name", "length" and "events" ("time", "function", and optionally
// "float", "int", "string"); a state "name", and optionally "tag", "clip", "speed",
// "speedParameter", "loop", "hooks", "transitions"; a machine "defaultState", "states",
// "machines", "hooks" (and "name" below a layer); a transition "to", and optionally
// "conditions" ("parameter", "mode": if, ifNot, greater, less, equals, notEqual, "threshold"),
// "exitTime", "duration", "offset", "canTransitionToSelf". Hooks are named from the catalogue
// the reader is given. Any other member, a member given twice, a value of the wrong kind and a
// name that resolves to nothing are refused with AnimatorControllerError naming the place; so
// are a document larger than kMaxAnimatorControllerBytes and one nested deeper than 48 levels.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace cairn::engine {

// The hooks a document may name, each with how it is made.
using StateHookCatalog = std::vector<StateHookFactory>;

inline constexpr std::size_t kMaxAnimatorControllerBytes = 4u << 20;

AnimatorControllerDefinition ReadAnimatorControllerDefinition(std::string_view text, const StateHookCatalog& hooks);
// Reads and builds.
ControllerPtr ReadAnimatorController(std::string_view text, const StateHookCatalog& hooks);

}  // namespace cairn::engine
