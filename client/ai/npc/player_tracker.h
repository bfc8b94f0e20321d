#pragma once
// What an NPC knows of the player: the distance, and whether it sees or hears them.
//
// The player is looked up through the world's player handle at every query, so a player that
// leaves or is replaced is followed at once: with none, nothing is sensed, the player is not
// alive, and the distance is +infinity (never the last known one).
//
// Hearing and vision are the body's own senses (BotSenses::Hears and Sees, the same ones the
// body answers its own player queries with): the player within the body's hearing radius, or
// inside its view cone, with no wall between blocking that sense.
//
//   PlayerTracker tracker(body, body);        // the body senses and hosts the obstacle routine
//   tracker.Update(deltaTime);                // every frame, active or not
//   if (tracker.PlayerLostTime() > 5.0f) ...
//
// Main thread only; the obstacle routine resumes at the physics step.

#include <limits>
#include <memory>

#include "client/ai/npc/ai_component.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"

namespace cairn {

class IBotController;
class PlayerController;
namespace engine {
class Behaviour;
class Transform;
class World;
}  // namespace engine

class PlayerTracker final : public AIComponent {
 public:
  // routineHost runs the obstacle routine; the routine ends when the host is disabled.
  PlayerTracker(IBotController& botController, engine::Behaviour& routineHost);
  // Its obstacle routines end at their next step.
  ~PlayerTracker() override;
  PlayerTracker(const PlayerTracker&) = delete;
  PlayerTracker& operator=(const PlayerTracker&) = delete;

  void Update(float deltaTime) override;

  float ToPlayerDistance() const { return _toPlayerDistance; }
  float PlayerLostTime() const { return _playerLostTime; }
  bool HasObstacle() const { return _hasObstacle; }

  // The world's player now, or null.
  PlayerController* Player() const;
  // The player's root position; the NPC's own when there is no player.
  engine::Vector3 PlayerPosition() const;
  engine::Transform* PlayerTransform() const;
  engine::Vector3 ToPlayerDirection() const;
  bool IsPlayerAlive() const;
  // Within the range of the body's stats (a body without stats has no range).
  bool IsPlayerInRange() const;
  bool IsPlayerInHearingZone() const;
  bool IsPlayerInVision() const;
  bool IsPlayerInVisionOrHearingZone() const { return IsPlayerInVision() || IsPlayerInHearingZone(); }

  // Casts the obstacle ray now and after every physics step until StopCheckingObstacle.
  void StartCheckingObstacle(engine::LayerMask mask, engine::Vector3 offset);
  void StopCheckingObstacle() { _checkingObstacle = false; }
  void UpdateObstacleHit();

 private:
  engine::World& World() const;
  bool CheckingObstacle() const { return _checkingObstacle; }

  // What the obstacle routines reach the tracker through; null once the tracker is gone.
  std::shared_ptr<PlayerTracker*> _self;

  IBotController* _botController;
  engine::Ref<engine::Behaviour> _routineHost;
  float _toPlayerDistance = std::numeric_limits<float>::infinity();
  float _playerLostTime = 0.0f;
  bool _checkingObstacle = false;
  engine::LayerMask _obstacleMask{};
  engine::Vector3 _obstacleOffset{};
  bool _hasObstacle = false;
};

}  // namespace cairn
