// The one-permit gate: arrival order, and the gate let go on every way out of its holder.

#include "engine/async/async_gate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

// Starts several coroutines that want the same gate, then steps the main loop by hand and reads
// the order in which they got in from a shared trace. The loop moves only when a test calls
// RunFrame, so each handover happens at a known point. Each test ends by checking that the gate is
// free, whether its holders returned, threw, were canceled or were dropped.
class AsyncGateTest : public ::testing::Test, protected LoopFixture {};

// The gate, loop and trace are references and must outlive the task. The name is taken by value,
// because the string made from the caller's literal is gone once the coroutine first suspends.
Task<void> Hold(AsyncGate& gate, MainLoop& loop, std::vector<std::string>& trace, std::string name, int frames,
                bool fails = false) {
  // The named pass lives until the coroutine body ends, by return or by exception, and its
  // destruction is what lets the next one in.
  const GatePass pass = co_await gate.Enter();
  trace.push_back(name + " in");
  co_await loop.Frames(frames);
  trace.push_back(name + " out");
  if (fails) throw std::runtime_error(name + " broke");
}

TEST_F(AsyncGateTest, HoldersGoThroughOneAtATimeInTheOrderTheyCame) {
  AsyncGate gate;
  std::vector<std::string> trace;
  const Task<void> a = Hold(gate, loop, trace, "a", 2);
  const Task<void> b = Hold(gate, loop, trace, "b", 1);
  const Task<void> c = Hold(gate, loop, trace, "c", 1);
  // a got the free gate at once, so only b and c are queued.
  EXPECT_EQ(gate.WaitingCount(), 2u);
  // The holders need 2 + 1 + 1 = 4 frames between them; six leave some room.
  for (int i = 0; i < 6; ++i) loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
  EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully());
  EXPECT_FALSE(gate.IsTaken());
}

TEST_F(AsyncGateTest, AHolderThatFailsOrIsCanceledLetsTheNextIn) {
  AsyncGate gate;
  std::vector<std::string> trace;
  const Task<void> failing = Hold(gate, loop, trace, "a", 1, true);
  CancellationTokenSource cancel;
  // Everything is passed as a parameter, not captured: the lambda object dies at the end of this
  // statement, while its coroutine goes on.
  const Task<void> canceled = [](AsyncGate& gate, MainLoop& loop, CancellationToken token) -> Task<void> {
    const GatePass pass = co_await gate.Enter();
    co_await loop.Frames(100, token);
  }(gate, loop, cancel.Token());
  const Task<void> last = Hold(gate, loop, trace, "c", 1);
  loop.RunFrame();
  EXPECT_TRUE(failing.IsFaulted());
  cancel.Cancel();
  // Holds without another frame, although the task had asked for 100: Cancel itself ends the wait.
  EXPECT_TRUE(canceled.IsCanceled());
  loop.RunFrame();
  EXPECT_TRUE(last.IsCompletedSuccessfully());
  EXPECT_EQ(trace, (std::vector<std::string>{"a in", "a out", "c in", "c out"}));
  EXPECT_FALSE(gate.IsTaken());
}

TEST_F(AsyncGateTest, APassHandedToAWaiterThatIsGoneIsReleased) {
  AsyncGate gate;
  std::vector<std::string> trace;
  {
    const Task<void> first = Hold(gate, loop, trace, "a", 1);
    // Waits and is dropped unawaited: its task takes the pass and lets it go.
    (void)gate.Enter();
    const Task<void> third = Hold(gate, loop, trace, "c", 1);
    // The first frame ends a, whose pass goes through the dropped entry to c; the second frame
    // ends c.
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_TRUE(third.IsCompletedSuccessfully());
  }
  EXPECT_FALSE(gate.IsTaken());
}

}  // namespace
}  // namespace cairn::async::test
