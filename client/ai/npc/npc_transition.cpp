/*
 * Setup binds the source state and lets the decision check both states' configs; Process consults
 * that decision once neither state blocks the move.
 */
#include "client/ai/npc/npc_transition.h"

#include <utility>

#include "client/ai/npc/npc_decision.h"
#include "core/commands/command_errors.h"

namespace cairn {

FSMTransition::FSMTransition(IState* from, IState* to, std::unique_ptr<IDecision> decision)
    : _fromState(from), _toState(to), _decision(std::move(decision)) {}

FSMTransition::~FSMTransition() = default;

bool FSMTransition::Setup(IState& from) {
  _fromState = &from;
  try {
    return _decision->TryInitConfig(from.StateConfig(), _toState->StateConfig());
  } catch (const InvalidCastError& e) {
    // The target's name goes in front so the message tells which transition's configs did not fit.
    throw InvalidCastError("the transition to " + _toState->StateName() + ": " + e.what());
  }
}

bool FSMTransition::Process(StateControllerComponents& components) {
  if (_fromState->BlockOut() || _toState->BlockIn()) return false;
  return _decision->Decide(components, *_fromState, *_toState);
}

}  // namespace cairn
