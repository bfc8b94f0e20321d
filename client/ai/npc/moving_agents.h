#pragma once
// The two ways an NPC moves, sharing one target record: MovingNavigationMeshAgent walks the
// engine's navigation agent along mesh paths; SimpleMovingAgent slides the NPC's root in a
// straight 3D line (jumps), ignoring the mesh, obstacles and gravity. The movement handler
// switches between them; both turn the root toward the target the same way.
//
// Nothing here allocates per frame; MovingNavigationMeshAgent::CanReach builds a path per call.
// Main thread only.

#include "client/ai/npc/position_generator.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

// The target and speed the handler and both agents share.
class MovingData {
 public:
  explicit MovingData(engine::Transform& source);

  // Fraction of the remaining turn made per second.
  float RotationSpeed = 0.0f;
  // The NPC's root: what is moved and turned.
  engine::Ref<engine::Transform> Source;
  bool IsStopped = false;
  float Speed = 0.0f;
  // Arrival distance.
  float ToTargetOffset = 0.0f;
  // Set on arrival; only a new target clears it.
  bool TargetReached = false;
  engine::Vector3 RawTargetPosition;
  // The followed object; a destroyed one counts as none.
  engine::Ref<engine::Transform> Target;
  // A position target is set and not yet reached.
  bool HasTargetPosition = false;

  // The followed object's position while it exists, else the raw position while one is set,
  // else zero.
  engine::Vector3 TargetPosition() const;
  bool HasTarget() const { return Target || HasTargetPosition; }
  void SetTarget(engine::Transform& target);
  void SetTarget(engine::Vector3 position);
  void MarkReached();
};

class IMovingAgent {
 public:
  virtual ~IMovingAgent() = default;
  // In the root's local frame.
  virtual engine::Vector3 Velocity() const = 0;
  virtual const IPositionGenerator& PositionGenerator() const = 0;
  virtual void RefreshTarget() = 0;
  virtual void UpdateMove(float deltaTime) = 0;
  virtual void UpdateRotation(float deltaTime) = 0;
  virtual bool CanReach(engine::Vector3 position) const = 0;
};

// Turns the root's yaw by RotationSpeed x deltaTime (at most all) of the short way to the
// target's heading; pitch and roll stay.
void TurnTowardsTarget(const MovingData& data, float deltaTime);

class MovingNavigationMeshAgent final : public IMovingAgent {
 public:
  // Not seconds: the destination of a followed object is re-set after this many movement
  // updates (on the 4th update after a refresh), whatever the frame time.
  static constexpr float UPDATE_PATH_TIME = 2.0f;
  // How far the position generator looks for a mesh point.
  static constexpr int MAX_CHECK_POS_DIST = 20;

  MovingNavigationMeshAgent(engine::NavMeshAgent& agent, MovingData& data);

  engine::Vector3 Velocity() const override;
  const IPositionGenerator& PositionGenerator() const override { return _positionGenerator; }
  void RefreshTarget() override;
  void UpdateMove(float deltaTime) override;
  void UpdateRotation(float deltaTime) override;
  // A complete path from the root over the agent's areas; a partial one does not count.
  bool CanReach(engine::Vector3 position) const override;
  void SetActive(bool isActive);

 private:
  engine::Ref<engine::NavMeshAgent> _agent;
  MovingData* _data;
  float _updateTimer = 0.0f;
  NavMeshMobPositionGenerator _positionGenerator;
};

class SimpleMovingAgent final : public IMovingAgent {
 public:
  explicit SimpleMovingAgent(MovingData& data) : _data(&data) {}

  // A unit vector (not scaled by speed); zero without a target or once reached.
  engine::Vector3 Velocity() const override;
  const IPositionGenerator& PositionGenerator() const override { return _positionGenerator; }
  void RefreshTarget() override {}
  void UpdateMove(float deltaTime) override;
  void UpdateRotation(float deltaTime) override;
  bool CanReach(engine::Vector3) const override { return true; }
  engine::Vector3 ToTarget() const;

 private:
  MovingData* _data;
  EmptyPositionGenerator _positionGenerator;
};

}  // namespace cairn
