#pragma once
// What a deferred delivery of an event carries: a copy of a value record, taken when the
// delivery is deferred, or the very object of a reference record (core/events/event.h).
//
// A copy is flat: members that refer to shared objects stay shared with the pusher. A reference
// record that its pusher did not make with std::make_shared cannot be kept; it travels as a copy.

#include <memory>
#include <type_traits>

#include "core/events/event.h"

namespace cairn {

template <EventType T>
class DeferredEvent {
 public:
  explicit DeferredEvent(const T& eventData) : held_(Hold(eventData)) {}

  const T& Get() const {
    if constexpr (ReferenceEventType<T>) {
      return *held_;
    } else {
      return held_;
    }
  }

 private:
  using Held = std::conditional_t<ReferenceEventType<T>, std::shared_ptr<const T>, T>;

  static Held Hold(const T& eventData) {
    if constexpr (ReferenceEventType<T>) {
      if (std::shared_ptr<const T> object = eventData.weak_from_this().lock()) return object;
      return std::make_shared<const T>(eventData);
    } else {
      return eventData;
    }
  }

  Held held_;
};

}  // namespace cairn
