#include "client/bot/bot_clock.h"

#include <chrono>

namespace cairn::bot {

SharedLogicTimeStamp FrameClockTimer::GetTimeStamp() {
  return startMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(frames_.Now() - origin_).count();
}

}  // namespace cairn::bot
