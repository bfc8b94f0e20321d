/*
 * Drives a composed state's cast cycle from the config data: SetupState binds the processor to a
 * state and its cast record, Update starts and completes the cycle, and TryCast makes the cast at
 * the attack event. The processors only read the record, so a phase moves on once the state's own
 * calls have led to new times in it.
 */
#include <algorithm>

#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"

namespace cairn {

bool CastDataHelpers::IsWaitingCast(const IReadonlyCastStateInfo& info) {
  const float entered = info.LastEnterTime();
  return entered >= info.LastCastFinishTime() && entered > info.LastCastStartTime() && entered > info.LastCastTime();
}

// True from the first cast on, whatever the number of casts; the multiple-cast processor adds the
// count itself.
bool CastDataHelpers::IsFinishingCast(const IReadonlyCastStateInfo& info) {
  const float entered = info.LastEnterTime();
  return entered >= info.LastCastFinishTime() && entered <= info.LastCastStartTime() &&
         info.LastCastStartTime() <= info.LastCastTime();
}

template <class TData>
void CastProcessorBase<TData>::SetupState(ICastState& state) {
  _state = &state;
  _statistics = state.Components().StateStatistics;
  // Without statistics there is no record, and the null has to be caught before the record is
  // read.
  _info = _statistics != nullptr ? _statistics->GetCastStateInfo(state) : nullptr;
}

template <class TData>
void CastProcessorBase<TData>::ForceComplete() {
  // While waiting nothing has started, so there is nothing to complete.
  if (!Bound() || CastDataHelpers::IsWaitingCast(*_info)) return;
  // Does not ask CanCompleteCast, as the state is being left anyway. A cycle already finished is
  // not completed twice.
  if (_info->LastEnterTime() > _info->LastCastFinishTime()) _state->CompleteCast();
}

template <class TData>
void CastProcessorBase<TData>::StartWhenDue() {
  // DelayBefore runs from the entry here, so the start itself is held back.
  if (CastDataHelpers::IsWaitingCast(*_info) && TimeSince(_info->LastEnterTime()) >= this->_data->DelayBefore &&
      _state->CanStartCast()) {
    _state->StartCast();
  }
}

template <class TData>
float CastProcessorBase<TData>::TimeSince(float moment) const {
  return _statistics->GetTimeFrom(moment);
}

// The template bodies live in this file, so other files can link against these two data types
// only.
template class CastProcessorBase<CastData>;
template class CastProcessorBase<MultipleCastData>;

void CastDataProcessor::Update() {
  if (!Bound()) return;
  StartWhenDue();
  if (CastDataHelpers::IsFinishingCast(*_info) && TimeSince(_info->LastCastTime()) >= _data->DelayAfter &&
      _state->CanCompleteCast()) {
    _state->CompleteCast();
  }
}

// No phase check: the cast follows the attack event directly.
void CastDataProcessor::TryCast() {
  if (_state != nullptr) _state->Cast();
}

bool CastDataProcessor::IsFinished() const {
  if (_info == nullptr) return false;
  const float entered = _info->LastEnterTime();
  // Entered at 10, started at 10.5, cast at 11 and finished at 12 is finished; a new entry at 13
  // makes it false again.
  return entered < _info->LastCastFinishTime() && entered <= _info->LastCastStartTime() &&
         _info->LastCastStartTime() <= _info->LastCastTime();
}

// A row without casts could never be completed: completion follows a cast.
int MultipleCastDataProcessor::RowLength() const { return std::max(_data->Amount, 1); }

// Already true between the start and the first cast, which is when TryCast needs it.
bool MultipleCastDataProcessor::InCycle() const {
  const float entered = _info->LastEnterTime();
  return entered >= _info->LastCastFinishTime() && entered <= _info->LastCastStartTime();
}

void MultipleCastDataProcessor::Update() {
  if (!Bound()) return;
  StartWhenDue();
  // The first cast of the row comes at the attack event (TryCast); each further one here.
  if (CastDataHelpers::IsFinishingCast(*_info) && _info->CastTimesInRow() < RowLength() &&
      TimeSince(_info->LastCastTime()) >= _data->DelayBetween) {
    _state->Cast();
  }
  // With Amount 3, TryCast makes the first cast and the step above the other two; completion then
  // waits DelayAfter from the third.
  if (_info->CastTimesInRow() >= RowLength() && CastDataHelpers::IsFinishingCast(*_info) &&
      TimeSince(_info->LastCastTime()) >= _data->DelayAfter && _state->CanCompleteCast()) {
    _state->CompleteCast();
  }
}

// Only the row's first cast: the hook is armed once per start, and a second call must not
// break the spacing of the row.
void MultipleCastDataProcessor::TryCast() {
  if (Bound() && InCycle() && _info->CastTimesInRow() == 0) _state->Cast();
}

}  // namespace cairn
