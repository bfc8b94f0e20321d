#pragma once
// The client's one event hub. Client views and services subscribe here, never on the logic
// core's bus, for two kinds of events: logic events, which the core's modules push on the core's
// event manager (as a rule while a command runs), and client events, which client code pushes
// through PushEvent. Three guarantees hold for all client code:
//
//   1. Every client handler runs on the main thread, also for an event pushed on another one:
//      such a push is posted to the main thread with a copy of the event and delivered there.
//   2. A logic event raised while a command runs reaches client handlers only after the command
//      has ended, after the core's own handlers of that event, in the order the bridge received
//      the events. The executor's start hook calls Lock(), its end hook Unlock(), which delivers
//      what the command queued before the command's call returns.
//   3. A client event is never held back by a running command: pushed on the main thread, it is
//      delivered before PushEvent returns.
//
// The bridge keeps two managers: the external one holds the client handlers, the internal one
// carries the bridge's relays, one per event type however many handlers it has. The internal
// manager is at first the bridge's own; CombineWith hands its relays over to the logic core's
// manager and adopts that one, so handlers subscribed before the core existed hear its events.
//
// A deferred delivery carries a flat copy of a value record, taken when it is deferred, and the
// very object of a reference record. Nothing is counted and nothing is dropped: a queued event
// waits for the next Unlock however long that takes.
//
// A client handler that throws while Unlock delivers a command's events ends that delivery
// (later handlers of the event are skipped, later events stay queued for the next Unlock), is
// logged, and leaves Unlock, and so the command's call, as EventDeliveryError with the handler's
// exception nested: the command itself has completed, and the caller can tell the two apart.
//
// Threads: subscribing, CombineWith, Lock, Unlock and the relays belong to the main thread, as
// does every delivery; PushEvent may be called from any thread. The queue is safe for
// concurrent use; no lock is held while a handler runs.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "client/events/bridged_event_catalogue.h"
#include "core/events/client_event_bridge.h"
#include "core/events/deferred_event.h"
#include "core/events/event.h"
#include "core/events/event_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "engine/async/concurrent_queue.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/engine_log.h"

namespace cairn {

// A client handler failed while a command's events were delivered after the command; the
// handler's own exception is nested (std::rethrow_if_nested). The command had completed.
class EventDeliveryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace bridge_detail {

// Catalogued event types must be the bridge's; test-only types are not catalogued.
template <class T>
constexpr bool IsBridged() {
  if constexpr (CataloguedEvent<T>) {
    return FindBridgedEventIndex(T::EventNamespace, T::EventName) < kBridgedEventCatalogueSize;
  } else {
    return true;
  }
}

template <class T>
constexpr bool HasRelay() {
  if constexpr (CataloguedEvent<T>) {
    return IsBridged<T>() && EventCatalogue[EventCatalogueIndexOf<T>()].Has(kBridged);
  } else {
    return true;
  }
}

template <class T>
constexpr bool KindAgrees() {
  if constexpr (CataloguedEvent<T>) {
    return EventCatalogue[EventCatalogueIndexOf<T>()].Has(kObject) == ReferenceEventType<T>;
  } else {
    return true;
  }
}

}  // namespace bridge_detail

class InGameEventManager final : public IClientEventBridge {
 public:
  // threadSynchronizer tells the main thread apart and posts to it; log hears failed handlers
  // (stderr when null).
  explicit InGameEventManager(async::ThreadSynchronizer& threadSynchronizer, std::shared_ptr<EngineLog> log = nullptr);
  InGameEventManager(const InGameEventManager&) = delete;
  InGameEventManager& operator=(const InGameEventManager&) = delete;

  // Subscribes a client handler (the bus's refusals pass to the caller, and then nothing else
  // changes) and makes sure the relay of T exists on the internal manager.
  template <EventType T>
  void SubscribeTo(const EventHandler<T>& eventHandler);

  // Removes a client handler; the relay of T stays.
  template <EventType T>
  void UnSubscribeTo(const EventHandler<T>& eventHandler) {
    CheckBridged<T>();
    _eventManagerExternal.UnSubscribeFrom(eventHandler);
  }

  // Whether the client handler is subscribed and its target lives; relays do not count.
  template <EventType T>
  bool IsSubscribed(const EventHandler<T>& listener) const {
    CheckBridged<T>();
    return _eventManagerExternal.IsSubscribed(listener);
  }

  // Delivers to the client handlers: at once on the main thread, else posted there. Never held
  // back by a command.
  template <EventType T>
  void PushEvent(const T& eventData) {
    CheckBridged<T>();
    Deliver(TypedDelivery<T>(eventData));
  }

  // Adopts the logic core's manager, handing the relays made so far over to it. Once, with a
  // manager that holds no relay yet; the bridge keeps it alive from then on.
  void CombineWith(std::shared_ptr<EventManager> eventManager);

  void Lock() noexcept { _locked.store(true, std::memory_order_release); }
  // Unlocks and delivers the queued events, unless a handler locks again (by running a command:
  // that command's own Unlock delivers the rest).
  void Unlock();

  bool IsLocked() const noexcept { return _locked.load(std::memory_order_acquire); }
  std::size_t QueuedEvents() const { return _cache.Count(); }
  const Lifetime& GetLifetime() const noexcept { return lifetime_; }

 private:
  template <class T>
  static constexpr void CheckBridged() {
    static_assert(bridge_detail::IsBridged<T>(), "the client does not carry this event type through its bridge");
    static_assert(bridge_detail::KindAgrees<T>(),
                  "an event type marked as a reference record must derive from ReferenceRecord, and only such a type");
  }

  // The relay: the internal manager calls it for every logic event of type T.
  template <EventType T>
  void InternalHandler(const T& eventData) {
    if (!_locked.load(std::memory_order_acquire)) {
      PushEvent(eventData);
      return;
    }
    _cache.Enqueue([this, deferred = DeferredEvent<T>(eventData)] { PushEvent(deferred.Get()); });
  }

  void PushQueue();
  void Deliver(const Delivery& delivery) override;
  // A subscription of code below the client, to a client event: such events are pushed through
  // PushEvent, so the handler needs no relay from the logic core's manager.
  void Subscribe(const Subscription& subscription) override { subscription.SubscribeOn(_eventManagerExternal); }

  std::atomic<bool> _locked{false};
  async::ConcurrentQueue<std::function<void()>> _cache;
  std::shared_ptr<EventManager> _eventManagerInternal;
  EventManager _eventManagerExternal;
  async::ThreadSynchronizer* _synContext;
  std::shared_ptr<EngineLog> _log;
  Lifetime lifetime_;  // last: relays and posted deliveries see the bridge gone before its parts
};

template <EventType T>
void InGameEventManager::SubscribeTo(const EventHandler<T>& eventHandler) {
  CheckBridged<T>();
  static_assert(bridge_detail::HasRelay<T>(), "client code does not subscribe to this event type through the bridge");
  static_cast<void>(_eventManagerExternal.SubscribeTo(eventHandler));
  const EventHandler<T> relay = EventHandler<T>::template Bind<&InGameEventManager::InternalHandler<T>>(this);
  if (!_eventManagerInternal->IsSubscribed(relay)) static_cast<void>(_eventManagerInternal->SubscribeTo(relay));
}

}  // namespace cairn
