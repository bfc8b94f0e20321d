// The frame loop's contract: the order of a frame's phases, how many physics steps a frame
// runs, and the time values scene code reads (scaled, unscaled, real, time scale, frame count).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/loop/frame_loop.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {
namespace {

TEST(FrameLoop, PhasesRunInTheContractOrder) {
  Journal j;
  EngineHarness h;
  const std::vector<std::pair<SystemPhase, std::string>> systems = {
      {SystemPhase::LayoutAndRender, "render"}, {SystemPhase::Gui, "gui"},
      {SystemPhase::InverseKinematics, "ik"},   {SystemPhase::Animation, "animation"},
      {SystemPhase::PhysicsStep, "physics"},    {SystemPhase::Input, "input"},
      {SystemPhase::Navigation, "navigation"},
  };
  for (const auto& [phase, name] : systems) {
    h.world.AddSystem(phase, [&j, name = name] { j.Add(name); });
  }
  h.mainLoop.Post([&j] { j.Add("posts"); });
  h.world.CreateObject("a").AddComponent<Recorder>(j, "A");
  GameObject& doomed = h.world.CreateObject("d");
  doomed.AddComponent<Recorder>(j, "D", false);
  h.world.RegisterScene("Extra", [&j](World& w) { w.CreateObject("x").AddComponent<Recorder>(j, "X", false); });
  j.Take();

  h.world.Destroy(doomed);
  h.world.LoadScene("Extra", LoadSceneMode::Additive);
  h.world.Quit();
  h.driver.Step(0.02f);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{
                          "posts", "input",                             // 2, 3
                          "A.Start", "D.Start", "A.FixedUpdate", "physics",  // 4
                          "A.Update",                                   // 5
                          "navigation",                                 // 6
                          "animation", "ik",                            // 7
                          "A.LateUpdate",                               // 8
                          "gui", "render",                              // 9, 10
                          "D.OnDisable", "D.OnDestroy",                 // 12: destruction,
                          "X.Awake", "X.OnEnable",                      //     then scene loads,
                          "A.OnApplicationQuit", "X.OnApplicationQuit",  //     then the quit
                          "A.OnDisable", "A.OnDestroy", "X.OnDisable", "X.OnDestroy",
                      }));
  EXPECT_TRUE(h.loop.HasQuit());
  EXPECT_FALSE(h.loop.Step());
  EXPECT_EQ(h.world.Time().FrameCount(), 1);
}

TEST(FrameLoop, PhysicsStepsFitTheScaledTime) {
  struct Case {
    const char* Name;
    float TimeScale;
    float Frame;
    std::vector<int> StepsPerFrame;
  };
  const std::vector<Case> cases = {
      {"frames of 0.05 s take turns at two and three steps of 0.02 s", 1.0f, 0.05f, {2, 3, 2, 3}},
      {"short frames run a step when enough time has gathered", 1.0f, 0.008f, {0, 0, 1, 0, 1}},
      {"half speed halves the steps", 0.5f, 0.04f, {1, 1, 1}},
      {"a time scale of 0 runs none", 0.0f, 0.1f, {0, 0}},
      {"a stall runs at most the steps of the frame time limit", 1.0f, 5.0f, {16, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EngineHarness h;
    h.world.Time().SetTimeScale(c.TimeScale);
    int steps = 0;
    h.world.AddSystem(SystemPhase::PhysicsStep, [&] { ++steps; });
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.StepsPerFrame.size(); ++i) {
      steps = 0;
      h.driver.Step(c.Frame);
      seen.push_back(steps);
    }
    EXPECT_EQ(seen, c.StepsPerFrame);
  }
}

class Probe : public Behaviour {
 public:
  struct Reading {
    float Delta, Unscaled, Time, FixedTime;
    bool InFixed;
  };
  std::vector<Reading> fixed;
  std::vector<Reading> frames;

 protected:
  void FixedUpdate() override { fixed.push_back(Read()); }
  void Update() override { frames.push_back(Read()); }

 private:
  Reading Read() const {
    const FrameTime& t = GetWorld().Time();
    return {t.DeltaTime(), t.UnscaledDeltaTime(), t.Time(), t.FixedTime(), t.InFixedStep()};
  }
};

TEST(FrameLoop, TimeValues) {
  EngineHarness h;
  FrameTime& time = h.world.Time();
  EXPECT_EQ(time.FrameCount(), 0);
  EXPECT_EQ(time.TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);

  struct Frame {
    const char* Name;
    float TimeScale;
    float Seconds;
    float Delta, Unscaled, Time, UnscaledTime, Realtime;
  };
  const std::vector<Frame> frames = {
      {"a plain frame", 1.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
      {"half speed", 0.5f, 0.1f, 0.05f, 0.1f, 0.15f, 0.2f, 0.2f},
      {"stopped game time", 0.0f, 0.1f, 0.0f, 0.1f, 0.15f, 0.3f, 0.3f},
      {"a stall counts at most the frame time limit", 1.0f, 2.0f, 1.0f / 3, 1.0f / 3, 0.15f + 1.0f / 3,
       0.3f + 1.0f / 3, 2.3f},
      {"double speed", 2.0f, 0.1f, 0.2f, 0.1f, 0.35f + 1.0f / 3, 0.4f + 1.0f / 3, 2.4f},
  };
  int count = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.Name);
    time.SetTimeScale(f.TimeScale);
    h.driver.Step(f.Seconds);
    ++count;
    EXPECT_NEAR(time.DeltaTime(), f.Delta, 1e-5f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), f.Unscaled, 1e-5f);
    EXPECT_NEAR(time.Time(), f.Time, 1e-5f);
    EXPECT_NEAR(time.UnscaledTime(), f.UnscaledTime, 1e-5f);
    EXPECT_NEAR(time.RealtimeSinceStartup(), f.Realtime, 1e-5f);
    EXPECT_EQ(time.FrameCount(), count);
  }
  const float unscaled = time.UnscaledTime();
  h.driver.Advance(1.0);
  EXPECT_NEAR(time.RealtimeSinceStartup(), 3.4f, 1e-5f) << "real time runs between frames";
  EXPECT_EQ(time.UnscaledTime(), unscaled) << "frame time does not";

  EXPECT_THROW(time.SetTimeScale(-1), std::invalid_argument);
  EXPECT_THROW(time.SetFixedDeltaTime(0), std::invalid_argument);
  EXPECT_THROW(time.SetMaximumDeltaTime(-0.5f), std::invalid_argument);
  EXPECT_THROW(h.clock.AdvanceSeconds(-1), std::invalid_argument) << "the clock never goes back";
}

