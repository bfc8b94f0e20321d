/*
 * Produces the dummy answers and keeps the hand-answered ones reachable. GetTask picks the path by
 * delay type; for a manual answer it registers a completion source in the world's map under a
 * fresh id, lists a result holding the same source and awaits it. After a load, the listed ids are
 * looked up in that map to attach the sources again.
 */
#include "framework/services/dummy_task_result.h"

#include <limits>
#include <stdexcept>

#include "engine/scene/world.h"
#include "framework/services/dummy_delays.h"

namespace cairn {

namespace {

struct WorldTaskResults {
  DummyTaskResult::AllTasks All;
};

}  // namespace

DummyTaskResult::TaskResult::TaskResult(std::int32_t id, std::optional<std::string> name, float startTime)
    : name_(name ? std::move(*name) : std::to_string(id)), id_(id), startTime_(startTime) {}

std::optional<async::Task<bool>> DummyTaskResult::TaskResult::Task() const {
  if (!tcs_) return std::nullopt;
  return tcs_->GetTask();
}

const async::TaskCompletionSource<bool>& DummyTaskResult::TaskResult::Source() const {
  if (!tcs_) throw std::logic_error("The task result " + name_ + " has no completion source.");
  return *tcs_;
}

void DummyTaskResult::TaskResult::Accept() const { Source().SetResult(true); }

void DummyTaskResult::TaskResult::Decline() const { Source().SetResult(false); }

void DummyTaskResult::TaskResult::Exception() const {
  Source().SetException(std::make_exception_ptr(std::runtime_error("DummyTaskResult")));
}

DummyTaskResult::AllTasks& DummyTaskResult::AllTasksOf(engine::World& world) {
  return world.Statics().Get<WorldTaskResults>().All;
}

std::vector<DummyTaskResult::TaskResult>& DummyTaskResult::Tasks() {
  if (!tasks_) tasks_.emplace();
  return *tasks_;
}

async::Task<bool> DummyTaskResult::GetTask(std::optional<std::string> name) {
  if (delayType_ == DummyDelayTypes::None) co_return true;
  if (delayType_ == DummyDelayTypes::EditorButton) co_return co_await WaitForAnswer(std::move(name));
  co_await GetDummyDelay();
  co_return true;
}

async::Task<bool> DummyTaskResult::WaitForAnswer(std::optional<std::string> name) {
  TaskResult result = CreateTaskResult(std::move(name));
  // Taken before the result is moved into the list, so the wait holds its own task and does not
  // depend on an element that may move or be erased. The dereference holds because
  // CreateTaskResult sets a source.
  const async::Task<bool> answer = *result.Task();
  Tasks().push_back(std::move(result));
  co_return co_await answer;
}

// Not a coroutine: its throw comes out in the GetTask coroutine that called it and so fails that
// task.
async::Task<void> DummyTaskResult::GetDummyDelay() {
  DummyDelays& delays = DummyDelays::Of(*world_);
  switch (delayType_) {
    case DummyDelayTypes::UserInput:
      return delays.UserInput(*timers_);
    case DummyDelayTypes::Network:
      return delays.Network(*timers_);
    default:
      throw std::invalid_argument("delayType");
  }
}

DummyTaskResult::TaskResult DummyTaskResult::CreateTaskResult(std::optional<std::string> name) {
  async::TaskCompletionSource<bool> tcs;
  AllTasks& all = AllTasksOf(*world_);
  std::int32_t id = 0;
  // Draws until emplace accepts the id, so a taken one is drawn again, as is 2147483647. The cast
  // makes large draws negative: 4294967295 becomes -1.
  do {
    id = static_cast<std::int32_t>(world_->Random().NextUInt());
  } while (id == std::numeric_limits<std::int32_t>::max() || !all.emplace(id, tcs).second);
  TaskResult result(id, std::move(name), world_->Time().RealtimeSinceStartup());
  result.SetTcs(tcs);
  return result;
}

void DummyTaskResult::OnAfterDeserialize() {
  if (!tasks_) return;
  const AllTasks& all = AllTasksOf(*world_);
  for (TaskResult& result : *tasks_) {
    if (const auto live = all.find(result.Id()); live != all.end()) result.SetTcs(live->second);
  }
  // Must follow the relinking, since a loaded result has no source until then and would be
  // dropped.
  std::erase_if(*tasks_, [](const TaskResult& result) { return !result.Task().has_value(); });
}

}  // namespace cairn
