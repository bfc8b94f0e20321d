#pragma once
// Event handlers: a member function bound to the object it runs on.
//
//   EventHandler<LevelUpEvent> h = BindEventHandler<&LevelUpTracker::OnLevelUp>(this);
//
// The member function is a template argument, so binding builds, at compile time, one plain
// function per method (the open-instance invoker) that takes the object as its first argument.
// Calling a subscription is then one indirect call, with no allocation, no lookup and no copy of
// the event. The method's identity is an address unique to that member function, which is what
// tells "the same subscription" apart from another: the same object and the same method.
//
// The object must hold a `Lifetime` (core/events/lifetime.h) and expose it as `GetLifetime()`;
// the bus watches that lifetime and never keeps the object alive. A member function declared in a
// base class binds too, and is called on the object it was bound to.

#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/events/event_errors.h"
#include "core/events/lifetime.h"

namespace cairn {

// One value per method; equal only for the same method.
using MethodIdentity = const void*;

namespace events_detail {

// A distinct, writable object per member-function value, so no linker folds two of them. One
// per program, also where the method's own symbol is kept inside each library (inline methods are
// hidden): a handler bound in one library must equal the same handler bound in another.
template <auto Method>
struct MethodTag {
  [[gnu::visibility("default")]] static inline char Id = 0;
};

template <class M>
struct HandlerMethod {};
template <class C, class E>
struct HandlerMethod<void (C::*)(const E&)> {
  using Class = C;
  using Event = E;
};
template <class C, class E>
struct HandlerMethod<void (C::*)(const E&) const> : HandlerMethod<void (C::*)(const E&)> {};
template <class C, class E>
struct HandlerMethod<void (C::*)(const E&) noexcept> : HandlerMethod<void (C::*)(const E&)> {};
template <class C, class E>
struct HandlerMethod<void (C::*)(const E&) const noexcept> : HandlerMethod<void (C::*)(const E&)> {};

template <class F>
struct HandlerFunction {};
template <class E>
struct HandlerFunction<void (*)(const E&)> {
  using Event = E;
};
template <class E>
struct HandlerFunction<void (*)(const E&) noexcept> : HandlerFunction<void (*)(const E&)> {};

}  // namespace events_detail

// The factory of open-instance invokers for handler methods of class TTarget: `Create` yields a
// plain function that, given an object of TTarget (untyped) and an event, calls the method on it.
// It holds nothing, so nothing made here keeps a subscriber alive.
template <class TTarget>
class GenericObjectType final {
 public:
  template <class TEvent>
  using Invoker = void (*)(void* o, const TEvent& data);

  template <class TEvent, auto Method>
  static constexpr Invoker<TEvent> Create() {
    return &Invoke<TEvent, Method>;
  }

 private:
  // The object and this function are paired when the handler is bound, from one typed pointer,
  // so the untyped object is always a TTarget.
  template <class TEvent, auto Method>
  static void Invoke(void* o, const TEvent& data) {
    (static_cast<TTarget*>(o)->*Method)(data);
  }
};

template <class T>
class EventHandler {
 public:
  using Invoker = void (*)(void* target, const T& eventData);

  // A missing handler: no method, no object.
  EventHandler() = default;

  // `Method` is a member function of `Target` or of one of its bases taking `const T&`.
  // A null object is refused: a member function needs the object it runs on.
  template <auto Method, class Target>
  static EventHandler Bind(Target* target) {
    using Traits = events_detail::HandlerMethod<decltype(Method)>;
    using Class = typename Traits::Class;
    static_assert(std::is_same_v<typename Traits::Event, T>, "the method does not take this event type");
    static_assert(std::derived_from<Target, Class>, "the method belongs to another class");
    static_assert(HasLifetime<Target>, "an event subscriber must expose its Lifetime as GetLifetime()");
    if (target == nullptr) {
      throw std::invalid_argument(std::string(kHandlerWithoutTargetMessage));
    }
    EventHandler handler;
    // Identity and calls both go through the declaring class's part of the object, so a method is
    // recognised whichever derived pointer it was bound through.
    handler.target_ = static_cast<void*>(static_cast<Class*>(target));
    handler.lifetime_ = target->GetLifetime().Observe();
    handler.method_ = &events_detail::MethodTag<Method>::Id;
    handler.invoker_ = GenericObjectType<Class>::template Create<T, Method>();
    return handler;
  }

  // A free or static function: a handler without a target object, which the bus refuses.
  template <auto Function>
  static EventHandler Static() {
    static_assert(std::is_same_v<typename events_detail::HandlerFunction<decltype(Function)>::Event, T>,
                  "the function does not take this event type");
    EventHandler handler;
    handler.method_ = &events_detail::MethodTag<Function>::Id;
    handler.invoker_ = &CallStatic<Function>;
    return handler;
  }

  bool IsMissing() const { return invoker_ == nullptr; }
  bool HasTarget() const { return target_ != nullptr; }

  // The object the handler runs on (nullptr for a free function), as the identity the bus compares.
  void* Target() const { return target_; }
  const LifetimeObserver& TargetLifetime() const { return lifetime_; }
  MethodIdentity Method() const { return method_; }
  Invoker GetInvoker() const { return invoker_; }

  void operator()(const T& eventData) const { invoker_(target_, eventData); }

 private:
  template <auto Function>
  static void CallStatic(void*, const T& eventData) {
    Function(eventData);
  }

  void* target_ = nullptr;
  LifetimeObserver lifetime_;
  MethodIdentity method_ = nullptr;
  Invoker invoker_ = nullptr;
};

// The handler for member function `Method` of `target`, its event type taken from the method.
template <auto Method, class Target>
auto BindEventHandler(Target* target) {
  using Event = typename events_detail::HandlerMethod<decltype(Method)>::Event;
  return EventHandler<Event>::template Bind<Method>(target);
}

// The handler for a free or static function.
template <auto Function>
auto StaticEventHandler() {
  using Event = typename events_detail::HandlerFunction<decltype(Function)>::Event;
  return EventHandler<Event>::template Static<Function>();
}

}  // namespace cairn
