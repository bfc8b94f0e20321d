#pragma once
// What the sign-in tests share: a bridge that records the sign-in events, a captured log, memory
// preferences and a finished-task reader.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/events/client_event_bridge.h"
#include "core/events/event_manager.h"
#include "engine/engine_log.h"
#include "engine/prefs/player_prefs.h"
#include "net/auth/identity_provider.h"
#include "net/auth/network_identity.h"

namespace cairn::test {

class AuthEventsRecorder final : public IClientEventBridge {
 public:
  std::vector<std::string> Nicknames;
  std::vector<auth::AbTestHistory> Histories;

 private:
  void Deliver(const Delivery& delivery) override {
    EventManager handlers;
    struct Listener {
      AuthEventsRecorder* self;
      void OnNick(const auth::UpdateCachedNicknameEvent& e) { self->Nicknames.push_back(e.NewNickName); }
      void OnAb(const auth::NetworkIdentityProviderBase::OnLoadAbEvent& e) { self->Histories.push_back(e.History); }
      const Lifetime& GetLifetime() const { return lifetime; }
      Lifetime lifetime;
    } listener{this, {}};
    handlers.SubscribeTo(BindEventHandler<&Listener::OnNick>(&listener));
    handlers.SubscribeTo(BindEventHandler<&Listener::OnAb>(&listener));
    delivery.PushOn(handlers);
  }
};

struct AuthKit {
  AuthEventsRecorder events;
  CapturingEngineLog log;
  engine::PlayerPrefs prefs{log};
  auth::IdentityServices Services() { return {&events, &log, &prefs}; }

  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) out.push_back(line.Text);
    return out;
  }
  bool Logged(std::string_view text) const {
    for (const auto& line : log.Lines())
      if (line.Text.find(text) != std::string::npos) return true;
    return false;
  }
};

// The value of a task that has finished (the sign-in code's tasks finish before they return).
template <class T>
decltype(auto) Done(const async::Task<T>& task) {
  EXPECT_TRUE(task.IsCompleted());
  return task.Result();
}

}  // namespace cairn::test
