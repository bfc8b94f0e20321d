#pragma once
// The states every ordinary bot goes through outside combat: waiting (BotWaitState, Idle),
// patrolling (BotPatrolState, Patrol), running back to its spawn area (BotRunbackState, Evade),
// being stunned (BotStunState, Stun) and being dead (BotDeadState, Dead). Each leaves for battle
// the same way when the player is seen or heard, and reads its record of the bot's settings.
// Movement goes through the navigation agent and the body's mover. Main thread only.

#include <memory>
#include <optional>

#include "client/ai/bot/bot_ai.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {

class NavMeshMobPositionGenerator;

// The bot's local forward speed of its agent, in [-1, 1].
float BotForwardInput(const BotAi& bot);
// Seen or heard: into battle, with every special attack's cooldown started.
bool BotLeavesForBattle(BotAi& bot);

class BotWaitState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::Idle; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  void OverrideLookAtTarget(engine::Transform* target);

 private:
  void Face();

  float _currentTime = 0;
  bool _lookAtTarget = false;
  engine::Ref<engine::Transform> _target;
};

class BotPatrolState final : public BotAi::State {
 public:
  static constexpr int _triesCount = 5;

  BotPatrolState();
  ~BotPatrolState() override;
  BotAllStates StateID() const override { return BotAllStates::Patrol; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void Init();
  bool HasOverridePatrol() const;
  void ChooseTarget();
  bool IsStuck();
  void HandleDelayFinished();

  std::unique_ptr<NavMeshMobPositionGenerator> _positionGenerator;
  engine::Vector3 _targetPos;
  engine::NavMeshPath _path;
  std::optional<engine::Vector3> _patroolStartPoint;
  float _stuckTimer = 0;
  float _defaultStopDistance = 0;
  bool _pathSetted = false;
  bool _destinationAsked = false;
  engine::Vector3 _lastPosition;
  bool _isDefaultAutoBraking = false;
  bool _canMoveToNextPoint = false;
  bool _initialized = false;
  engine::Signal<>* _delaySignal = nullptr;
  engine::Signal<>::Connection _delayConnection = 0;
};

class BotRunbackState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::Evade; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  bool TrySetTarget();

  engine::Vector3 _targetPos;
  engine::NavMeshPath _path;
  bool _pathSetted = false;
  float _stuckTimer = 0;
  int _triesCount = 0;
  engine::Vector3 _lastPosition;
};

class BotStunState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::Stun; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

class BotDeadState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::Dead; }
  bool ProceedTransition(BotAi::State*) override { return false; }
  void Enter() override;
};

}  // namespace cairn
