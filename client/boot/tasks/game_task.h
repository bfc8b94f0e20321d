#pragma once
// The start-up task framework. Every step of the client's start-up (sign-in, game versions,
// network start, definitions, save, logic core, resource and bundle managers) and a few later
// loading steps is a GameTask<TResult>: one asynchronous piece of work that gives one TResult,
// with a status other code polls, a status text the loading screen shows, and callbacks on the
// main thread once it has completed or failed.
//
//   class LoadVersions final : public GameTask<GameVersionsTable> {
//    public:
//     using GameTask::GameTask;
//     std::string GetStatusMessage() const override { return "Loading versions data..."; }
//    protected:
//     async::Task<GameVersionsTable> OnRun() override { return async::FromResult(Table()); }
//   };
//
// Design note, for the engineer writing the next task:
//   - Run() (main thread) calls OnRun(), whose task is the work: an already finished one for a
//     value at hand, else the task of a coroutine. Awaiting Run()'s task gives the value or
//     raises the failure itself. A composite task runs its sub-tasks either that way (a failure
//     travels up) or through SafeRun, which never raises and says whether the sub-task finished.
//   - Status and TaskResult change on the main thread only, where the callbacks run too, however
//     the work ends and on whatever thread: pollers on the main thread need no lock. The work's
//     end is taken to the main thread first, so a caller awaiting Run() there sees the new
//     status when it resumes.
//   - Failed is the end of every run that does not complete, a canceled one included: the
//     failure is logged ("<task> <failure>") and OnFail subscribers get a HandledTaskFailure
//     ("Handled fail in <task> e: <failure>") with the failure nested in it.
//   - A failure that retrying cannot change (bundled definitions that do not build, a save that
//     can be neither read nor kept aside) is a FinalStartupError. The start-up chain retries a
//     failed step for as long as it takes; on a FinalStartupError it ends instead, through its
//     own failure callback, and the failure reaches that callback nested.
//   - A task object belongs to the main thread: make, run and destroy it there. Once it is
//     gone, the end of a run still under way changes nothing and calls nobody.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/async/task.h"

namespace cairn {

class EngineLog;
namespace async {
class ThreadSynchronizer;
}  // namespace async
namespace engine {
class World;
}  // namespace engine

enum class TaskStatus : int32_t { NotStarted = 0, InProgress = 1, Done = 2, Failed = 3 };

// A task seen only for its status text.
class ITaskInfo {
 public:
  virtual ~ITaskInfo() = default;
  virtual std::string GetStatusMessage() const = 0;
};

// A start-up failure that retrying cannot change: the start-up ends on it.
class FinalStartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether error is a FinalStartupError, or nests one (as a HandledTaskFailure does).
bool IsFinalStartupError(const std::exception_ptr& error);

// What OnFail subscribers receive: "Handled fail in <task> e: <failure>", with the failure itself
// nested (Cause()). Made while the failure is being handled.
class HandledTaskFailure : public std::runtime_error, public std::nested_exception {
 public:
  explicit HandledTaskFailure(const std::string& message) : std::runtime_error(message) {}
  std::exception_ptr Cause() const { return nested_ptr(); }
};

// The outcome of a sub-task run through SafeRun.
template <class T>
struct SafeResult {
  bool IsDone = false;  // the sub-task completed
  T Result{};           // its value, or T's default when it did not complete
  std::exception_ptr Failure;  // why it did not
};

namespace game_task_detail {
async::ThreadSynchronizer& MainThreadOf(engine::World& world);
EngineLog& LogOf(engine::World& world);
// Posts work to the main thread (runs it at once there).
void PostToMain(async::ThreadSynchronizer& main, std::function<void()> work);
// The class name of a task object, without namespaces or template arguments.
std::string NameOf(const std::type_info& type);
// A HandledTaskFailure for failure of the task named.
std::exception_ptr Handled(const std::string& taskName, const std::exception_ptr& failure);
// "<task> <failure>" as an error; a cancellation as a warning.
void LogFailure(EngineLog& log, const std::string& taskName, const std::exception_ptr& failure);
void LogSafeRunFailure(EngineLog& log, const std::string& owner, const std::string& task,
                       const std::exception_ptr& failure);
// Runs each handler; one that throws is logged and the next still runs.
template <class Handler, class Arg>
void NotifyAll(EngineLog& log, const std::string& taskName, const std::vector<Handler>& handlers, const Arg& arg);
void LogHandlerFailure(EngineLog& log, const std::string& taskName, const std::exception_ptr& failure);
}  // namespace game_task_detail

template <class TResult>
class GameTask : public ITaskInfo {
 public:
  using CompleteHandler = std::function<void(const TResult&)>;
  using FailHandler = std::function<void(const std::exception_ptr&)>;

  // Its callbacks reach the world's main thread (World::MainThread); its failures its log.
  explicit GameTask(engine::World& world)
      : world_(&world), anchor_(std::make_shared<Anchor>(Anchor{this})) {}
  ~GameTask() override { anchor_->Task = nullptr; }
  GameTask(const GameTask&) = delete;
  GameTask& operator=(const GameTask&) = delete;

