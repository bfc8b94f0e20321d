/*
 * Delivers events on the synchronizer's thread, at once when already there, otherwise by posting.
 * Actions cached during a lock wait until Unlock drains them in its caller's thread. Combining
 * replaces the internal bus but keeps the external one.
 */
#include "client/events/in_game_event_manager.h"

#include <exception>
#include <utility>

#include "platform/errors/error_text.h"

namespace cairn {

InGameEventManager::InGameEventManager(async::ThreadSynchronizer& threadSynchronizer, std::shared_ptr<EngineLog> log)
    : _eventManagerInternal(std::make_shared<EventManager>()),
      _synContext(&threadSynchronizer),
      _log(log ? std::move(log) : StderrEngineLog::Shared()) {}

void InGameEventManager::CombineWith(std::shared_ptr<EventManager> eventManager) {
  if (!eventManager) throw std::invalid_argument("CombineWith needs the logic core's event manager");
  // Copied first, since the assignment below drops this object's hold on the old bus.
  _eventManagerInternal->CopyTo(*eventManager);
  _eventManagerInternal = std::move(eventManager);
}

void InGameEventManager::Unlock() {
  _locked.store(false, std::memory_order_release);
  try {
    PushQueue();
  } catch (const EventDeliveryError&) {
    throw;  // from a command a handler ran; that command's Unlock has reported it
  } catch (...) {
    const std::string what = ErrorText(std::current_exception());
    _log->LogError("A client event handler failed while the events of a command were delivered: " + what);
    std::throw_with_nested(EventDeliveryError("A client event handler failed after the command: " + what));
  }
}

void InGameEventManager::PushQueue() {
  std::function<void()> action;
  // The lock is read before each action, as one may lock again: if the first of three does, two
  // stay cached.
  while (!_cache.IsEmpty() && !_locked.load(std::memory_order_acquire)) {
    if (_cache.TryDequeue(action)) {
      // Already dequeued, so an action that throws is not retried.
      const std::function<void()> run = std::move(action);  // gone, whether it returns or raises
      run();
    }
  }
}

void InGameEventManager::Deliver(const Delivery& delivery) {
  if (_synContext->OnThread()) {
    delivery.PushOn(_eventManagerExternal);
    return;
  }
  // This may run after the bridge is gone, so the lifetime is checked before the raw pointer is
  // used.
  _synContext->Post([alive = lifetime_.Observe(), external = &_eventManagerExternal, push = delivery.Defer()] {
    if (alive.IsAlive()) push(*external);
  });
}

}  // namespace cairn
