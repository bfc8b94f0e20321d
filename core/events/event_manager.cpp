/*
 * Keeps and walks the subscription lists of the event bus without knowing any event type: the
 * header's templates turn a type into a key, a handler into an object address plus method
 * identity, and an event into an untyped pointer. Unsubscribing, or a push that meets a dead slot,
 * only nulls the slot. Slots are erased later, when the running-push count shows that no other
 * push depends on their indices. Lookups skip dead slots, so an ended subscription does not block
 * a new one.
 */
#include "core/events/event_manager.h"

namespace cairn {

namespace {

// False for an empty slot.
bool IsTargetAlive(const ErasedActionContainer* container) { return container != nullptr && container->IsAlive(); }

// Callers skip dead slots first: a disposed container yields a null address here, which would
// equal a null `target`.
bool IsEqual(const void* target, MethodIdentity method, const ErasedActionContainer& container) {
  const WeakReference* reference = container.TargetReference();
  const void* alive = reference != nullptr ? reference->Target() : nullptr;
  return alive == target && container.MethodInfo() == method;
}

}  // namespace

void EventManager::ActionsCollection::AppendSlotsTo(ActionsCollection& receiver) const {
  auto& into = receiver.Actions;
  // Fixed before the loop: if the receiver is this same list, its size grows with each append and
  // the loop would never end. Three slots appended to themselves give six.
  const std::size_t count = Actions.size();
  into.reserve(into.size() + count);  // by index, so appending a list to itself is safe
  for (std::size_t i = 0; i < count; ++i) {
    into.push_back(Actions[i]);
  }
}

void EventManager::CheckHandler(bool missing, bool hasTarget) {
  if (missing) {
    throw NullReferenceError("The event handler is missing");
  }
  if (!hasTarget) {
    throw NotImplementedError(std::string(kHandlerWithoutTargetMessage));
  }
}

// A match returns early, so `idle` covers the whole list only when the result is kNotFound. It is
// added to, not reset, so the caller starts it at zero.
std::size_t EventManager::FindLive(const std::vector<Slot>& actions, const void* target, MethodIdentity method,
                                   std::size_t* idle) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const ErasedActionContainer* slot = actions[i].get();
    if (!IsTargetAlive(slot)) {
      if (idle != nullptr) {
        ++*idle;
      }
      continue;
    }
    if (IsEqual(target, method, *slot)) {
      return i;
    }
  }
  return kNotFound;
}

EventManager::ActionsCollection* EventManager::Find(TypeKey key) const {
  const auto found = cache_.find(key);
  return found == cache_.end() ? nullptr : found->second.get();
}

void EventManager::Push(TypeKey key, const void* eventData) {
  const auto found = cache_.find(key);
  if (found == cache_.end()) {
    return;
  }
  // A handler may destroy this manager, or end the very subscription it runs in: the entry and
  // each running container are held here until their part of the push is done.
  const std::shared_ptr<ActionsCollection> entry = found->second;
  auto& actions = entry->Actions;
  // Declared after `entry`, so it is destroyed first and the count it gives back still exists,
  // even when a handler throws.
  const PushScope scope(entry->RecursiveCount);

  const std::size_t count = actions.size();
  bool metEmpty = false;
  // Each slot is read afresh by index: handlers may append (moving the storage) or empty slots.
  for (std::size_t i = 0; i < count && i < actions.size(); ++i) {
    if (IsTargetAlive(actions[i].get())) {
      const Slot container = actions[i];
      container->InvokeErased(eventData);
    } else {
      actions[i] = nullptr;
      metEmpty = true;
    }
  }
  // Only the outermost push may move slots: an outer push's indices must stay valid.
  if (metEmpty && entry->RecursiveCount.load(std::memory_order_relaxed) == 1) {
    std::erase_if(actions, [](const Slot& slot) { return slot == nullptr; });
  }
}

std::shared_ptr<IDisposable> EventManager::Subscribe(TypeKey key, const void* target, MethodIdentity method,
                                                     MakeSlot make, const void* eventHandler) {
  auto existing = cache_.find(key);
  if (existing == cache_.end()) {
    existing = cache_.emplace(key, std::make_shared<ActionsCollection>()).first;
  }
  ActionsCollection& entry = *existing->second;
  auto& actions = entry.Actions;

  std::size_t idle = 0;
  if (FindLive(actions, target, method, &idle) != kNotFound) {
    throw std::runtime_error(std::string(kAlreadySubscribedMessage));
  }
  // Made before any slot is moved or added, so an exception here leaves the list as it was.
  Slot container = make(eventHandler);

  // With 8 idle slots of 15, 8 > 7 compacts; with 8 of 16, 8 > 8 does not.
  if (idle >= kIdleSlotsBeforeCompaction && idle > actions.size() - idle &&
      entry.RecursiveCount.load(std::memory_order_relaxed) == 0) {
    std::erase_if(actions, [](const Slot& slot) { return !IsTargetAlive(slot.get()); });
  }
  actions.push_back(container);
  // The slot and the caller hold the same container, so disposing the handle makes the slot dead
  // at once.
  return container;
}

void EventManager::UnSubscribe(TypeKey key, const void* target, MethodIdentity method) {
  ActionsCollection* entry = Find(key);
  if (entry == nullptr) {
    return;
  }
  const std::size_t index = FindLive(entry->Actions, target, method, nullptr);
  if (index != kNotFound) {
    entry->Actions[index] = nullptr;  // the list keeps its length; a later push sweeps the slot
  }
}

int32_t EventManager::CountSubscribed(TypeKey key) const {
  const ActionsCollection* entry = Find(key);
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

bool EventManager::HasSubscribed(TypeKey key, const void* target, MethodIdentity method) const {
  const ActionsCollection* entry = Find(key);
  return entry != nullptr && FindLive(entry->Actions, target, method, nullptr) != kNotFound;
}

void EventManager::CopyTo(EventManager& sharedLogicEventManager) const {
  for (const auto& [key, collection] : cache_) {
    const auto found = sharedLogicEventManager.cache_.find(key);
    if (found != sharedLogicEventManager.cache_.end()) {
      collection->AppendSlotsTo(*found->second);
    } else {
      // When both managers are the same object every key is found above, so this never inserts
      // into the map being iterated.
      sharedLogicEventManager.cache_.emplace(key, collection);
    }
  }
}

}  // namespace cairn
