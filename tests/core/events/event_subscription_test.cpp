// Subscribing, unsubscribing, counting and the subscription query.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/events/event_test_support.h"

namespace cairn {
namespace {

using events_test::Ping;
using events_test::Pong;
using events_test::Subscriber;
using Log = std::vector<std::string>;

void FreePingHandler(const Ping&) {}

// Error comes first so that callers name it while Action is deduced. The whole message must match.
// An exception of an unrelated type is not caught here and fails the test through GoogleTest.
template <class Error, class Action>
void ExpectError(Action action, std::string_view message) {
  try {
    action();
    ADD_FAILURE() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(std::string_view(error.what()), message);
  }
}

class EventSubscriptionTest : public ::testing::Test {
 protected:
  Log log;
  EventManager events;
  Subscriber a{"A", &log}, b{"B", &log};
};

TEST_F(EventSubscriptionTest, RefusedHandlersLeaveTheManagerUnchanged) {
  const EventHandler<Ping> staticHandler = StaticEventHandler<&FreePingHandler>();
  ExpectError<NotImplementedError>([&] { events.SubscribeTo(staticHandler); }, kHandlerWithoutTargetMessage);
  ExpectError<NotImplementedError>([&] { events.UnSubscribeFrom(staticHandler); }, kHandlerWithoutTargetMessage);
  // A default-constructed handler raises a different error from a handler that has a function but
  // no target.
  EXPECT_THROW(events.SubscribeTo(EventHandler<Ping>()), NullReferenceError);
  // The refusals leave no entry behind. The query, by contrast, answers false for a handler
  // without a target and does not throw.
  EXPECT_FALSE(Probe::HasEntry<Ping>(events));
  EXPECT_FALSE(events.IsSubscribed(staticHandler));
  EXPECT_EQ(events.SubscribedCount<Ping>(), 0);

  // A member function needs its object: such a handler cannot even be made.
  EXPECT_THROW(BindEventHandler<&Subscriber::OnPing>(static_cast<Subscriber*>(nullptr)), std::invalid_argument);
}

TEST_F(EventSubscriptionTest, ASecondLiveSubscriptionOfTheSameObjectAndMethodIsRefused) {
  events.SubscribeTo(a.PingHandler());
  ExpectError<std::runtime_error>([&] { events.SubscribeTo(a.PingHandler()); }, "Already subscribed to this event");
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 1u);
  events.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1"}));
}

TEST_F(EventSubscriptionTest, ObjectAndMethodTogetherMakeASubscription) {
  events.SubscribeTo(a.PingHandler());
  events.SubscribeTo(b.PingHandler());                                   // same method, other object
  events.SubscribeTo(BindEventHandler<&Subscriber::OnPingAgain>(&a));    // same object, other method
  events.SubscribeTo(BindEventHandler<&Subscriber::OnPong>(&a));         // same object, other type
  events.PushEvent(Ping{1});
  events.PushEvent(Pong{2});
  EXPECT_EQ(log, (Log{"A:1", "B:1", "A/again:1", "A/pong:2"}));
  // OnPing of A and B and OnPingAgain of A make three. A's OnPong counts for Pong.
  EXPECT_EQ(events.SubscribedCount<Ping>(), 3);

  events.UnSubscribeFrom(a.PingHandler());  // leaves A's other method subscribed
  EXPECT_FALSE(events.IsSubscribed(a.PingHandler()));
  EXPECT_TRUE(events.IsSubscribed(BindEventHandler<&Subscriber::OnPingAgain>(&a)));
  EXPECT_TRUE(events.IsSubscribed(b.PingHandler()));
  EXPECT_FALSE(events.IsSubscribed(BindEventHandler<&Subscriber::OnPong>(&b)));
}

TEST_F(EventSubscriptionTest, EndedSubscriptionsMaySubscribeAgainAndGoLast) {
  const auto handleOfA = events.SubscribeTo(a.PingHandler());
  events.SubscribeTo(b.PingHandler());
  handleOfA->Dispose();
  handleOfA->Dispose();  // a second disposal changes nothing
  EXPECT_FALSE(events.IsSubscribed(a.PingHandler()));
  // The disposed slot no longer counts as a duplicate, and the new subscription is appended, not
  // put in its old place: dead A, B, live A. The push therefore logs B before A.
  events.SubscribeTo(a.PingHandler());
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 3u);  // the disposed slot stays until a push
  events.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"B:1", "A:1"}));
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 2u);

  events.UnSubscribeFrom(b.PingHandler());
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 2u);  // unsubscribing keeps the list's length
  EXPECT_EQ(Probe::EmptySlotCount<Ping>(events), 1u);
  // The sweep left B, A. Emptying B's slot and appending B anew gives empty, A, B, hence A:2
  // before B:2.
  events.SubscribeTo(b.PingHandler());
  log.clear();
  events.PushEvent(Ping{2});
  EXPECT_EQ(log, (Log{"A:2", "B:2"}));
}

