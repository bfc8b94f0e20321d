/*
 * Delivers an event to the handlers subscribed to its class or to a type it can be held as, after
 * checking that each handler's target is still alive. Every subscribed type has one list of
 * entries in containersBuffer_. Unsubscribing only empties a slot, and PushEvent later removes
 * empty slots, and the dead entries it met, from the lists it used. A handler needs a target
 * object, and Subscribe refuses a live target and method already in the type's list.
 */
#include "framework/architecture/event_manager.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/hashing/comparer_not_found_error.h"
#include "framework/architecture/framework_log.h"

namespace cairn::architecture {

types::Type EventManager::Declared(types::Type type, const std::type_info& cppType) {
  if (type == nullptr) {
    throw std::logic_error("The event class " + TypeDisplayName(cppType) +
                           " is not declared to the type registry; declare it and list it in its assembly.");
  }
  return type;
}

void EventManager::RefuseStatic(const WeakReference& target) {
  if (target.Identity() == nullptr) throw NotImplementedError(std::string(kHandlerWithoutTargetMessage));
}

void EventManager::SubscribeTo(types::Type type, const Action<IEventData>& eventHandler) {
  if (type == nullptr) throw std::invalid_argument("An event subscription needs an event class.");
  Subscribe(type, eventHandler.Target(), eventHandler.Method(), eventHandler.TargetText(), false);
}

void EventManager::Subscribe(types::Type type, const WeakReference& target, const EventMethod& method,
                             const std::string& text, bool typed) {
  RefuseStatic(target);
  List& list = AddTypeToCashIfNotExists(type);
  if (IsSubscribed(type, target, method)) {
    throw std::logic_error(typed ? std::string(kTargetAlreadySubscribed) + text : std::string(kAlreadySubscribedMessage));
  }
  list.push_back(std::make_shared<ActionContainer>(target, method));
}

void EventManager::UnSubscribe(types::Type type, const WeakReference& target, const EventMethod& method) {
  RefuseStatic(target);
  List* list = Find(type);
  if (list == nullptr) return;
  for (std::shared_ptr<ActionContainer>& entry : *list) {
    if (IsTargetAlive(entry) && IsEqual(target, method, *entry)) {
      entry.reset();
      return;
    }
  }
}

bool EventManager::IsSubscribed(types::Type type, const WeakReference& target, const EventMethod& method) const {
  const List* list = Find(type);
  if (list == nullptr) return false;
  return std::any_of(list->begin(), list->end(), [&](const std::shared_ptr<ActionContainer>& entry) {
    return IsTargetAlive(entry) && IsEqual(target, method, *entry);
  });
}

int EventManager::SubscribedCount(types::Type type) const {
  const List* list = Find(type);
  if (list == nullptr) return 0;
  // Counts subscriptions to exactly this type: a handler of a base class, which would also receive
  // its events, is not included.
  return static_cast<int>(std::count_if(list->begin(), list->end(), &EventManager::IsTargetAlive));
}

void EventManager::PushEvent(const IEventData& eventData) {
  const types::Type eventType = Declared(types::ApplicationTypes().RuntimeTypeOf(eventData), typeid(eventData));
  // Collected now: what happens to the lists during the walk does not change it.
  std::vector<std::shared_ptr<List>> taking;
  List collected;
  // The order is by key, then by subscription: if A subscribes to a base class, B to the event's
  // own class and then C to the base class, the event reaches A, C, B.
  for (const Key& key : containersBuffer_) {
    if (!key.Type->IsAssignableFrom(eventType)) continue;
    taking.push_back(key.Entries);
    collected.insert(collected.end(), key.Entries->begin(), key.Entries->end());
  }
  // Bare addresses are enough to tell entries apart because collected keeps each container alive
  // to the end, so a handler that subscribes during the walk cannot get a container at one of
  // them.
  std::unordered_set<const ActionContainer*> dead;
  for (const std::shared_ptr<ActionContainer>& entry : collected) {
    if (!IsTargetAlive(entry)) {
      if (entry) dead.insert(entry.get());
      continue;
    }
    try {
      entry->Execute(eventData);
    } catch (...) {
      // The first exception ends the delivery: of A, B and C, if B throws, C does not get the
      // event. The sweep below still runs.
      LogException(*world_, std::current_exception());
      break;
    }
  }
  for (const std::shared_ptr<List>& list : taking) {
    std::erase_if(*list, [&](const std::shared_ptr<ActionContainer>& entry) {
      return entry == nullptr || dead.contains(entry.get());
    });
  }
}

void EventManager::CopyTo(EventManager& other) const {
  for (const Key& key : containersBuffer_) {
    if (List* existing = other.Find(key.Type)) {
      const List entries = *key.Entries;  // the same list when other is this manager
      existing->insert(existing->end(), entries.begin(), entries.end());
    } else {
      // Shares the list itself, so a later subscription to this type through either manager is
      // seen by both; the branch above copies entries instead.
      other.containersBuffer_.push_back({key.Type, key.Entries});
    }
  }
}

EventManager::List* EventManager::Find(types::Type type) const {
  for (const Key& key : containersBuffer_) {
    if (key.Type == type) return key.Entries.get();
  }
  return nullptr;
}

EventManager::List& EventManager::AddTypeToCashIfNotExists(types::Type type) {
  if (List* existing = Find(type)) return *existing;
  containersBuffer_.push_back({type, std::make_shared<List>()});
  // The reference stays valid when containersBuffer_ grows, since each list is held by its own
  // shared_ptr.
  return *containersBuffer_.back().Entries;
}

}  // namespace cairn::architecture
