// Routines of behaviours on the asynchronous runtime: the frame and the point of the frame each
// wait resumes at, and that routines end with their behaviour (disabled, destroyed, stopped,
// or its world gone) instead of running on.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {
namespace {

using WaitFn = std::function<async::Task<void>(Behaviour&)>;

// The count is read at the moment of the call, so a journal line names the frame in which the
// routine really ran. Before the first step it reads 0.
std::string FrameOf(const Behaviour& b) { return std::to_string(b.GetWorld().Time().FrameCount()); }

// Journals both ends of one wait. `wait` is taken by value, so the coroutine frame owns the
// function and it outlives the hook or statement that started the routine. `self` and `j` are
// plain references: both must still be alive whenever the routine resumes, including when it is
// canceled.
async::Task<void> Waiter(Behaviour& self, Journal& j, WaitFn wait) {
  j.Add("waits in frame " + FrameOf(self));
  try {
    co_await wait(self);
  } catch (const async::OperationCanceledError&) {
    // Reads the world through `self`, so the cancellation has to reach the routine before its
    // behaviour and world are gone.
    j.Add("canceled in frame " + FrameOf(self));
    // Rethrown so that the task itself ends as canceled, which callers check with IsCanceled.
    // Swallowing it would go on to write a "resumed" line. Other exceptions pass by this handler
    // untouched.
    throw;
  }
  j.Add("resumed in frame " + FrameOf(self));
}

// A recorder that starts the routine the first time it gets `hook`.
Recorder& Owner(EngineHarness& h, Journal& j, const std::string& hook, WaitFn wait, bool frames = false) {
  Recorder& r = h.world.CreateObject("o").AddComponent<Recorder>(j, "A", frames);
  // `started` lives in the mutable closure, so it keeps its value from one hook to the next. The
  // parameter `h` is the hook's name here and hides the harness.
  r.Action = [&j, hook, wait = std::move(wait), started = false](Recorder& self, const std::string& h) mutable {
    // Hooks such as LateUpdate come again every frame; without the flag, the second frame of a
    // case would start a second routine and add its lines to the journal.
    if (h != hook || started) return;
    started = true;
    // The routine runs up to its first real wait inside this call, which is why "waits in frame 1"
    // directly follows the hook's own line in the expected journals.
    self.StartRoutine(Waiter(self, j, wait));
  };
  return r;
}

// Where in the frame each kind of wait resumes, against the hooks of its own behaviour.
TEST(Routines, ResumePointsInTheFrame) {
  struct Case {
    const char* Name;
    const char* StartHook;
    WaitFn Wait;
    // Length of one frame in seconds. At 0.004 the one or two frames of a case stay short of a
    // physics step, so no FixedUpdate shows up; at 0.02 each frame runs one.
    float Frame;
    int Frames;
    std::vector<std::string> Expected;
  };
  const std::vector<Case> cases = {
      {"the next frame resumes after that frame's updates", "Start",
       [](Behaviour& b) { return b.WaitNextFrame(); }, 0.004f, 2,
       {"A.Start", "waits in frame 1", "A.Update", "A.LateUpdate", "A.Update", "resumed in frame 2", "A.LateUpdate"}},
      {"the end of the frame comes after the late updates of the same frame", "Start",
       [](Behaviour& b) { return b.WaitEndOfFrame(); }, 0.004f, 1,
       {"A.Start", "waits in frame 1", "A.Update", "A.LateUpdate", "resumed in frame 1"}},
      {"asked at the end of a frame, the end of frame is the next one's", "LateUpdate",
       [](Behaviour& b) {
         // `twice` is gone as soon as the lambda returns, while its coroutine is still suspended.
         // That works because the body uses its parameter `b` and nothing of the object itself.
         struct {
           async::Task<void> operator()(Behaviour& b) const {
             // Started in frame 1's LateUpdate, this first wait ends with frame 1. The second is
             // therefore asked for at the end of frame 1 and resumes at the end of frame 2.
             co_await b.WaitEndOfFrame();
             co_await b.WaitEndOfFrame();
           }
         } twice;
         return twice(b);
       },
       0.004f, 2,
       {"A.Start", "A.Update", "A.LateUpdate", "waits in frame 1", "A.Update", "A.LateUpdate", "resumed in frame 2"}},
      {"a physics step wait resumes after the next step's FixedUpdate", "Update",
       [](Behaviour& b) { return b.WaitPhysicsStep(); }, 0.02f, 2,
       {"A.Start", "A.FixedUpdate", "A.Update", "waits in frame 1", "A.LateUpdate", "A.FixedUpdate",
        "resumed in frame 2", "A.Update", "A.LateUpdate"}},
      {"a condition that holds already goes on at once", "Start",
       [](Behaviour& b) { return b.WaitUntil([] { return true; }); }, 0.004f, 1,
       {"A.Start", "waits in frame 1", "resumed in frame 1", "A.Update", "A.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Journal j;
    EngineHarness h;
    Owner(h, j, c.StartHook, c.Wait, true);
    // Drops the lines written while the component was added (Awake, OnEnable), so the expected
    // lists begin with Start.
    j.Take();
    h.driver.StepFrames(c.Frames, c.Frame);
    EXPECT_EQ(j.Take(), c.Expected);
  }
}

// Which frame each wait resumes in, for waits that count frames or time.
TEST(Routines, ResumeFrames) {
  struct Case {
    const char* Name;
    // Runs before the owner exists, so a changed time scale already holds in frame 1, where the
    // wait begins.
    std::function<void(EngineHarness&)> Setup;
    WaitFn Wait;
    // Runs the frames; the routine was started in the first frame's Start.
    std::function<void(EngineHarness&)> Run;
    std::vector<std::string> Expected;
  };
  const auto frames = [](int n) { return [n](EngineHarness& h) { h.driver.StepFrames(n, 0.004f); }; };
  const auto none = [](EngineHarness&) {};
  // The time rows add up per frame. At half scale a frame of 0.004 s counts 0.002 s, so the wait
  // starts at 0.002 and is due at 0.013: frame 6 stands at 0.012, frame 7 at 0.014, and the
  // routine resumes in frame 7.
  const std::vector<Case> cases = {
      {"n frames", none, [](Behaviour& b) { return b.WaitFrames(3); }, frames(5),
       {"waits in frame 1", "resumed in frame 4"}},
      {"zero frames is no wait", none, [](Behaviour& b) { return b.WaitFrames(0); }, frames(1),
       {"waits in frame 1", "resumed in frame 1"}},
      {"seconds of game time: 0.004 + 0.011 s is reached in frame 4", none,
       [](Behaviour& b) { return b.WaitSeconds(0.011f); }, frames(6), {"waits in frame 1", "resumed in frame 4"}},
      {"seconds of game time run at the time scale", [](EngineHarness& h) { h.world.Time().SetTimeScale(0.5f); },
       [](Behaviour& b) { return b.WaitSeconds(0.011f); }, frames(9), {"waits in frame 1", "resumed in frame 7"}},
      {"zero seconds still waits a frame", none, [](Behaviour& b) { return b.WaitSeconds(0); }, frames(3),
       {"waits in frame 1", "resumed in frame 2"}},
      {"game time stands still at time scale 0", [](EngineHarness& h) { h.world.Time().SetTimeScale(0); },
       [](Behaviour& b) { return b.WaitSeconds(0.011f); }, frames(20), {"waits in frame 1"}},
      {"unscaled seconds ignore the time scale", [](EngineHarness& h) { h.world.Time().SetTimeScale(0); },
       [](Behaviour& b) { return b.WaitUnscaledSeconds(0.011f); }, frames(6),
       {"waits in frame 1", "resumed in frame 4"}},
      {"real seconds count the clock, even across a stall the frame time limit cuts short", none,
       [](Behaviour& b) { return b.WaitRealSeconds(0.5f); },
       [](EngineHarness& h) {
         h.driver.Step(0.004f);
         h.driver.Step(1.0f);  // counts as 1/3 s of frame time
       },
       {"waits in frame 1", "resumed in frame 2"}},
      {"unscaled seconds do not count beyond the frame time limit", none,
       [](Behaviour& b) { return b.WaitUnscaledSeconds(0.5f); },
       [](EngineHarness& h) {
         h.driver.Step(0.004f);
         // Each long step adds 1/3 s of unscaled time. Frame 2 brings 1/3, short of 0.5; frame 3
         // brings 2/3 and ends the wait.
         h.driver.Step(1.0f);
         h.driver.Step(1.0f);
       },
       {"waits in frame 1", "resumed in frame 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Journal j;
    EngineHarness h;
    h.world.Time().SetFixedDeltaTime(10);  // no physics steps in the way
    c.Setup(h);
    Owner(h, j, "Start", c.Wait);
    j.Take();
    c.Run(h);
    std::vector<std::string> lines;
    for (const auto& line : j.Take()) {
      // Keeps the routine's lines alone. The recorder still writes hooks such as Start with
      // `frames` off; rfind from position 0 matches the prefix at the very beginning of the line
      // and nowhere else.
      if (line.rfind("A.", 0) != 0) lines.push_back(line);
    }
    EXPECT_EQ(lines, c.Expected);
  }
}

TEST(Routines, ConditionsAreCheckedAfterTheUpdatesOfEachFrame) {
  Journal j;
  EngineHarness h;
  bool open = false;
  bool busy = true;
  Recorder& a = h.world.CreateObject("a").AddComponent<Recorder>(j, "A", false);
  h.driver.Step();
  // Both routines start between frames, with the count still at 1. The conditions capture the
  // flags by reference, so the assignments below are what they see at their next check.
  a.StartRoutine(Waiter(a, j, [&](Behaviour& b) { return b.WaitUntil([&] { return open; }); }));
  a.StartRoutine(Waiter(a, j, [&](Behaviour& b) { return b.WaitWhile([&] { return busy; }); }));
  // Frames 2 and 3 pass with neither condition met. Opening then releases the first routine in
  // frame 4, and clearing `busy` releases the second in frame 5.
  h.driver.StepFrames(2);
  open = true;
  h.driver.Step();
  busy = false;
  h.driver.StepFrames(2);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "waits in frame 1",
                                                "waits in frame 1", "resumed in frame 4", "resumed in frame 5"}));
}

TEST(Routines, EndWithTheirBehaviour) {
  struct Case {
    const char* Name;
    // Called between frames, after frame 2. An end that takes effect at once is journaled in frame
    // 2; Destroy waits for the end of a frame, so that case steps once more and lands in frame 3.
    std::function<void(EngineHarness&, Recorder&)> End;
    const char* EndedIn;
  };
  const std::vector<Case> cases = {
      {"disabled", [](EngineHarness&, Recorder& a) { a.SetEnabled(false); }, "canceled in frame 2"},
      {"its object deactivated", [](EngineHarness&, Recorder& a) { a.GetGameObject().SetActive(false); },
       "canceled in frame 2"},
      {"destroyed at the end of the frame",
       [](EngineHarness& h, Recorder& a) {
         h.world.Destroy(a);
         h.driver.Step();
       },
       "canceled in frame 3"},
      {"stopped", [](EngineHarness&, Recorder& a) { a.StopAllRoutines(); }, "canceled in frame 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Journal j;
    EngineHarness h;
    // 100 s is far beyond the few frames stepped here, so the wait cannot run out by itself and
    // hide a missing cancellation.
    Recorder& a = Owner(h, j, "Start", [](Behaviour& b) { return b.WaitSeconds(100); });
    h.driver.StepFrames(2);
    c.End(h, a);
    // One more frame gives a routine that survived its end the chance to write a further line,
    // which would break the exact comparison below.
    h.driver.Step();
    std::vector<std::string> lines;
    for (const auto& line : j.Take()) {
      if (line.rfind("A.", 0) != 0) lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"waits in frame 1", c.EndedIn}));
  }
}

TEST(Routines, AfterStoppingNewRoutinesRunAndAWaitOfASleepingBehaviourIsCanceledAtOnce) {
  Journal j;
  EngineHarness h;
  Recorder& a = h.world.CreateObject("a").AddComponent<Recorder>(j, "A", false);
  a.SetEnabled(false);
  // No exception is thrown at the call: the refusal comes back as a task that is already canceled.
  const async::Task<void> refused = a.WaitNextFrame();
  EXPECT_TRUE(refused.IsCanceled()) << "not live";
  a.SetEnabled(true);
  // Nothing is running at this point. The call must not leave a canceled state behind that would
  // end the routine started next.
  a.StopAllRoutines();
  // Started before the first step, hence "waits in frame 0"; the next frame is frame 1, and its
  // Start comes before the routine resumes.
  a.StartRoutine(Waiter(a, j, [](Behaviour& b) { return b.WaitNextFrame(); }));
  h.driver.Step();
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable",
                                                "waits in frame 0", "A.Start", "resumed in frame 1"}));
}

