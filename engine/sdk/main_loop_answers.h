#pragma once
// The SDK fakes' answers on a world's main loop (platform/sdk/ knows no world): an answer waits
// its latency in frames or in seconds of the loop's clock, then runs with the main-thread posts
// of that frame, as a platform SDK's callback reaches the main thread. Answers still waiting
// when the loop goes are dropped.

#include "engine/async/main_loop.h"
#include "engine/time/wall_clock.h"
#include "platform/sdk/games_platform.h"
#include "platform/sdk/sdk_answers.h"

namespace cairn::engine {

class MainLoopAnswers final : public sdk::AnswerScheduler {
 public:
  explicit MainLoopAnswers(async::MainLoop& loop) : loop_(loop) {}
  void After(sdk::Latency latency, std::function<void()> answer) override;

 private:
  async::MainLoop& loop_;
};

// The platform's clock for a fake cloud: the wall clock's UTC now, to the millisecond.
inline std::function<sdk::PlatformTime()> PlatformClockOf(const WallClock& clock) {
  return [&clock] { return std::chrono::floor<std::chrono::milliseconds>(clock.UtcNow()); };
}

}  // namespace cairn::engine
