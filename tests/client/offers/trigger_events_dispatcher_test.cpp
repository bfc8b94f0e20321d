// Named triggers from typed client events: a trigger's own callbacks run before those of every
// trigger; a trigger without its own callbacks (or whose only one left) still reaches the latter;
// after Clear the events fire nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/offers/trigger_events_dispatcher.h"
#include "core/events/client_events.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::trigger_events_dispatcher_test {

using client::GameEventHandler;
using client::TriggerEventsDispatcher;

// Each test starts with two events bound to trigger names and one callback for every trigger. That
// callback writes to heard with the prefix "any ", so the list shows both who was called and in
// what order.
class TriggerEventsDispatcherTest : public engine::test::EngineTest {
 protected:
  TriggerEventsDispatcherTest() {
    dispatcher.Initialize(events);
    dispatcher.RegisterEventHandler(std::make_unique<GameEventHandler<SessionStartEvent>>("game_started"));
    dispatcher.RegisterEventHandler(
        std::make_unique<GameEventHandler<SpecialOffersAtSessionStartFinishedEvent>>("game_start_after_special_offers"));
    dispatcher.SubscribeToAll([this](const std::string& id) { heard.push_back("any " + id); });
  }

  // Declared before the dispatcher that is initialized with it, so it is destroyed after the
  // dispatcher.
  InGameEventManager events{world.MainThread(), engine.log};
  TriggerEventsDispatcher dispatcher;
  std::vector<std::string> heard;
};

TEST_F(TriggerEventsDispatcherTest, AnEventFiresItsTriggersOwnCallbacksBeforeThoseOfEveryTrigger) {
  // This subscription is made after the constructor's SubscribeToAll, so coming first in heard is
  // due to the dispatcher's rule and not to the order of subscribing.
  const int own = dispatcher.Subscribe("game_started", [this] { heard.push_back("own game_started"); });
  events.PushEvent(SessionStartEvent{});
  events.PushEvent(SpecialOffersAtSessionStartFinishedEvent{});
  dispatcher.Fire("tutorial_completed");  // no handler for it: fired all the same
  EXPECT_EQ(heard, (std::vector<std::string>{"own game_started", "any game_started", "any game_start_after_special_offers",
                                             "any tutorial_completed"}));

  heard.clear();
  // Removal needs the trigger's name together with the number Subscribe returned.
  dispatcher.Unsubscribe("game_started", own);
  events.PushEvent(SessionStartEvent{});
  EXPECT_EQ(heard, std::vector<std::string>{"any game_started"});
}

TEST_F(TriggerEventsDispatcherTest, AfterClearTheEventsFireNothingAndTheDispatcherTakesHandlersAgain) {
  dispatcher.Clear();
  events.PushEvent(SessionStartEvent{});
  EXPECT_TRUE(heard.empty());

  // Clear dropped the handler and the callback, so both are given again, while Initialize is not
  // repeated. The single entry without the "any " prefix also shows that the constructor's
  // callback did not come back.
  dispatcher.RegisterEventHandler(std::make_unique<GameEventHandler<SessionStartEvent>>("game_started"));
  dispatcher.SubscribeToAll([this](const std::string& id) { heard.push_back(id); });
  events.PushEvent(SessionStartEvent{});
  EXPECT_EQ(heard, std::vector<std::string>{"game_started"});
}

TEST(GameEventHandlerAlone, AHandlerNotYetBoundDoesNothing) {
  GameEventHandler<SessionStartEvent> handler("game_started");
  // Handling before Bind must be harmless, and the final count of 1 shows that this early event is
  // not kept and replayed once a callback is bound.
  handler.Handle(SessionStartEvent{});
  int fired = 0;
  handler.Bind([&] { ++fired; });
  handler.Handle(SessionStartEvent{});
  EXPECT_EQ(fired, 1);
}

}  // namespace cairn::trigger_events_dispatcher_test
