#pragma once
// Handlers bound inside a shared library of their own, apart from the test executable that
// compares them with its own bindings of the same methods: a method defined inline is compiled
// into each library separately, but its handlers must still be equal.

#include <cstdint>

#include "core/events/event.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "framework/services/handler_list.h"

namespace cairn::peer {

struct Heard {
  using EventMarker = IEvent;
  int32_t Value = 0;
};

class Probe {
 public:
  void On(const Heard& e) { heard += e.Value; }
  void OnValue(int32_t value) { heard += value; }
  const Lifetime& GetLifetime() const noexcept { return lifetime_; }

  int32_t heard = 0;

 private:
  Lifetime lifetime_;
};

EventHandler<Heard> BindInPeer(Probe& probe);
Handler<int32_t> BindValueInPeer(Probe& probe);

}  // namespace cairn::peer
