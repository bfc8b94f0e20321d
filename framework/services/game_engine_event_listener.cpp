/*
 * Drives per-frame work from a coroutine that raises the update handlers, drains the action queue
 * and awaits the next frame until it is cancelled or something throws. The world's statics own the
 * shared listener, and Instance creates it and records the main thread in one step. The editor
 * updater has no loop of its own: its host calls Invoke, which logs a failing handler and goes on.
 */
#include "framework/services/game_engine_event_listener.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "platform/errors/error_text.h"

namespace cairn {

namespace {
struct ListenerSlot {
  std::unique_ptr<GameEngineEventListener> Listener;
};
}  // namespace

GameEngineEventListener& GameEngineEventListener::Instance(engine::World& world) {
  ListenerSlot& slot = world.Statics().Get<ListenerSlot>();
  if (!slot.Listener) {
    slot.Listener = std::make_unique<GameEngineEventListener>(world.MainThread().Loop(), world.LogPtr());
    slot.Listener->Initialize();
  }
  return *slot.Listener;
}

GameEngineEventListener* GameEngineEventListener::Find(engine::World& world) {
  ListenerSlot* slot = world.Statics().Find<ListenerSlot>();
  return slot != nullptr ? slot->Listener.get() : nullptr;
}

GameEngineEventListener::GameEngineEventListener(async::MainLoop& loop, std::shared_ptr<EngineLog> log)
    : loop_(&loop), log_(log ? std::move(log) : StderrEngineLog::Shared()) {
  // The OnPause list starts with one empty handler, so raising it never finds it empty.
  onPause_.Add(Handler<bool>::Of([](bool) {}));
  // Last step, because the first pass runs inside this call and needs the other members in place;
  // the main thread is still unrecorded then.
  routine_ = UpdateRoutine();
}

GameEngineEventListener::~GameEngineEventListener() { Destroy(); }

void GameEngineEventListener::SingleOnUpdate(std::function<void()> action) {
  if (mainThread_ == std::this_thread::get_id()) {
    if (action) action();
    return;
  }
  singleActions_.Enqueue(std::move(action));
}

void GameEngineEventListener::Destroy() {
  if (destroyed_) return;
  // Set before Cancel, so whatever Cancel resumes already sees the listener as destroyed. The
  // early return above lets the destructor follow an explicit Destroy.
  destroyed_ = true;
  destroySource_.Cancel();  // the routine's wait for the next frame ends, and so does the routine
}

async::Task<void> GameEngineEventListener::UpdateRoutine() {
  const async::CancellationToken destroyed = destroySource_.Token();
  std::exception_ptr failure;
  try {
    while (!destroyed_) {
      if (!onUpdate_.IsEmpty()) onUpdate_.Raise();
      std::function<void()> action;
      while (singleActions_.TryDequeue(action)) {
        const std::function<void()> run = std::move(action);
        if (run) run();
      }
      co_await loop_->NextFrame(destroyed);
    }
  } catch (const async::OperationCanceledError&) {
    // Cancellation is the normal end and goes on unlogged; other failures are logged below, then
    // rethrown to fault the task.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    log_->LogError("GameEngineEventListener frame routine ended: " + ErrorText(failure));
    std::rethrow_exception(failure);
  }
  // Reached when the loop saw destroyed_ set, so this end also reads as canceled rather than
  // completed.
  throw async::OperationCanceledError();
}

EditorEngineUpdater::EditorEngineUpdater(bool inEditor, std::shared_ptr<EngineLog> log)
    : inEditor_(inEditor), log_(log ? std::move(log) : StderrEngineLog::Shared()) {}

void EditorEngineUpdater::AddOnUpdate(const Handler<>& handler) {
  if (!inEditor_) throw std::logic_error("");
  actions_.push_back(handler);
}

void EditorEngineUpdater::RemoveOnUpdate(const Handler<>& handler) {
  if (!inEditor_) throw std::logic_error("");
  const auto it = std::find(actions_.begin(), actions_.end(), handler);
  if (it != actions_.end()) actions_.erase(it);
}

void EditorEngineUpdater::Invoke() {
  cacheActions_.clear();
  // Handlers edit actions_, not this copy: one removed during the call still runs this time, and
  // one added waits for the next Invoke.
  cacheActions_ = actions_;
  for (const Handler<>& handler : cacheActions_) {
    try {
      handler();
    } catch (const std::exception& e) {
      log_->LogError(std::string("Exception: ") + e.what());
    } catch (...) {
      log_->LogError("Exception: an exception of unknown type");
    }
  }
}

}  // namespace cairn
