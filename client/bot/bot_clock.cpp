/*
 * Turns the time elapsed on the frame clock into logic milliseconds, capped at the ceiling once
 * one is known.
 */
#include "client/bot/bot_clock.h"

#include <algorithm>
#include <chrono>

namespace cairn::bot {

int64_t FrameClockTimer::FramesTime() const {
  return startMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(frames_.Now() - origin_).count();
}

SharedLogicTimeStamp FrameClockTimer::GetTimeStamp() {
  const int64_t frames = FramesTime();
  const std::optional<int64_t> ceiling = ceiling_ ? ceiling_() : std::nullopt;
  return ceiling ? std::min(frames, *ceiling) : frames;
}

bool FrameClockTimer::Ahead() const {
  const std::optional<int64_t> ceiling = ceiling_ ? ceiling_() : std::nullopt;
  return ceiling && FramesTime() > *ceiling;
}

void FrameClockTimer::NotBefore(int64_t lastMs) {
  const int64_t now = FramesTime();
  // With now 1000 and lastMs 1500 the start moves by 501, to read 1501; a later clock stays.
  if (now <= lastMs) startMs_ += lastMs + 1 - now;
}

}  // namespace cairn::bot
