#pragma once
// The cannibal warchief's states (cannibal_warchief_ai.h runs them):
// - BossWaitState (Idle): stands until the boss hears the player;
// - BossAttackState (Attack): closes in one unit short of the player and swings in range,
//   breaking off into a special state whenever the choice finds one between two swings;
// - HeavyStrikeState: runs at the player, then winds up a cone cleave measured from where the
//   wind-up started; the blow lands at the cleave clip's event and bleeds the player it hit;
// - BattleRoarState: roars, buffs itself at the roar clip's event and, as it ends, queues one
//   add at each of the first AddsCount spawn points (shortest queue first);
// - BladeStormState: winds up, then chases the player, hitting it within reach once per tick;
// - BossDeadState (Dead): lies down and switches the agent, the body and the capsule off.
// Every hit reaches the player through its damage receiver, which hands it to the logic.
// Main thread only.

#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/signal.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn::cannibal_warchief {

using WarchiefState = FSM::FSMState<CannibalWarchiefAI, WarchiefStates>;

class BossWaitState final : public WarchiefState {
 public:
  WarchiefStates StateID() const override { return WarchiefStates::Idle; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  float _currentTime = 0;
};

class BossAttackState final : public WarchiefState {
 public:
  WarchiefStates StateID() const override { return WarchiefStates::Attack; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  engine::Vector3 _targetPos;
  float _currentTimer = 0;
};

class BossDeadState final : public WarchiefState {
 public:
  WarchiefStates StateID() const override { return WarchiefStates::Dead; }
  void Enter() override;
  void Exit() override;
};

class HeavyStrikeState final : public WarchiefState {
 public:
  static constexpr float kChaseStopDistance = 2.0f;
  static constexpr float kSampleDistance = 10.0f;

  WarchiefStates StateID() const override { return WarchiefStates::HeavyStrike; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // The cleave clip's blow.
  void ApplyCleave();

 private:
  void TakeStart();

  bool _castStarted = false;
  engine::Vector3 _lookPoint;
  engine::Vector3 _startPosition;
  engine::Vector3 _startForward;
  float _timer = 0;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage;
  engine::Signal<>::Connection _cleaveConnection = 0;
};

class BattleRoarState final : public WarchiefState {
 public:
  WarchiefStates StateID() const override { return WarchiefStates::BattleRoar; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // The roar clip's buff.
  void ApplyBuff();

 private:
  bool _isRoarPlayed = false;
  float _timer = 0;
  engine::Signal<>::Connection _buffConnection = 0;
};

class BladeStormState final : public WarchiefState {
 public:
  WarchiefStates StateID() const override { return WarchiefStates::BladeStorm; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  engine::Vector3 _targetPos;
  AttackInfo _attackInfo;
  float _tickTimer = 0;
  float _stateTimer = 0;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage;
};

}  // namespace cairn::cannibal_warchief
