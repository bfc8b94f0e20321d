#pragma once
// A navigation agent: moves its object along paths of its type's mesh, once per frame in the
// navigation phase. Detour's crowd plans and follows the path (asking for a path takes until
// the next navigation update: the path is pending till then); this layer adds what the crowd
// has not: the agent stops within its stopping distance of the end, brakes so as to stop there
// (auto-braking; without it the agent runs on at full speed and overshoots by what its
// acceleration allows), and turns its object toward where it goes.
//
// The agent is on the mesh while it is enabled on an active object and its position lies on
// or near its type's mesh (within its radius times two across and its height up and down);
// moving its transform by hand puts it where the transform went, as a warp does. Agents do
// not steer around each other.

#include <cstdint>

#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class Navigation;

namespace detail {
struct AgentSlot;
struct NavigationScene;
}  // namespace detail

class NavMeshAgent final : public Behaviour {
 public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& original);

  // Asks for a path to the mesh point nearest to target. False when the agent is not on a
  // mesh or the target has no mesh point near it (the agent's path is then left as it was).
  bool SetDestination(Vector3 target);
  // The end asked for last (as put onto the mesh); the agent's position without one.
  Vector3 Destination() const;
  bool IsOnNavMesh() const;
  // A path is set (pending or computed).
  bool HasPath() const;
  bool PathPending() const;
  // Along the current path's corners from the agent to its end; infinite while the path is
  // pending, 0 without a path.
  float RemainingDistance() const;
  // The agent's current path: its corners from the agent's position to the end, and whether
  // it reaches the destination.
  const NavMeshPath& Path() const;
  // The end of the current path (short of the destination for a partial one).
  Vector3 PathEndPosition() const;
  // Forgets the path; the agent stops.
  void ResetPath();
  // Puts the agent at the mesh point nearest to position, without a path. False (and nothing
  // changed) when there is none near it.
  bool Warp(Vector3 position);

  // Stopped, the agent keeps its path but brakes to a stand.
  bool IsStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }
  Vector3 Velocity() const;
  // Overrides the velocity for the next update (zero stops the agent at once).
  void SetVelocity(Vector3 velocity);
  // Where the path would take the agent at its allowed speed, before acceleration limits it.
  Vector3 DesiredVelocity() const;

  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  // Degrees per second.
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  bool AutoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool braking) { autoBraking_ = braking; }
  bool UpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool update) { updateRotation_ = update; }
  std::int32_t AreaMask() const { return areaMask_; }
  void SetAreaMask(std::int32_t mask) { areaMask_ = mask; }
  int AgentTypeId() const { return agentTypeId_; }
  // Takes the agent onto the mesh of another type.
  void SetAgentTypeId(int id);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  friend struct detail::NavigationScene;
  friend struct detail::AgentSlot;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;
  std::int32_t areaMask_ = kAllAreas;
  int agentTypeId_ = 0;

  NavMeshPath path_;
  detail::AgentSlot* slot_ = nullptr;  // owned by the navigation while enabled
};

}  // namespace cairn::engine