// Counts frames under `name` until stopped.
async::Task<void> Ticker(Behaviour& self, Journal& j, std::string name, async::CancellationToken stop) {
  try {
    while (true) {
      // The loop has no exit of its own. Both a stop through the handle and the end of the
      // behaviour arrive here, as the cancellation thrown out of this wait.
      co_await self.WaitNextFrame(stop);
      j.Add(name + " in frame " + FrameOf(self));
    }
  } catch (const async::OperationCanceledError&) {
    j.Add(name + " stopped in frame " + FrameOf(self));
    throw;
  }
}

TEST(Routines, OneRoutineStopsOnItsOwnAndTheRestWithTheirBehaviour) {
  Journal j;
  EngineHarness h;
  Recorder& a = h.world.CreateObject("a").AddComponent<Recorder>(j, "A", false);
  const auto ticker = [&](const char* name) {
    // `name` is copied because it is a parameter of the outer lambda and would dangle once that
    // returns; `a` and `j` belong to the test and may be held by reference.
    return [&, name](async::CancellationToken stop) { return Ticker(a, j, name, stop); };
  };
  const Routine saving = a.StartRoutine(ticker("save"));
  a.StartRoutine(ticker("flush"));  // the handle is dropped: the routine still ends with `a`
  h.driver.StepFrames(2);
  EXPECT_TRUE(saving.IsRunning());
  // Cancels during the call: "save stopped in frame 2" is journaled before the next step, and
  // IsRunning is false right afterwards.
  saving.Stop();
  EXPECT_FALSE(saving.IsRunning());
  // Stopping again, or stopping a handle that has no routine, does nothing; the journal holds a
  // single "save stopped" line.
  saving.Stop();
  Routine().Stop();
  h.driver.Step();
  // OnDisable runs first and the routines are canceled after it, as the order of the last two
  // lines shows.
  a.SetEnabled(false);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "save in frame 1",
                                                "flush in frame 1", "save in frame 2", "flush in frame 2",
                                                "save stopped in frame 2", "flush in frame 3", "A.OnDisable",
                                                "flush stopped in frame 3"}));

  a.SetEnabled(true);
  const Routine late = a.StartRoutine(ticker("late"));
  h.driver.Step();
  EXPECT_TRUE(late.IsRunning()) << "a routine started after the others were stopped runs";
  a.StopAllRoutines();
  EXPECT_FALSE(late.IsRunning());
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.OnEnable", "late in frame 4", "late stopped in frame 4"}));
}

