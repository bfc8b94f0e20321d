// Pushing: order, exact types, liveness, changes made by handlers inside a push, nesting, errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/logic_events.h"
#include "tests/core/events/event_test_support.h"

namespace cairn {
namespace {

using events_test::DerivedPing;
using events_test::Ping;
using events_test::Pong;
using events_test::Subscriber;
using Log = std::vector<std::string>;

// Members are destroyed in reverse order: the subscribers go before the manager they are
// subscribed to, and the log they write to goes last.
class EventPushTest : public ::testing::Test {
 protected:
  Log log;
  EventManager events;
  Subscriber a{"A", &log}, b{"B", &log}, c{"C", &log};

  void SubscribeAll() {
    events.SubscribeTo(a.PingHandler());
    events.SubscribeTo(b.PingHandler());
    events.SubscribeTo(c.PingHandler());
  }
};

TEST_F(EventPushTest, NobodySubscribedCallsNothingAndMakesNoEntry) {
  events.PushEvent(Ping{1});
  EXPECT_FALSE(Probe::HasEntry<Ping>(events));
  EXPECT_TRUE(log.empty());
}

TEST_F(EventPushTest, CallsInSubscriptionOrderWithThePushersOwnEvent) {
  SubscribeAll();
  const Ping ping{7};
  events.PushEvent(ping);
  EXPECT_EQ(log, (Log{"A:7", "B:7", "C:7"}));
  EXPECT_EQ(a.LastPing, &ping);  // by reference, not a copy
  EXPECT_EQ(c.LastPing, &ping);
  EXPECT_EQ(Probe::PushCount<Ping>(events), 0);
}

TEST_F(EventPushTest, ReachesOnlyHandlersOfTheExactType) {
  events.SubscribeTo(a.PingHandler());
  events.SubscribeTo(BindEventHandler<&Subscriber::OnPong>(&b));
  events.SubscribeTo(BindEventHandler<&Subscriber::OnDerivedPing>(&c));
  // The inner braces initialize the Ping base. A listens for that base type, yet stays silent,
  // because dispatch goes by the type pushed and not by its bases.
  events.PushEvent(DerivedPing{{3}});
  events.PushEvent(Pong{4});
  EXPECT_EQ(log, (Log{"C/derived:3", "B/pong:4"}));
}

TEST_F(EventPushTest, GoneSubscribersAreSkippedAndTheirSlotsSwept) {
  SubscribeAll();
  // D lives on the heap so that it can be freed before the push. A call through its slot would
  // then touch freed memory.
  auto gone = std::make_unique<Subscriber>("D", &log);
  events.SubscribeTo(gone->PingHandler());
  b.MutableLifetime().End();  // an engine object destroyed while still referenced
  gone.reset();               // a subscriber destroyed by its owner
  // The end of a subscriber does not shorten the list, so both dead slots are still there until a
  // push walks over them.
  ASSERT_EQ(Probe::SlotCount<Ping>(events), 4u);

  events.PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1", "C:1"}));
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 2u);  // A and C, in that order
  log.clear();
  events.PushEvent(Ping{2});
  EXPECT_EQ(log, (Log{"A:2", "C:2"}));
}

TEST_F(EventPushTest, AllUnsubscribedLeavesAnEmptyEntry) {
  SubscribeAll();
  events.UnSubscribeFrom(a.PingHandler());
  events.UnSubscribeFrom(b.PingHandler());
  events.UnSubscribeFrom(c.PingHandler());
  // Unsubscribing empties a slot and keeps the length. The push that meets the three empty slots
  // removes them, but the entry for the type remains.
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 3u);
  events.PushEvent(Ping{1});
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Probe::HasEntry<Ping>(events));
  EXPECT_EQ(Probe::SlotCount<Ping>(events), 0u);
  events.PushEvent(Ping{2});
  EXPECT_TRUE(log.empty());
}

// Everything one case needs: a bus, three subscribers A, B, C and one more, L, not yet subscribed.
struct Bus {
  Log log;
  EventManager events;
  Subscriber a{"A", &log}, b{"B", &log}, c{"C", &log}, late{"L", &log};
  std::shared_ptr<IDisposable> handleOfC;

  Bus() {
    events.SubscribeTo(a.PingHandler());
    events.SubscribeTo(b.PingHandler());
    handleOfC = events.SubscribeTo(c.PingHandler());
  }
};

