/*
 * Answers, for one transition and one frame, whether it holds. Each decision compares a limit from
 * the config taken earlier in TryInitConfig with live values from the player tracker, the decision
 * inputs or the state statistics. A missing component or config gives false, so the NPC stays
 * where it is instead of failing. The cast decisions share two helpers that compare the times of a
 * state's cast record. Apart from the random roll, the decisions keep nothing between frames here.
 */
#include "client/ai/npc/npc_decisions.h"

#include "client/ai/npc/decision_inputs.h"
#include "client/ai/npc/player_tracker.h"
#include "client/ai/npc/state_controller_components.h"
#include "client/ai/npc/states_runtime_statistics.h"
#include "client/character/player_controller.h"

namespace cairn {

namespace {

// This and Inputs may return null, so each caller tests the result before using it.
const PlayerTracker* Tracker(const StateControllerComponents& c) { return c.PlayerTracker; }
IDecisionInputs* Inputs(const StateControllerComponents& c) { return c.DecisionInputs; }

// The cooldown test on the target's cast record, with the time since its last cast.
bool CooldownOver(const StateControllerComponents& c, const IReadonlyCastStateInfo* record, float cooldown,
                  bool fromStart, float timeFromLastCast) {
  // No record means no answer about the cooldown, so the transition is held back.
  if (record == nullptr) return false;
  // A negative enter time marks a state not entered yet. Without fromStart it is free at once;
  // with it, the cooldown counts from the start of the attack, so a cooldown of 5 opens once 5
  // seconds have passed.
  if (record->LastEnterTime() < 0.0f) {
    if (!fromStart) return true;
    const IDecisionInputs* inputs = Inputs(c);
    if (inputs != nullptr && inputs->TimeFromAttackStart() >= cooldown) return true;
  }
  // The last visit finished its cast.
  if (!(record->LastEnterTime() < record->LastCastFinishTime())) return false;
  // Strictly longer, unlike the test from the attack start: entered at 10, cast at 11 and finished
  // at 12 with a cooldown of 5, the state is still closed at 16 and open just after.
  return timeFromLastCast > cooldown;
}

// Since the state was last entered a cast started, was cast and finished.
bool CastDone(const IReadonlyCastStateInfo* record) {
  if (record == nullptr) return false;
  // The order of times ties the cast to the current visit: entered at 10, started at 10, cast at
  // 10.4 and finished at 11 is done, while a finish at 9 belongs to an earlier visit. Start and
  // cast may share one moment, but the finish must come later than the entry.
  return record->LastEnterTime() < record->LastCastFinishTime() &&
         record->LastEnterTime() <= record->LastCastStartTime() && record->LastCastStartTime() <= record->LastCastTime();
}

}  // namespace

bool PlayerNearDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (_config == nullptr || Tracker(c) == nullptr) return false;
  // With a MinDistance of 5, a player at exactly 5 gives 0, which holds for entering and not for
  // leaving, so the two directions never both hold at the same distance.
  const float d = Tracker(c)->ToPlayerDistance() - _config->MinDistance();
  return _reversed ? d > 0.0f : d <= 0.0f;
}

bool PlayerInDistanceRangeDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (_config == nullptr || Tracker(c) == nullptr) return false;
  const engine::Vector2 range = _config->Range();
  const float distance = Tracker(c)->ToPlayerDistance();
  return range.x <= distance && distance <= range.y;
}

bool PlayerNearMinDistanceRangeDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (_config == nullptr || Tracker(c) == nullptr) return false;
  // Strictly below the minimum, so a player standing exactly on it still counts as in range.
  return Tracker(c)->ToPlayerDistance() < _config->Range().x;
}

bool HPLowerDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (_config == nullptr || Inputs(c) == nullptr) return false;
  return Inputs(c)->Body().GetHealthRate() <= _config->HPThreshold();
}

bool NotFullHPDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  // The margin below 1 keeps a tiny shortfall from counting as a wound: a rate of 0.9995 is taken
  // as full.
  return Inputs(c) != nullptr && Inputs(c)->Body().GetHealthRate() <= 0.999f;
}

bool IsStunDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  return Inputs(c) != nullptr && Inputs(c)->Body().InStun();
}

bool IsDeadDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  return Inputs(c) != nullptr && Inputs(c)->Body().IsDead();
}

bool IsDeadFromStartDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  return Inputs(c) != nullptr && Inputs(c)->Body().IsDeadFromStart();
}

bool CastCooldownTimeFinished::Decide(StateControllerComponents& c, IState&, IState& to) {
  // Tested before the record is asked for, since a target that cannot cast has no last cast to
  // time.
  const auto* castable = dynamic_cast<const ICastableState*>(&to);
  if (_config == nullptr || castable == nullptr || c.StateStatistics == nullptr) return false;
  const StatesRuntimeStatistics& stats = *c.StateStatistics;
  return CooldownOver(c, stats.GetCastStateInfo(to), _config->CooldownTime(), _config->FromStart(),
                      stats.GetTimeFromLastCast(*castable));
}

