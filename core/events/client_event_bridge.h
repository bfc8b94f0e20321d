#pragma once
// The client's event bridge as the layers below the client see it: the one road by which code
// off the client (the online executor, the network manager, identity providers, platform
// services) reports to client handlers. A push from the main thread is delivered before it
// returns; one from any other thread is posted to the main thread with a copy of the event
// (the very object of a reference record) and delivered there later. The client's
// InGameEventManager (client/events/in_game_event_manager.h) is the one implementation.
//
// Code below the client hears client events (those client code pushes through the bridge, such
// as GameCoreDestroyEvent) by subscribing here; the handler runs where the bridge delivers, on
// the main thread. A bridge that carries no subscriptions refuses one (std::logic_error).

#include <functional>
#include <stdexcept>

#include "core/events/deferred_event.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"

namespace cairn {

class IClientEventBridge {
 public:
  template <EventType T>
  void PushEvent(const T& eventData) {
    Deliver(TypedDelivery<T>(eventData));
  }

  // Subscribes a handler of a client event (the bus's refusals pass to the caller).
  template <EventType T>
  void SubscribeTo(const EventHandler<T>& eventHandler) {
    Subscribe(TypedSubscription<T>(eventHandler));
  }

 protected:
  ~IClientEventBridge() = default;

  // One subscription, with its event type erased.
  class Subscription {
   public:
    virtual void SubscribeOn(EventManager& manager) const = 0;

   protected:
    ~Subscription() = default;
  };

  template <EventType T>
  class TypedSubscription final : public Subscription {
   public:
    explicit TypedSubscription(const EventHandler<T>& handler) : handler_(handler) {}
    void SubscribeOn(EventManager& manager) const override { static_cast<void>(manager.SubscribeTo(handler_)); }

   private:
    const EventHandler<T>& handler_;
  };

  virtual void Subscribe(const Subscription&) {
    throw std::logic_error("this event bridge carries no subscriptions");
  }

  // One push, with its event type erased.
  class Delivery {
   public:
    // Pushes the pusher's own event on manager (no copy).
    virtual void PushOn(EventManager& manager) const = 0;
    // A copy of the push for later: pushes the deferred event on the manager it is given.
    virtual std::function<void(EventManager&)> Defer() const = 0;

   protected:
    ~Delivery() = default;
  };

  template <EventType T>
  class TypedDelivery final : public Delivery {
   public:
    explicit TypedDelivery(const T& eventData) : eventData_(eventData) {}
    void PushOn(EventManager& manager) const override { manager.PushEvent(eventData_); }
    std::function<void(EventManager&)> Defer() const override {
      return [deferred = DeferredEvent<T>(eventData_)](EventManager& manager) { manager.PushEvent(deferred.Get()); };
    }

   private:
    const T& eventData_;
  };

  virtual void Deliver(const Delivery& delivery) = 0;
};

}  // namespace cairn
