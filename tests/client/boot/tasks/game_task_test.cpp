// The start-up task framework: statuses, results and callbacks of a task however its work ends
// (a value, a failure, a cancellation; on the main thread or another), SafeRun, and a task that
// goes while its work runs. These also run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/boot/tasks/game_task.h"
#include "engine/async/thread_synchronizer.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;

// A task whose work the test ends by hand.
class GatedTask final : public GameTask<int> {
 public:
  using GameTask::GameTask;
  async::TaskCompletionSource<int> gate;
  int runs = 0;

 protected:
  async::Task<int> OnRun() override {
    ++runs;
    // A source can be completed only once, so each run gets a new one and the same task can be run
    // again. A test therefore has to take gate after Run, not before.
    gate = async::TaskCompletionSource<int>();
    return gate.GetTask();
  }
};

// A task whose value is at hand.
class ValueTask final : public GameTask<int> {
 public:
  ValueTask(engine::World& world, int value) : GameTask(world), value_(value) {}

 protected:
  async::Task<int> OnRun() override { return async::FromResult(value_); }

 private:
  int value_;
};

class RefusingTask final : public GameTask<int> {
 public:
  using GameTask::GameTask;

 protected:
  // Throws straight out of OnRun, before there is an async task that could carry the failure.
  async::Task<int> OnRun() override { throw std::runtime_error("refused before starting"); }
};

// Runs a sub-task through SafeRun and keeps what it gave.
class OwnerTask final : public GameTask<int> {
 public:
  OwnerTask(engine::World& world, GameTask<int>& sub) : GameTask(world), sub_(&sub) {}
  // Empty until SafeRun has given its answer, and overwritten by each later run.
  std::optional<SafeResult<int>> outcome;

 protected:
  async::Task<int> OnRun() override { return RunSub(); }

 private:
  async::Task<int> RunSub() {
    outcome = co_await SafeRun(*sub_);
    // -1 marks a sub-task that did not finish; it differs from 0, the result an unfinished task
    // holds by default.
    co_return outcome->IsDone ? outcome->Result : -1;
  }
  // Not owned: the sub-task has to outlive the owner's run.
  GameTask<int>* sub_;
};

// What the two callbacks were told. failed and causes grow together, index for index, while
// onMainThread gets one entry per notification of either kind.
struct Heard {
  std::vector<int> completed;
  std::vector<std::string> failed;  // the messages
  std::vector<std::exception_ptr> causes;
  std::vector<bool> onMainThread;
};

template <class Task>
void Listen(Task& task, Heard& heard, engine::World& world) {
  // Both callbacks keep references to heard and world, so these must outlive the last notification
  // of the task.
  task.SubscribeOnComplete([&heard, &world](const int& value) {
        heard.completed.push_back(value);
        heard.onMainThread.push_back(world.MainThread().OnThread());
      })
      .SubscribeOnFail([&heard, &world](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const HandledTaskFailure& e) {
          // Subscribers get the failure wrapped: the message names the task, and Cause() holds
          // what was originally thrown.
          heard.failed.emplace_back(e.what());
          heard.causes.push_back(e.Cause());
        }
        heard.onMainThread.push_back(world.MainThread().OnThread());
      });
}

std::string TextOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

class GameTaskTest : public EngineTest {};

TEST_F(GameTaskTest, AValueAtHandIsDoneOnceRunAndEachRunNotifies) {
  ValueTask task(world, 7);
  Heard heard;
  task.SubscribeOnComplete([&](const int& value) { heard.completed.push_back(value); });
  EXPECT_EQ(task.Status(), TaskStatus::NotStarted);
  // Before the first end the result is the type's default value, 0 for int.
  EXPECT_EQ(task.TaskResult(), 0);

  const async::Task<int> run = task.Run();
  // ValueTask's work is complete when OnRun returns, so status, result and callbacks are all
  // settled without a frame.
  EXPECT_EQ(run.Result(), 7);
  EXPECT_EQ(task.Status(), TaskStatus::Done);
  EXPECT_EQ(task.TaskResult(), 7);
  EXPECT_EQ(heard.completed, (std::vector<int>{7}));

  std::vector<int> late;
  task.SubscribeOnComplete([&](const int& value) { late.push_back(value); });
  EXPECT_TRUE(late.empty()) << "a subscriber added after the end is not called for it";
  // The second run calls both subscribers: heard goes from {7} to {7, 7}, while late, added in
  // between, gets its first 7.
  static_cast<void>(task.Run());
  EXPECT_EQ(heard.completed, (std::vector<int>{7, 7}));
  EXPECT_EQ(late, (std::vector<int>{7}));
}

