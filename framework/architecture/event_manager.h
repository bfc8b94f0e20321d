#pragma once
// The client framework's own event manager: a second bus, apart from the logic core's
// (core/events) and the client's bridge (client/events). It carries event objects that implement
// IEventData to handlers subscribed for an event class or interface, and a push reaches the
// handlers of every subscribed key that the event's class can be assigned to (its class, a base
// class, an interface it implements), keys in the order they were first subscribed. Event
// classes are declared to the type registry, which answers what is assignable to what.
//
//   class ShowShop final : public UIEvent<ShopView> { ... };
//   events.SubscribeTo<IUIEvent>(Action<IUIEvent>::Bind<&UIManager::ProcessInvocation>(*this));
//   events.PushEvent(UIEvent<ShopView>(true));   // reaches the IUIEvent handlers, and IEventData's
//
// Handlers are methods bound to their objects, held weakly (weak_reference.h): an object that is
// gone drops out at the next push that meets it. A handler that fails is written to the log as an
// exception and ends that push only; the pusher goes on. Every push collects its handlers when it
// begins, so a handler may push, subscribe and unsubscribe: a nested push has its own list, a
// subscription made during a push is not in it, one ended during it still hears it when it comes
// later in the walk. Entries ended or found dead stay in their lists until a push that collects
// them clears them. CopyTo hands the receiving manager each list it does not have yet, so the two
// share it from then on.
//
// Main thread only; nothing is locked.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/event_errors.h"
#include "core/events/event_handler.h"
#include "framework/architecture/object_text.h"
#include "framework/architecture/weak_reference.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

// The mark of every event object of this manager.
class IEventData {
 public:
  CAIRN_INTERFACE(IEventData, "Architecture.EventManager.IEventData");
  virtual ~IEventData() = default;
};

// The method of a subscription: its identity and the late-bound call that hands it an event.
struct EventMethod {
  MethodIdentity Identity = nullptr;
  void (*Invoke)(void* target, const IEventData& eventData) = nullptr;
  friend bool operator==(const EventMethod& a, const EventMethod& b) { return a.Identity == b.Identity; }
};

// A handler of events of type T: a method taking const T&, bound to its object.
template <class T>
class Action {
 public:
  Action() = default;

  // The object is an engine object or carries a Lifetime.
  template <auto Method, class Target>
    requires WeaklyReferable<Target>
  static Action Bind(Target& target) {
    Action action = Typed<Method, Target>();
    action.target_ = WeakReference::To<Target, typename Traits<Method>::Class>(target);
    action.text_ = ObjectText(target);
    return action;
  }
  template <auto Method, class Target>
  static Action Bind(const std::shared_ptr<Target>& target) {
    if (!target) return {};
    Action action = Typed<Method, Target>();
    action.target_ = WeakReference::To<Target, typename Traits<Method>::Class>(target);
    action.text_ = ObjectText(*target);
    return action;
  }
  // A free or static function: no object, which the manager refuses.
  template <auto Function>
  static Action Static() {
    Action action;
    action.method_.Identity = &events_detail::MethodTag<Function>::Id;
    action.method_.Invoke = [](void*, const IEventData& eventData) { Function(dynamic_cast<const T&>(eventData)); };
    return action;
  }

  bool HasTarget() const { return target_.Identity() != nullptr; }
  const WeakReference& Target() const noexcept { return target_; }
  const EventMethod& Method() const noexcept { return method_; }
  // The target's text form, for messages.
  const std::string& TargetText() const noexcept { return text_; }

 private:
  template <auto Method>
  using Traits = events_detail::HandlerMethod<decltype(Method)>;

  template <auto Method, class Target>
  static Action Typed() {
    using Class = typename Traits<Method>::Class;
    static_assert(std::is_same_v<typename Traits<Method>::Event, T>, "the method does not take this event type");
    static_assert(std::is_base_of_v<Class, Target>, "the method belongs to another class");
    Action action;
    action.method_.Identity = &events_detail::MethodTag<Method>::Id;
    action.method_.Invoke = [](void* target, const IEventData& eventData) {
      (static_cast<Class*>(target)->*Method)(dynamic_cast<const T&>(eventData));
    };
    return action;
  }

