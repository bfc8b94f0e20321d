#pragma once
// A world for the engine benchmarks: a log that keeps its lines to itself, and, for frames, a
// fake clock with the runtime's main loop and a frame loop on it.

#include <chrono>
#include <memory>

#include "engine/async/main_loop.h"
#include "engine/engine_log.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace cairn::engine::bench {

inline WorldSettings QuietWorldSettings() {
  WorldSettings s;
  s.Log = std::make_shared<CapturingEngineLog>();
  return s;
}

struct FramedWorld {
  FakeClock clock;
  async::MainLoop mainLoop{clock};
  World world{QuietWorldSettings()};
  FrameLoop loop{world, mainLoop};

  // One frame of 20 ms.
  void Step() {
    clock.Advance(std::chrono::milliseconds(20));
    loop.Step();
  }
};

}  // namespace cairn::engine::bench
