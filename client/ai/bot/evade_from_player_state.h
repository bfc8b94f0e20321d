#pragma once
// EvadeFromPlayerBotState (EvadeFromPlayer): the bot runs from the player to a random reachable
// point of the navigation mesh, roughly away from the player, flees again while the player stays
// close, and then patrols or, for a caster that only steps back (ToBattleStateAfterEvade),
// returns to battle. The battle state of neutral bots and the retreat of archers and casters.
// Main thread only.

#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"

namespace cairn {

class EvadeFromPlayerBotState final : public BotAi::State {
 public:
  static constexpr float _minInput = -1.0f;
  static constexpr float _maxInput = 1.0f;
  static constexpr BotAllStates _nextState = BotAllStates::Patrol;

  BotAllStates StateID() const override { return BotAllStates::EvadeFromPlayer; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

  const AIStatesAsset::EvadeFromPlayerAiStateSettings& StateConfig() const;
  int32_t AreaMask() const { return StateConfig().NavAreaMask(); }
  float MaxDistance() const { return StateConfig().MaxDistance; }
  int32_t MaxTriesCount() const { return StateConfig().MaxTriesCount; }
  float MaxStuckTime() const { return StateConfig().MaxStuckTime; }
  float StopDist() const { return StateConfig().StopDist; }
  float MinAngle() const { return StateConfig().MinAngle; }
  float MaxAngle() const { return StateConfig().MaxAngle; }

  // How far to flee, and how near the player may come before the bot flees again.
  float NeededPlayerDistance = 0;
  bool HasFleePoint() const { return _pathSet; }
  engine::Vector3 FleePoint() const { return _targetPos; }

 private:
  bool TrySetPos();
  // True when the bot left this state.
  bool CheckNextState();
  engine::Vector3 RandomizeDirection(engine::Vector3 direction) const;

  engine::Vector3 _targetPos;
  engine::NavMeshPath _path;
  bool _pathSet = false;
  float _stuckTimer = 0;
  engine::Vector3 _lastPosition;
  float _targetDist = 0;
};

}  // namespace cairn
