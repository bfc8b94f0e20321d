#pragma once
// A wait of the cloud watchers, which are no scene objects: seconds of the game's scaled time on
// the world's frames, resuming in the first later frame by which they passed (always at least
// one frame). Canceled with token (OperationCanceledError), and with the main
// loop.

#include "engine/async/cancellation.h"
#include "engine/async/task.h"

namespace cairn {
namespace engine {
class World;
}  // namespace engine

async::Task<void> WaitGameSeconds(engine::World& world, double seconds, const async::CancellationToken& token);

}  // namespace cairn
