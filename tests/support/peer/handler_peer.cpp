/*
 * Instantiates both bindings in this library, each on the address of the caller's probe.
 */
#include "tests/support/peer/handler_peer.h"

namespace cairn::peer {

EventHandler<Heard> BindInPeer(Probe& probe) { return BindEventHandler<&Probe::On>(&probe); }

Handler<int32_t> BindValueInPeer(Probe& probe) { return Handler<int32_t>::Bind<&Probe::OnValue>(&probe); }

}  // namespace cairn::peer
