// The main loop: posted work, frames and frame waits, delays on the loop's clock, and what the
// loop's end does to what still waits on it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

class MainLoopTest : public ::testing::Test, protected LoopFixture {};

TEST_F(MainLoopTest, PostedWorkRunsInOrderAndWorkPostedMeanwhileWaitsForTheNextCall) {
  Trace trace;
  loop.Post([&] {
    trace.push_back("a");
    loop.Post([&] { trace.push_back("posted by a"); });
  });
  loop.Post([&] { trace.push_back("b"); });
  EXPECT_TRUE(trace.empty()) << "posting never runs the work";
  EXPECT_EQ(loop.RunPosts(), 2u);
  EXPECT_EQ(trace, (Trace{"a", "b"}));
  EXPECT_EQ(loop.RunPosts(), 1u);
  EXPECT_EQ(trace.back(), "posted by a");
}

TEST_F(MainLoopTest, WorkThatThrowsLeavesTheRestQueued) {
  Trace trace;
  loop.Post([&] { trace.push_back("a"); });
  loop.Post([] { throw std::runtime_error("broken"); });
  loop.Post([&] { trace.push_back("c"); });
  EXPECT_THROW(loop.RunPosts(), std::runtime_error);
  EXPECT_EQ(trace, (Trace{"a"}));
  EXPECT_EQ(loop.PendingPosts(), 1u);
  loop.RunPosts();
  EXPECT_EQ(trace, (Trace{"a", "c"}));
}

Task<void> Routine(MainLoop& loop, Trace& trace, std::string name, uint64_t step, int passes) {
  for (int i = 0; i < passes; ++i) {
    trace.push_back(name + " at " + std::to_string(loop.Frame()));
    co_await loop.Frames(step);
  }
  trace.push_back(name + " done at " + std::to_string(loop.Frame()));
}

TEST_F(MainLoopTest, FrameWaitsEndInTheirFrameInTheOrderTheyWereMade) {
  Trace trace;
  const Task<void> every = Routine(loop, trace, "every", 1, 3);
  const Task<void> third = Routine(loop, trace, "third", 3, 1);
  for (int i = 0; i < 4; ++i) loop.RunFrame();
  // Both end in frame 3; the third-frame wait was made first.
  EXPECT_EQ(trace, (Trace{"every at 0", "third at 0", "every at 1", "every at 2", "third done at 3", "every done at 3"}));
  EXPECT_TRUE(every.IsCompletedSuccessfully() && third.IsCompletedSuccessfully());
  EXPECT_TRUE(loop.Frames(0).IsCompletedSuccessfully());
}

Task<void> Wait(Task<void> wait, Trace& trace, std::string name) {
  co_await wait;
  trace.push_back(name);
}

TEST_F(MainLoopTest, ADelayEndsInTheFirstFrameThatReachesIt) {
  Trace trace;
  const Task<void> late = Wait(loop.Delay(500ms), trace, "500ms");
  const Task<void> early = Wait(loop.Delay(200ms), trace, "200ms");
  FrameAfter(199ms);
  EXPECT_TRUE(trace.empty());
  FrameAfter(1ms);
  EXPECT_EQ(trace, (Trace{"200ms"}));
  FrameAfter(1000ms);  // a long frame fires what it passed, in due order
  EXPECT_EQ(trace, (Trace{"200ms", "500ms"}));
  EXPECT_TRUE(loop.Delay(0ms).IsCompletedSuccessfully());
  EXPECT_TRUE(loop.Delay(-5ms).IsCompletedSuccessfully());
}

TEST_F(MainLoopTest, CancelingATokenEndsItsWaitsCanceled) {
  CancellationTokenSource source;
  Trace trace;
  const Task<void> delay = Wait(loop.Delay(1s, source.Token()), trace, "delay");
  const Task<void> frame = Wait(loop.Frames(5, source.Token()), trace, "frames");
  source.Cancel();
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_TRUE(frame.IsCanceled());
  EXPECT_EQ(loop.Timers().Pending(), 0u) << "a canceled delay leaves no timer behind";
  FrameAfter(2s);
  for (int i = 0; i < 5; ++i) loop.RunFrame();
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(loop.Delay(1s, source.Token()).IsCanceled()) << "an already canceled token";
  EXPECT_TRUE(loop.NextFrame(source.Token()).IsCanceled());
}

TEST(MainLoopEndTest, TheLoopsEndCancelsItsWaitsAndRunsWhatIsPosted) {
  Trace trace;
  Task<void> frame;
  Task<void> delay;
  {
    LoopFixture fixture;
    frame = Wait(fixture.loop.NextFrame(), trace, "frame");
    delay = Wait(fixture.loop.Delay(1s), trace, "delay");
    fixture.loop.Post([&] { trace.push_back("posted"); });
  }
  EXPECT_TRUE(frame.IsCanceled());
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_EQ(trace, (Trace{"posted"}));
}

// Closed before it goes, as its owner does while what the routines touch still lives: the same
// ends then, a wait asked for later is canceled at once, and going later runs what came since.
TEST(MainLoopEndTest, ClosingEndsTheSameWaysWhileTheLoopStillLives) {
  Trace trace;
  LoopFixture fixture;
  Task<void> frame = Wait(fixture.loop.NextFrame(), trace, "frame");
  fixture.loop.Post([&] { trace.push_back("posted"); });
  fixture.loop.Close();
  EXPECT_TRUE(frame.IsCanceled());
  EXPECT_EQ(trace, (Trace{"posted"}));
  Task<void> late = Wait(fixture.loop.Frames(2), trace, "late");
  EXPECT_TRUE(late.IsCanceled());
  fixture.loop.Close();
  EXPECT_EQ(trace, (Trace{"posted"}));
}

}  // namespace
}  // namespace cairn::async::test
