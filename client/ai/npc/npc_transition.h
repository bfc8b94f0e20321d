#pragma once
// A transition of the NPC machine: its target state and the decision that says when to go there.
// It never fires out of a state that blocks leaving or into one that blocks entering.
//
// The states are owned by the NPC's state list; a transition only names them.

#include <memory>

#include "client/ai/npc/npc_state.h"

namespace cairn {

class IDecision;

class FSMTransition final : public ITransition {
 public:
  FSMTransition(IState* from, IState* to, std::unique_ptr<IDecision> decision);
  ~FSMTransition() override;

  IState* To() const override { return _toState; }
  bool Setup(IState& from) override;
  bool Process(StateControllerComponents& components) override;
  const IDecision& Decision() const { return *_decision; }

 private:
  IState* _fromState;
  IState* _toState;
  std::unique_ptr<IDecision> _decision;
};

}  // namespace cairn
