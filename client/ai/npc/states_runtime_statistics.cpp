#include "client/ai/npc/states_runtime_statistics.h"

#include <algorithm>
#include <string>

#include "core/commands/command_errors.h"

namespace cairn {

StatesRuntimeStatistics::StatesRuntimeStatistics(IStatesHandler& statesHandler, IAITimer& timer)
    : _statesHandler(&statesHandler), _timer(&timer) {
  _enterConnection = statesHandler.EnterStateEvent().Add([this](IState& state) { RecordEntry(state); });
  _initConnection = statesHandler.InitStateEvent().Add([this](IState& state) { CreateRecord(state); });
}

StatesRuntimeStatistics::~StatesRuntimeStatistics() {
  _statesHandler->EnterStateEvent().Remove(_enterConnection);
  _statesHandler->InitStateEvent().Remove(_initConnection);
  for (Record& record : _statistics) Unsubscribe(record);
}

void StatesRuntimeStatistics::Unsubscribe(Record& record) {
  const std::shared_ptr<IState> owner = record.CastState.lock();
  auto* castState = dynamic_cast<ICastState*>(owner.get());
  if (castState == nullptr || record.Subscriptions.size() != 3) return;
  castState->StartCastEvent().Remove(record.Subscriptions[0]);
  castState->CastEvent().Remove(record.Subscriptions[1]);
  castState->CompleteCastEvent().Remove(record.Subscriptions[2]);
  record.Subscriptions.clear();
}

void StatesRuntimeStatistics::CreateRecord(IState& state) {
  const auto earlier = std::find_if(_statistics.begin(), _statistics.end(),
                                    [&](const Record& r) { return r.Info->State == &state; });
  if (earlier != _statistics.end()) {
    Unsubscribe(*earlier);
    _statistics.erase(earlier);
  }
  Record record;
  if (auto* castState = dynamic_cast<ICastState*>(&state)) {
    record.Info = std::make_unique<CastStateInfo>(state);
    record.CastState = state.weak_from_this();
    record.Subscriptions = {
        castState->StartCastEvent().Add([this](IState& s) { UpdateStartCastTime(s); }),
        castState->CastEvent().Add([this](IState& s) { UpdateCastTime(s, false); }),
        castState->CompleteCastEvent().Add([this](IState& s) { UpdateFinishCastTime(s); }),
    };
  } else if (dynamic_cast<ICastableState*>(&state) != nullptr) {
    record.Info = std::make_unique<CastStateInfo>(state);
  } else {
    record.Info = std::make_unique<StateInfo>(state);
  }
  _statistics.push_back(std::move(record));
}

void StatesRuntimeStatistics::RecordEntry(IState& state) {
  if (StateInfo* info = GetStateInfo(state)) {
    info->_lastEnterTime = _timer->CurrentTime();
    info->_progressTime = 0.0f;
  }
}

void StatesRuntimeStatistics::Update(float deltaTime) {
  if (!IsActivated()) return;
  if (IState* current = _statesHandler->CurrentState()) {
    if (StateInfo* info = GetStateInfo(*current)) info->_progressTime += deltaTime;
  }
}

StateInfo* StatesRuntimeStatistics::GetStateInfo(const IState& state) const {
  for (const Record& record : _statistics) {
    if (record.Info->State == &state) return record.Info.get();
  }
  return nullptr;
}

CastStateInfo* StatesRuntimeStatistics::CastRecord(const IState& state) const {
  return dynamic_cast<CastStateInfo*>(GetStateInfo(state));
}

const IReadonlyCastStateInfo* StatesRuntimeStatistics::GetCastStateInfo(const IState& state) const {
  StateInfo* info = GetStateInfo(state);
  if (info == nullptr) return nullptr;
  auto* cast = dynamic_cast<CastStateInfo*>(info);
  if (cast == nullptr) {
    throw InvalidCastError("The state " + state.StateName() +
                           " has no cast record: only cast states have one");
  }
  return cast;
}

float StatesRuntimeStatistics::GetStateProgressTime(const IState& state) const {
  const StateInfo* info = GetStateInfo(state);
  return info != nullptr ? info->_progressTime : 0.0f;
}

float StatesRuntimeStatistics::GetTimeFromLastCast(const ICastableState& state) const {
  const CastStateInfo* info = CastRecord(state);
  return info != nullptr ? GetTimeFrom(info->_lastCastTime) : 0.0f;
}

float StatesRuntimeStatistics::GetTimeFromLastStartCast(const ICastableState& state) const {
  const CastStateInfo* info = CastRecord(state);
  return info != nullptr ? GetTimeFrom(info->_lastCastStartTime) : 0.0f;
}

void StatesRuntimeStatistics::UpdateCastTime(const IState& state, bool silent) {
  CastStateInfo* info = CastRecord(state);
  if (info == nullptr) return;
  info->_lastCastTime = _timer->CurrentTime();
  if (!silent) {
    ++info->_castTimes;
    ++info->_castTimesInRow;
  }
}

void StatesRuntimeStatistics::UpdateStartCastTime(const IState& state) {
  CastStateInfo* info = CastRecord(state);
  if (info == nullptr) return;
  info->_castTimesInRow = 0;
  info->_lastCastStartTime = _timer->CurrentTime();
}

void StatesRuntimeStatistics::UpdateFinishCastTime(const IState& state) {
  CastStateInfo* info = CastRecord(state);
  if (info == nullptr) return;
  info->_lastCastFinishTime = _timer->CurrentTime();
}

}  // namespace cairn