TEST_F(GameTaskTest, EveryEndIsRecordedAndHeardOnTheMainThread) {
  struct Case {
    const char* name;
    bool fromWorker;
    std::function<void(const async::TaskCompletionSource<int>&)> end;
    TaskStatus status;
    std::vector<int> completed;
    std::string failed;  // the message OnFail hears; empty: none
    std::string cause;   // the failure nested in it
  };
  const auto value = [](const async::TaskCompletionSource<int>& g) { g.SetResult(5); };
  const auto failure = [](const async::TaskCompletionSource<int>& g) {
    g.SetException(std::make_exception_ptr(std::runtime_error("broken")));
  };
  const auto cancel = [](const async::TaskCompletionSource<int>& g) { g.SetCanceled(); };
  // Taken from the error itself, so the expected messages follow its wording.
  const std::string canceled = async::OperationCanceledError().what();
  const std::vector<Case> cases = {
      {"a value", false, value, TaskStatus::Done, {5}, "", ""},
      {"a failure", false, failure, TaskStatus::Failed, {}, "Handled fail in GatedTask e: broken", "broken"},
      {"a cancellation", false, cancel, TaskStatus::Failed, {}, "Handled fail in GatedTask e: " + canceled, canceled},
      {"a value from a worker", true, value, TaskStatus::Done, {5}, "", ""},
      {"a failure from a worker", true, failure, TaskStatus::Failed, {}, "Handled fail in GatedTask e: broken", "broken"},
      {"a cancellation from a worker", true, cancel, TaskStatus::Failed, {}, "Handled fail in GatedTask e: " + canceled,
       canceled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GatedTask task(world);
    Heard heard;
    // Subscribed before Run, since a subscriber added after the end would not be called for it.
    Listen(task, heard, world);
    const async::Task<int> run = task.Run();
    EXPECT_EQ(task.Status(), TaskStatus::InProgress);
    if (c.fromWorker) {
      // The async task completes on the worker, but the status and the callbacks wait for the main
      // thread's next frame. That is why the status is still InProgress after the join, and why
      // the step comes last.
      std::thread worker([&] { c.end(task.gate); });
      // The worker's end reaches the task on the main thread: until the next frame, nothing moves.
      while (!run.IsCompleted()) std::this_thread::yield();
      worker.join();
      EXPECT_EQ(task.Status(), TaskStatus::InProgress);
      EXPECT_TRUE(heard.onMainThread.empty());
      Step();
    } else {
      // Ended on the main thread, the work reaches status and callbacks inside this call, and no
      // frame is needed.
      c.end(task.gate);
    }
    EXPECT_EQ(task.Status(), c.status);
    // A failed or canceled run leaves the result at its default 0.
    EXPECT_EQ(task.TaskResult(), c.completed.empty() ? 0 : c.completed[0]);
    EXPECT_EQ(heard.completed, c.completed);
    EXPECT_EQ(heard.failed, c.failed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.failed});
    // The size is checked again because the comparison above does not stop the test, and causes[0]
    // must exist before it is read.
    if (!c.cause.empty() && heard.causes.size() == 1) {
      EXPECT_EQ(TextOf(heard.causes[0]), c.cause);
    }
    EXPECT_EQ(heard.onMainThread, std::vector<bool>(heard.completed.size() + heard.failed.size(), true));
    // The failure is logged once, as an error (a cancellation as a warning).
    if (c.status == TaskStatus::Failed && c.cause == "broken") {
      // Taking the errors empties the log, so the check after this block catches a second report
      // of the same failure. For a cancellation this block is skipped, and the later check shows
      // that no error was logged.
      EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"GatedTask broken"}));
    }
    EXPECT_TRUE(TakeErrors().empty());
  }
}

