// The engine event listener's frame routine, its single actions and its handler lists, and the
// editor's updater.

#include "framework/services/game_engine_event_listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/main_loop.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using Trace = std::vector<std::string>;

// Records in a trace the order in which the listener calls its handlers and queued actions as the
// test runs frames by hand. In a frame the routine raises OnUpdate first and then drains the queue
// of single actions; handlers stay for later frames, while actions are used up. The routine stops
// for good when the listener is destroyed or a handler throws. Later tests cover the listener a
// world creates on first use and EditorEngineUpdater, which runs its own handler list when Invoke
// is called.
class ListenerTest : public ::testing::Test {
 protected:
  Trace trace;  // before the loop and the listener: their ends may still note things
  engine::FakeClock clock;
  async::MainLoop loop{clock};
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  // Declared last because it is built from loop and log and must end before them. Its first pass
  // runs during construction, so handlers added by a test are first called in the next RunFrame.
  GameEngineEventListener listener{loop, log};

  Handler<> Note(std::string text) {
    // The text is captured by value because the handler outlives this call.
    return Handler<>::Of([this, text] { trace.push_back(text); });
  }
};

TEST_F(ListenerTest, EachFrameRaisesOnUpdateThenRunsTheQueuedActions) {
  listener.AddOnUpdate(Note("update"));
  listener.SingleOnNextUpdate([&] { trace.push_back("action"); });
  EXPECT_TRUE(trace.empty()) << "the first pass ran while there was nothing";
  loop.RunFrame();
  EXPECT_EQ(trace, (Trace{"update", "action"}));
  loop.RunFrame();
  EXPECT_EQ(trace, (Trace{"update", "action", "update"}));
}

TEST_F(ListenerTest, ActionsQueuedDuringAPassRunInThatPass) {
  listener.AddOnUpdate(Handler<>::Of([&] {
    trace.push_back("update");
    listener.SingleOnNextUpdate([&] {
      trace.push_back("from update");
      listener.SingleOnNextUpdate([&] { trace.push_back("from action"); });
    });
  }));
  loop.RunFrame();
  // The queue is drained until empty, including what is added meanwhile: the handler queues one
  // action, that action queues another, and one frame runs all three.
  EXPECT_EQ(trace, (Trace{"update", "from update", "from action"}));
}

TEST_F(ListenerTest, SingleOnUpdateRunsAtOnceOnlyOnTheRecordedMainThread) {
  listener.SingleOnUpdate([&] { trace.push_back("before initialise"); });
  EXPECT_TRUE(trace.empty()) << "until the start-up hook ran, everything is queued";
  listener.Initialize();
  listener.SingleOnUpdate([&] { trace.push_back("at once"); });
  listener.SingleOnUpdate(nullptr);  // nothing to run
  // Initialize records the thread but does not run what was queued earlier; that action still
  // waits for a frame.
  EXPECT_EQ(trace, (Trace{"at once"}));

  listener.AddOnUpdate(Note("update"));
  std::thread worker([&] {
    listener.SingleOnUpdate([&] { trace.push_back("from the worker"); });
    listener.SingleOnUpdate(nullptr);  // queued, and skipped when the queue drains
  });
  // Joining before the frame fixes the queue's order and keeps trace, which has no lock, on one
  // thread.
  worker.join();
  loop.RunFrame();
  // The queue runs in order of arrival, after OnUpdate, so the action queued before Initialize
  // comes ahead of the worker's.
  EXPECT_EQ(trace, (Trace{"at once", "update", "before initialise", "from the worker"}));
}

TEST_F(ListenerTest, HandlerListsKeepDuplicatesAndRemoveTheLatestEqualOne) {
  struct Pauser {
    Trace* trace;
    void OnPause(bool paused) { trace->push_back(paused ? "paused" : "resumed"); }
  } pauser{&trace};
  // Two handlers bound to the same object and method are equal, which is how Remove finds its
  // match; pauser must outlive the listener's use of it.
  const auto handler = Handler<bool>::Bind<&Pauser::OnPause>(&pauser);
  listener.RemoveOnPause(handler);  // never added: nothing changes
  listener.ApplicationPause(true);
  EXPECT_TRUE(trace.empty());
  listener.AddOnPause(handler);
  listener.AddOnPause(handler);
  listener.ApplicationPause(true);
  EXPECT_EQ(trace, (Trace{"paused", "paused"}));
  // One removal takes away one of the two entries, so the next pause event is heard once.
  listener.RemoveOnPause(handler);
  listener.ApplicationPause(false);
  EXPECT_EQ(trace, (Trace{"paused", "paused", "resumed"}));
}