async::Task<void> Failing(Behaviour& b) {
  co_await b.WaitNextFrame();
  throw std::runtime_error("lost the target");
}

TEST(Routines, AFailingRoutineIsLoggedWithItsBehaviour) {
  Journal j;
  // Declared ahead of the harness, so it is destroyed after it and a condition still waiting in
  // the world cannot outlive its counter.
  int checks = 0;
  EngineHarness h;
  Recorder& a = h.world.CreateObject("Bot").AddComponent<Recorder>(j, "A", false);
  a.StartRoutine(Failing(a));
  h.driver.Step();
  EXPECT_EQ(h.TakeErrors(), (std::vector<std::string>{"Exception in a routine of Recorder on 'Bot': lost the target"}));
  a.StartRoutine(Waiter(a, j, [&checks](Behaviour& b) {
    return b.WaitUntil([&checks]() -> bool {
      // The first check happens as soon as the wait is asked for and returns false, so the routine
      // really suspends. The second, in the following frame, throws into it; Waiter does not catch
      // a logic_error, so it reaches the log.
      if (++checks > 1) throw std::logic_error("bad condition");
      return false;
    });
  }));
  h.driver.Step();
  EXPECT_EQ(h.TakeErrors(), (std::vector<std::string>{"Exception in a routine of Recorder on 'Bot': bad condition"}))
      << "a condition that throws when checked fails its routine";
}

