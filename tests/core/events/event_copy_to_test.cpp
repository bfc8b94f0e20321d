// Handing one manager's subscriptions to another, as the client's bridge does with the core's bus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/events/event_test_support.h"

namespace cairn {
namespace {

using events_test::Ping;
using events_test::Pong;
using events_test::Subscriber;
using Log = std::vector<std::string>;

class EventCopyToTest : public ::testing::Test {
 protected:
  Log log;
  EventManager bridge;  // the sender
  EventManager core;    // the receiver
  Subscriber a{"A", &log}, b{"B", &log}, c{"C", &log};
};

TEST_F(EventCopyToTest, ATypeTheReceiverLacksBecomesOneSharedEntry) {
  bridge.SubscribeTo(a.PingHandler());
  bridge.CopyTo(core);
  EXPECT_TRUE(Probe::SharesEntry<Ping>(bridge, core));

  core.SubscribeTo(b.PingHandler());
  bridge.SubscribeTo(c.PingHandler());
  core.PushEvent(Ping{1});
  bridge.PushEvent(Ping{2});
  EXPECT_EQ(log, (Log{"A:1", "B:1", "C:1", "A:2", "B:2", "C:2"}));
  EXPECT_THROW(core.SubscribeTo(c.PingHandler()), std::runtime_error);  // one list for both

  // A push through one manager nested in a push through the other is not the outermost one.
  b.Then = [&](const Ping& e) {
    if (e.Value == 3) {
      c.MutableLifetime().End();
      bridge.PushEvent(Ping{4});
      EXPECT_EQ(Probe::EmptySlotCount<Ping>(core), 1u);
    }
  };
  log.clear();
  core.PushEvent(Ping{3});
  EXPECT_EQ(log, (Log{"A:3", "B:3", "A:4", "B:4"}));
  EXPECT_EQ(Probe::SlotCount<Ping>(core), 2u);
}

TEST_F(EventCopyToTest, ATypeTheReceiverHasGetsTheSendersSlotsAppended) {
  core.SubscribeTo(a.PingHandler());
  bridge.SubscribeTo(b.PingHandler());
  const auto handleOfC = bridge.SubscribeTo(c.PingHandler());
  bridge.UnSubscribeFrom(b.PingHandler());  // an empty slot travels too
  bridge.CopyTo(core);
  EXPECT_FALSE(Probe::SharesEntry<Ping>(bridge, core));
  EXPECT_EQ(Probe::SlotCount<Ping>(core), 3u);

  Subscriber late{"L", &log};
  bridge.SubscribeTo(late.PingHandler());  // the receiver's list does not see it
  core.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1", "C:1"}));
  EXPECT_EQ(Probe::SlotCount<Ping>(core), 2u);

  handleOfC->Dispose();  // the same container is listed by both: dead in both
  log.clear();
  core.PushEvent(Ping{2});
  bridge.PushEvent(Ping{3});
  EXPECT_EQ(log, (Log{"A:2", "L:3"}));
}

TEST_F(EventCopyToTest, DuplicatesAreNotLookedFor) {
  core.SubscribeTo(a.PingHandler());
  bridge.SubscribeTo(a.PingHandler());
  bridge.SubscribeTo(BindEventHandler<&Subscriber::OnPong>(&b));
  bridge.CopyTo(core);
  core.PushEvent(Ping{1});
  core.PushEvent(Pong{2});
  EXPECT_EQ(log, (Log{"A:1", "A:1", "B/pong:2"}));

  // Two live equal slots: each unsubscription empties the lower one.
  core.UnSubscribeFrom(a.PingHandler());
  EXPECT_EQ(Probe::EmptySlotCount<Ping>(core), 1u);
  EXPECT_TRUE(core.IsSubscribed(a.PingHandler()));
  core.UnSubscribeFrom(a.PingHandler());
  EXPECT_FALSE(core.IsSubscribed(a.PingHandler()));
  EXPECT_TRUE(bridge.IsSubscribed(a.PingHandler()));  // the sender's own list is untouched
}

TEST_F(EventCopyToTest, CopyingIntoItselfDoublesEachListSafely) {
  bridge.SubscribeTo(a.PingHandler());
  bridge.SubscribeTo(b.PingHandler());
  bridge.CopyTo(bridge);
  bridge.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1", "B:1", "A:1", "B:1"}));
}

}  // namespace
}  // namespace cairn
