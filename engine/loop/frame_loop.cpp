#include "engine/loop/frame_loop.h"

#include <algorithm>
#include <thread>

namespace cairn::engine {
namespace {

// Slack when fitting physics steps into the frame's time, against rounding of the sums.
constexpr double kStepSlack = 1e-7;

}  // namespace

FrameLoop::FrameLoop(World& world, const Clock& clock) : world_(world), clock_(clock), last_(clock.Now()) {
  FrameTime& time = world_.Time();
  time.clock_ = &clock_;
  time.start_ = last_;
}

FrameLoop::~FrameLoop() {
  FrameTime& time = world_.Time();
  if (time.clock_ == &clock_) time.clock_ = nullptr;
}

void FrameLoop::ReadClock() {
  FrameTime& time = world_.Time();
  const Clock::Duration now = clock_.Now();
  const double real = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  const float unscaled = static_cast<float>(std::clamp(real, 0.0, static_cast<double>(time.maximumDeltaTime_)));
  time.unscaledDeltaTime_ = unscaled;
  time.deltaTime_ = unscaled * time.timeScale_;
  time.unscaledTime_ += unscaled;
  time.time_ += time.deltaTime_;
  ++time.frameCount_;
}

void FrameLoop::RunPhysicsSteps() {
  FrameTime& time = world_.Time();
  while (time.fixedTime_ + time.fixedDeltaTime_ <= time.time_ + kStepSlack) {
    time.fixedTime_ += time.fixedDeltaTime_;
    time.inFixedStep_ = true;
    world_.RunStarts();
    world_.RunFixedUpdates();
    world_.RunSystems(SystemPhase::PhysicsStep);
    // Routines waiting for a physics step resume here.
    time.inFixedStep_ = false;
  }
}

bool FrameLoop::Step() {
  if (quit_ || world_.IsPaused()) return false;
  ReadClock();
  world_.RunSystems(SystemPhase::MainThreadPosts);
  world_.RunSystems(SystemPhase::Input);
  RunPhysicsSteps();
  world_.RunStarts();
  world_.RunUpdates();
  // Routines waiting for a frame, frames, seconds or a condition resume here.
  world_.RunSystems(SystemPhase::Animation);
  world_.RunSystems(SystemPhase::InverseKinematics);
  world_.RunLateUpdates();
  world_.RunSystems(SystemPhase::Gui);
  world_.RunSystems(SystemPhase::LayoutAndRender);
  // Routines waiting for the end of the frame resume here.
  world_.RunDestructions();
  world_.RunSceneLoads();
  if (world_.QuitRequested()) {
    world_.RunQuit();
    quit_ = true;
  }
  return true;
}

void FrameLoop::Run(Clock::Duration frameTime) {
  while (!quit_) {
    const Clock::Duration begun = clock_.Now();
    Step();
    const Clock::Duration left = begun + frameTime - clock_.Now();
    if (left.count() > 0) std::this_thread::sleep_for(left);
  }
}

}  // namespace cairn::engine