async::Task<void> OnTheRuntime(Behaviour& b, async::MainLoop& loop, Journal& j) {
  // The loop's own delay is tied to the behaviour by this token alone. Begun in frame 0 with
  // frames of 0.01 s, 30 ms are over in frame 3.
  co_await loop.Delay(std::chrono::milliseconds(30), b.RoutineToken());
  j.Add("delay done in frame " + FrameOf(b));
  co_await b.WaitNextFrame();
  j.Add("and a frame later in frame " + FrameOf(b));
  co_await loop.Delay(std::chrono::seconds(100), b.RoutineToken());
  j.Add("never");
}

TEST(Routines, RuntimeWaitsTakeTheRoutineToken) {
  Journal j;
  EngineHarness h;
  Recorder& a = h.world.CreateObject("a").AddComponent<Recorder>(j, "A", false);
  j.Take();
  // Called directly instead of through StartRoutine, so the test holds the task and can ask it how
  // it ended.
  const async::Task<void> routine = OnTheRuntime(a, h.mainLoop, j);
  h.driver.StepFrames(4, 0.01f);
  a.SetEnabled(false);
  EXPECT_TRUE(routine.IsCanceled());
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.Start", "delay done in frame 3", "and a frame later in frame 4",
                                                "A.OnDisable"}));

  // A token handed out while the behaviour sleeps still ends with it.
  const async::Task<void> asleep = h.mainLoop.Delay(std::chrono::seconds(100), a.RoutineToken());
  h.driver.Step();
  // Unlike a behaviour's own wait, which is refused while it sleeps, a delay on its token stays
  // pending until the behaviour is destroyed.
  EXPECT_FALSE(asleep.IsCompleted());
  h.world.DestroyImmediate(a);
  EXPECT_TRUE(asleep.IsCanceled());
}

TEST(Routines, AWorldThatGoesCancelsTheRoutinesStillWaiting) {
  Journal j;
  // The task and the journal stand outside the inner block: the routine writes its "canceled" line
  // while the harness is being torn down, and the task is examined after that.
  async::Task<void> routine;
  {
    EngineHarness h;
    Recorder& a = h.world.CreateObject("a").AddComponent<Recorder>(j, "A", false);
    routine = Waiter(a, j, [](Behaviour& b) { return b.WaitSeconds(100); });
  }
  EXPECT_TRUE(routine.IsCanceled());
}

}  // namespace
}  // namespace cairn::engine::test
