/*
 * Works out the phase of a cast cycle by comparing recorded moments, and steps castable states
 * through it. No phase is stored: each query reads the statistics afresh, so a step recorded
 * earlier in a frame is seen by the checks after it. The two drivers call the state and record
 * what happened, one of them leaving the casts to be recorded when the attack lands. Hooks on the
 * attack handler do that late work, and the last functions pass control to a composed state's cast
 * processor instead.
 */
#include "client/ai/npc/cast_cycle.h"

#include <functional>
#include <memory>
#include <utility>

#include "client/ai/npc/attack_handler.h"
#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/processor_interfaces.h"
#include "client/ai/npc/state_data.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"

namespace cairn {

namespace {

// A copy of the record's moments for one query; InRow is the number of casts counted in this
// cycle.
struct CycleTimes {
  float Enter, Start, Cast, Finish;
  int InRow;
};

// The state's cycle, when it has a cast record and a castable config.
bool Read(const StatesRuntimeStatistics& statistics, const ICastableState& state, CycleTimes& times,
          const ICastableConfig*& config) {
  // Casting a null pointer yields null, so a state without a record and one whose record is not a
  // cast record both end in false.
  const auto* info = dynamic_cast<const IReadonlyCastStateInfo*>(statistics.GetBaseStateInfo(state));
  config = state.Config();
  if (info == nullptr || config == nullptr) return false;
  times = {info->LastEnterTime(), info->LastCastStartTime(), info->LastCastTime(), info->LastCastFinishTime(),
           info->CastTimesInRow()};
  return true;
}

// Cast at least once in this entry and not finished.
bool InCycle(const CycleTimes& t) { return t.Enter >= t.Finish && t.Enter <= t.Start && t.Start <= t.Cast; }

}  // namespace

// Entering at the very moment of the last finish still counts as a new entry, hence the >=. The
// other two comparisons are strict: a start recorded at the moment of entry already ends the
// waiting.
bool CastStatisticsExtensions::IsWaitingCast(const StatesRuntimeStatistics& statistics, const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && t.Enter >= t.Finish && t.Enter > t.Start && t.Enter > t.Cast;
}

// For example, entered at 10 and started at 10, with the last cast at 7 and the last finish at 8:
// the cast belongs to an earlier entry, so this one has started but not cast.
bool CastStatisticsExtensions::IsStartingCast(const StatesRuntimeStatistics& statistics, const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && t.Enter > t.Finish && t.Enter > t.Cast && t.Enter <= t.Start;
}

// With Amount 3, entry and start at 10, a cast at 12 and the last finish at 4, two counted casts
// mean casting; the third turns it into finishing.
bool CastStatisticsExtensions::IsCasting(const StatesRuntimeStatistics& statistics, const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && t.InRow < config->Amount() && InCycle(t);
}

bool CastStatisticsExtensions::IsFinishingCast(const StatesRuntimeStatistics& statistics, const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && t.InRow >= config->Amount() && InCycle(t);
}

// Checks only the time, not the phase, so it has to be paired with IsStartingCast. With a start at
// 10 and a DelayBefore of 0.5 it holds from 10.5 on, the limit included.
bool CastStatisticsExtensions::HasWaitedEnoughFromStart(const StatesRuntimeStatistics& statistics,
                                                        const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && config->DelayBefore() <= statistics.GetTimeFrom(t.Start);
}

bool CastStatisticsExtensions::HasWaitedEnoughBetween(const StatesRuntimeStatistics& statistics,
                                                      const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && config->DelayBetween() <= statistics.GetTimeFrom(t.Cast);
}

// Measured from the last cast, like the delay between casts; the cast count tells which of the two
// applies.
bool CastStatisticsExtensions::HasWaitedEnoughToFinish(const StatesRuntimeStatistics& statistics,
                                                       const ICastableState& state) {
  CycleTimes t{};
  const ICastableConfig* config = nullptr;
  return Read(statistics, state, t, config) && config->DelayAfter() <= statistics.GetTimeFrom(t.Cast);
}

void CastStatisticsExtensions::ForceUpdateFinishCastTime(StatesRuntimeStatistics& statistics,
                                                         const ICastableState& state) {
  const auto* info = dynamic_cast<const IReadonlyCastStateInfo*>(statistics.GetBaseStateInfo(state));
  // An entry that never started a cast is marked as finished too. One already finished keeps its
  // time, since its finish is not earlier than its entry.
  if (info != nullptr && info->LastEnterTime() > info->LastCastFinishTime()) statistics.UpdateFinishCastTime(state);
}

// With Amount 2, DelayBefore 0.5, DelayBetween 1 and DelayAfter 0.25, a start at 10 gives casts at
// 10.5 and 11.5 and the finish at 11.75, each on the first frame at or after that moment.
void CastableExtensions::HandleCastWithTimeBefore(ICastableState& state, StatesRuntimeStatistics& statistics) {
  using namespace CastStatisticsExtensions;
  if (state.CanStartCast() && IsWaitingCast(statistics, state)) {
    state.StartCast();
    statistics.UpdateStartCastTime(state);
  }
  // The first cast waits from the start, later ones from the previous cast. There is one cast per
  // call at most, so a long frame does not catch up on missed ones.
  const bool due = (IsStartingCast(statistics, state) && HasWaitedEnoughFromStart(statistics, state)) ||
                   (IsCasting(statistics, state) && HasWaitedEnoughBetween(statistics, state));
  // A refusal here only delays the cast: nothing is recorded, so it stays due on the next frame.
  if (due && state.CanCast()) {
    state.Cast();
    statistics.UpdateCastTime(state);
  }
  if (state.CanFinishCast() && IsFinishingCast(statistics, state) && HasWaitedEnoughToFinish(statistics, state)) {
    state.FinishCast();
    statistics.UpdateFinishCastTime(state);
  }
}

void CastableExtensions::HandleCastFlow(ICastableState& state, StatesRuntimeStatistics& statistics) {
  using namespace CastStatisticsExtensions;
  if (state.CanStartCast() && IsWaitingCast(statistics, state)) {
    // Recorded before the calls, so the state is already out of the waiting phase while StartCast
    // and the first Cast run.
    statistics.UpdateStartCastTime(state);
    state.StartCast();
    state.Cast();
  }
  // Nothing is recorded here, so these conditions stay true until the attack lands; CanCast has to
  // hold back repeated calls meanwhile.
  if (state.CanCast() && IsCasting(statistics, state) && HasWaitedEnoughBetween(statistics, state)) state.Cast();
  if (state.CanFinishCast() && IsFinishingCast(statistics, state) && HasWaitedEnoughToFinish(statistics, state)) {
    state.FinishCast();
    statistics.UpdateFinishCastTime(state);
  }
}

void CastableExtensions::UpdateOnNextAttack(const ICastableState& state, StateControllerComponents& components,
                                            bool silent) {
  AttackHandler* attack = components.AttackHandler;
  StatesRuntimeStatistics* statistics = components.StateStatistics;
  if (attack == nullptr || statistics == nullptr) return;
  // A state the machine owns may be gone by the time the attack lands: then nothing is recorded.
  const IState* recorded = &state;
  // A weak pointer, so the pending hook does not keep the state alive.
  std::weak_ptr<const IState> owner = state.weak_from_this();
  // Tells a state that no shared pointer owns from one that has been destroyed, as both give an
  // expired pointer. An unowned state must outlive the hook.
  const bool owned = !owner.expired();
  // The earlier hook is moved into the new one, so several requests before one attack form a chain
  // that runs oldest first.
  std::function<void()> before = std::move(attack->AttackActionProceed);
  attack->AttackActionProceed = [before = std::move(before), recorded, owner, owned, statistics, silent] {
    if (before) before();
    // Checked after the earlier hooks, so a state destroyed by one of them is noticed as well.
    if (owned && owner.expired()) return;
    statistics->UpdateCastTime(*recorded, silent);
  };
}

namespace {

// Null when the state keeps no processor for its cast data or the one it keeps does not drive
// casts; the callers then do nothing.
ICastProcessor* CastProcessorOf(ICastState& state) {
  return dynamic_cast<ICastProcessor*>(state.ConfigProcessors().GetDataProcessor<ICastData>());
}

}  // namespace

void CastableExtensions::TryCastOnNextAttackProcess(ICastState& state) {
  AttackHandler* attack = state.Components().AttackHandler;
  if (attack == nullptr || CastProcessorOf(state) == nullptr) return;
  // The state (and with it its processor) may be gone by the time the attack lands.
  ICastState* casting = &state;
  std::weak_ptr<const IState> owner = state.weak_from_this();
  const bool owned = !owner.expired();
  std::function<void()> before = std::move(attack->AttackActionProceed);
  attack->AttackActionProceed = [before = std::move(before), casting, owner, owned] {
    if (before) before();
    if (owned && owner.expired()) return;
    // Looked up again when the attack lands, as the processor found while arming may have been
    // replaced.
    if (ICastProcessor* processor = CastProcessorOf(*casting)) processor->TryCast();
  };
}

void CastableExtensions::HandleCasting(ICastState& state) {
  if (ICastProcessor* processor = CastProcessorOf(state)) processor->Update();
}

// Has to run before HandleCasting has any effect: a processor not yet bound to a state skips its
// update.
void CastableExtensions::SetupCast(ICastState& state) {
  if (ICastProcessor* processor = CastProcessorOf(state)) processor->SetupState(state);
}

void CastableExtensions::TryCompleteCast(ICastState& state) {
  if (ICastProcessor* processor = CastProcessorOf(state)) processor->ForceComplete();
}

}  // namespace cairn