  // Starts the work and returns its task; each call is a run of its own, which ends Done or
  // Failed and notifies the subscribers. What OnRun() itself throws leaves Run(), and nothing
  // changes then.
  async::Task<TResult> Run() {
    async::Task<TResult> running = OnRun();
    if (!running.IsValid()) throw std::logic_error(TaskName() + " gave no work to run");
    status_ = TaskStatus::InProgress;
    static_cast<void>(Watch(anchor_, running));
    return running;
  }

  // Subscribers of later ends: one added after an end is not called for it.
  GameTask& SubscribeOnComplete(CompleteHandler handler) {
    onComplete_.push_back(std::move(handler));
    return *this;
  }
  GameTask& SubscribeOnFail(FailHandler handler) {
    onFail_.push_back(std::move(handler));
    return *this;
  }

  TaskStatus Status() const { return status_; }
  // The last run's value; TResult's default before the first completes, and after a failure.
  const TResult& TaskResult() const { return result_; }
  const std::string& StatusMessage() const { return statusMessage_; }
  void SetStatusMessage(std::string message) { statusMessage_ = std::move(message); }
  std::string GetStatusMessage() const override { return statusMessage_; }
  // The sub-task this task is running through SafeRun now, or null.
  const ITaskInfo* CurrentSafeRunningTask() const { return currentSafeRunningTask_; }
  // The task's class name, as its log lines and failures name it.
  std::string TaskName() const { return game_task_detail::NameOf(typeid(*this)); }

 protected:
  virtual async::Task<TResult> OnRun() = 0;

  // Records a success and tells the subscribers, on the main thread.
  void SendComplete(TResult result) {
    game_task_detail::PostToMain(MainThread(), [anchor = anchor_, result = std::move(result)]() mutable {
      if (GameTask* self = anchor->Task) self->Complete(std::move(result));
    });
  }
  // Records a failure and tells the subscribers, on the main thread.
  void SendOnFail(std::exception_ptr failure) {
    game_task_detail::PostToMain(MainThread(), [anchor = anchor_, failure = std::move(failure)] {
      if (GameTask* self = anchor->Task) self->Fail(failure);
    });
  }

  // Runs task on this task's behalf: never raises. A failure is logged (the sub-task logs it
  // too, and tells its own subscribers). While it runs, it is CurrentSafeRunningTask.
  template <class T>
  async::Task<SafeResult<T>> SafeRun(GameTask<T>& task) {
    currentSafeRunningTask_ = &task;
    SafeResult<T> outcome;
    try {
      outcome.Result = co_await task.Run();
      outcome.IsDone = true;
    } catch (...) {
      outcome.Failure = std::current_exception();
    }
    if (!outcome.IsDone) {
      outcome.Result = T{};
      game_task_detail::LogSafeRunFailure(Log(), TaskName(), task.TaskName(), outcome.Failure);
    }
    currentSafeRunningTask_ = nullptr;
    co_return outcome;
  }

  engine::World& World() const { return *world_; }
  EngineLog& Log() const { return game_task_detail::LogOf(*world_); }
  async::ThreadSynchronizer& MainThread() const { return game_task_detail::MainThreadOf(*world_); }

 private:
  // What outlives the task object: the ends of its runs look here for it.
  struct Anchor {
    GameTask* Task;
  };

  // Waits for a run's end, wherever it comes, and takes it to the main thread.
  static async::Task<void> Watch(std::shared_ptr<Anchor> anchor, async::Task<TResult> running) {
    co_await running.Finished();
    GameTask* self = anchor->Task;
    if (self == nullptr) co_return;
    if (running.IsCompletedSuccessfully()) {
      self->SendComplete(running.Result());
    } else {
      game_task_detail::LogFailure(self->Log(), self->TaskName(), running.Exception());
      self->SendOnFail(running.Exception());
    }
  }

  void Complete(TResult result) {
    result_ = std::move(result);
    status_ = TaskStatus::Done;
    if (onComplete_.empty()) return;
    const std::vector<CompleteHandler> handlers = onComplete_;
    game_task_detail::NotifyAll(Log(), TaskName(), handlers, result_);
  }

  void Fail(const std::exception_ptr& failure) {
    result_ = TResult{};
    status_ = TaskStatus::Failed;
    if (onFail_.empty()) return;
    const std::vector<FailHandler> handlers = onFail_;
    game_task_detail::NotifyAll(Log(), TaskName(), handlers, game_task_detail::Handled(TaskName(), failure));
  }

  engine::World* world_;
  std::shared_ptr<Anchor> anchor_;
  std::vector<CompleteHandler> onComplete_;
  std::vector<FailHandler> onFail_;
  TResult result_{};
  std::string statusMessage_;
  TaskStatus status_ = TaskStatus::NotStarted;
  const ITaskInfo* currentSafeRunningTask_ = nullptr;
};

template <class Handler, class Arg>
void game_task_detail::NotifyAll(EngineLog& log, const std::string& taskName, const std::vector<Handler>& handlers,
                                 const Arg& arg) {
  for (const Handler& handler : handlers) {
    try {
      handler(arg);
    } catch (...) {
      LogHandlerFailure(log, taskName, std::current_exception());
    }
  }
}

}  // namespace cairn
