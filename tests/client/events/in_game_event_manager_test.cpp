// The client event bridge on the main thread: when logic and client events reach client
// handlers, the relays, subscriptions, locking and its re-entrant cases, deferred copies and
// reference records, and a handler that fails while a command's events are delivered.

#include "client/events/in_game_event_manager.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/events/event_errors.h"
#include "tests/client/events/bridge_test_support.h"

namespace cairn::bridge_test {
namespace {

// Drives one bridge and one core event manager on a single thread and compares the listeners'
// shared trace with the exact order expected. The module listens on the core and the views on the
// bridge, so one trace shows how the two interleave. Core pushes made inside Command wait in the
// bridge's queue until its Unlock, while pushes on the bridge itself go straight to the handlers;
// many of the tests turn on what happens between those two moments. StaticPong is a handler with
// no object behind it, used to provoke a refusal.
void StaticPong(const Pong&) {}

class BridgeTest : public ::testing::Test, protected BridgeFixture {
 protected:
  Listener module{"core", trace};
  Listener view{"view", trace};
  Listener other{"other", trace};
};

TEST_F(BridgeTest, LogicEventsReachClientsAfterTheCommandInOrderAfterTheCoresOwnHandlers) {
  core->SubscribeTo(module.PingHandler());
  bridge.SubscribeTo(view.PingHandler());  // before the core exists, as start-up does
  bridge.SubscribeTo(view.PongHandler());
  bridge.SubscribeTo(view.NoteHandler());
  // The views subscribed earlier, so combining has to add the relays for their types now; without
  // them neither the ping nor the pong would cross over.
  bridge.CombineWith(core);

  Command([&] {
    core->PushEvent(Ping{1});
    core->PushEvent(Pong{2});
    // A push on the bridge does not wait for the Unlock, so this note comes before "command ends"
    // in the trace.
    bridge.PushEvent(Note{"client", std::make_shared<std::string>("at once")});
    trace.push_back("command ends");
  });
  EXPECT_EQ(trace, (Trace{"core ping 1", "view note client/at once", "command ends", "view ping 1", "view pong 2"}));
  EXPECT_EQ(bridge.QueuedEvents(), 0u);
  EXPECT_EQ(loop.PendingPosts(), 0u) << "nothing on the main thread needs posting";
}

TEST_F(BridgeTest, OneRelayPerTypeCarriesEachEventToEachHandlerOnce) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.SubscribeTo(other.PingHandler());
  EXPECT_EQ(core->SubscribedCount<Ping>(), 1) << "one relay, whatever the number of views";
  core->PushEvent(Ping{1});  // no command runs: delivered at once, inside the logic push
  EXPECT_EQ(trace, (Trace{"view ping 1", "other ping 1"}));

  // PingHandler() builds a new handler on each call; the bridge matches it to the subscribed one
  // by what it is bound to.
  bridge.UnSubscribeTo(view.PingHandler());
  bridge.UnSubscribeTo(other.PingHandler());
  EXPECT_EQ(core->SubscribedCount<Ping>(), 1) << "the relay stays";
  core->PushEvent(Ping{2});
  EXPECT_EQ(trace.size(), 2u) << "relayed to nobody";

  bridge.SubscribeTo(view.PingHandler());
  // The relay left from the first subscription is used again. A second one would deliver Ping 3
  // twice, which the size check below would show.
  EXPECT_EQ(core->SubscribedCount<Ping>(), 1) << "no second relay";
  core->PushEvent(Ping{3});
  EXPECT_EQ(trace.back(), "view ping 3");
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(BridgeTest, SubscriptionsAreTheBussOwnWithItsRefusals) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  EXPECT_TRUE(bridge.IsSubscribed(view.PingHandler()));
  EXPECT_FALSE(bridge.IsSubscribed(other.PingHandler()));
  try {
    bridge.SubscribeTo(view.PingHandler());
    FAIL() << "a second subscription was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), kAlreadySubscribedMessage);
  }
  EXPECT_THROW(bridge.SubscribeTo(StaticEventHandler<&StaticPong>()), NotImplementedError);
  // No view holds a Pong subscription, so a count of 0 shows that the relay is added only once the
  // subscription is accepted.
  EXPECT_EQ(core->SubscribedCount<Pong>(), 0) << "a refused subscription adds no relay";
  EXPECT_EQ(core->SubscribedCount<Ping>(), 1);

  bridge.UnSubscribeTo(other.PingHandler());  // never subscribed: nothing changes
  EXPECT_TRUE(bridge.IsSubscribed(view.PingHandler()));
  bridge.UnSubscribeTo(view.PingHandler());
  EXPECT_FALSE(bridge.IsSubscribed(view.PingHandler()));

