#pragma once
// Moves and turns one NPC of the state-machine AI. The states give it a target (a point or a
// followed object), start and stop it, scale its speed and switch it between path-finding on
// the navigation mesh and straight-line movement (jumps); they ask it whether a point can be
// reached, how long the NPC has been stuck and whether a jump's arc is blocked. The visuals
// read its Velocity, MovingSpeedRatio, IsRunningMovement and RotationAngle.
//
//   MovementHandler movement(root, agent, npcTracker);   // stopped, aiming one unit ahead
//   movement.SetTarget(player.GetTransform());
//   movement.EnableMove();
//   movement.Update(deltaTime);                         // every frame, while activated
//
// Nothing per frame allocates; CanReach builds a path per call. Main thread only.

#include <cstdint>

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/moving_agents.h"
#include "client/ai/npc/npc_movement_view.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/layers.h"

namespace cairn {

class IObstacleCheckingConfig;
class NpcTracker;
namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class MovementHandler final : public AIComponent, public INpcMovementView {
 public:
  // The turn speed given to the shared data.
  static constexpr float SENS = 7.0f;

  MovementHandler(engine::Transform& trans, engine::NavMeshAgent& agent, const NpcTracker& npcTracker);
  MovementHandler(const MovementHandler&) = delete;
  MovementHandler& operator=(const MovementHandler&) = delete;

  // When activated: the movement, then the turn.
  void Update(float deltaTime) override;

  // Path-finding (with the navigation agent switched on) or straight-line movement.
  void SetMovingType(bool withNavigation);
  void EnableMove();
  void DisableMove();
  void SetTarget(engine::Vector3 targetPosition);
  void SetTarget(engine::Transform& target);
  // No point and no followed object: the NPC has nowhere to go until the next target.
  void ClearTarget();
  void SetSpeedWithMultiplier(float multiplier);
  void ResetMoveSpeed();
  void UpdateMoveSpeed();
  bool CanReach(engine::Vector3 position) const;
  // Whether something stands between the NPC and its target: one ray, or two legs of an arc
  // HeightOffset high. The followed object itself is no obstacle.
  bool CheckObstacle(const IObstacleCheckingConfig& data) const;

  float MovingSpeed() const { return _movingSpeed; }
  // MovingSpeed over the NPC's default speed; 0 when that is not above 0.
  float MovingSpeedRatio() const override { return _movingSpeedRatio; }
  // Set by the state actions (an unsafe state runs); only the visuals read it.
  bool IsRunningMovement() const override { return _isRunningMovement; }
  void SetRunningMovement(bool running) { _isRunningMovement = running; }
  // Seconds the NPC has covered less than its full speed's distance per frame.
  float StuckTime() const { return _stuckTime; }
  // Where the NPC stood when the handler was made.
  engine::Vector3 SpawnPosition;

  engine::Vector3 CurrentPosition() const;
  // The agent in use's, in the root's local frame.
  engine::Vector3 Velocity() const override { return _movingAgent->Velocity(); }
  bool TargetReached() const { return _movingData.TargetReached; }
  engine::Vector3 TargetPosition() const { return _movingData.TargetPosition(); }
  // The navigation agent's, also while moving in a straight line.
  std::int32_t AreaMask() const;
  const IPositionGenerator& PositionGenerator() const { return _movingAgent->PositionGenerator(); }
  // Degrees in [-180, 180] from the NPC's forward to the target about its up axis (both seen in
  // the plane across that axis), positive to its right; 0 when either has no length there.
  float RotationAngle() const override;
  bool IsStopped() const { return _movingData.IsStopped; }
  bool IsNavigationMovement() const { return _movingAgent == &_navMeshAgent; }

 private:
  void Move(float deltaTime);
  void Rot(float deltaTime);

  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<engine::Transform> _transform;
  const NpcTracker* _npcTracker;
  MovingData _movingData;
  SimpleMovingAgent _simpleAgent;
  MovingNavigationMeshAgent _navMeshAgent;
  IMovingAgent* _movingAgent = nullptr;
  float _movingSpeed = 0.0f;
  float _movingSpeedRatio = 0.0f;
  float _stuckTime = 0.0f;
  bool _isRunningMovement = false;
  float _moveSpeedMultiplier = 1.0f;
  engine::Vector3 _lastPosition;
};

}  // namespace cairn
