#include "tests/support/client/bot_group_doubles.h"

#include "client/ai/npc/position_generator.h"

namespace cairn::testsupport {

void TestGroupedMob::SetAggressionState(bool state) {
  Need = state;
  Raised.push_back(state);
  Changed.Raise(this, state);
}

TestGroupedMob& TestMobGroup::Add(bool leader) {
  TestGroupedMob& member = _members.emplace_back(leader);
  member.Changed.Add([this, &member](IGroupedMob*, bool state) { OnAggression(member, state); });
  return member;
}

void TestMobGroup::OnAggression(TestGroupedMob& member, bool state) {
  if (!state) return;
  bool anyRole = false;
  for (const TestGroupedMob& m : _members) anyRole = anyRole || m.IsLeader;
  if (anyRole && !member.IsLeader) return;
  for (TestGroupedMob& other : _members) {
    if (&other != &member && !other.NeedAggression()) other.SetAggressionState(true);
  }
}

void TestPatrolRoute::HandlePointReach() {
  ++Reached;
  if (!Points.empty()) Next = (Next + 1) % Points.size();
  DelayFinished.Raise();
}

PatrolPoint TestPatrolRoute::GetNextPoint(const IPositionGenerator& generator) {
  return {generator.ProcessPosition(Points.at(Next)), 0.0f};
}

void TestPatrolRoute::CancelNext() {
  ++Cancelled;
  if (!Points.empty()) Next = (Next + 1) % Points.size();
}

}  // namespace cairn::testsupport
