/*
 * Switches a world's dummy latencies on or off together and turns each switch into a wait on the
 * caller's timers.
 */
#include "framework/services/dummy_delays.h"

#include <chrono>

#include "engine/scene/world.h"

namespace cairn {

async::Task<void> DelayTask::Delay(async::TimerQueue& timers) const {
  // A switched-off delay returns a finished task without touching the timers.
  if (delay_ <= 0) return async::CompletedTask();
  return timers.Delay(std::chrono::milliseconds(delay_));
}

DummyDelays& DummyDelays::Of(engine::World& world) { return world.Statics().Get<DummyDelays>(); }

void DummyDelays::Enable() {
  for (DelayTask* delay : AllDelays()) delay->Enable();
}

void DummyDelays::Disable() {
  for (DelayTask* delay : AllDelays()) delay->Disable();
}

void DummyDelays::EnableDelaysInEditor(engine::World& world) {
  if (world.App().IsEditor()) Of(world).Enable();
}

}  // namespace cairn
