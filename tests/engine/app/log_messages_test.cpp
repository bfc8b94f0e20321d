// The log-message notification: every line reaches the sink and the handlers with its type,
// the switch silences both, handlers never feed themselves, a failing handler harms no other,
// lines come from any thread, and a removed handler is not running anywhere any more.

#include "engine/app/log_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_log.h"

namespace cairn::engine {
namespace {

// Drives a log relay and compares two records of the same lines: the capturing sink that the relay
// writes to, and what the added handlers store or count. Tests on one thread collect lines in a
// shared vector and compare whole sequences, so the order of handlers and lines counts too. Tests
// with several threads use atomics instead, and join the threads before reading final results.
// Connections returned by Add are what Remove takes, including from inside a running handler.
struct Seen {
  std::string Text;
  LogMessageType Type;
  bool operator==(const Seen&) const = default;
};

class LogMessagesTest : public ::testing::Test {
 protected:
  std::vector<std::string> SinkTexts() const {
    std::vector<std::string> out;
    for (const auto& line : sink->Lines()) out.push_back(line.Text);
    return out;
  }

  std::shared_ptr<CapturingEngineLog> sink = std::make_shared<CapturingEngineLog>();
  // Built from sink, so sink must stay declared above it: members are initialised in declaration
  // order.
  LogMessageRelay relay{sink};
  std::vector<Seen> seen;
};

TEST_F(LogMessagesTest, EveryLineReachesTheSinkAndTheHandlersWithItsType) {
  relay.Add([&](std::string_view text, std::string_view stack, LogMessageType type) {
    EXPECT_TRUE(stack.empty());
    seen.push_back({std::string(text), type});
  });
  relay.Log("started");
  relay.LogWarning("slow");
  relay.LogError("failed");
  EXPECT_EQ(seen, (std::vector<Seen>{{"started", LogMessageType::Log},
                                     {"slow", LogMessageType::Warning},
                                     {"failed", LogMessageType::Error}}));
  EXPECT_EQ(SinkTexts(), (std::vector<std::string>{"started", "slow", "failed"}));
  EXPECT_EQ(LogMessageTypeName(LogMessageType::Exception), "Exception");
  // Pins the number behind the enumerator, so reordering the enumeration breaks this test even
  // though code using the names would still compile.
  EXPECT_EQ(static_cast<int>(LogMessageType::Log), 3);

  relay.SetEnabled(false);
  relay.LogError("dropped");
  relay.SetEnabled(true);
  relay.Log("again");
  // Three lines before the switch and one after it make four; the line logged while the relay was
  // off is not delivered late.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(SinkTexts().back(), "again");
  EXPECT_EQ(SinkTexts().size(), 4u) << "the sink missed the line written while off too";
}

TEST_F(LogMessagesTest, HandlersNeverFeedThemselvesAndAFailureHarmsNoOther) {
  relay.Add([&](std::string_view text, std::string_view, LogMessageType) {
    seen.push_back({"first: " + std::string(text), LogMessageType::Log});
    // Logs from inside a handler on the same thread. If this line went to the handlers again, it
    // would call this one again and recurse without end.
    relay.Log("echo of " + std::string(text));  // to the sink only
  });
  // Placed between two recording handlers, so the entry from the third proves that delivery goes
  // on past an exception.
  relay.Add([](std::string_view, std::string_view, LogMessageType) { throw std::runtime_error("disk full"); });
  relay.Add([&](std::string_view text, std::string_view, LogMessageType) {
    seen.push_back({"third: " + std::string(text), LogMessageType::Log});
  });
  relay.Log("hello");
  EXPECT_EQ(seen, (std::vector<Seen>{{"first: hello", LogMessageType::Log}, {"third: hello", LogMessageType::Log}}));
  // The report of the failure goes to the sink alone, which is why seen holds just two entries.
  // The echo comes before the report because the handler that echoes was added before the one that
  // throws.
  EXPECT_EQ(SinkTexts(), (std::vector<std::string>{"hello", "echo of hello",
                                                   "Exception in a log-message handler: disk full"}));
}

TEST_F(LogMessagesTest, HandlersComeAndGoWhileLinesArriveFromManyThreads) {
  // Atomic because the handler runs for lines logged from several threads, possibly at the same
  // time.
  std::atomic<int> counted{0};
  const auto id = relay.Add([&](std::string_view, std::string_view, LogMessageType) { ++counted; });
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) relay.Log("thread " + std::to_string(t));
    });
  }
  std::thread churn([&] {
    // Keeps changing the handler list while the writers log. The counting handler stays on the
    // list throughout and must still see each of the 4 * 200 = 800 lines, none lost and none
    // doubled.
    for (int i = 0; i < 100; ++i) relay.Remove(relay.Add([](std::string_view, std::string_view, LogMessageType) {}));
  });
  for (auto& w : writers) w.join();
  churn.join();
  EXPECT_EQ(counted.load(), kThreads * kLines);
  EXPECT_EQ(sink->Lines().size(), static_cast<std::size_t>(kThreads * kLines));
  EXPECT_TRUE(relay.Remove(id));
  // The connection is already gone, so a second Remove reports false instead of failing, and the
  // line logged next leaves the count at 800.
  EXPECT_FALSE(relay.Remove(id));
  relay.Log("after");
  EXPECT_EQ(counted.load(), kThreads * kLines);
}

// A log file's owner removes its handler and then closes the file: Remove must not return
// while the handler still runs on another thread.
TEST_F(LogMessagesTest, RemoveReturnsOnlyOnceTheHandlerHasFinishedEverywhere) {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> removeReturned{false};
  // Starts as true so that the test fails if the handler never gets as far as setting it. A plain
  // bool is enough: the writer thread sets it, and it is read after writer.join().
  bool returnedWhileRunning = true;
  // The handler holds itself open until release is set, which gives Remove a call in progress to
  // wait for.
  const auto id = relay.Add([&](std::string_view, std::string_view, LogMessageType) {
    entered = true;
    while (!release) std::this_thread::yield();
    returnedWhileRunning = removeReturned.load();
  });
  std::thread writer([&] { relay.Log("from a worker"); });
  while (!entered) std::this_thread::yield();
  std::thread remover([&] {
    relay.Remove(id);
    removeReturned = true;
  });
  // Remove takes the handler off the list before it waits: from then on it must be waiting.
  while (relay.HandlerCount() != 0) std::this_thread::yield();
  EXPECT_FALSE(removeReturned.load());
  // Has to come before the joins: the writer is spinning inside the handler and the remover is
  // waiting for it, so neither thread could end.
  release = true;
  writer.join();
  remover.join();
  EXPECT_FALSE(returnedWhileRunning);
  EXPECT_TRUE(removeReturned.load());
}

TEST_F(LogMessagesTest, AHandlerMayRemoveItselfWhileItRuns) {
  // Declared ahead of Add because the handler captures it by reference. It is assigned before the
  // first line is logged, so the handler reads the real connection.
  LogMessageRelay::Connection id = 0;
  int calls = 0;
  id = relay.Add([&](std::string_view, std::string_view, LogMessageType) {
    ++calls;
    // Here Remove must not wait for the running call to finish, since that call is its own caller
    // and the wait would never end.
    EXPECT_TRUE(relay.Remove(id));
  });
  relay.Log("one");
  relay.Log("two");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace cairn::engine
