// One subscription: liveness, disposal and the call through its invoker.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/events/event_test_support.h"

namespace cairn {
namespace {

using events_test::Ping;
using events_test::Subscriber;
using Log = std::vector<std::string>;

TEST(WeakActionContainerTest, ALiveContainerCallsItsMethodOnItsTargetWithTheCallersEvent) {
  Log log;
  Subscriber subscriber("S", &log);
  const WeakActionContainer<Ping> container(subscriber.PingHandler());
  EXPECT_TRUE(container.IsAlive());
  ASSERT_NE(container.TargetReference(), nullptr);
  EXPECT_EQ(container.TargetReference()->Target(), &subscriber);
  // PingHandler() builds a second handler here, so method identity compares equal across
  // separately built handlers and differs for another method of the same object.
  EXPECT_EQ(container.MethodInfo(), subscriber.PingHandler().Method());
  EXPECT_NE(container.MethodInfo(), BindEventHandler<&Subscriber::OnPingAgain>(&subscriber).Method());

  const Ping ping{3};
  container.Invoke(ping);
  container.Invoke(ping);
  EXPECT_EQ(log, (Log{"S:3", "S:3"}));
  // Comparing addresses shows that the event reaches the method by reference, not as a copy.
  EXPECT_EQ(subscriber.LastPing, &ping);
}

TEST(WeakActionContainerTest, DisposedEndedAndDestroyedTargetsAreDead) {
  Log log;
  Subscriber subscriber("S", &log);
  WeakActionContainer<Ping> disposed(subscriber.PingHandler());
  // Taken before disposal because the identity must survive it: Dispose drops the target reference
  // but keeps the method. The second Dispose below changes nothing.
  const MethodIdentity method = disposed.MethodInfo();
  disposed.Dispose();
  disposed.Dispose();
  EXPECT_FALSE(disposed.IsAlive());
  EXPECT_EQ(disposed.TargetReference(), nullptr);
  EXPECT_EQ(disposed.MethodInfo(), method);
  EXPECT_THROW(disposed.Invoke(Ping{1}), NullReferenceError);

  auto target = std::make_unique<Subscriber>("T", &log);
  const WeakActionContainer<Ping> destroyed(target->PingHandler());
  target.reset();
  EXPECT_FALSE(destroyed.IsAlive());
  ASSERT_NE(destroyed.TargetReference(), nullptr);  // the reference stays; it reaches nothing
  EXPECT_EQ(destroyed.TargetReference()->Target(), nullptr);
  EXPECT_THROW(destroyed.Invoke(Ping{2}), NullReferenceError);

  const WeakActionContainer<Ping> ended(subscriber.PingHandler());
  // The subscriber object still exists here. Ending its lifetime is enough to make the container
  // dead, without destroying it or disposing the container.
  subscriber.MutableLifetime().End();
  EXPECT_FALSE(ended.IsAlive());
  EXPECT_TRUE(log.empty());  // the method never ran without its object
}

TEST(WeakActionContainerTest, TwoContainersOfOneSubscriberAreIndependent) {
  Log log;
  Subscriber subscriber("S", &log);
  WeakActionContainer<Ping> first(subscriber.PingHandler());
  const WeakActionContainer<Ping> second(BindEventHandler<&Subscriber::OnPingAgain>(&subscriber));
  // If disposal ended the subscriber's lifetime instead of dropping this container's own
  // reference, the second container would die too.
  first.Dispose();
  EXPECT_TRUE(second.IsAlive());
  second.Invoke(Ping{4});
  EXPECT_EQ(log, (Log{"S/again:4"}));
}

}  // namespace
}  // namespace cairn
