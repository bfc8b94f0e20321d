#include "engine/sdk/main_loop_answers.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace cairn::engine {
namespace {

async::Task<void> AnswerLater(async::MainLoop& loop, sdk::Latency latency, std::function<void()> answer) {
  if (latency.In == sdk::Latency::Unit::Frames) {
    co_await loop.Frames(static_cast<std::uint64_t>(std::llround(latency.Amount)));
  } else {
    co_await loop.Delay(std::chrono::duration_cast<async::Duration>(std::chrono::duration<double>(latency.Amount)));
  }
  // Posted, not run here: a callback that throws is then the main loop's to report.
  loop.Post(std::move(answer));
}

}  // namespace

void MainLoopAnswers::After(sdk::Latency latency, std::function<void()> answer) {
  static_cast<void>(AnswerLater(loop_, latency, std::move(answer)));
}

}  // namespace cairn::engine