TEST(FrameLoop, InsideAPhysicsStepTimeReadsTheStep) {
  EngineHarness h;
  Probe& probe = h.world.CreateObject("probe").AddComponent<Probe>();
  h.driver.Step(0.05f);
  ASSERT_EQ(probe.fixed.size(), 2u);
  EXPECT_TRUE(probe.fixed[0].InFixed);
  EXPECT_FLOAT_EQ(probe.fixed[0].Delta, 0.02f);
  EXPECT_FLOAT_EQ(probe.fixed[0].Time, 0.02f);
  EXPECT_FLOAT_EQ(probe.fixed[1].Time, 0.04f);
  EXPECT_FLOAT_EQ(probe.fixed[1].FixedTime, 0.04f);
  EXPECT_FLOAT_EQ(probe.fixed[1].Unscaled, 0.05f);
  ASSERT_EQ(probe.frames.size(), 1u);
  EXPECT_FALSE(probe.frames[0].InFixed);
  EXPECT_FLOAT_EQ(probe.frames[0].Delta, 0.05f);
  EXPECT_FLOAT_EQ(probe.frames[0].Time, 0.05f);
}

TEST(FrameLoop, SystemsAreGuardedAndRemovable) {
  EngineHarness h;
  std::vector<std::string> ran;
  h.world.AddSystem(SystemPhase::Input, [] { throw std::runtime_error("no device"); });
  const auto id = h.world.AddSystem(SystemPhase::Input, [&] { ran.push_back("second"); });
  h.driver.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  EXPECT_EQ(h.TakeErrors(), (std::vector<std::string>{"Exception in a frame system: no device"}));
  EXPECT_TRUE(h.world.RemoveSystem(SystemPhase::Input, id));
  EXPECT_FALSE(h.world.RemoveSystem(SystemPhase::Input, id));
  h.driver.Step();
  EXPECT_EQ(ran.size(), 1u);
  h.TakeErrors();
}

class QuitAfter : public Behaviour {
 public:
  int frames = 0;

 protected:
  void Update() override {
    if (++frames == 3) GetWorld().Quit();
  }
};

TEST(FrameLoop, RunGoesOnUntilTheWorldQuits) {
  EngineHarness h;
  h.world.CreateObject("quitter").AddComponent<QuitAfter>();
  h.loop.Run(Clock::Duration::zero());  // the fake clock never moves, so nothing waits
  EXPECT_TRUE(h.loop.HasQuit());
  EXPECT_EQ(h.world.Time().FrameCount(), 3);
  EXPECT_EQ(h.world.ObjectCount(), 0u);
}

}  // namespace
}  // namespace cairn::engine::test
