/*
 * Backs the GameTask template with the parts that need no template argument: reaching the world's
 * main thread and log, naming a task, and wording or wrapping its failures. When a run fails, the
 * template first logs the failure through LogFailure, then posts to the main thread, where Handled
 * wraps it for the subscribers. IsFinalStartupError later looks through such wrappers to find the
 * original error.
 */
#include "client/boot/tasks/game_task.h"

#include "engine/async/canceled.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/engine_log.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "platform/errors/error_text.h"

namespace cairn {

// Unwraps one layer per call: a HandledTaskFailure around a FinalStartupError misses the first
// handler, enters the second, and the recursive call returns true. An exception that nests nothing
// gives a null pointer there, which ends the recursion with false.
bool IsFinalStartupError(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const FinalStartupError&) {
    return true;
  } catch (const std::nested_exception& nested) {
    return IsFinalStartupError(nested.nested_ptr());
  } catch (...) {
    return false;
  }
}

namespace game_task_detail {

async::ThreadSynchronizer& MainThreadOf(engine::World& world) { return world.MainThread(); }

EngineLog& LogOf(engine::World& world) { return world.Log(); }

void PostToMain(async::ThreadSynchronizer& main, std::function<void()> work) { main.Post(async::Work(std::move(work))); }

std::string NameOf(const std::type_info& type) {
  // A class template's name without its arguments, as C# names a generic class.
  std::string name = engine::detail::SimpleTypeName(type);
  // Without a '<', find gives npos and substr keeps the whole name.
  return name.substr(0, name.find('<'));
}


// The failure must not be null, since rethrowing a null exception_ptr is undefined.
std::exception_ptr Handled(const std::string& taskName, const std::exception_ptr& failure) {
  const std::string message = "Handled fail in " + taskName + " e: " + ErrorText(failure);
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    // Made while the failure is the one being handled, so it nests it.
    return std::make_exception_ptr(HandledTaskFailure(message));
  }
}

void LogFailure(EngineLog& log, const std::string& taskName, const std::exception_ptr& failure) {
  if (async::IsCancellation(failure)) {
    log.LogWarning(taskName + " canceled: " + ErrorText(failure));
  } else {
    log.LogError(taskName + " " + ErrorText(failure));
  }
}

void LogSafeRunFailure(EngineLog& log, const std::string& owner, const std::string& task,
                       const std::exception_ptr& failure) {
  log.LogError(owner + ": " + task + " did not finish: " + ErrorText(failure));
}

void LogHandlerFailure(EngineLog& log, const std::string& taskName, const std::exception_ptr& failure) {
  log.LogError("A callback of " + taskName + " failed: " + ErrorText(failure));
}

}  // namespace game_task_detail
}  // namespace cairn