bool CooldownTimeFinished::Decide(StateControllerComponents& c, IState&, IState& to) {
  if (_config == nullptr || c.StateStatistics == nullptr) return false;
  const StatesRuntimeStatistics& stats = *c.StateStatistics;
  const IReadonlyCastStateInfo* record = stats.GetCastStateInfo(to);
  // The 0 is only a filler for a missing record, which CooldownOver rejects before it looks at the
  // time.
  const float sinceCast = record != nullptr ? stats.GetTimeFrom(record->LastCastTime()) : 0.0f;
  return CooldownOver(c, record, _config->CooldownTime, _config->FromStart, sinceCast);
}

bool IsFinishedByTime::Decide(StateControllerComponents& c, IState& from, IState&) {
  if (_config == nullptr || c.StateStatistics == nullptr) return false;
  // A Limit of 3 still holds the state at exactly 3 seconds and releases it just after.
  return _config->Limit() > 0.0f && c.StateStatistics->GetStateProgressTime(from) > _config->Limit();
}

bool CastIsFinished::Decide(StateControllerComponents& c, IState& from, IState&) {
  if (dynamic_cast<const ICastableState*>(&from) == nullptr || c.StateStatistics == nullptr) return false;
  return CastDone(c.StateStatistics->GetCastStateInfo(from));
}

bool CastFinished::Decide(StateControllerComponents& c, IState& from, IState&) {
  return c.StateStatistics != nullptr && CastDone(c.StateStatistics->GetCastStateInfo(from));
}

bool TargetReachedDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  return Inputs(c) != nullptr && Inputs(c)->TargetReached();
}

bool IsStuckDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (_config == nullptr || Inputs(c) == nullptr) return false;
  return Inputs(c)->StuckTime() > _config->MaxStuckTime();
}

bool LosingPlayerDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (_config == nullptr || Tracker(c) == nullptr) return false;
  // The first test is needed because a LoosingTime of 0 would otherwise let go of the player after
  // the shortest loss of sight.
  return _config->LoosingTime() > 0.0f && Tracker(c)->PlayerLostTime() > _config->LoosingTime();
}

bool FindPlayerDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  if (Tracker(c) != nullptr && (Tracker(c)->IsPlayerInVision() || Tracker(c)->IsPlayerInHearingZone())) return true;
  // Asked even without a tracker, so the group can draw in an NPC that has not noticed the player
  // itself.
  return Inputs(c) != nullptr && Inputs(c)->GroupNeedsAggression();
}

bool DeadPlayerDecision::Decide(StateControllerComponents& c, IState&, IState&) {
  const PlayerController* player = Tracker(c) != nullptr ? Tracker(c)->Player() : nullptr;
  // An absent player is not a dead one: without a tracker or a player the answer is false.
  return player != nullptr && player->IsDead();
}

bool ByChanceAfterDamageDecision::Decide(StateControllerComponents& c, IState& from, IState&) {
  IDecisionInputs* inputs = Inputs(c);
  if (_config == nullptr || inputs == nullptr || c.StateStatistics == nullptr) return false;
  if (!inputs->NowInLoopAttack() || inputs->AttackInProcess()) return false;
  if (!inputs->IsCorrectTimeAfterAttack()) return false;
  const IReadonlyStateInfo* source = c.StateStatistics->GetBaseStateInfo(from);
  if (source == nullptr) return false;
  const float damaged = inputs->LastDamageTime();
  // A hit at the very moment of entry does not count, while one at the moment of the previous
  // action does. Entered at 10 with the last action at 12, a hit at 12 passes and one at 11 does
  // not.
  if (!(damaged > source->LastEnterTime() && damaged >= inputs->PreviousActionTime())) return false;
  // Rolled last, so no random value is drawn while another condition fails. The roll repeats on
  // each call, so the total chance grows with time: for even rolls from 0 to 1, a Chance of 0.1
  // succeeds within ten frames about 65 times in 100.
  return inputs->RandomValue() <= _config->Chance();
}

bool AfterDamageDecision::Decide(StateControllerComponents& c, IState& from, IState&) {
  if (Inputs(c) == nullptr || c.StateStatistics == nullptr) return false;
  const IReadonlyStateInfo* source = c.StateStatistics->GetBaseStateInfo(from);
  // Strictly later than the entry, so the hit that led into the state does not also lead out of it
  // when both carry the same time.
  return source != nullptr && Inputs(c)->LastDamageTime() > source->LastEnterTime();
}

}  // namespace cairn
