#pragma once
// The logic's clock of a bot's run: the frames' clock, so that a trip or a cooldown takes the
// frames its time takes on that clock, and a run on a fake frame clock plays the same every time.
//
// Against a game server the logic's time may never pass the server's: a command stamped later
// than the server's clock is refused. There the clock is held at a ceiling (the time synchronised
// with the server) whenever the frames run ahead of it, and the frames wait for it (Ahead).

#include <cstdint>
#include <functional>
#include <optional>

#include "core/time/system_timer.h"
#include "engine/time/clock.h"

namespace cairn::bot {

class FrameClockTimer final : public SystemTimer {
 public:
  // The time the logic may not pass, once known; nothing while it is not.
  using Ceiling = std::function<std::optional<int64_t>()>;

  // startMs (milliseconds since 1970 UTC) is the logic's time at the frame clock's now.
  FrameClockTimer(const engine::Clock& frames, int64_t startMs) : frames_(frames), origin_(frames.Now()), startMs_(startMs) {}

  SharedLogicTimeStamp GetTimeStamp() override;
  // Moves the clock on so that it reads after lastMs (a loaded game's last command) from now on.
  void NotBefore(int64_t lastMs);
  void HoldBelow(Ceiling ceiling) { ceiling_ = std::move(ceiling); }
  // Whether the frames' time has run past the ceiling (the clock then reads the ceiling).
  bool Ahead() const;

 private:
  int64_t FramesTime() const;

  const engine::Clock& frames_;
  engine::Clock::Duration origin_;
  int64_t startMs_;
  Ceiling ceiling_;
};

}  // namespace cairn::bot
