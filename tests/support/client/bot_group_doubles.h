#pragma once
// Stand-ins for what an island gives a bot besides its body, until the island's population
// does: a mob group with its memberships, a patrol route, and the component that hands both to
// the AI (IMobDataHandler).
//
// The group's contract: a membership's SetAggressionState stores the flag and raises its
// AggressionChanged; when a member raises true and it is the leader (or no member has a role),
// the group calls SetAggressionState(true) on every other member whose NeedAggression is false.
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
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn::testsupport {

class TestGroupedMob final : public IGroupedMob {
 public:
  explicit TestGroupedMob(bool leader) : IsLeader(leader) {}
  bool NeedAggression() const override { return Need; }
  void SetAggressionState(bool state) override;
  void ResetAggressionNeed() override { Need = false; }
  engine::Signal<IGroupedMob*, bool>* AggressionChanged() override { return &Changed; }

  bool Need = false;
  engine::Signal<IGroupedMob*, bool> Changed;
  // Every state this membership raised, in order.
  std::vector<bool> Raised;
  bool IsLeader;
};

class TestMobGroup {
 public:
  TestMobGroup() = default;
  TestMobGroup(const TestMobGroup&) = delete;
  TestMobGroup& operator=(const TestMobGroup&) = delete;

  TestGroupedMob& Add(bool leader);
  void OnAggression(TestGroupedMob& member, bool state);
  std::deque<TestGroupedMob>& Members() { return _members; }

 private:
  std::deque<TestGroupedMob> _members;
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
