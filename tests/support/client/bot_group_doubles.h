#pragma once
// What an island gives a bot besides its body, for the AI's tests: a real mob group
// (MobsGroup) over recording memberships, a recording patrol route, and the component that
// hands both to the AI (IMobDataHandler).
//
// A membership stores its flag and raises AggressionChanged like the real one, and keeps every
// state it raised; the group is the island's own, so a leader's (or, with no roles, anyone's)
// aggression reaches the others.
//
//   testsupport::TestMobGroup group;
//   testsupport::TestGroupedMob& leader = group.Add(/*leader*/ true);
//   object.AddComponent<testsupport::TestMobDataComponent>().Group = &leader;
//
// The route's contract: the pending point does not advance until HandlePointReach, which moves
// to the next point (round the list) and, the wait at a point being none, ends it at once
// (PointDelayFinishEvent); CancelNext skips the pending point.

#include <deque>
#include <string>
#include <vector>

#include "client/ai/npc/mob_data_handler.h"
#include "client/world/mobs/mob_groups.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::testsupport {

class TestGroupedMob final : public IGroupedMob {
 public:
  bool NeedAggression() const override { return Need; }
  void SetAggressionState(bool state) override;
  void ResetAggressionNeed() override { Need = false; }
  engine::Signal<IGroupedMob*, bool>* AggressionChanged() override { return &Changed; }
  MobGroupRole Role() const override { return GroupRole; }
  void SetRole(MobGroupRole role) override { GroupRole = role; }

  bool Need = false;
  engine::Signal<IGroupedMob*, bool> Changed;
  // Every state this membership raised, in order.
  std::vector<bool> Raised;
  MobGroupRole GroupRole = MobGroupRole::None;
};

class TestMobGroup {
 public:
  TestMobGroup() = default;
  TestMobGroup(const TestMobGroup&) = delete;
  TestMobGroup& operator=(const TestMobGroup&) = delete;

  // A member registered with the group, as the leader or without a role.
  TestGroupedMob& Add(bool leader);
  std::deque<TestGroupedMob>& Members() { return _members; }

 private:
  std::deque<TestGroupedMob> _members;
  // Goes first: its members are the deque's.
  MobsGroup _group;
};

class TestPatrolRoute final : public IMobPatrolProcessor, public IPatrolPointsTrajectory {
 public:
  std::vector<engine::Vector3> Points;
  float Coefficient = 1.0f;
  std::size_t Next = 0;
  int Reached = 0;
  int Cancelled = 0;
  engine::Signal<> DelayFinished;

  IPatrolPointsTrajectory& Trajectory() override { return *this; }
  bool TrajectoryIsEmpty() const override { return Points.empty(); }
  float MoveSpeedCoefficient() const override { return Coefficient; }
  void HandlePointReach() override;
  engine::Signal<>& PointDelayFinishEvent() override { return DelayFinished; }

  PatrolPoint GetNextPoint(const IPositionGenerator& generator) override;
  void CancelNext() override;
  void Reset() override { Next = 0; }
};

class TestMobDataComponent final : public engine::Behaviour, public IMobDataHandler {
 public:
  IGroupedMob* Group = nullptr;
  IMobPatrolProcessor* Route = nullptr;
  IGroupedMob* GroupedMob() const override { return Group; }
  IMobPatrolProcessor* Patrol() const override { return Route; }
};

}  // namespace cairn::testsupport
