/*
 * Fixes a due time once, then looks at the world's clock after each frame until it is reached.
 */
#include "client/cloud/game_time_wait.h"

#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"

namespace cairn {

async::Task<void> WaitGameSeconds(engine::World& world, double seconds, const async::CancellationToken& token) {
  async::MainLoop& loop = world.MainThread().Loop();
  const engine::FrameTime& time = world.Time();
  const double due = time.TimeAsDouble() + seconds;
  // A 5 s wait begun at 100.2 ends in the first frame at 105.2 or later; zero seconds still takes
  // one frame.
  do {
    co_await loop.NextFrame(token);
  } while (time.TimeAsDouble() < due);
}

}  // namespace cairn
