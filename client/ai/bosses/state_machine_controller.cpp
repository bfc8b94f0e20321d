/*
 * Picks and enters a boss's states. Each frame UpdateState sets the clock and runs the current
 * state, which may call MoveToNextState to scan the conditions in list order. An entry, whether
 * scanned or forced, ends in ChangeTo, which stamps and counts it, moves the machine and raises
 * StateChanged. Castable states report back through UpdateCastTime, which moves their stamp to the
 * moment of the cast.
 */
#include "client/ai/bosses/state_machine_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/ai/bot/ai_states_asset.h"

namespace cairn::new_ai {

std::optional<AIStateType> ParseAIStateType(std::string_view name) {
  const std::optional<BotAllStates> state = ParseBotState(name);
  // Gas is 28, one past the last AIStateType, so it is turned away before the cast; ids 0 to 27
  // have the same numbers in both enums.
  if (!state.has_value() || *state == BotAllStates::Gas) return std::nullopt;
  return static_cast<AIStateType>(*state);
}

std::string AIStateTypeName(AIStateType type) {
  const auto value = static_cast<int32_t>(type);
  if (value < 0 || value > static_cast<int32_t>(AIStateType::GroundAttack)) return std::to_string(value);
  return BotStateName(static_cast<BotAllStates>(value));
}

StateMachineController::StateMachineController(IBot& bot, std::vector<AIStateType> states, IStatesBuilder& builder)
    : _states(std::move(states)), _bot(bot), _finiteStateMachine(&bot) {
  const bool withIdle = std::find(_states.begin(), _states.end(), AIStateType::Idle) != _states.end();
  // A list of {CastRage, Dead} has no Idle and so starts in Dead, its last entry.
  _defaultStateType = withIdle || _states.empty() ? AIStateType::Idle : _states.back();
  for (AIStateType type : _states) _statesInfos.push_back({type, builder.CreateCondition(type), 0.0f, 0});
  for (AIStateType type : _states) {
    std::shared_ptr<BossState> state = builder.CreateState(type);
    if (!state) continue;
    if (auto* castable = dynamic_cast<ICastable*>(state.get())) {
      castable->AddCastedListener([this](AIStateType casted) { UpdateCastTime(casted); });
    }
    _finiteStateMachine.RegisterState(std::move(state));
  }
  ForceChangeState(_defaultStateType);
}

void StateMachineController::UpdateState(float time) {
  // The clock goes first, so entries and casts made during this update are stamped with this
  // frame's time.
  _timer = time;
  _finiteStateMachine.Update();
}

bool StateMachineController::MoveToNextState() {
  if (!CheckNextState()) return false;
  ForceChangeState(_nextStateType);
  return true;
}

bool StateMachineController::CheckNextState() {
  for (const StateInfo& info : _statesInfos) {
    if (info.Condition && info.Condition->Check(_bot)) {
      _nextStateType = info.StateType;
      return true;
    }
  }
  return false;
}

void StateMachineController::ForceChangeState(AIStateType type) {
  if (StateInfo* info = InfoOf(type)) ChangeTo(*info);
}

void StateMachineController::ChangeTo(StateInfo& info) {
  info.LastCastTime = _timer;
  ++info.CastCount;
  const AIStateType type = info.StateType;
  _finiteStateMachine.ChangeState(type);
  StateChanged.Raise(_currentStateType, type);
  // Written after the signal, so a listener that reads CurrentStateType() still gets the previous
  // type.
  _currentStateType = type;
}

void StateMachineController::UpdateCastTime(AIStateType type) {
  // Moves the stamp without counting an entry: entered at 10 and cast at 12, the state reports 3
  // seconds at time 15, not 5.
  if (StateInfo* info = InfoOf(type)) info->LastCastTime = _timer;
}

int StateMachineController::GetStateCastCount(AIStateType type) const {
  const StateInfo* info = InfoOf(type);
  return info != nullptr ? info->CastCount : 0;
}

float StateMachineController::GetTimeFromLastCast(AIStateType type) const {
  const StateInfo* info = InfoOf(type);
  return info != nullptr ? _timer - info->LastCastTime : 0.0f;
}

StateInfo* StateMachineController::InfoOf(AIStateType type) {
  for (StateInfo& info : _statesInfos) {
    if (info.StateType == type) return &info;
  }
  return nullptr;
}

const StateInfo* StateMachineController::InfoOf(AIStateType type) const {
  return const_cast<StateMachineController*>(this)->InfoOf(type);
}

}  // namespace cairn::new_ai
