#include "client/bot/bot_clock.h"

#include <chrono>

namespace cairn::bot {

SharedLogicTimeStamp FrameClockTimer::GetTimeStamp() {
  return startMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(frames_.Now() - origin_).count();
}

void FrameClockTimer::NotBefore(int64_t lastMs) {
  const int64_t now = GetTimeStamp().Value;
  if (now <= lastMs) startMs_ += lastMs + 1 - now;
}

}  // namespace cairn::bot
