#pragma once
// The typed event bus.
//
// For each event type, keyed by the exact type, a manager keeps an ordered list of subscription
// slots. A push hands the pusher's own event (by const reference, never copied) to every live
// subscription that was in the list when the push began, in subscription order, on the pushing
// thread, and returns when the last handler has returned. Handlers may push, subscribe and
// unsubscribe from inside a push:
//   - a subscription made during a push lies beyond the slot count the push took and is not
//     called by it;
//   - a slot emptied or gone dead before the push reaches it is not called;
//   - slots are never moved while any push of their type runs: a push empties dead slots in
//     place, and only the outermost push of the type, if it met an empty slot, compacts the list.
// The count of running pushes is atomic and is given back however a push ends, so a handler's
// error reaches the pusher unchanged and the next push behaves normally.
//
// Subscribers are held weakly through their `Lifetime` (core/events/lifetime.h): a subscriber
// that was destroyed or ended drops out at the next push of each type it subscribed to.
//
//   // in a module's constructor; the returned handle may be dropped
//   events.SubscribeTo(BindEventHandler<&DailyQuestsModule::OnQuestCompleted>(this));
//   // anywhere, also inside a handler
//   events.PushEvent(QuestCompletedEvent{.QuestId = id});
//   events.PushEvent<WorkBenchModuleUpdateEvent>();  // only for the types marked for it
//   events.UnSubscribeFrom(BindEventHandler<&KillMobTracker::OnMobKilled>(this));
//
// Threads: one manager (and every manager sharing entries with it after CopyTo) is used from one
// thread at a time; no lock is taken. Only the per-type count of running pushes is atomic.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/event.h"
#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "core/events/weak_action_container.h"

namespace cairn {

namespace events_detail {
template <class T>
struct TypeTag {
  static inline char Id = 0;
};
struct EventManagerProbe;  // tests look at slots and push counts through it
}  // namespace events_detail

class EventManager final {
 public:
  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // Pushes a default-constructed event; only for the types the catalogue marks as pushed so.
  template <PushedWithoutData T>
  void PushEvent() {
    const T eventData{};
    PushEvent(eventData);
  }

  template <EventType T>
  void PushEvent(const T& eventData);

  // Refuses a missing handler (NullReferenceError), a handler without an object
  // (NotImplementedError) and a second live subscription of the same object and method
  // (std::runtime_error "Already subscribed to this event"). The handle ends the subscription
  // when disposed; dropping it changes nothing.
  template <EventType T>
  std::shared_ptr<IDisposable> SubscribeTo(const EventHandler<T>& eventHandler);

  // Empties the first live slot of the same object and method; silent when there is none.
  template <EventType T>
  void UnSubscribeFrom(const EventHandler<T>& eventHandler);

  template <EventType T>
  int32_t SubscribedCount() const;

  template <EventType T>
  bool IsSubscribed(const EventHandler<T>& eventHandler) const;

  // Merges this manager's subscriptions into `sharedLogicEventManager`: for a type the receiver
  // has, all slots (empty ones included) are appended to its list; a type it lacks is handed over
  // as this very entry, shared by both managers from then on (list and push count alike).
  void CopyTo(EventManager& sharedLogicEventManager) const;

 private:
  friend struct events_detail::EventManagerProbe;
  using TypeKey = const void*;
  using Slot = std::shared_ptr<ErasedActionContainer>;
  // Makes the typed container of a handler; called only once the subscription is accepted.
  using MakeSlot = Slot (*)(const void* eventHandler);

  // One event type's subscriptions. The lists of every type are alike, so the bus's code over
  // them (pushing, subscribing, compacting) is compiled once, not once for each event type.
  struct ActionsCollection {
    void AppendSlotsTo(ActionsCollection& receiver) const;

    // nullptr is an empty slot.
    std::vector<Slot> Actions;
    std::atomic<int32_t> RecursiveCount{0};
  };

  // Counts one running push for as long as it lives.
  class PushScope {
   public:
    explicit PushScope(std::atomic<int32_t>& count) : count_(count) { count_.fetch_add(1, std::memory_order_seq_cst); }
    ~PushScope() { count_.fetch_sub(1, std::memory_order_seq_cst); }
    PushScope(const PushScope&) = delete;
    PushScope& operator=(const PushScope&) = delete;

   private:
    std::atomic<int32_t>& count_;
  };

  // A list that is subscribed to and unsubscribed from but never pushed would otherwise grow
  // without bound; subscribing compacts it, while no push of its type runs, once idle (empty or
  // dead) slots are this many and outnumber the live ones.
  static constexpr std::size_t kIdleSlotsBeforeCompaction = 8;

  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  template <class T>
  static TypeKey KeyOf() {
    return &events_detail::TypeTag<T>::Id;
  }

  template <class T>
  static void CheckHandler(const EventHandler<T>& eventHandler) {
    CheckHandler(eventHandler.IsMissing(), eventHandler.HasTarget());
  }
  static void CheckHandler(bool missing, bool hasTarget);

  template <class T>
  static Slot MakeTyped(const void* eventHandler) {
    return std::make_shared<WeakActionContainer<T>>(*static_cast<const EventHandler<T>*>(eventHandler));
  }

  // The index of the first live slot of the same object and method, or kNotFound; counts the
  // idle slots passed on the way when asked to.
  static std::size_t FindLive(const std::vector<Slot>& actions, const void* target, MethodIdentity method,
                              std::size_t* idle);

  template <class T>
  ActionsCollection* Find() const {
    return Find(KeyOf<T>());
  }
  ActionsCollection* Find(TypeKey key) const;

  void Push(TypeKey key, const void* eventData);
  std::shared_ptr<IDisposable> Subscribe(TypeKey key, const void* target, MethodIdentity method, MakeSlot make,
                                         const void* eventHandler);
  void UnSubscribe(TypeKey key, const void* target, MethodIdentity method);
  int32_t CountSubscribed(TypeKey key) const;
  bool HasSubscribed(TypeKey key, const void* target, MethodIdentity method) const;

  std::unordered_map<TypeKey, std::shared_ptr<ActionsCollection>> cache_;
};

template <EventType T>
void EventManager::PushEvent(const T& eventData) {
  static_assert(AgreesWithEventCatalogue<T>(), "this event type disagrees with its event catalogue row");
  Push(KeyOf<T>(), &eventData);
}

template <EventType T>
std::shared_ptr<IDisposable> EventManager::SubscribeTo(const EventHandler<T>& eventHandler) {
  static_assert(AgreesWithEventCatalogue<T>(), "this event type disagrees with its event catalogue row");
  CheckHandler(eventHandler);
  return Subscribe(KeyOf<T>(), eventHandler.Target(), eventHandler.Method(), &MakeTyped<T>, &eventHandler);
}

template <EventType T>
void EventManager::UnSubscribeFrom(const EventHandler<T>& eventHandler) {
  static_assert(AgreesWithEventCatalogue<T>(), "this event type disagrees with its event catalogue row");
  CheckHandler(eventHandler);
  UnSubscribe(KeyOf<T>(), eventHandler.Target(), eventHandler.Method());
}

template <EventType T>
int32_t EventManager::SubscribedCount() const {
  return CountSubscribed(KeyOf<T>());
}

template <EventType T>
bool EventManager::IsSubscribed(const EventHandler<T>& eventHandler) const {
  return HasSubscribed(KeyOf<T>(), eventHandler.Target(), eventHandler.Method());
}

}  // namespace cairn