TEST_F(ListenerTest, ADestroyedListenerRaisesAndRunsNothingMore) {
  listener.AddOnUpdate(Note("update"));
  listener.SingleOnNextUpdate([&] { trace.push_back("queued"); });
  listener.Destroy();
  for (int i = 0; i < 3; ++i) loop.RunFrame();
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(listener.Routine().IsCanceled());

  // Uses the same loop, so anything the destroyed listener had left running there would show up in
  // the trace.
  GameEngineEventListener renewed(loop, log);
  loop.RunFrame();
  EXPECT_TRUE(trace.empty()) << "a new listener starts without the old one's handlers and actions";
}

TEST_F(ListenerTest, AFailingHandlerEndsTheRoutineForGoodAndIsLogged) {
  listener.AddOnUpdate(Handler<>::Of([] { throw std::runtime_error("handler broke"); }));
  // Queued actions come after OnUpdate in a pass, so the exception thrown there keeps this one
  // from running.
  listener.SingleOnNextUpdate([&] { trace.push_back("queued"); });
  loop.RunFrame();
  EXPECT_TRUE(listener.Routine().IsFaulted());
  loop.RunFrame();
  EXPECT_TRUE(trace.empty()) << "the pass ended at the handler, and no pass follows";
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Lines()[0].Text, "GameEngineEventListener frame routine ended: handler broke");
}

TEST_F(ListenerTest, HandlersChangeFromOtherThreadsWhileFramesRun) {
  std::atomic<int> calls = 0;
  std::vector<Handler<>> handlers;
  for (int i = 0; i < 8; ++i) handlers.push_back(Handler<>::Of([&] { ++calls; }));
  std::thread worker([&] {
    // Each round adds eight handlers and removes them again, leaving none behind. Only the final
    // loop adds eight that stay, while frames on the main thread keep reading the list.
    for (int round = 0; round < 50; ++round) {
      for (const auto& h : handlers) listener.AddOnUpdate(h);
      for (const auto& h : handlers) listener.RemoveOnUpdate(h);
    }
    for (const auto& h : handlers) listener.AddOnUpdate(h);
  });
  for (int frame = 0; frame < 100; ++frame) loop.RunFrame();
  worker.join();
  // The calls made during the race vary from run to run, so the count restarts after the join. One
  // more frame must then give exactly 8; a lost add would give fewer and a lost removal more.
  calls = 0;
  loop.RunFrame();
  EXPECT_EQ(calls, 8) << "every change made it, none was lost to another";
}

TEST(WorldListenerTest, AWorldHasOneListenerFromItsFirstUseOnWhichRunsWithItsFrames) {
  engine::test::EngineHarness engine;
  // Find only looks and does not create a listener; the first Instance call does that.
  EXPECT_EQ(GameEngineEventListener::Find(engine.world), nullptr);
  GameEngineEventListener& listener = GameEngineEventListener::Instance(engine.world);
  EXPECT_EQ(&GameEngineEventListener::Instance(engine.world), &listener);
  EXPECT_EQ(GameEngineEventListener::Find(engine.world), &listener);
  int updates = 0;
  listener.AddOnUpdate(Handler<>::Of([&] { ++updates; }));
  engine.driver.StepFrames(3);
  EXPECT_EQ(updates, 3);
  int ranAtOnce = 0;
  // Runs at once without the test calling Initialize, so using Instance was enough to have the
  // main thread recorded.
  listener.SingleOnUpdate([&] { ++ranAtOnce; });
  EXPECT_EQ(ranAtOnce, 1) << "the listener knows the main thread";
}

TEST(EditorEngineUpdaterTest, OutsideTheEditorThereIsNoEventToChange) {
  EditorEngineUpdater updater(false);
  EXPECT_THROW(updater.AddOnUpdate(Handler<>::Of([] {})), std::logic_error);
  EXPECT_THROW(updater.RemoveOnUpdate(Handler<>::Of([] {})), std::logic_error);
}

TEST(EditorEngineUpdaterTest, InvokeRunsACopySoHandlersMayChangeTheListAndFailuresAreLogged) {
  Trace trace;
  auto log = std::make_shared<CapturingEngineLog>();
  EditorEngineUpdater updater(true, log);
  // Declared before the first handler, whose lambda refers to it during Invoke.
  Handler<> second = Handler<>::Of([&] { trace.push_back("second"); });
  updater.AddOnUpdate(Handler<>::Of([&] {
    trace.push_back("first");
    updater.RemoveOnUpdate(second);
    throw std::runtime_error("first broke");
  }));
  updater.AddOnUpdate(second);
  // The copy still holds second after first removes it from the list, and the exception from first
  // is logged without ending the run, so both are called.
  updater.Invoke();
  EXPECT_EQ(trace, (Trace{"first", "second"}));
  ASSERT_EQ(log->Lines().size(), 1u);
  EXPECT_EQ(log->Lines()[0].Channel, EngineLogChannel::Error);
  // The removal takes effect from this call on, leaving only first to run.
  updater.Invoke();
  EXPECT_EQ(trace, (Trace{"first", "second", "first"}));
}

}  // namespace
}  // namespace cairn