// The returned handle is destroyed at the end of the statement. Destroying a handle is not the
// same as calling Dispose, so a subscriber need not store it to stay subscribed.
TEST_F(EventSubscriptionTest, DroppingTheHandleChangesNothing) {
  { events.SubscribeTo(a.PingHandler()); }
  events.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1"}));
}

TEST_F(EventSubscriptionTest, ASubscriberTheBusNeverKeepsAlive) {
  auto gone = std::make_unique<Subscriber>("G", &log);
  events.SubscribeTo(gone->PingHandler());
  EXPECT_EQ(events.SubscribedCount<Ping>(), 1);
  gone.reset();
  EXPECT_EQ(events.SubscribedCount<Ping>(), 0);
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 1u);  // counting and queries leave dead slots in place

  // An ended subscriber (an engine object already destroyed) is accepted again and again and never
  // called, since dead subscriptions do not count as duplicates.
  a.MutableLifetime().End();
  // Adds two dead slots to the one G left. The push meets all three, calls nobody and sweeps the
  // list to zero.
  events.SubscribeTo(a.PingHandler());
  events.SubscribeTo(a.PingHandler());
  events.PushEvent(Ping{1});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 0u);
}

TEST_F(EventSubscriptionTest, UnsubscribingWhatIsNotLiveIsSilent) {
  events.UnSubscribeFrom(a.PingHandler());  // never subscribed: no entry made
  EXPECT_FALSE(Probe::HasEntry<Ping>(events));

  const auto handle = events.SubscribeTo(a.PingHandler());
  handle->Dispose();
  events.UnSubscribeFrom(a.PingHandler());  // a dead slot is never matched
  // Dispose leaves a dead container in its slot, while unsubscribing a live handler replaces the
  // slot with null. EmptySlotCount sees only the second kind, so it is 0 here.
  EXPECT_EQ(Probe::EmptySlotCount<Ping>(events), 0u);
  events.SubscribeTo(b.PingHandler());
  events.UnSubscribeFrom(b.PingHandler());
  events.UnSubscribeFrom(b.PingHandler());  // a second call does nothing
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 2u);
}

TEST_F(EventSubscriptionTest, TheQueryFindsALiveSubscriptionBehindIdleSlots) {
  Subscriber c{"C", &log};
  const auto handle = events.SubscribeTo(b.PingHandler());
  events.SubscribeTo(c.PingHandler());
  events.SubscribeTo(a.PingHandler());
  handle->Dispose();
  events.UnSubscribeFrom(c.PingHandler());
  // The list now holds a disposed slot, an empty slot and the live one, so the search must step
  // over both idle kinds and not stop at the first.
  EXPECT_TRUE(events.IsSubscribed(a.PingHandler()));
  EXPECT_FALSE(events.IsSubscribed(b.PingHandler()));
  EXPECT_FALSE(events.IsSubscribed(BindEventHandler<&Subscriber::OnPong>(&a)));
  EXPECT_EQ(events.SubscribedCount<Ping>(), 1);
  EXPECT_EQ(events.SubscribedCount<Pong>(), 0);
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 3u);
}

