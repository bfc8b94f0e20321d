/*
 * Drives a world one frame at a time: the constructor registers the clock and the main-thread
 * synchronizer with the world, Step runs the phases, and the destructor takes the registrations
 * back. The phases share the world's FrameTime, which ReadClock must advance before
 * RunPhysicsSteps compares its fixed time with the scaled time. Both Run overloads feed RunPaced,
 * which calls Step until quit_ is set.
 */
#include "engine/loop/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "engine/web/web_request.h"

namespace cairn::engine {
namespace {

// Slack when fitting physics steps into the frame's time, against rounding of the sums.
constexpr double kStepSlack = 1e-7;

}  // namespace

// Members initialise in declaration order and last_ reads clock_, so clock_ must stay declared
// ahead of it.
FrameLoop::FrameLoop(World& world, async::MainLoop& mainLoop)
    : world_(world), mainLoop_(mainLoop), mainThread_(mainLoop), clock_(mainLoop.GetClock()), last_(clock_.Now()) {
  FrameTime& time = world_.Time();
  time.clock_ = &clock_;
  time.start_ = last_;
  world_.mainThread_ = &mainThread_;
  mainLoop_.SetUnobservedFailureHandler([&world](const std::exception_ptr& error) { world.OnUnobservedTaskFailure(error); });
}

FrameLoop::~FrameLoop() {
  FrameTime& time = world_.Time();
  // Each pointer is cleared only while it is still this loop's own, so a loop registered later on
  // the same world keeps its registration.
  if (time.clock_ == &clock_) time.clock_ = nullptr;
  if (world_.mainThread_ == &mainThread_) world_.mainThread_ = nullptr;
  mainLoop_.SetUnobservedFailureHandler(nullptr);
}

void FrameLoop::ReadClock() {
  FrameTime& time = world_.Time();
  const Clock::Duration now = clock_.Now();
  const double real = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  // With a maximum of 0.25, a gap of 3 s counts as 0.25 s and the rest is dropped, since last_ has
  // already moved on. The lower bound turns a backward clock step into a frame of zero length.
  const float unscaled = static_cast<float>(std::clamp(real, 0.0, static_cast<double>(time.maximumDeltaTime_)));
  time.unscaledDeltaTime_ = unscaled;
  time.deltaTime_ = unscaled * time.timeScale_;
  time.unscaledTime_ += unscaled;
  time.time_ += time.deltaTime_;
  ++time.frameCount_;
}

void FrameLoop::RunPhysicsSteps() {
  FrameTime& time = world_.Time();
  // With a step of 0.02, fixedTime_ at 1.00 and time_ at 1.05, this runs the steps to 1.02 and
  // 1.04; the remaining 0.01 stays in the difference and counts toward the next frame.
  while (time.fixedTime_ + time.fixedDeltaTime_ <= time.time_ + kStepSlack) {
    time.fixedTime_ += time.fixedDeltaTime_;
    time.inFixedStep_ = true;
    world_.RunStarts();
    world_.RunFixedUpdates();
    world_.RunSystems(SystemPhase::PhysicsStep);
    ++time.physicsStepCount_;
    world_.ResumeRoutines(ResumePoint::PhysicsStep);
    time.inFixedStep_ = false;
  }
}

bool FrameLoop::Step() {
  if (quit_ || world_.IsPaused()) return false;
  ReadClock();
  RunMainThreadPosts();
  world_.RunSystems(SystemPhase::Input);
  RunPhysicsSteps();
  world_.RunStarts();
  world_.RunUpdates();
  world_.ResumeRoutines(ResumePoint::AfterUpdate);
  world_.RunSystems(SystemPhase::Navigation);
  world_.RunSystems(SystemPhase::Animation);
  world_.RunSystems(SystemPhase::InverseKinematics);
  world_.RunLateUpdates();
  world_.RunSystems(SystemPhase::Gui);
  world_.RunSystems(SystemPhase::LayoutAndRender);
  world_.ResumeRoutines(ResumePoint::EndOfFrame);
  world_.RunDestructions();
  world_.App().Resources().RunLoadPoint();
  world_.RunSceneLoads();
  world_.RunReload();
  if (world_.QuitRequested()) {
    world_.RunQuit();
    // The quitting frame has run all its phases and still returns true; later calls return false.
    quit_ = true;
  }
  return true;
}

void FrameLoop::RunMainThreadPosts() {
  // Work that throws leaves the main loop with the rest of its batch queued for the next
  // frame; the frame goes on. The web transport goes first, so the exchanges it finishes are
  // taken in by this frame's posts.
  const World::BusyScope busy(world_);
  try {
    world_.App().Web().Poll();
  } catch (const std::exception& e) {
    world_.Log().LogError(std::string("Exception in the web transport's poll: ") + e.what());
  }
  try {
    mainLoop_.RunFrame();
  } catch (const std::exception& e) {
    world_.Log().LogError(std::string("Exception in main-thread work: ") + e.what());
  } catch (...) {
    world_.Log().LogError("Exception in main-thread work");
  }
}

template <typename FrameTimeOf>
void FrameLoop::RunPaced(FrameTimeOf frameTime) {
  while (!quit_) {
    // Taken before Step so that the frame's own work counts toward its length: 10 ms of work in a
    // 16 ms frame leaves 6 ms of sleep. An overrun gets no sleep and is not made up later. The
    // sleep also keeps a paused world, whose Step returns at once, from spinning.
    const Clock::Duration begun = clock_.Now();
    const Clock::Duration length = frameTime();
    Step();
    if (quit_) break;
    const Clock::Duration left = begun + length - clock_.Now();
    if (left.count() > 0) std::this_thread::sleep_for(left);
  }
}

void FrameLoop::Run(Clock::Duration frameTime) {
  RunPaced([frameTime] { return frameTime; });
}

void FrameLoop::Run() {
  RunPaced([this] { return std::chrono::duration_cast<Clock::Duration>(world_.App().TargetFrameTime()); });
}

}  // namespace cairn::engine
