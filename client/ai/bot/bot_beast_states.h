#pragma once
// The skill states of melee beasts: four telegraphed area strikes on one pattern (the cleave,
// the tail strike, the giant punch and the tail prick), the bleeding bite (CastBleedingState),
// the leap (TigerJumpState), the charge with its debuffing bite (CastChargeAndBite) and the
// placeholder bite (CastBite). A strike walks up to the player, fills the red indicator over
// its cast time and, at the clip's event, hits the player in the sector frozen when the cast
// began. Without a player nothing is hit and nothing of the player is read. Main thread only.

#include <cstdint>

#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_combat_states.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/signal.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class EnemyConfig;

class BotAreaStrikeState : public BotAi::State {
 public:
  enum class Kind : int32_t { Cleave, TailStrike, GiantPunch, TailPrick };

  explicit BotAreaStrikeState(Kind kind) : _kind(kind) {}
  BotAllStates StateID() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // The clip's event: hits the player in the frozen sector, then ends the cast.
  void Strike();
  bool CastStarted() const { return _castStarted; }
  bool IsCastCompleted() const { return _isCastCompleted; }
  engine::Vector3 StartPosition() const { return _startPosition; }
  engine::Vector3 StartForward() const { return _startForward; }

 private:
  struct Settings;
  Settings Record() const;
  engine::Signal<>& StrikeEvent() const;
  void FreezeOrigin();

  Kind _kind;
  bool _castStarted = false;
  engine::Vector3 _lookPoint;
  engine::Vector3 _startPosition;
  engine::Vector3 _startForward;
  float _timer = 0;
  bool _isCastCompleted = false;
  float _afterCastTimer = 0;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage;
  engine::Signal<>::Connection _strikeConnection = 0;
};

class CastCleaveState final : public BotAreaStrikeState {
 public:
  CastCleaveState() : BotAreaStrikeState(Kind::Cleave) {}
};
class CastTailStrike final : public BotAreaStrikeState {
 public:
  CastTailStrike() : BotAreaStrikeState(Kind::TailStrike) {}
};
class CastGiantPunchState final : public BotAreaStrikeState {
 public:
  CastGiantPunchState() : BotAreaStrikeState(Kind::GiantPunch) {}
};
class CastTailPrickState final : public BotAreaStrikeState {
 public:
  CastTailPrickState() : BotAreaStrikeState(Kind::TailPrick) {}
};

class CastBleedingState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::CastBleeding; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void ApplyBleeding();

  bool _castStarted = false;
  engine::Vector3 _destinationPoint;
  engine::Signal<>::Connection _biteConnection = 0;
};

class TigerJumpState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::TigerJump; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  bool TryStartJump();
  engine::Vector3 GetJumpTargetPosition() const;
  bool HasJumpObstacle(engine::Vector3 endPoint) const;
  engine::Vector3 Destination() const { return _destinationPoint; }
  bool JumpStarted() const { return _jumpStarted; }
  bool IsCastCompleted() const { return _isCastCompleted; }

 private:
  void JumpProceed();
  void JumpMove();
  void EndJump();
  void ProcessAttack();

  engine::Vector3 _destinationPoint;
  bool _jumpStarted = false;
  float _oldAcceleration = 0;
  bool _isCastCompleted = false;
  float _afterCastTimer = 0;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage;
  AttackInfo _attack;
  engine::Signal<>::Connection _jumpConnection = 0;
};

class CastChargeAndBite final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::ChargeAndBite; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  const BotDebuffChance& Debuff() const { return _debuff; }

 private:
  engine::Vector3 _targetPos;
  const EnemyConfig* _currentBotConfig = nullptr;
  float _currentTimer = 0;
  BotDebuffChance _debuff;
  engine::Signal<>::Connection _biteConnection = 0;
};

// Listed for enemies whose bite is data only: it does nothing, and a bot in it stays until
// something else changes its state.
class CastBite final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::Bite; }
};

}  // namespace cairn
