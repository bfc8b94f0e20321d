/*
 * Gives the event bus tests small event types, a subscriber that writes down its calls, and a
 * probe that reads the manager's internal lists. A test subscribes through PingHandler, pushes an
 * event, compares the shared log with the expected order of calls and asks the probe how many
 * slots are left. The log belongs to the test and must outlive the calls, since subscribers hold
 * only a pointer to it.
 */
#pragma once
// Subscribers, test events and a look inside EventManager for the event bus tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/events/event_manager.h"

namespace cairn {

namespace events_detail {
struct EventManagerProbe {
  static constexpr std::size_t kIdleSlots = EventManager::kIdleSlotsBeforeCompaction;

  template <class T>
  static bool HasEntry(const EventManager& manager) {
    return manager.Find<T>() != nullptr;
  }
  template <class T>
  static std::size_t SlotCount(const EventManager& manager) {
    const auto* entry = manager.Find<T>();
    return entry == nullptr ? 0 : entry->Actions.size();
  }
  template <class T>
  static std::size_t EmptySlotCount(const EventManager& manager) {
    // Counts null slots alone. With one disposed and one unsubscribed slot, SlotCount gives 2 and
    // this gives 1.
    const auto* entry = manager.Find<T>();
    std::size_t empty = 0;
    if (entry != nullptr) {
      for (const auto& slot : entry->Actions) {
        empty += slot == nullptr ? 1 : 0;
      }
    }
    return empty;
  }
  template <class T>
  static int32_t PushCount(const EventManager& manager) {
    // Needs an existing entry for the type, because the result of Find is dereferenced directly.
    return manager.Find<T>()->RecursiveCount.load();
  }
  template <class T>
  static bool SharesEntry(const EventManager& a, const EventManager& b) {
    // Two managers that both lack the type do not count as sharing.
    return a.Find<T>() != nullptr && a.Find<T>() == b.Find<T>();
  }
};
}  // namespace events_detail

using Probe = events_detail::EventManagerProbe;

namespace events_test {

struct Ping {
  using EventMarker = IEvent;
  int32_t Value = 0;
};

struct Pong {
  using EventMarker = IEvent;
  int32_t Value = 0;
};

// A type derived from an event type is another event type.
struct DerivedPing : Ping {
  using EventMarker = IEvent;
};

// Records each call as "<name>:<value>" in a shared log; `Then` runs after recording.
class Subscriber {
 public:
  Subscriber(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

  const Lifetime& GetLifetime() const { return lifetime_; }
  Lifetime& MutableLifetime() { return lifetime_; }

  void OnPing(const Ping& e) {
    log_->push_back(name_ + ":" + std::to_string(e.Value));
    // Kept for comparing addresses; it dangles once the pushed event is gone.
    LastPing = &e;
    if (Then) {
      Then(e);
    }
  }
  void OnPingAgain(const Ping& e) { log_->push_back(name_ + "/again:" + std::to_string(e.Value)); }
  void OnPong(const Pong& e) { log_->push_back(name_ + "/pong:" + std::to_string(e.Value)); }
  void OnDerivedPing(const DerivedPing& e) { log_->push_back(name_ + "/derived:" + std::to_string(e.Value)); }

  EventHandler<Ping> PingHandler() { return BindEventHandler<&Subscriber::OnPing>(this); }

  std::function<void(const Ping&)> Then;
  const Ping* LastPing = nullptr;

 private:
  std::string name_;
  std::vector<std::string>* log_;
  Lifetime lifetime_;
};

}  // namespace events_test
}  // namespace cairn