TEST_F(GameTaskTest, AnOnRunThatThrowsLeavesRunAndChangesNothing) {
  RefusingTask task(world);
  Heard heard;
  Listen(task, heard, world);
  // The exception comes out of Run directly. A caller that looks only at the returned task or at
  // OnFail would not learn of it.
  EXPECT_THROW(static_cast<void>(task.Run()), std::runtime_error);
  EXPECT_EQ(task.Status(), TaskStatus::NotStarted);
  EXPECT_TRUE(heard.completed.empty());
  EXPECT_TRUE(heard.failed.empty());
}

TEST_F(GameTaskTest, SafeRunSaysWhetherTheSubTaskFinishedAndNeverRaises) {
  GatedTask sub(world);
  OwnerTask owner(world, sub);
  Heard subHeard;
  Listen(sub, subHeard, world);

  const async::Task<int> failing = owner.Run();
  EXPECT_EQ(owner.CurrentSafeRunningTask(), &sub) << "while the owner awaits it";
  // Set on the main thread, so the sub-task ends, SafeRun gives its result and the owner finishes
  // before this call returns; the checks below need no frame.
  sub.gate.SetException(std::make_exception_ptr(FinalStartupError("the definitions do not build")));
  ASSERT_TRUE(owner.outcome.has_value());
  EXPECT_FALSE(owner.outcome->IsDone);
  EXPECT_EQ(owner.outcome->Result, 0);
  // SafeRun hands over the original failure, while the sub-task's subscribers hear it wrapped in a
  // HandledTaskFailure.
  EXPECT_TRUE(IsFinalStartupError(owner.outcome->Failure)) << "the failure itself";
  EXPECT_EQ(owner.CurrentSafeRunningTask(), nullptr);
  EXPECT_EQ(failing.Result(), -1) << "the owner goes on";
  EXPECT_EQ(sub.Status(), TaskStatus::Failed);
  ASSERT_EQ(subHeard.failed.size(), 1u) << "the sub-task's own subscribers are told";
  EXPECT_TRUE(IsFinalStartupError(subHeard.causes[0]));
  // Logged twice: by the sub-task, and by the safe run.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"GatedTask the definitions do not build",
                                                    "OwnerTask: GatedTask did not finish: the definitions do not build"}));

  // The same pair runs again: OnRun has renewed the gate, so setting 9 completes the new run and
  // replaces the failed outcome.
  const async::Task<int> succeeding = owner.Run();
  sub.gate.SetResult(9);
  EXPECT_TRUE(owner.outcome->IsDone);
  EXPECT_EQ(succeeding.Result(), 9);
  EXPECT_EQ(owner.CurrentSafeRunningTask(), nullptr);
}

TEST_F(GameTaskTest, ATaskThatGoesWhileItsWorkRunsHearsNothingOfItsEnd) {
  async::TaskCompletionSource<int> gate;
  std::vector<int> heard;
  {
    GatedTask task(world);
    task.SubscribeOnComplete([&](const int& value) { heard.push_back(value); });
    static_cast<void>(task.Run());
    // Copied out so that the work can still be ended after the task has been destroyed at the end
    // of this block.
    gate = task.gate;
  }
  std::thread worker([&] { gate.SetResult(3); });
  worker.join();
  // A worker's end is passed on by the next frame, so a callback that had survived the task would
  // be called here.
  Step();
  EXPECT_TRUE(heard.empty());
}

TEST(GameTaskErrors, AFinalStartupErrorIsFoundNestedOrNot) {
  const auto final = std::make_exception_ptr(FinalStartupError("the save can be neither read nor kept aside"));
  EXPECT_TRUE(IsFinalStartupError(final));
  EXPECT_FALSE(IsFinalStartupError(std::make_exception_ptr(std::runtime_error("offline"))));
  EXPECT_FALSE(IsFinalStartupError(nullptr));
  try {
    std::rethrow_exception(final);
  } catch (...) {
    // Built while the other exception is being handled, which is how it comes to hold that one as
    // its nested cause. Made outside a handler it would have none to find.
    EXPECT_TRUE(IsFinalStartupError(std::make_exception_ptr(HandledTaskFailure("Handled fail in X e: ..."))));
  }
}

}  // namespace
}  // namespace cairn
