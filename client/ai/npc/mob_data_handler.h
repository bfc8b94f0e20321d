#pragma once
// What an island mob's template carries for its AI besides the body: its place in a mob group
// and its patrol route. The island's population gives them; the NPC's tracker only reads them.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/signal.h"

namespace cairn {

class IPositionGenerator;
struct MobGroupData;
struct MobPatrolData;
enum class MobGroupRole : int32_t;

// A mob's membership of its group: the group asks members to fight when one of them does.
class IGroupedMob {
 public:
  virtual ~IGroupedMob() = default;
  // The group has asked this mob to become aggressive.
  virtual bool NeedAggression() const = 0;
  // Stores the flag and tells the group.
  virtual void SetAggressionState(bool state) = 0;
  // Clears the flag without telling anyone.
  virtual void ResetAggressionNeed() = 0;
  // Raised by SetAggressionState with this membership and the state set; the bots of the group
  // listen. None for a membership that tells no one.
  virtual engine::Signal<IGroupedMob*, bool>* AggressionChanged() { return nullptr; }
  // The member's role in its group (a leader's aggression spreads); set by the group.
  virtual MobGroupRole Role() const = 0;
  virtual void SetRole(MobGroupRole role) = 0;
};

// The mobs of one group id on a location. It keeps its members alive as long as it lives.
class IMobsGroup {
 public:
  virtual ~IMobsGroup() = default;
  virtual void RegisterMob(std::shared_ptr<IGroupedMob> mob, MobGroupRole role) = 0;
  virtual void UnregisterMob(const IGroupedMob& mob) = 0;
};

// The groups of one location scene, by group id.
class IMobsGroupsCollection {
 public:
  virtual ~IMobsGroupsCollection() = default;
  // None for id 0 (no group); otherwise the id's group, made empty on the first request.
  virtual IMobsGroup* GetGroup(int32_t id) = 0;
};

struct PatrolPoint {
  engine::Vector3 Position;
  float Delay = 0.0f;  // seconds to wait there
};

class IPatrolPointsTrajectory {
 public:
  virtual ~IPatrolPointsTrajectory() = default;
  // The pending next point, its position put right by the generator; does not advance.
  virtual PatrolPoint GetNextPoint(const IPositionGenerator& generator) = 0;
  virtual void CancelNext() = 0;
  virtual void Reset() = 0;
};

class IMobPatrolProcessor {
 public:
  virtual ~IMobPatrolProcessor() = default;
  virtual IPatrolPointsTrajectory& Trajectory() = 0;
  virtual bool TrajectoryIsEmpty() const = 0;
  virtual float MoveSpeedCoefficient() const = 0;
  // Advances to the next point and starts the wait of the point reached.
  virtual void HandlePointReach() = 0;
  // Raised when the wait at the point reached is over.
  virtual engine::Signal<>& PointDelayFinishEvent() = 0;
};

class IMobDataHandler {
 public:
  virtual ~IMobDataHandler() = default;
  // None for a mob outside any group, or without a patrol.
  virtual IGroupedMob* GroupedMob() const = 0;
  virtual IMobPatrolProcessor* Patrol() const = 0;
  // Given by the island's population when the mob's map point has mob data; a handler that
  // carries neither ignores them. None for a part the point leaves out.
  virtual void SetGroupData(const MobGroupData* /*groupData*/, IMobsGroupsCollection& /*groups*/) {}
  virtual void SetPatrolData(const MobPatrolData* /*patrolData*/, engine::Vector3 /*spawnPosition*/) {}
};

// An additional mob (a summoned add): Init sets up its body with the definition id and registers
// it among the scene's live adds.
class IAddMob {
 public:
  virtual ~IAddMob() = default;
  // overrideSpawnBehaviourId: none for the definition's own.
  virtual void Init(const std::string& configId, int exp, const std::string* overrideSpawnBehaviourId) = 0;
};

}  // namespace cairn
