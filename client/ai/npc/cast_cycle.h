#pragma once
// Where a castable state is in its cast cycle, read from its statistics on the AI clock, and the
// two drivers that step it through start, casts and finish once per frame.
//
// With E the state's last entry, S its last cast start, C its last cast, F its last finish and N
// the casts of this cycle: waiting (nothing of this entry started), starting (started, no cast
// yet), casting (cast, more to come), finishing (all Amount casts done, not finished). Every
// query is false for a state without a cast record.
//
//   void Update() override { CastableExtensions::HandleCastWithTimeBefore(*this, statistics); }
//
// Main thread only.

#include "client/ai/npc/npc_state.h"

namespace cairn {

class StatesRuntimeStatistics;

namespace CastStatisticsExtensions {
bool IsWaitingCast(const StatesRuntimeStatistics& statistics, const ICastableState& state);
bool IsStartingCast(const StatesRuntimeStatistics& statistics, const ICastableState& state);
bool IsCasting(const StatesRuntimeStatistics& statistics, const ICastableState& state);
bool IsFinishingCast(const StatesRuntimeStatistics& statistics, const ICastableState& state);
bool HasWaitedEnoughFromStart(const StatesRuntimeStatistics& statistics, const ICastableState& state);
bool HasWaitedEnoughBetween(const StatesRuntimeStatistics& statistics, const ICastableState& state);
bool HasWaitedEnoughToFinish(const StatesRuntimeStatistics& statistics, const ICastableState& state);
// An entry whose cycle has not finished counts as finished now: for states left mid-cast.
void ForceUpdateFinishCastTime(StatesRuntimeStatistics& statistics, const ICastableState& state);
}  // namespace CastStatisticsExtensions

namespace CastableExtensions {
// Start, then a cast after DelayBefore and every DelayBetween, then the finish DelayAfter after
// the last cast; each recorded as it happens, all three checked in this order every frame.
void HandleCastWithTimeBefore(ICastableState& state, StatesRuntimeStatistics& statistics);
// Start (with its first Cast), casts every DelayBetween, finish DelayAfter after the last cast.
// Casts are recorded by the state's Cast, when its attack lands (UpdateOnNextAttack).
void HandleCastFlow(ICastableState& state, StatesRuntimeStatistics& statistics);
// Records a cast of the state at the NPC's next attack or throw event (without counting it when
// silent); hooks set before run first.
void UpdateOnNextAttack(const ICastableState& state, StateControllerComponents& components, bool silent = false);

// The cast processor a composed state keeps for its cast record drives its cycle: TryCast at the
// NPC's next attack or throw event (hooks set before run first), Update every frame, SetupState
// on entry, ForceComplete on exit. Each does nothing for a state without one.
void TryCastOnNextAttackProcess(ICastState& state);
void HandleCasting(ICastState& state);
void SetupCast(ICastState& state);
void TryCompleteCast(ICastState& state);
}  // namespace CastableExtensions

}  // namespace cairn
