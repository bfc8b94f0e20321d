#pragma once
// The frame loop: one Step() is one frame of a world, always in these phases (the layer's
// contract; the README lists them too):
//
//   1. Clock            read the clock; the frame's unscaled time is its advance since the
//                       previous frame, at most MaximumDeltaTime; scaled time is that times
//                       the time scale; the frame count goes up by one
//   2. Main-thread posts  the application's web transport is polled (without waiting: what the
//                       network has brought reaches the download handlers, ended exchanges post
//                       their outcome); then the asynchronous runtime's main loop runs its
//                       frame: its frame count, frame waits and delays due by the clock, then
//                       the work posted to the main thread since the last frame
//   3. Input            input systems read their devices
//   4. Physics steps    as many fixed steps as fit into the scaled time gone by (none while the
//                       time scale is 0): pending Starts, every FixedUpdate, the physics
//                       systems, then routines waiting for a physics step
//   5. Update           pending Starts, every Update, then routines waiting for a frame, for
//                       frames, for seconds or for a condition
//   6. Navigation       obstacle changes carve the navigation meshes, then agents move
//   7. Animation        animation systems evaluate, then the inverse-kinematics pass
//   8. Late update      every LateUpdate
//   9. GUI              the immediate GUI pass
//  10. Layout and render
//  11. End of frame     routines waiting for the end of the frame
//  12. Destruction      objects and components destroyed during the frame (or due by delay) go;
//                       then the asynchronous resource loads and releases asked for are carried
//                       out; then queued scene loads are activated; then a reload the
//                       application asked for (unless it quits); then, if the application was
//                       asked to quit, OnApplicationQuit and the destruction of every object
//
// Behaviours get their hooks in execution order, then creation order (component.h). Systems
// (input, physics, navigation, animation, GUI, rendering) hook in with World::AddSystem. The
// loop times its frames on the main loop's clock, so the engine and the runtime share one clock.
//
// A paused world (World::SetPaused) runs no frames: Step() returns false until it resumes, and
// the first frame after gets at most MaximumDeltaTime, like any late frame.

#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace cairn::engine {

class FrameLoop {
 public:
  // The loop's real time starts now. Both outlive the loop; the main loop belongs to this
  // thread (the main thread), which becomes the world's main thread (World::MainThread).
  FrameLoop(World& world, async::MainLoop& mainLoop);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;
  ~FrameLoop();

  // One frame. False, without running one, while the world is paused or after it has quit.
  bool Step();
  // True once a quit has been carried out.
  bool HasQuit() const { return quit_; }

  // The main job's loop: frames until the world quits, each begun at most once per frameTime
  // of the clock (the thread sleeps between). For the system clock only.
  void Run(Clock::Duration frameTime);
  // The same, each frame paced by the application's target frame rate as it stands when the
  // frame begins (Application::TargetFrameTime), so scene code may change it while running.
  void Run();

  World& GetWorld() const { return world_; }
  async::MainLoop& GetMainLoop() const { return mainLoop_; }
  const Clock& GetClock() const { return clock_; }

 private:
  void ReadClock();
  void RunMainThreadPosts();
  void RunPhysicsSteps();
  template <typename FrameTimeOf>
  void RunPaced(FrameTimeOf frameTime);

  World& world_;
  async::MainLoop& mainLoop_;
  async::MainThreadSynchronizer mainThread_;
  const Clock& clock_;
  Clock::Duration last_;
  bool quit_ = false;
};

}  // namespace cairn::engine
