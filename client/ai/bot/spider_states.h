#pragma once
// Two states of the bot machine outside the ordinary set:
// - MoveToPointState (GoToPoint): walks to the bot's destination point (an arena's gathering
//   point for its adds) and goes to battle once there, or at once when the player comes near;
// - SpiderRangeAttack: a spider that follows the player into range, a clear line and its narrow
//   view cone, then spits poison at the cast clip's moment (SendAnimEvent), with the melee
//   debuff's rising chance.
// Main thread only.

#include <optional>

#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_combat_states.h"
#include "engine/math/vector.h"
#include "engine/math/shapes.h"
#include "engine/scene/signal.h"

namespace cairn {

class MoveToPointState final : public BotAi::State {
 public:
  // Nearer than this the player draws the bot into battle before it arrives.
  static constexpr float kPlayerNear = 5.0f;

  BotAllStates StateID() const override { return BotAllStates::GoToPoint; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  engine::Vector3 _destinationPoint;
  // Asked of the agent once per point: each request leaves its path pending for a frame.
  std::optional<engine::Vector3> _askedPoint;
};

class SpiderRangeAttack final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::SpiderRangeAttack; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // The fire routine, at the spit clip's moment.
  void DoMagicCast();

  bool NeedToFollow() const;
  bool HasObstacle() const;
  bool CanCast() const { return _canCast; }
  bool FollowsPlayer() const { return _followPlayer; }
  const BotDebuffChance& Debuff() const { return _debuff; }

 private:
  void FollowPlayer();
  // Where the spit starts: up to ProjectileSpawnPositionDist towards the chest, never past 0.9 of
  // the way.
  engine::Vector3 SpawnPosition(engine::Vector3 chest) const;

  bool _canCast = false;
  bool _followPlayer = false;
  // count and chance of the debuff roll.
  BotDebuffChance _debuff;
  std::optional<engine::Vector3> _followPoint;
  mutable engine::Ray _ray;
  engine::Signal<>::Connection _castConnection = 0;
};

}  // namespace cairn
