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

  class ActionsCollection {
   public:
    virtual ~ActionsCollection() = default;
    virtual void AppendSlotsTo(ActionsCollection& receiver) const = 0;

    std::atomic<int32_t> RecursiveCount{0};
  };

  template <class T>
  class TypedActionsCollection final : public ActionsCollection {
   public:
    void AppendSlotsTo(ActionsCollection& receiver) const override {
      auto& into = static_cast<TypedActionsCollection&>(receiver).Actions;
      const std::size_t count = Actions.size();
      into.reserve(into.size() + count);  // by index, so appending a list to itself is safe
      for (std::size_t i = 0; i < count; ++i) {
        into.push_back(Actions[i]);
      }
    }

    // nullptr is an empty slot.
    std::vector<std::shared_ptr<WeakActionContainer<T>>> Actions;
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

  // False for an empty slot. Typed on the concrete (final) container so the call is direct.
  template <class Container>
  static bool IsTargetAlive(const Container* container) {
    return container != nullptr && container->IsAlive();
  }

  template <class T>
  static bool IsEqual(const EventHandler<T>& eventHandler, const IActionContainer& container) {
    const WeakReference* reference = container.TargetReference();
    void* target = reference != nullptr ? reference->Target() : nullptr;
    if (target != eventHandler.Target()) {
      return false;
    }
    return container.MethodInfo() == eventHandler.Method();
  }

  template <class T>
  static void CheckHandler(const EventHandler<T>& eventHandler) {
    if (eventHandler.IsMissing()) {
      throw NullReferenceError("The event handler is missing");
    }
    if (!eventHandler.HasTarget()) {
      throw NotImplementedError(std::string(kHandlerWithoutTargetMessage));
    }
  }

  // The index of the first live slot equal to the handler, or kNotFound; counts the idle slots
  // passed on the way when asked to.
  template <class T>
  static std::size_t FindLive(const std::vector<std::shared_ptr<WeakActionContainer<T>>>& actions,
                              const EventHandler<T>& eventHandler, std::size_t* idle) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const WeakActionContainer<T>* slot = actions[i].get();
      if (!IsTargetAlive(slot)) {
        if (idle != nullptr) {
          ++*idle;
        }
        continue;
      }
      if (IsEqual(eventHandler, *slot)) {
        return i;
      }
    }
    return kNotFound;
  }

  template <class T>
  TypedActionsCollection<T>* Find() const {
    const auto found = cache_.find(KeyOf<T>());
    return found == cache_.end() ? nullptr : static_cast<TypedActionsCollection<T>*>(found->second.get());
  }

  template <class T>
  TypedActionsCollection<T>& AddTypeToCashIfNotExists() {
    if (TypedActionsCollection<T>* existing = Find<T>()) {
      return *existing;
    }
    auto created = std::make_shared<TypedActionsCollection<T>>();
    TypedActionsCollection<T>& entry = *created;
    cache_.emplace(KeyOf<T>(), std::move(created));
    return entry;
  }

  std::unordered_map<TypeKey, std::shared_ptr<ActionsCollection>> cache_;
};

template <EventType T>
void EventManager::PushEvent(const T& eventData) {
  static_assert(AgreesWithEventCatalogue<T>(), "this event type disagrees with its event catalogue row");
  const auto found = cache_.find(KeyOf<T>());
  if (found == cache_.end()) {
    return;
  }
  // A handler may destroy this manager, or end the very subscription it runs in: the entry and
  // each running container are held here until their part of the push is done.
  const std::shared_ptr<ActionsCollection> entry = found->second;
  auto& actions = static_cast<TypedActionsCollection<T>&>(*entry).Actions;
  const PushScope scope(entry->RecursiveCount);

  const std::size_t count = actions.size();
  bool metEmpty = false;
  // Each slot is read afresh by index: handlers may append (moving the storage) or empty slots.
  for (std::size_t i = 0; i < count && i < actions.size(); ++i) {
    if (IsTargetAlive(actions[i].get())) {
      const std::shared_ptr<WeakActionContainer<T>> container = actions[i];
      container->Invoke(eventData);
    } else {
      actions[i] = nullptr;
      metEmpty = true;
    }
  }
  // Only the outermost push may move slots: an outer push's indices must stay valid.
  if (metEmpty && entry->RecursiveCount.load(std::memory_order_relaxed) == 1) {
    std::erase_if(actions, [](const auto& slot) { return slot == nullptr; });
  }
}

template <EventType T>
std::shared_ptr<IDisposable> EventManager::SubscribeTo(const EventHandler<T>& eventHandler) {
  static_assert(AgreesWithEventCatalogue<T>(), "this event type disagrees with its event catalogue row");
  CheckHandler(eventHandler);
  TypedActionsCollection<T>& entry = AddTypeToCashIfNotExists<T>();
  auto& actions = entry.Actions;

  std::size_t idle = 0;
  if (FindLive(actions, eventHandler, &idle) != kNotFound) {
    throw std::runtime_error(std::string(kAlreadySubscribedMessage));
  }
  auto container = std::make_shared<WeakActionContainer<T>>(eventHandler);

  if (idle >= kIdleSlotsBeforeCompaction && idle > actions.size() - idle &&
      entry.RecursiveCount.load(std::memory_order_relaxed) == 0) {
    std::erase_if(actions, [](const auto& slot) { return !IsTargetAlive(slot.get()); });
  }
  actions.push_back(container);
  return container;
}

template <EventType T>
void EventManager::UnSubscribeFrom(const EventHandler<T>& eventHandler) {
  static_assert(AgreesWithEventCatalogue<T>(), "this event type disagrees with its event catalogue row");
  CheckHandler(eventHandler);
  TypedActionsCollection<T>* entry = Find<T>();
  if (entry == nullptr) {
    return;
  }
  const std::size_t index = FindLive(entry->Actions, eventHandler, nullptr);
  if (index != kNotFound) {
    entry->Actions[index] = nullptr;  // the list keeps its length; a later push sweeps the slot
  }
}

template <EventType T>
int32_t EventManager::SubscribedCount() const {
  const TypedActionsCollection<T>* entry = Find<T>();
  if (entry == nullptr) {
    return 0;
  }
  int32_t live = 0;
  for (const auto& slot : entry->Actions) {
    if (IsTargetAlive(slot.get())) {
      ++live;
    }
  }
  return live;
}

template <EventType T>
bool EventManager::IsSubscribed(const EventHandler<T>& eventHandler) const {
  const TypedActionsCollection<T>* entry = Find<T>();
  return entry != nullptr && FindLive(entry->Actions, eventHandler, nullptr) != kNotFound;
}

}  // namespace cairn
