#pragma once
// The decisions an NPC template pairs with its transitions, each with the config it reads: the
// target's (the state about to be entered says when), or the source's for the reversed ones
// (the state being left says when). A decision whose config, or whose NPC component, is missing
// never holds.
//
// Distances are to the player, times on the NPC's AI clock. Cast records are the statistics'.

#include "client/ai/npc/npc_decision.h"
#include "client/ai/npc/state_data.h"

namespace cairn {

class EmptyDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents&, IState&, IState&) override { return true; }
};

// Into a state: the player within its MinDistance; out of one (reversed): beyond it.
class PlayerNearDecision final : public ReversibleDecision<IFromPlayerConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The player within the target's Range, both ends included.
class PlayerInDistanceRangeDecision final : public FSMDecision<IDistanceRangeConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The player nearer than the source's minimum Range.
class PlayerNearMinDistanceRangeDecision final : public ReversedDecision<IDistanceRangeConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The body's health rate at or below the target's threshold.
class HPLowerDecision final : public FSMDecision<IHPThresholdConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The body's health rate at or below 0.999.
class NotFullHPDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

class IsStunDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

class IsDeadDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

class IsDeadFromStartDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The target's cooldown since its last cast is over (a target that is no cast state: never).
class CastCooldownTimeFinished final : public FSMDecision<ICooldownTimedConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// As CastCooldownTimeFinished, with the cooldown of the target's composed config; the target
// must have a cast record (InvalidCastError for a plain one).
class CooldownTimeFinished final : public DataDecision<CooldownData> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The source has held longer than its Limit; a Limit of 0 or less never ends it.
class IsFinishedByTime final : public ReversedDecision<ITimeLimitedConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// Since the source (a cast state) was entered a cast started, was cast and finished.
class CastIsFinished final : public ReversedDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// As CastIsFinished on the source's own record (InvalidCastError for a plain one).
class CastFinished final : public Decision {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

class TargetReachedDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// Stuck longer than the source's MaxStuckTime.
class IsStuckDecision final : public ReversedDecision<IFreeMovingConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The player lost longer than the source's LoosingTime; 0 or less never.
class LosingPlayerDecision final : public ReversedDecision<IPlayerLoosingConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The player seen or heard, or the NPC's group wanting a fight.
class FindPlayerDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// The player is there and dead.
class DeadPlayerDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// Hit while looping attacks between two blows, since the source was entered and since the last
// action: then by the target's Chance, rolled once per frame the rest holds.
class ByChanceAfterDamageDecision final : public FSMDecision<IChanceConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

// Damaged since the source was entered.
class AfterDamageDecision final : public FSMDecision<IStateConfig> {
 public:
  bool Decide(StateControllerComponents& components, IState& from, IState& to) override;
};

}  // namespace cairn
