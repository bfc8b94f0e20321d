/*
 * Delays a callback by running it in a coroutine on one host component per world, found through
 * the world's statics and created on first need.
 */
#include "client/ai/npc/processor_routines.h"

#include <utility>

#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

class ProcessorRoutineHost final : public engine::Behaviour {};

struct ProcessorRoutineStatics {
  engine::Ref<ProcessorRoutineHost> Host;
};

// Creates a host only when the stored reference yields null, so later calls share the one made
// first.
ProcessorRoutineHost& HostOf(engine::World& world) {
  ProcessorRoutineStatics& statics = world.Statics().Get<ProcessorRoutineStatics>();
  if (ProcessorRoutineHost* host = statics.Host.Get()) return *host;
  ProcessorRoutineHost& host = world.CreateObject("NpcProcessorRoutines").AddComponent<ProcessorRoutineHost>();
  statics.Host = &host;
  return host;
}

// The coroutine takes action by value because its frame must own it across the wait; a reference
// would dangle once the caller returned.
async::Task<void> After(engine::Behaviour& host, float seconds, std::function<void()> action) {
  co_await host.WaitSeconds(seconds);
  action();
}

}  // namespace

void RunAfterGameTime(engine::World& world, float seconds, std::function<void()> action) {
  ProcessorRoutineHost& host = HostOf(world);
  host.StartRoutine(After(host, seconds, std::move(action)));
}

}  // namespace cairn
