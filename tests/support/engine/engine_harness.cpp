#include "tests/support/engine/engine_harness.h"

#include <chrono>

namespace cairn::engine::test {
namespace {

WorldSettings TestSettings(std::shared_ptr<EngineLog> log) {
  WorldSettings settings;
  settings.Log = std::move(log);
  settings.RandomSeed = kTestSeed;
  return settings;
}

}  // namespace

void LoopDriver::Advance(double seconds) { clock_.AdvanceSeconds(seconds); }

void LoopDriver::Step(float seconds) {
  Advance(seconds);
  loop_.Step();
}

void LoopDriver::StepFrames(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) Step(seconds);
}

void LoopDriver::RunFor(float seconds, float frameSeconds) {
  const Clock::Duration end = clock_.Now() + std::chrono::duration_cast<Clock::Duration>(
                                                  std::chrono::duration<double>(static_cast<double>(seconds)));
  while (clock_.Now() < end) Step(frameSeconds);
}

bool LoopDriver::RunUntil(const std::function<bool()>& condition, int frameLimit, float frameSeconds) {
  for (int frame = 0; frame < frameLimit; ++frame) {
    if (condition()) return true;
    Step(frameSeconds);
  }
  if (condition()) return true;
  ADD_FAILURE() << "the condition did not hold within " << frameLimit << " frames";
  return false;
}

EngineHarness::EngineHarness()
    : log(std::make_shared<CapturingEngineLog>()),
      world(TestSettings(log)),
      loop(world, mainLoop),
      driver(clock, loop) {}

EngineHarness::ErrorCheck::~ErrorCheck() {
  for (const std::string& line : TakeErrorLines(*log)) ADD_FAILURE() << "engine error: " << line;
}

std::vector<std::string> EngineHarness::TakeErrors() { return TakeErrorLines(*log); }

std::vector<std::string> TakeErrorLines(CapturingEngineLog& log) {
  std::vector<std::string> errors;
  std::vector<CapturingEngineLog::Line> kept;
  for (const auto& line : log.Lines()) {
    if (line.Channel == EngineLogChannel::Error) {
      errors.push_back(line.Text);
    } else {
      kept.push_back(line);
    }
  }
  log.Clear();
  for (const auto& line : kept) log.Write(line.Channel, line.Text);
  return errors;
}

}  // namespace cairn::engine::test
