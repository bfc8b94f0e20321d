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

// What a subscription holds whatever its event type, so the bus walks its lists, compares and
// calls without code of its own for each type; only the call into the typed handler is typed.
class ErasedActionContainer : public IActionContainer {
 public:
  const WeakReference* TargetReference() const final { return disposed_ ? nullptr : &targetReference_; }
  MethodIdentity MethodInfo() const final { return methodInfo_; }
  // Not disposed, and the subscriber neither destroyed nor ended.
  bool IsAlive() const final { return !disposed_ && targetReference_.IsAlive(); }
  // Calls the handler with the caller's own event, which must be of the container's event type.
  // The bus calls it only right after IsAlive().
  void InvokeErased(const void* eventData) const {
    void* target = disposed_ ? nullptr : targetReference_.Target();
    if (target == nullptr) {
      throw NullReferenceError("The subscriber of this subscription is gone");
    }
    call_(handler_, target, eventData);
  }
  // Drops the weak reference; the container stays in its slot until a push sweeps it.
  void Dispose() final {
    targetReference_ = WeakReference();
    disposed_ = true;
  }

 protected:
  // The typed handler travels as a plain function pointer; `call` casts it back to its own type.
  using AnyFunction = void (*)();
  using Call = void (*)(AnyFunction handler, void* target, const void* eventData);

  ErasedActionContainer(MethodIdentity methodInfo, WeakReference targetReference, AnyFunction handler, Call call)
      : methodInfo_(methodInfo), targetReference_(std::move(targetReference)), handler_(handler), call_(call) {}
  ~ErasedActionContainer() = default;

 private:
  MethodIdentity methodInfo_;
  WeakReference targetReference_;
  AnyFunction handler_;
  Call call_;
  bool disposed_ = false;
};

template <EventType TEvent>
class WeakActionContainer final : public ErasedActionContainer {
 public:
  using ObjectEventHandler = typename EventHandler<TEvent>::Invoker;

  // The bus has refused missing handlers and handlers without a target before it gets here.
  explicit WeakActionContainer(const EventHandler<TEvent>& eventHandler)
      : ErasedActionContainer(eventHandler.Method(), WeakReference(eventHandler.Target(), eventHandler.TargetLifetime()),
                              reinterpret_cast<AnyFunction>(eventHandler.GetInvoker()), &CallTyped) {
    if (eventHandler.IsMissing() || !eventHandler.HasTarget()) {
      throw NullReferenceError("A subscription needs a handler bound to an object");
    }
  }

  // Calls the handler with the caller's own event. The bus calls it only right after IsAlive().
  void Invoke(const TEvent& eventData) const { InvokeErased(&eventData); }

 private:
  static void CallTyped(AnyFunction handler, void* target, const void* eventData) {
    reinterpret_cast<ObjectEventHandler>(handler)(target, *static_cast<const TEvent*>(eventData));
  }
};

}  // namespace cairn