  WeakReference target_;
  EventMethod method_;
  std::string text_;
};

// One subscription.
class ActionContainer {
 public:
  ActionContainer(WeakReference target, EventMethod method) : targetReference_(std::move(target)), method_(method) {}

  const WeakReference& TargetReference() const noexcept { return targetReference_; }
  const EventMethod& Method() const noexcept { return method_; }
  bool IsTargetAlive() const { return targetReference_.IsAlive(); }

  // Calls the method on the target when it is there; nothing otherwise.
  void Execute(const IEventData& message) const {
    if (void* target = targetReference_.Target()) method_.Invoke(target, message);
  }

 private:
  WeakReference targetReference_;
  EventMethod method_;
};

class EventManager {
 public:
  // "Target is already subscribed to this event: " and the target's text.
  static constexpr std::string_view kTargetAlreadySubscribed = "Target is already subscribed to this event: ";

  // Failing handlers are written to the world's log.
  explicit EventManager(engine::World& world) : world_(&world) {}
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // A subscription for exactly T. A handler without an object fails with NotImplementedError, a
  // second live one equal to it with std::logic_error naming the target; nothing changes then.
  template <class T>
  void SubscribeTo(const Action<T>& eventHandler) {
    Subscribe(KeyOf<T>(), eventHandler.Target(), eventHandler.Method(), eventHandler.TargetText(), true);
  }
  // The same for a key given as a class; its duplicate failure reads "Already subscribed to this event".
  void SubscribeTo(types::Type type, const Action<IEventData>& eventHandler);
  // Empties the first live entry of T equal to the handler; nothing when there is none. A handler
  // without an object fails with NotImplementedError.
  template <class T>
  void UnSubscribeTo(const Action<T>& eventHandler) {
    UnSubscribe(KeyOf<T>(), eventHandler.Target(), eventHandler.Method());
  }
  template <class T>
  bool IsSubscribed(const Action<T>& eventHandler) const {
    return IsSubscribed(KeyOf<T>(), eventHandler.Target(), eventHandler.Method());
  }
  // The live subscriptions for exactly T.
  template <class T>
  int SubscribedCount() const {
    return SubscribedCount(KeyOf<T>());
  }

  // Delivers the event to the handlers of every key its class can be assigned to. The event's
  // class must be declared to the type registry (std::logic_error otherwise).
  void PushEvent(const IEventData& eventData);
  template <class T>
    requires std::is_default_constructible_v<T>
  void PushEvent() {
    PushEvent(T());
  }

  // Merges every subscription into other: appended to a list it has, else the list itself shared.
  void CopyTo(EventManager& other) const;

 private:
  using List = std::vector<std::shared_ptr<ActionContainer>>;  // an ended entry is null
  struct Key {
    types::Type Type;
    std::shared_ptr<List> Entries;
  };

  template <class T>
  static types::Type KeyOf() {
    static_assert(std::is_base_of_v<IEventData, T>, "events of the framework's manager implement IEventData");
    return Declared(types::TypeOf<T>(), typeid(T));
  }
  static types::Type Declared(types::Type type, const std::type_info& cppType);
  static void RefuseStatic(const WeakReference& target);

  void Subscribe(types::Type type, const WeakReference& target, const EventMethod& method, const std::string& text,
                 bool typed);
  void UnSubscribe(types::Type type, const WeakReference& target, const EventMethod& method);
  bool IsSubscribed(types::Type type, const WeakReference& target, const EventMethod& method) const;
  int SubscribedCount(types::Type type) const;
  List* Find(types::Type type) const;
  List& AddTypeToCashIfNotExists(types::Type type);

  static bool IsTargetAlive(const std::shared_ptr<ActionContainer>& container) {
    return container != nullptr && container->IsTargetAlive();
  }
  static bool IsEqual(const WeakReference& target, const EventMethod& method, const ActionContainer& container) {
    return container.TargetReference().Identity() == target.Identity() && container.Method() == method;
  }

  engine::World* world_;
  std::vector<Key> containersBuffer_;  // in the order the keys were added
};

}  // namespace cairn::architecture
