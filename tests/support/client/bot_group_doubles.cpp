/*
 * Implements the recording group member and patrol route, whose calls update their own state
 * before raising their signals.
 */
#include "tests/support/client/bot_group_doubles.h"

#include <memory>

#include "client/ai/npc/position_generator.h"

namespace cairn::testsupport {

void TestGroupedMob::SetAggressionState(bool state) {
  Need = state;
  Raised.push_back(state);
  Changed.Raise(this, state);
}

TestGroupedMob& TestMobGroup::Add(bool leader) {
  // Members are handed out by reference, which a deque keeps valid when it grows at the end.
  TestGroupedMob& member = _members.emplace_back();
  // The deque owns the member; the group only lists it.
  _group.RegisterMob(std::shared_ptr<IGroupedMob>(&member, [](IGroupedMob*) {}),
                     leader ? MobGroupRole::Leader : MobGroupRole::None);
  return member;
}

// Next moves before the signal, so a listener asking for the next point gets the new one; with
// three points, 2 wraps to 0.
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
