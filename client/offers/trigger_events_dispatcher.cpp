/*
 * Turns typed client events into string trigger ids and runs the callbacks listed under them. A
 * registered handler is bound to a closure that calls Fire with its id, so hub, handler, Fire and
 * callbacks form one synchronous chain. Initialize has to come before RegisterEventHandler,
 * because a handler stored while there is no event manager is not subscribed later.
 */
#include "client/offers/trigger_events_dispatcher.h"

#include <algorithm>

namespace cairn::client {

void TriggerEventsDispatcher::RegisterEventHandler(std::unique_ptr<IGameEventHandler> handler) {
  IGameEventHandler& registered = *handler;
  const std::string id = registered.TriggerId();
  // The closure keeps this, so the dispatcher must stay at one address while its handlers can
  // fire.
  registered.Bind([this, id] { Fire(id); });
  if (_eventManager != nullptr) registered.Subscribe(*_eventManager);
  _eventHandlers.push_back(std::move(handler));
}

int TriggerEventsDispatcher::Subscribe(const std::string& triggerId, Callback callback) {
  const int token = nextToken_++;
  _callbacks[triggerId].emplace_back(token, std::move(callback));
  return token;
}

void TriggerEventsDispatcher::Unsubscribe(const std::string& triggerId, int token) {
  const auto found = _callbacks.find(triggerId);
  if (found == _callbacks.end()) return;
  std::erase_if(found->second, [token](const auto& entry) { return entry.first == token; });
}

int TriggerEventsDispatcher::SubscribeToAll(AnyCallback callback) {
  const int token = nextToken_++;
  _onAnyTrigger.emplace_back(token, std::move(callback));
  return token;
}

void TriggerEventsDispatcher::UnsubscribeFromAll(int token) {
  std::erase_if(_onAnyTrigger, [token](const auto& entry) { return entry.first == token; });
}

void TriggerEventsDispatcher::Fire(const std::string& triggerId) {
  // Copies: a callback may subscribe or unsubscribe while it runs.
  if (const auto found = _callbacks.find(triggerId); found != _callbacks.end()) {
    const auto callbacks = found->second;
    for (const auto& [token, callback] : callbacks) callback();
  }
  // Copied only now, so a listener that one of the callbacks above adds through SubscribeToAll
  // already hears this firing.
  const auto any = _onAnyTrigger;
  for (const auto& [token, callback] : any) callback(triggerId);
}

void TriggerEventsDispatcher::Clear() {
  if (_eventManager != nullptr) {
    // The hub's bindings point at the handlers, so they are removed before the handlers are
    // destroyed.
    for (const auto& handler : _eventHandlers) handler->Unsubscribe(*_eventManager);
  }
  _eventHandlers.clear();
  _callbacks.clear();
  _onAnyTrigger.clear();
}

}  // namespace cairn::client