TEST(EventPushChangesTest, WhatAHandlerChangesDuringAPush) {
  struct Case {
    const char* name;
    std::function<void(Bus&)> actionOfA;  // run by A during the first push
    Log firstPush;
    Log secondPush;
    // A runs its action while the push still has B and C ahead. A slot that dies ahead is met and
    // swept, so 3 becomes 2. A's own slot is already behind, so 3 remain until the second push. A
    // new subscription makes 4.
    std::size_t slotsAfterFirstPush;
  };
  const std::vector<Case> cases = {
      {"subscribes another: not called by this push, called by the next",
       [](Bus& bus) { bus.events.SubscribeTo(bus.late.PingHandler()); },
       {"A:1", "B:1", "C:1"}, {"A:2", "B:2", "C:2", "L:2"}, 4},
      {"unsubscribes a later one: not called, and swept at the end",
       [](Bus& bus) { bus.events.UnSubscribeFrom(bus.c.PingHandler()); },
       {"A:1", "B:1"}, {"A:2", "B:2"}, 2},
      {"disposes a later one's handle",
       [](Bus& bus) { bus.handleOfC->Dispose(); },
       {"A:1", "B:1"}, {"A:2", "B:2"}, 2},
      {"ends a later subscriber's lifetime",
       [](Bus& bus) { bus.c.MutableLifetime().End(); },
       {"A:1", "B:1"}, {"A:2", "B:2"}, 2},
      {"unsubscribes itself: its slot waits for a push that meets it",
       [](Bus& bus) { bus.events.UnSubscribeFrom(bus.a.PingHandler()); },
       {"A:1", "B:1", "C:1"}, {"B:2", "C:2"}, 3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Bus bus;
    // The bus is new for each case, and the lambda's references to it and to test stay valid for
    // both pushes. The check on the value makes the action run in the first push only.
    bus.a.Then = [&](const Ping& e) {
      if (e.Value == 1) {
        test.actionOfA(bus);
      }
    };
    bus.events.PushEvent(Ping{1});
    EXPECT_EQ(bus.log, test.firstPush);
    EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), test.slotsAfterFirstPush);
    bus.log.clear();
    bus.events.PushEvent(Ping{2});
    EXPECT_EQ(bus.log, test.secondPush);
  }
}

TEST(EventPushChangesTest, DisposingItsOwnHandleInsideItsCallCompletesTheCall) {
  Bus bus;
  bus.events.UnSubscribeFrom(bus.c.PingHandler());
  // L takes a fourth slot, behind the one that C's unsubscription emptied, so the first push also
  // has a slot to sweep after the handler has ended its own subscription.
  std::shared_ptr<IDisposable> own = bus.events.SubscribeTo(bus.late.PingHandler());
  bus.late.Then = [&](const Ping&) {
    own->Dispose();
    own.reset();  // the bus keeps the container alive until this call returns
  };
  bus.events.PushEvent(Ping{1});
  bus.events.PushEvent(Ping{2});
  EXPECT_EQ(bus.log, (Log{"A:1", "B:1", "L:1", "A:2", "B:2"}));
}

TEST(EventPushChangesTest, AHandlerMayDestroyTheManagerItRunsIn) {
  Log log;
  auto events = std::make_unique<EventManager>();
  Subscriber a{"A", &log}, b{"B", &log};
  events->SubscribeTo(a.PingHandler());
  events->SubscribeTo(b.PingHandler());
  a.Then = [&](const Ping&) { events.reset(); };
  // Dangles once A's handler has run, so nothing after the push may use it.
  EventManager* raw = events.get();
  raw->PushEvent(Ping{1});
  EXPECT_EQ(log, (Log{"A:1", "B:1"}));  // the push finishes its list on the entry it holds
}

TEST(EventPushNestingTest, ANestedPushCallsEveryLiveHandlerAndOnlyTheOutermostSweeps) {
  Bus bus;
  int32_t depthSeenByB = 0;
  bus.a.Then = [&](const Ping& e) {
    if (e.Value == 1) {
      bus.c.MutableLifetime().End();  // dies before either push reaches it
      bus.events.PushEvent(Ping{2});
      // the inner push emptied C's slot but, not being the outermost, kept it
      EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), 3u);
      EXPECT_EQ(Probe::EmptySlotCount<Ping>(bus.events), 1u);
    }
  };
  // B runs first at depth 2 in the inner push and then at depth 1 in the outer one, so the maximum
  // is kept and not the last value.
  bus.b.Then = [&](const Ping&) { depthSeenByB = std::max(depthSeenByB, Probe::PushCount<Ping>(bus.events)); };
  // The outer push logs A:1, then A's handler starts the inner push, which logs A:2 and B:2 and
  // empties C's slot. The outer push goes on with B:1, meets the empty slot and sweeps, taking 3
  // slots to 2.
  bus.events.PushEvent(Ping{1});
  EXPECT_EQ(bus.log, (Log{"A:1", "A:2", "B:2", "B:1"}));
  EXPECT_EQ(depthSeenByB, 2);
  EXPECT_EQ(Probe::PushCount<Ping>(bus.events), 0);
  EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), 2u);  // the outer push met the empty slot too
}

TEST(EventPushNestingTest, AnOuterPushThatMetNoEmptySlotLeavesOneANestedPushEmptied) {
  Bus bus;
  bus.c.Then = [&](const Ping& e) {
    if (e.Value == 1) {
      bus.events.UnSubscribeFrom(bus.a.PingHandler());  // behind the outer push
      bus.events.PushEvent(Ping{2});                    // empties A's slot, cannot sweep
    }
  };
  bus.events.PushEvent(Ping{1});
  EXPECT_EQ(bus.log, (Log{"A:1", "B:1", "C:1", "B:2", "C:2"}));
  // The outer push passed A's slot while it was live and so saw nothing to sweep. The third push
  // runs alone, meets the empty slot and removes it.
  EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), 3u);
  bus.events.PushEvent(Ping{3});
  EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), 2u);
}

