// Failures nobody observed: a task made on the main loop's thread, left running on its own, that
// fails reaches the loop's unobserved-failure handler when its last handle goes; a task anybody
// looked at does not, nor one that was canceled.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/async/async_test_support.h"

namespace cairn::async::test {
namespace {

Task<void> FailsAfter(Task<void> gate, std::string message) {
  co_await gate;
  throw std::runtime_error(message);
}

Task<void> Awaits(Task<void> inner) {
  try {
    co_await inner;
  } catch (const std::runtime_error&) {
  }
}

class UnobservedTest : public ::testing::Test, protected LoopFixture {
 protected:
  UnobservedTest() {
    loop.SetUnobservedFailureHandler([this](const std::exception_ptr& error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        std::lock_guard lock(mutex);
        reported.emplace_back(e.what());
      }
    });
  }
  std::vector<std::string> Reported() {
    std::lock_guard lock(mutex);
    return reported;
  }

  std::mutex mutex;
  std::vector<std::string> reported;
};

TEST_F(UnobservedTest, OnlyAFailureNobodyLookedAtIsReported) {
  struct Case {
    const char* name;
    // Does something with the task (or nothing) before the gate opens and it fails.
    std::function<void(const Task<void>&, std::vector<Task<void>>&)> look;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"left running", [](const Task<void>&, std::vector<Task<void>>&) {}, true},
      {"awaited", [](const Task<void>& t, std::vector<Task<void>>& keep) { keep.push_back(Awaits(t)); }, false},
      {"its status read", [](const Task<void>& t, std::vector<Task<void>>&) { static_cast<void>(t.IsFaulted()); },
       false},
      {"its end awaited", [](const Task<void>& t, std::vector<Task<void>>& keep) { keep.push_back(WhenAll(std::vector{t})); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reported.clear();
    TaskCompletionSource<void> gate;
    std::vector<Task<void>> watchers;
    {
      const Task<void> task = FailsAfter(gate.GetTask(), c.name);
      c.look(task, watchers);
    }
    EXPECT_TRUE(Reported().empty()) << "nothing has failed yet";
    gate.SetResult();
    EXPECT_EQ(Reported(), c.reported ? std::vector<std::string>{c.name} : std::vector<std::string>{});
  }

  // A held task is reported once its holder lets go without having looked.
  TaskCompletionSource<void> gate;
  reported.clear();
  std::optional<Task<void>> held = FailsAfter(gate.GetTask(), "held");
  gate.SetResult();
  EXPECT_TRUE(Reported().empty());
  held.reset();
  EXPECT_EQ(Reported(), std::vector<std::string>{"held"});
}

TEST_F(UnobservedTest, CanceledTasksAndTasksMadeOffTheLoopAreNotReported) {
  {
    const Task<void> canceled = FromCanceled();
    static_cast<void>(canceled);
  }
  std::thread elsewhere([] {
    // No executor on this thread: nobody to tell.
    const Task<void> failed = FromException(std::make_exception_ptr(std::runtime_error("off the loop")));
    static_cast<void>(failed);
  });
  elsewhere.join();
  EXPECT_TRUE(Reported().empty());
}

TEST_F(UnobservedTest, TheReportComesFromTheThreadThatLetGoLast) {
  std::thread::id reportedOn;
  loop.SetUnobservedFailureHandler([&](const std::exception_ptr&) { reportedOn = std::this_thread::get_id(); });
  TaskCompletionSource<void> source;  // made here, on the loop's thread
  std::thread worker([source = std::move(source)]() mutable {
    source.SetException(std::make_exception_ptr(std::runtime_error("failed on a worker")));
    source = TaskCompletionSource<void>();  // the last handle goes here
  });
  const std::thread::id workerId = worker.get_id();
  worker.join();
  EXPECT_EQ(reportedOn, workerId);
}

}  // namespace
}  // namespace cairn::async::test
