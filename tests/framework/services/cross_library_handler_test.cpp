// A handler bound in one shared library and the same handler bound in another are equal, though
// each library has its own copy of the inline method: otherwise a view subscribed by library code
// could not be removed by other code, and the client's bridge would add a second relay per event
// type and deliver every event twice.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/events/event_manager.h"
#include "framework/services/handler_list.h"
#include "tests/support/peer/handler_peer.h"

namespace cairn {
namespace {

using peer::Heard;
using peer::Probe;

TEST(CrossLibraryHandler, AnEventHandlerBoundInAnotherLibraryIsTheSameSubscription) {
  EventManager events;
  Probe probe;
  ASSERT_NE(events.SubscribeTo(peer::BindInPeer(probe)), nullptr);
  const EventHandler<Heard> here = BindEventHandler<&Probe::On>(&probe);
  EXPECT_EQ(here.Method(), peer::BindInPeer(probe).Method());
  EXPECT_TRUE(events.IsSubscribed(here));

  EXPECT_THROW(static_cast<void>(events.SubscribeTo(here)), std::runtime_error);
  EXPECT_EQ(events.SubscribedCount<Heard>(), 1);
  events.PushEvent(Heard{1});
  EXPECT_EQ(probe.heard, 1);

  events.UnSubscribeFrom(here);
  events.PushEvent(Heard{10});
  EXPECT_EQ(probe.heard, 1);
}

TEST(CrossLibraryHandler, AServiceHandlerBoundInAnotherLibraryIsRemovedByItsEqual) {
  Probe probe;
  const Handler<int32_t> here = Handler<int32_t>::Bind<&Probe::OnValue>(&probe);
  EXPECT_TRUE(peer::BindValueInPeer(probe) == here);

  HandlerList<int32_t> list;
  list.Add(peer::BindValueInPeer(probe));
  list.Remove(here);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace cairn
