#pragma once
// The answer of one dummy operation, chosen by its delay type: true at once, true after a dummy
// delay, or whatever somebody answers by hand (accept, decline or fail) through a task result it
// lists, which the editor's inspector shows while it is pending.
//
// Every task result of a world is kept by id in the world's statics, and the ids are drawn from
// the world's seeded random source, so a test repeats. The delay type and the list are what the
// editor stores; after a load, a listed result whose id has no live completion source (as after
// a restart) leaves the list.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/async/timer_queue.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

enum class DummyDelayTypes : std::int32_t { None = 0, Network = 1, UserInput = 2, EditorButton = 100 };

class DummyTaskResult {
 public:
  class TaskResult {
   public:
    // As loaded: no completion source.
    TaskResult() = default;
    // A name of none becomes the decimal text of the id.
    TaskResult(std::int32_t id, std::optional<std::string> name, float startTime);

    const std::string& Name() const noexcept { return name_; }
    std::int32_t Id() const noexcept { return id_; }
    // The engine's time since start-up, in seconds, when it was made.
    float StartTime() const noexcept { return startTime_; }
    // None without a completion source.
    std::optional<async::Task<bool>> Task() const;

    // Complete the task with true or false, or fail it with "DummyTaskResult". A second answer
    // throws std::logic_error and keeps the first; so does an answer without a completion
    // source.
    void Accept() const;
    void Decline() const;
    void Exception() const;

    void SetTcs(std::optional<async::TaskCompletionSource<bool>> tcs) { tcs_ = std::move(tcs); }

   private:
    const async::TaskCompletionSource<bool>& Source() const;

    std::string name_;
    std::int32_t id_ = 0;
    float startTime_ = 0.0f;
    std::optional<async::TaskCompletionSource<bool>> tcs_;
  };

  // Every task result made in the world, by id; entries are never removed.
  using AllTasks = std::unordered_map<std::int32_t, async::TaskCompletionSource<bool>>;
  static AllTasks& AllTasksOf(engine::World& world);

  // The delays wait on timers; the world gives the clock of start times, the random ids and the
  // registry of task results.
  DummyTaskResult(engine::World& world, async::TimerQueue& timers, DummyDelayTypes delayType = DummyDelayTypes::None)
      : world_(&world), timers_(&timers), delayType_(delayType) {}

  DummyDelayTypes DelayType() const noexcept { return delayType_; }
  // The list, made empty first when there is none.
  std::vector<TaskResult>& Tasks();

  // True: at once for None; after the dummy delay for Network and UserInput; for EditorButton
  // once the task result it lists is answered (false when declined, failing with its error).
  // Any other type fails the task with std::invalid_argument "delayType".
  async::Task<bool> GetTask(std::optional<std::string> name);
  // The same, answering result; for EditorButton after Accept and Decline alike.
  template <class T>
  async::Task<T> GetTask(std::optional<std::string> name, T result) {
    if (delayType_ == DummyDelayTypes::None) co_return result;
    if (delayType_ == DummyDelayTypes::EditorButton) {
      static_cast<void>(co_await WaitForAnswer(std::move(name)));
      co_return result;
    }
    co_await GetDummyDelay();
    co_return result;
  }

  void OnBeforeSerialize() {}
  void OnAfterDeserialize();

 private:
  async::Task<void> GetDummyDelay();
  async::Task<bool> WaitForAnswer(std::optional<std::string> name);
  TaskResult CreateTaskResult(std::optional<std::string> name);

  engine::World* world_;
  async::TimerQueue* timers_;
  DummyDelayTypes delayType_;
  std::optional<std::vector<TaskResult>> tasks_;
};

}  // namespace cairn
