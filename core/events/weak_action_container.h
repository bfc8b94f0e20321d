#pragma once
// One subscription of the event bus: the subscriber's method identity, a weak reference to the
// subscriber, and the open-instance invoker that calls the method on it. Nothing here keeps the
// subscriber alive. The container is also the handle that subscribing returns: `Dispose()` ends
// the subscription; dropping the handle changes nothing.

#include <memory>
#include <utility>

#include "core/disposable.h"
#include "core/events/event.h"
#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"

namespace cairn {

// A weak reference to a subscriber: the object's address and an observer of its lifetime.
class WeakReference {
 public:
  WeakReference() = default;
  WeakReference(void* target, LifetimeObserver lifetime) : target_(target), lifetime_(std::move(lifetime)) {}

  // The subscriber while its lifetime lasts (neither destroyed nor ended), else nullptr.
  void* Target() const { return lifetime_.IsAlive() ? target_ : nullptr; }
  bool IsAlive() const { return lifetime_.IsAlive(); }

 private:
  void* target_ = nullptr;
  LifetimeObserver lifetime_;
};

class IActionContainer : public IDisposable {
 public:
  // The weak reference to the subscriber; nullptr once disposed.
  virtual const WeakReference* TargetReference() const = 0;
  virtual MethodIdentity MethodInfo() const = 0;
  virtual bool IsAlive() const = 0;

 protected:
  ~IActionContainer() = default;
};

template <EventType TEvent>
class WeakActionContainer final : public IActionContainer {
 public:
  using ObjectEventHandler = typename EventHandler<TEvent>::Invoker;

  // The bus has refused missing handlers and handlers without a target before it gets here.
  explicit WeakActionContainer(const EventHandler<TEvent>& eventHandler)
      : methodInfo_(eventHandler.Method()),
        targetReference_(eventHandler.Target(), eventHandler.TargetLifetime()),
        eventHandler_(eventHandler.GetInvoker()) {
    if (eventHandler.IsMissing() || !eventHandler.HasTarget()) {
      throw NullReferenceError("A subscription needs a handler bound to an object");
    }
  }

  const WeakReference* TargetReference() const override { return disposed_ ? nullptr : &targetReference_; }
  MethodIdentity MethodInfo() const override { return methodInfo_; }

  // Not disposed, and the subscriber neither destroyed nor ended.
  bool IsAlive() const override { return !disposed_ && targetReference_.IsAlive(); }

  // Calls the handler with the caller's own event. The bus calls it only right after IsAlive().
  void Invoke(const TEvent& eventData) const {
    void* target = disposed_ ? nullptr : targetReference_.Target();
    if (target == nullptr) {
      throw NullReferenceError("The subscriber of this subscription is gone");
    }
    eventHandler_(target, eventData);
  }

  // Drops the weak reference; the container stays in its slot until a push sweeps it.
  void Dispose() override {
    targetReference_ = WeakReference();
    disposed_ = true;
  }

 private:
  MethodIdentity methodInfo_;
  WeakReference targetReference_;
  ObjectEventHandler eventHandler_;
  bool disposed_ = false;
};

}  // namespace cairn