class Base {
 public:
  explicit Base(Log* log) : log_(log) {}
  const Lifetime& GetLifetime() const { return lifetime_; }
  // Not virtual itself, but it calls the virtual Name, so the log shows whether the handler got a
  // correct object pointer.
  void OnPing(const Ping& e) { log_->push_back("base:" + std::to_string(e.Value) + ":" + Name()); }
  virtual std::string Name() const { return "base"; }
  virtual ~Base() = default;

 private:
  Log* log_;
  Lifetime lifetime_;
};

// Gives the first base a size of its own, so that Base, the second one, sits at a non-zero offset
// in Derived.
class Padding {
 public:
  virtual ~Padding() = default;
  int64_t Unused = 0;
};

// The base subobject does not start at the derived object's address.
class Derived : public Padding, public Base {
 public:
  explicit Derived(Log* log) : Base(log) {}
  std::string Name() const override { return "derived"; }
};

TEST_F(EventSubscriptionTest, AMethodOfABaseClassRunsOnTheObjectItWasBoundTo) {
  Derived derived(&log);
  // The Derived pointer must be converted to Base before it is compared. Comparing the raw
  // addresses would make this handler and the one bound through asBase look like two objects.
  events.SubscribeTo(BindEventHandler<&Base::OnPing>(&derived));
  Base* asBase = &derived;
  EXPECT_TRUE(events.IsSubscribed(BindEventHandler<&Base::OnPing>(asBase)));  // same object, same method
  EXPECT_THROW(events.SubscribeTo(BindEventHandler<&Base::OnPing>(asBase)), std::runtime_error);
  events.PushEvent(Ping{5});
  EXPECT_EQ(log, (Log{"base:5:derived"}));
  events.UnSubscribeFrom(BindEventHandler<&Base::OnPing>(asBase));
  EXPECT_EQ(events.SubscribedCount<Ping>(), 0);
}

TEST_F(EventSubscriptionTest, ChurnWithoutPushesDoesNotGrowTheList) {
  for (int i = 0; i < 1000; ++i) {
    events.SubscribeTo(a.PingHandler());
    events.UnSubscribeFrom(a.PingHandler());
    // Each round leaves two idle slots, one empty and one disposed. A thousand rounds without a
    // push would leave 2000, so subscribing has to remove idle slots itself once enough gather.
    events.SubscribeTo(b.PingHandler())->Dispose();
  }
  EXPECT_LE(Probe::SlotCount<Ping>(events), 2 * Probe::kIdleSlots + 2);
  events.SubscribeTo(a.PingHandler());
  events.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1"}));
}

TEST_F(EventSubscriptionTest, SubscriptionsDuringAPushAreNotCompactedUnderIt) {
  // Idle slots enough to compact, but a push of the type is running: the list must not move.
  events.SubscribeTo(a.PingHandler());
  {
    // The twenty subscribers die at the end of this block, after the last subscription in it, so
    // their slots are all idle and still in the list when the push starts.
    std::vector<std::unique_ptr<Subscriber>> gone;
    for (int i = 0; i < 20; ++i) {
      gone.push_back(std::make_unique<Subscriber>("G", &log));
      events.SubscribeTo(gone.back()->PingHandler());
    }
  }
  Subscriber late{"L", &log};
  a.Then = [&](const Ping& e) {
    if (e.Value == 1) {
      events.SubscribeTo(late.PingHandler());
      // A's slot, 20 dead ones and the new one make 22. Compacting here would move slots under the
      // running push.
      EXPECT_EQ(Probe::SlotCount<Ping>(events), 22u);
    }
  };
  events.PushEvent(Ping{1});
  events.PushEvent(Ping{2});
  EXPECT_EQ(log, (Log{"A:1", "A:2", "L:2"}));
}

}  // namespace
}  // namespace cairn
