#pragma once
// Named triggers for the external offers, made from typed client events: each handler listens
// for one event type on the client event hub and fires its trigger id; listeners subscribe to one
// trigger id or to all of them.
//
//   dispatcher.Initialize(events);
//   dispatcher.RegisterEventHandler(std::make_unique<GameEventHandler<SessionStartEvent>>("game_started"));
//   dispatcher.SubscribeToAll([&](const std::string& id) { OnTriggerFired(id); });
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"

namespace cairn::client {

class IGameEventHandler {
 public:
  virtual ~IGameEventHandler() = default;
  virtual const std::string& TriggerId() const = 0;
  virtual void Subscribe(InGameEventManager& eventManager) = 0;
  virtual void Unsubscribe(InGameEventManager& eventManager) = 0;
  virtual void Bind(std::function<void()> onFire) = 0;
};

template <class T>
class GameEventHandler final : public IGameEventHandler {
 public:
  explicit GameEventHandler(std::string triggerId) : triggerId_(std::move(triggerId)) {}
  const std::string& TriggerId() const override { return triggerId_; }
  void Bind(std::function<void()> onFire) override { onFire_ = std::move(onFire); }
  void Subscribe(InGameEventManager& eventManager) override {
    eventManager.SubscribeTo(BindEventHandler<&GameEventHandler::Handle>(this));
  }
  void Unsubscribe(InGameEventManager& eventManager) override {
    eventManager.UnSubscribeTo(BindEventHandler<&GameEventHandler::Handle>(this));
  }
  // The event's content is not used.
  void Handle(const T&) {
    if (onFire_) onFire_();
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  std::string triggerId_;
  std::function<void()> onFire_;
  Lifetime lifetime_;
};

class TriggerEventsDispatcher {
 public:
  using Callback = std::function<void()>;
  using AnyCallback = std::function<void(const std::string&)>;

  void Initialize(InGameEventManager& eventManager) { _eventManager = &eventManager; }
  // Fires its trigger on its event from now on.
  void RegisterEventHandler(std::unique_ptr<IGameEventHandler> handler);
  // Callbacks are told apart by the token returned; Unsubscribe takes it back.
  int Subscribe(const std::string& triggerId, Callback callback);
  void Unsubscribe(const std::string& triggerId, int token);
  int SubscribeToAll(AnyCallback callback);
  void UnsubscribeFromAll(int token);
  // The trigger's own callbacks first, then those of every trigger; any id can be fired.
  void Fire(const std::string& triggerId);
  // Every handler unsubscribed in order, all callbacks dropped; it can be registered again.
  void Clear();

 private:
  std::map<std::string, std::vector<std::pair<int, Callback>>> _callbacks;
  std::vector<std::unique_ptr<IGameEventHandler>> _eventHandlers;
  std::vector<std::pair<int, AnyCallback>> _onAnyTrigger;
  InGameEventManager* _eventManager = nullptr;
  int nextToken_ = 1;
};

}  // namespace cairn::client
