#pragma once
// Records that describe an NPC's state machine by names and indices, for tools that write or
// read such descriptions; the running machine neither makes nor reads them.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cairn {

class IState;

struct StateDef {
  std::string Hash;
  std::string DataType;
  std::vector<StateDef> SubStates;
  std::map<std::string, std::vector<std::string>> Transitions;
};

struct StateMachineDef {
  std::string MobName;
  std::vector<StateDef> States;
  StateDef DeadState;
  StateDef StunState;
};

struct TransitionDef {
  int StateIndex = 0;
  std::vector<int> DecisionsIndices;
};

struct NewStateDef {
  std::shared_ptr<IState> State;
  std::vector<TransitionDef> Transitions;
};

}  // namespace cairn
