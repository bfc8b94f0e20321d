/*
 * Sets up an engine world for tests with a hand-driven clock, a scripted web transport, a
 * temporary data folder and a capturing log. LoopDriver moves the clock and runs frames, by count,
 * by time or until a condition holds. Error lines left in the log become test failures when
 * ErrorCheck is destroyed, unless the test has taken them before.
 */
#include "tests/support/engine/engine_harness.h"

#include <chrono>
#include <thread>

#include "engine/async/main_loop.h"
#include "engine/loop/frame_loop.h"
#include "engine/web/web_request.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine::test {
namespace {

WorldSettings TestSettings(std::shared_ptr<EngineLog> log, ApplicationSettings app,
                           std::shared_ptr<const WallClock> wallClock, std::shared_ptr<WebTransport> web,
                           const std::function<void(ApplicationSettings&)>& adjust) {
  app.WallClock = std::move(wallClock);
  app.Web = std::move(web);
  // Runs after the clock and transport are set, so a test can replace those too, and before the
  // settings are moved into the world.
  if (adjust) adjust(app);
  WorldSettings settings;
  settings.Log = std::move(log);
  settings.RandomSeed = kTestSeed;
  settings.App = std::move(app);
  return settings;
}

}  // namespace

ApplicationSettings TestApplicationSettings(const std::filesystem::path& dataFolder,
                                            std::shared_ptr<RecordingHost> host) {
  ApplicationSettings app;
  app.Info.PersistentDataPath = dataFolder;
  app.Info.DataPath = testsupport::BundledDataDir();
  app.Info.Version = "0.56.3";
  app.Info.Identifier = "com.cairn.test";
  app.Info.Platform = RuntimePlatform::LinuxPlayer;
  app.Device.Model = "Test device";
  app.Device.OperatingSystem = "Test system 1.0";
  app.Device.ProcessorType = "Test processor";
  app.Device.SystemMemoryMb = 4096;
  app.Device.GraphicsShaderLevel = 45;
  app.Device.Language = SystemLanguage::English;
  app.Device.UniqueIdentifier = "0123456789abcdef0123456789abcdef";
  app.Screen.Width = 1080;
  app.Screen.Height = 1920;
  app.Screen.SafeArea = kTestSafeArea;
  app.Host = std::move(host);
  return app;
}

// Moves the clock without running a frame.
void LoopDriver::Advance(double seconds) { clock_.AdvanceSeconds(seconds); }

void LoopDriver::Step(float seconds) {
  // The clock moves first, so the frame already sees the new time.
  Advance(seconds);
  loop_.Step();
}

void LoopDriver::StepFrames(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) Step(seconds);
}

// Runs whole frames and may pass the end: 1 second in frames of 0.3 takes four steps and stops at
// about 1.2. The frame time must be above zero for the clock to get there.
void LoopDriver::RunFor(float seconds, float frameSeconds) {
  const Clock::Duration end = clock_.Now() + std::chrono::duration_cast<Clock::Duration>(
                                                  std::chrono::duration<double>(static_cast<double>(seconds)));
  while (clock_.Now() < end) Step(frameSeconds);
}

// Checks before each frame and once more after the last, so a limit of 3 means at most three
// frames and four checks. Running out of frames also records a test failure.
bool LoopDriver::RunUntil(const std::function<bool()>& condition, int frameLimit, float frameSeconds) {
  for (int frame = 0; frame < frameLimit; ++frame) {
    if (condition()) return true;
    Step(frameSeconds);
  }
  if (condition()) return true;
  ADD_FAILURE() << "the condition did not hold within " << frameLimit << " frames";
  return false;
}

// Limited by real time, for conditions that depend on work outside the frame loop. Unlike
// RunUntil, it only returns false at the deadline and leaves the failure to the caller.
bool LoopDriver::RunUntilServed(const std::function<bool()>& condition, std::chrono::milliseconds realLimit) {
  const auto deadline = std::chrono::steady_clock::now() + realLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Step();
    // Gives other threads real time to get on between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The references dataFolder, mainLoop and loop point into objects held by the members with a
// trailing underscore, so those must be constructed first. The world needs the log, folder and
// transport, and the frame loop needs the world.
EngineHarness::EngineHarness(const std::function<void(ApplicationSettings&)>& adjust)
    : log(std::make_shared<CapturingEngineLog>()),
      dataFolder_(std::make_unique<cairn::test::TempFolder>("engine-data")),
      dataFolder(*dataFolder_),
      web(std::make_shared<ScriptedWebTransport>()),
      mainLoop_(std::make_unique<async::MainLoop>(clock)),
      mainLoop(*mainLoop_),
      world(TestSettings(log, TestApplicationSettings(dataFolder.Path(), host), wallClock, web, adjust)),
      loop_(std::make_unique<FrameLoop>(world, mainLoop)),
      loop(*loop_),
      driver(clock, loop) {}

EngineHarness::ErrorCheck::~ErrorCheck() {
  for (const std::string& line : TakeErrorLines(*log)) ADD_FAILURE() << "engine error: " << line;
}

std::vector<std::string> EngineHarness::TakeErrors() { return TakeErrorLines(*log); }

// Objects are destroyed first, while the transport and the main loop are still open to code that
// runs on destruction.
EngineHarness::~EngineHarness() {
  world.DestroyAllObjects();
  web->Close();
  mainLoop.Close();
}

// Removes the error and exception lines from the log and returns their texts, so a second call
// gives only newer ones.
std::vector<std::string> TakeErrorLines(CapturingEngineLog& log) {
  std::vector<std::string> errors;
  std::vector<CapturingEngineLog::Line> kept;
  for (const auto& line : log.Lines()) {
    if (line.Channel == EngineLogChannel::Error || line.Channel == EngineLogChannel::Exception) {
      errors.push_back(line.Text);
    } else {
      kept.push_back(line);
    }
  }
  // The log is emptied and the other lines are written back in their old order. The errors were
  // copied out before this.
  log.Clear();
  for (const auto& line : kept) log.Write(line.Channel, line.Text);
  return errors;
}

}  // namespace cairn::engine::test
