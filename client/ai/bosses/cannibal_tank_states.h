#pragma once
// The cannibal tank's states, their settings and conditions, and the builder that makes them for
// its priority list. The tank idles until it knows of the player, then chases and strikes in
// melee; after a number of strikes it slams the ground around itself (a telegraphed hit on
// everything within its radius) at most once per cooldown, and once its health is low enough
// it roars itself into a rage of temporary effects, once in its life. Dead is final.
//
//   cannibal_tank::StatesBuilder builder(config);
//   new_ai::StateMachineController controller(tank, {CastRage, GroundAttack, MeleeAttack, Idle, Dead}, builder);
//
// Every hit is the body's melee attacker's: the logic resolves what reaches the player.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "client/ai/bosses/new_ai.h"
#include "engine/math/vector.h"

namespace cairn {

class SimpleAttacker;

namespace cannibal_tank {

using new_ai::AIStateType;

struct IdleStateConfig : new_ai::AIStateConfig {};
struct MeleeAttackStateConfig : new_ai::AIStateConfig {};
struct DeadStateConfig : new_ai::AIStateConfig {};
struct GroundAttackStateConfig : new_ai::AIStateConfig {
  int StrikeThreshold = 0;     // melee strikes before the slam
  float BeforeAttackTime = 0;  // seconds of wind-up before the slam animation starts
  int AttackRadius = 0;        // world units
  float AttackDamage = 0;      // physical damage of the slam
};
struct CastRageAttackStateConfig : new_ai::AIStateConfig {
  float HPThreshold = 0;  // health fraction at or below which the rage may come
  std::vector<std::string> EffectsIDs;
};

// The tank's settings, one record per state.
class CannibalTankAIConfig {
 public:
  IdleStateConfig _idle;
  MeleeAttackStateConfig _attack;
  DeadStateConfig _dead;
  GroundAttackStateConfig _groundAttack;
  CastRageAttackStateConfig _castRage;

  const IdleStateConfig& Idle() const { return _idle; }
  const MeleeAttackStateConfig& Attack() const { return _attack; }
  const DeadStateConfig& Dead() const { return _dead; }
  const GroundAttackStateConfig& GroundAttack() const { return _groundAttack; }
  const CastRageAttackStateConfig& CastRage() const { return _castRage; }
};

// The body's melee attacker; none when the template has none.
SimpleAttacker* TankAttacker(new_ai::IBot& bot);

class IdleState final : public new_ai::AIIdleState<IdleStateConfig> {
 public:
  using AIIdleState::AIIdleState;
};

class AttackState final : public new_ai::AIMeleeAttackState<MeleeAttackStateConfig> {
 public:
  using AIMeleeAttackState::AIMeleeAttackState;
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

class DeadState final : public new_ai::AIDeadState<DeadStateConfig> {
 public:
  using AIDeadState::AIDeadState;
  void Enter() override;
  void Exit() override;
};

class CastRageState final : public new_ai::AICastRageState<CastRageAttackStateConfig> {
 public:
  using AICastableState::AICastableState;
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void CastRage();

  bool _castStarted = false;
  bool _castCompleted = false;
  new_ai::IBot::Connection _castConnection = 0;
};

class GroundAttackState final : public new_ai::AIGroundAttackState<GroundAttackStateConfig> {
 public:
  static constexpr int CAST_RADIUS = 360;
  static constexpr float DISTANCE_OFFSET = 0.3f;

  using AICastableState::AICastableState;
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void ProcessAttack();

  bool _attackStarted = false;
  bool _attackCompleted = false;
  engine::Vector3 _startPosition;
  engine::Vector3 _startForward;
  float _timer = 0;
  new_ai::IBot::Connection _attackConnection = 0;
};

class IdleCondition final : public new_ai::AIStateCondition<IdleStateConfig> {
 public:
  using AIStateCondition::AIStateCondition;
  bool Check(new_ai::IBot& bot) override;
};

class AttackCondition final : public new_ai::AIStateCondition<MeleeAttackStateConfig> {
 public:
  using AIStateCondition::AIStateCondition;
  bool Check(new_ai::IBot& bot) override;
};

class GroundAttackCondition final : public new_ai::AIStateCondition<GroundAttackStateConfig> {
 public:
  using AIStateCondition::AIStateCondition;
  bool Check(new_ai::IBot& bot) override;
};

class CastRageCondition final : public new_ai::AIStateCondition<CastRageAttackStateConfig> {
 public:
  using AIStateCondition::AIStateCondition;
  bool Check(new_ai::IBot& bot) override;
};

class StatesBuilder final : public new_ai::IStatesBuilder {
 public:
  explicit StatesBuilder(std::shared_ptr<const CannibalTankAIConfig> config);
  std::shared_ptr<new_ai::BossState> CreateState(AIStateType type) override;
  std::shared_ptr<new_ai::IAIStateCondition> CreateCondition(AIStateType type) override;

 private:
  std::shared_ptr<const CannibalTankAIConfig> _config;
};

}  // namespace cannibal_tank
}  // namespace cairn