  bridge.SubscribeTo(other.PingHandler());
  // Ends the lifetime without unsubscribing; the handler still on the list must be passed over.
  other.Destroy();
  EXPECT_FALSE(bridge.IsSubscribed(other.PingHandler())) << "a destroyed view counts as gone";
  core->PushEvent(Ping{1});
  EXPECT_TRUE(trace.empty());
}

// Code below the client holds only the bridge's interface: its handlers hear the client events
// pushed through the bridge (the network manager's release hears GameCoreDestroyEvent so).
TEST_F(BridgeTest, CodeBelowTheClientHearsClientEventsThroughTheInterface) {
  // No core is combined here: client events need only the bridge, and both names reach the same
  // subscriptions.
  IClientEventBridge& below = bridge;
  below.SubscribeTo(view.NoteHandler());
  bridge.PushEvent(Note{"client", std::make_shared<std::string>("pushed")});
  below.PushEvent(Note{"below", std::make_shared<std::string>("pushed too")});
  EXPECT_EQ(trace, (Trace{"view note client/pushed", "view note below/pushed too"}));
  EXPECT_THROW(below.SubscribeTo(view.NoteHandler()), std::runtime_error) << "the bus's own refusal";
}

TEST_F(BridgeTest, OneUnlockDrainsWhateverIsQueued) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.Unlock();  // nothing queued, no Lock before: nothing happens
  EXPECT_TRUE(trace.empty());

  bridge.Lock();
  bridge.Lock();  // not a counter
  core->PushEvent(Ping{1});
  EXPECT_TRUE(bridge.IsLocked());
  EXPECT_EQ(bridge.QueuedEvents(), 1u);
  // Were locks counted, the second Lock would keep the event queued past this call.
  bridge.Unlock();
  EXPECT_EQ(trace, (Trace{"view ping 1"}));
  EXPECT_FALSE(bridge.IsLocked());
}

TEST_F(BridgeTest, AHandlerThatRunsACommandDeliversTheRestInsideIt) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.SubscribeTo(other.PingHandler());
  view.onPing = [&](const Ping& e) {
    // The outer Unlock is delivering Ping 1. The inner command queues Ping 3 behind Ping 2 and its
    // own Unlock drains both, after which the outer delivery goes on to the second view with Ping
    // 1. The test on the value stops the recursion, since Ping 3 comes back to this same handler.
    if (e.Value == 1) Command([&] { core->PushEvent(Ping{3}); });
  };
  Command([&] {
    core->PushEvent(Ping{1});
    core->PushEvent(Ping{2});
  });
  // E2 and E3 reach both views inside the first handler of E1, before E1's second handler.
  EXPECT_EQ(trace, (Trace{"view ping 1", "view ping 2", "other ping 2", "view ping 3", "other ping 3", "other ping 1"}));
}

TEST_F(BridgeTest, AClientPushFromAHandlerIsDeliveredAtOnceAheadOfTheQueue) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.SubscribeTo(view.PongHandler());
  // Ping 1 yields Pong 10 while Ping 2 is still queued; the pong does not join the queue but is
  // heard first.
  view.onPing = [&](const Ping& e) { bridge.PushEvent(Pong{e.Value * 10}); };
  Command([&] {
    core->PushEvent(Ping{1});
    core->PushEvent(Ping{2});
  });
  EXPECT_EQ(trace, (Trace{"view ping 1", "view pong 10", "view ping 2", "view pong 20"}));
}

TEST_F(BridgeTest, TheHandlersThatHearADeferredEventAreThoseSubscribedWhenItIsDelivered) {
  Listener late{"late", trace};
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  core->PushEvent(Pong{1});  // no view has subscribed to the type yet: nobody keeps it
  Command([&] {
    // The queue holds the event and not its listeners. They are looked up at delivery, so the view
    // that leaves misses Ping 2 and the late one hears it.
    core->PushEvent(Ping{2});
    bridge.UnSubscribeTo(view.PingHandler());  // leaves in the window
    bridge.SubscribeTo(late.PingHandler());    // comes in the window
    bridge.SubscribeTo(late.PongHandler());
  });
  EXPECT_EQ(trace, (Trace{"late ping 2"}));
}

TEST_F(BridgeTest, ADeferredValueRecordIsACopyAndAReferenceRecordTheVeryObject) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.NoteHandler());
  bridge.SubscribeTo(view.SignalHandler());
  // Shared ownership lets the bridge keep this very object alive until delivery; the next test
  // shows a record without it.
  auto signal = std::make_shared<Signal>("as pushed");
  Command([&] {
    // The note is destroyed when the body returns, before Unlock delivers. The queued copy shares
    // ownership of the string, which keeps it alive until then.
    Note note{"as pushed", std::make_shared<std::string>("shared as pushed")};
    core->PushEvent(note);
    note.Text = "changed";                  // the record's own field: the copy keeps the old value
    *note.Shared = "shared and changed";    // what it refers to: shared, seen as it is at delivery
    core->PushEvent(*signal);
    signal->Text = "changed by its pusher";
  });
  EXPECT_EQ(trace, (Trace{"view note as pushed/shared and changed", "view signal changed by its pusher"}));
  ASSERT_EQ(view.signals.size(), 1u);
  EXPECT_EQ(view.signals[0], signal.get()) << "the same object";
}

