#pragma once
// A fresh world for one test: a capturing log, a fake clock at a fixed instant, a fake wall
// clock at a fixed date (UTC) that moves with it, a scripted web transport that sends nothing,
// the asynchronous runtime's main loop on that clock, a seeded engine random source, and a frame
// loop with a driver that moves the clock and runs frames. Nothing waits in real time: the clock
// moves only when the driver (or the test) moves it. The application has a temporary data
// folder of its own (removed with the test), preferences in memory, a recording host that opens
// nothing, a fixed device and a 1080 x 1920 portrait screen with a notch and a home bar outside
// its safe area.
//
//   class MyTest : public cairn::engine::test::EngineTest {};
//   TEST_F(MyTest, X) {
//     auto& o = world.CreateObject("Player");
//     StepFrames(3);
//     EXPECT_TRUE(RunUntil([&] { return done; }, 100));
//   }
//
// Errors on the engine log (a hook that threw, for instance) fail the test when it ends,
// unless the test took them with TakeErrors().

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "engine/math/shapes.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/wall_clock.h"

// The harness owns these; a test that uses one includes its header.
namespace cairn::async {
class MainLoop;
}
namespace cairn::engine {
class FrameLoop;
class ScriptedWebTransport;
}
namespace cairn::test {
class TempFolder;
}

namespace cairn::engine::test {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;
inline constexpr std::uint64_t kTestSeed = 12345;
// Where the clock of every test starts: well away from zero, so that nothing relies on it.
inline constexpr Clock::Duration kClockStart = FakeClock::kStart;
// The date every test world starts at: 2025-06-15 09:30 UTC, a Sunday.
inline constexpr WallTime kWallClockStart{std::chrono::sys_days{std::chrono::year{2025} / 6 / 15} +
                                          std::chrono::hours{9} + std::chrono::minutes{30}};
// The safe area of the test screen: 80 pixels of notch at the top, 60 of home bar at the bottom.
inline constexpr Rect kTestSafeArea{0.0f, 60.0f, 1080.0f, 1780.0f};

// The application settings of the test world, for a folder as its data folder.
ApplicationSettings TestApplicationSettings(const std::filesystem::path& dataFolder,
                                            std::shared_ptr<RecordingHost> host);

// Moves a fake clock and steps a loop.
class LoopDriver {
 public:
  LoopDriver(FakeClock& clock, FrameLoop& loop) : clock_(clock), loop_(loop) {}

  // Moves the clock without running a frame.
  void Advance(double seconds);

  // Advances the clock by seconds, then runs one frame.
  void Step(float seconds = kFrameSeconds);
  void StepFrames(int frames, float seconds = kFrameSeconds);
  // Frames of the given length until the clock has moved by at least seconds.
  void RunFor(float seconds, float frameSeconds = kFrameSeconds);
  // Frames until condition holds (checked before each frame), at most frameLimit frames; a
  // condition still false then fails the test. Returns whether it held.
  bool RunUntil(const std::function<bool()>& condition, int frameLimit, float frameSeconds = kFrameSeconds);
  // Frames until condition holds, with a millisecond of real time between them for a real local
  // server (the network doubles) to answer; gives up (false) after realLimit of real time.
  bool RunUntilServed(const std::function<bool()>& condition, std::chrono::milliseconds realLimit);

 private:
  FakeClock& clock_;
  FrameLoop& loop_;
};

// The error lines a log has taken so far, removed from it.
std::vector<std::string> TakeErrorLines(CapturingEngineLog& log);

struct EngineHarness {
  // adjust may change the application's settings before the world is made.
  explicit EngineHarness(const std::function<void(ApplicationSettings&)>& adjust = {});

  std::shared_ptr<CapturingEngineLog> log;
  // Declared before the world, so it looks at the log after the world (and its teardown hooks)
  // are gone.
  struct ErrorCheck {
    std::shared_ptr<CapturingEngineLog> log;
    ~ErrorCheck();
  } check{log};

 private:
  // Owned through pointers, so that only the tests using them compile their headers.
  std::unique_ptr<cairn::test::TempFolder> dataFolder_;

 public:
  cairn::test::TempFolder& dataFolder;
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  FakeClock clock{kClockStart};
  std::shared_ptr<FakeWallClock> wallClock = std::make_shared<FakeWallClock>(kWallClockStart, &clock);
  std::shared_ptr<ScriptedWebTransport> web;

 private:
  std::unique_ptr<async::MainLoop> mainLoop_;

 public:
  async::MainLoop& mainLoop;
  World world;

 private:
  std::unique_ptr<FrameLoop> loop_;

 public:
  FrameLoop& loop;
  LoopDriver driver;

  // Torn down as the main job tears down, while the world lives: the objects, then the web
  // exchanges still open (the scripted transport answers nothing by itself, so routines waiting
  // on it would never end), then what the loop still holds.
  ~EngineHarness();

  // The error lines logged so far; they no longer fail the test.
  std::vector<std::string> TakeErrors();
};

// The world's objects are destroyed in TearDown, while the fixture's own members still live,
// so hooks that run then may use them.
class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override { world.DestroyAllObjects(); }

  EngineHarness engine;
  World& world = engine.world;
  FakeClock& clock = engine.clock;
  FakeWallClock& wallClock = *engine.wallClock;
  async::MainLoop& mainLoop = engine.mainLoop;
  Application& app = world.App();
  RecordingHost& host = *engine.host;

  void Step(float seconds = kFrameSeconds) { engine.driver.Step(seconds); }
  void StepFrames(int frames, float seconds = kFrameSeconds) { engine.driver.StepFrames(frames, seconds); }
  void RunFor(float seconds, float frameSeconds = kFrameSeconds) { engine.driver.RunFor(seconds, frameSeconds); }
  bool RunUntil(const std::function<bool()>& condition, int frameLimit, float frameSeconds = kFrameSeconds) {
    return engine.driver.RunUntil(condition, frameLimit, frameSeconds);
  }
  std::vector<std::string> TakeErrors() { return engine.TakeErrors(); }
};

}  // namespace cairn::engine::test
