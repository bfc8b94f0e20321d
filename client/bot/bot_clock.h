#pragma once
// The logic's clock of a bot's run: the frames' clock, so that a trip or a cooldown takes the
// frames its time takes on that clock, and a run on a fake frame clock plays the same every time.

#include <cstdint>

#include "core/time/system_timer.h"
#include "engine/time/clock.h"

namespace cairn::bot {

class FrameClockTimer final : public SystemTimer {
 public:
  // startMs (milliseconds since 1970 UTC) is the logic's time at the frame clock's now.
  FrameClockTimer(const engine::Clock& frames, int64_t startMs) : frames_(frames), origin_(frames.Now()), startMs_(startMs) {}

  SharedLogicTimeStamp GetTimeStamp() override;
  // Moves the clock on so that it reads after lastMs (a loaded game's last command) from now on.
  void NotBefore(int64_t lastMs);

 private:
  const engine::Clock& frames_;
  engine::Clock::Duration origin_;
  int64_t startMs_;
};

}  // namespace cairn::bot