TEST_F(BridgeTest, AReferenceRecordNotOwnedBySharedPointerTravelsAsACopy) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.SignalHandler());
  Command([&] {
    // Gone from the stack before Unlock delivers, so a kept reference would dangle; the bridge has
    // to copy it.
    Signal onTheStack("kept as a copy");
    core->PushEvent(onTheStack);
  });
  EXPECT_EQ(trace, (Trace{"view signal kept as a copy"}));
}

TEST_F(BridgeTest, AHandlerFailingAfterACommandRaisesTheDeliveryErrorAndLeavesTheRestQueued) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  bridge.SubscribeTo(other.PingHandler());
  view.onPing = [](const Ping& e) {
    // Only Ping 1 fails, so the later command can deliver the rest through the same view.
    if (e.Value == 1) throw std::runtime_error("view broke");
  };
  try {
    Command([&] {
      core->PushEvent(Ping{1});
      core->PushEvent(Ping{2});
    });
    FAIL() << "the failure must reach the command's caller";
  } catch (const EventDeliveryError& e) {
    EXPECT_EQ(std::string(e.what()), "A client event handler failed after the command: view broke");
    try {
      // Does nothing when no exception is nested, so reaching the next line is itself the failure.
      std::rethrow_if_nested(e);
      ADD_FAILURE() << "the handler's own exception is nested";
    } catch (const std::runtime_error& handler) {
      EXPECT_EQ(std::string(handler.what()), "view broke");
    }
  }
  EXPECT_EQ(trace, (Trace{"view ping 1"})) << "the later handler of that event is skipped";
  EXPECT_FALSE(bridge.IsLocked());
  // Ping 1 left the queue before its handlers ran and is not tried again, so the other view never
  // hears it. Ping 2 stays.
  EXPECT_EQ(bridge.QueuedEvents(), 1u) << "the next event waits";
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Lines()[0].Channel, EngineLogChannel::Error);
  EXPECT_EQ(log->Lines()[0].Text, "A client event handler failed while the events of a command were delivered: view broke");

  Command([&] { core->PushEvent(Ping{3}); });  // the next command delivers what waited first
  // The waiting Ping 2 comes ahead of Ping 3 because the new push joins the end of the same queue.
  EXPECT_EQ(trace, (Trace{"view ping 1", "view ping 2", "other ping 2", "view ping 3", "other ping 3"}));
}

TEST_F(BridgeTest, AFailureInsideANestedCommandIsReportedOnce) {
  bridge.CombineWith(core);
  bridge.SubscribeTo(view.PingHandler());
  view.onPing = [&](const Ping& e) {
    // Ping 2 fails inside this inner Unlock, and its delivery error then passes through this
    // handler into the outer Unlock.
    if (e.Value == 1) Command([&] { core->PushEvent(Ping{2}); });
    if (e.Value == 2) throw std::runtime_error("inner view broke");
  };
  EXPECT_THROW(Command([&] { core->PushEvent(Ping{1}); }), EventDeliveryError);
  // The inner Unlock has logged the failure; the outer one lets the error through without a second
  // line.
  EXPECT_EQ(log->Lines().size(), 1u);
}

TEST_F(BridgeTest, AHandlerFailingOnADirectPushRaisesItsOwnExceptionToThePusher) {
  bridge.SubscribeTo(view.PingHandler());
  view.onPing = [](const Ping&) { throw std::logic_error("view broke"); };
  // With no command's events being delivered there is no wrapping in EventDeliveryError: the
  // pusher gets the handler's own type, and the log stays empty.
  EXPECT_THROW(bridge.PushEvent(Ping{1}), std::logic_error);
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(BridgeTest, CombineWithPutsTheRelaysBehindTheCoresOwnHandlers) {
  bridge.SubscribeTo(view.PingHandler());
  EXPECT_EQ(core->SubscribedCount<Ping>(), 0);
  // Subscribed after the view but before the relay exists, so the module still comes first in the
  // core's order.
  core->SubscribeTo(module.PingHandler());
  bridge.CombineWith(core);
  // The module's handler and the relay.
  EXPECT_EQ(core->SubscribedCount<Ping>(), 2);
  core->PushEvent(Ping{4});
  EXPECT_EQ(trace, (Trace{"core ping 4", "view ping 4"}));
  // A null core is refused even on a bridge that already has one.
  EXPECT_THROW(bridge.CombineWith(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::bridge_test