TEST(EventPushErrorTest, AHandlerErrorReachesThePusherAfterTheCountIsRestored) {
  Bus bus;
  // Ended before the push so that A's slot is emptied before B throws. That shows an error skips
  // the sweep, which would otherwise leave 2 slots.
  bus.a.MutableLifetime().End();
  bus.b.Then = [](const Ping& e) {
    if (e.Value == 1) {
      throw std::runtime_error("handler failed");
    }
  };
  try {
    bus.events.PushEvent(Ping{1});
    FAIL() << "the handler's error was swallowed";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "handler failed");
  }
  EXPECT_EQ(bus.log, (Log{"B:1"}));  // C, after the failing handler, was not called
  EXPECT_EQ(Probe::PushCount<Ping>(bus.events), 0);
  EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), 3u);  // no sweep after an error; A's slot is empty
  EXPECT_EQ(Probe::EmptySlotCount<Ping>(bus.events), 1u);

  // B does not throw for this value, so the push reaches C and, having met A's empty slot, sweeps
  // the list from 3 to 2.
  bus.events.PushEvent(Ping{2});
  EXPECT_EQ(bus.log, (Log{"B:1", "B:2", "C:2"}));
  EXPECT_EQ(Probe::SlotCount<Ping>(bus.events), 2u);
}

// Two nested event types with one short name are two event types.
struct WorkBenchesModule {
  struct CraftCompleteEvent {
    int32_t Slot = 0;
    // The third argument names the enclosing class, which goes in front of the short name, as the
    // static_assert on EventName below shows for the other module.
    CAIRN_EVENT(CraftCompleteEvent, "CommonModules", WorkBenchesModule);
  };
};
struct InHandCraftModule {
  struct CraftCompleteEvent {
    int32_t Slot = 0;
    CAIRN_EVENT(CraftCompleteEvent, "CommonModules", InHandCraftModule);
  };
};

// Keeps one sum per event type, so an event that reached the wrong method would show in the wrong
// total.
class CraftListener {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnBench(const WorkBenchesModule::CraftCompleteEvent& e) { bench += e.Slot; }
  void OnHand(const InHandCraftModule::CraftCompleteEvent& e) { hand += e.Slot; }
  int bench = 0;
  int hand = 0;

 private:
  Lifetime lifetime_;
};

TEST(EventPushTypesTest, NestedEventsWithOneShortNameAreDistinct) {
  static_assert(InHandCraftModule::CraftCompleteEvent::EventName == "InHandCraftModule.CraftCompleteEvent");
  EventManager events;
  CraftListener listener;
  events.SubscribeTo(BindEventHandler<&CraftListener::OnBench>(&listener));
  events.SubscribeTo(BindEventHandler<&CraftListener::OnHand>(&listener));
  // With 3 and 40, delivery of both events to both methods would give 43 in each sum.
  events.PushEvent(WorkBenchesModule::CraftCompleteEvent{.Slot = 3});
  events.PushEvent(InHandCraftModule::CraftCompleteEvent{.Slot = 40});
  EXPECT_EQ(listener.bench, 3);
  EXPECT_EQ(listener.hand, 40);
}

class NoDataSubscriber {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnUpdate(const WorkBenchModuleUpdateEvent&) { ++updates; }
  void OnRenew(const RenewDailyQuestsModuleEvent&) { ++renewals; }
  int updates = 0;
  int renewals = 0;

 private:
  Lifetime lifetime_;
};

static_assert(PushedWithoutData<WorkBenchModuleUpdateEvent>);
static_assert(PushedWithoutData<RenewDailyQuestsModuleEvent>);
static_assert(!PushedWithoutData<ArmorChangeEvent>, "data-less, but not one of the ten pushed without data");
// For a type with no catalogue row the condition is simply false and not a compile error.
static_assert(!PushedWithoutData<Ping>, "not in the catalogue");

TEST(EventPushNoDataTest, PushesADefaultValueLikeThePushWithData) {
  EventManager events;
  NoDataSubscriber subscriber;
  events.SubscribeTo(BindEventHandler<&NoDataSubscriber::OnUpdate>(&subscriber));
  events.SubscribeTo(BindEventHandler<&NoDataSubscriber::OnRenew>(&subscriber));
  // No argument is passed to deduce the type from, so it must be written out.
  events.PushEvent<WorkBenchModuleUpdateEvent>();
  events.PushEvent<RenewDailyQuestsModuleEvent>();
  events.PushEvent(RenewDailyQuestsModuleEvent{});
  events.PushEvent<BannersUpdateEvent>();  // nobody subscribes to it
  EXPECT_EQ(subscriber.updates, 1);
  // One renewal comes from the push without data and one from the push with a default value: both
  // forms reach the same subscription.
  EXPECT_EQ(subscriber.renewals, 2);
}

}  // namespace
}  // namespace cairn
