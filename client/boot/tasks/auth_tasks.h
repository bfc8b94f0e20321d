#pragma once
// The sign-in step of the start-up: it waits until the player has signed in (or, in the shipped
// mode, chosen to play without signing in) and hands the start-up its social manager. The
// sign-in itself is the start screen's ("StartScene", whose buttons go through the social
// manager); these tasks only wait for its outcome on the client's event bridge. One per load
// mode:
//   EditorSocialAuth     (Local)            ends at once: nobody signs in.
//   ProviderAuthTask     (ProviderNetwork)  ends at once when signed in; otherwise shows
//                                           "StartScene" when another scene is on, and ends on
//                                           the first SocialAuthEvent or ContinueOfflineEvent,
//                                           dropping both handlers.
//   WithNetworkAuthTask  (Network)          the same, but only a sign-in ends it: there is no
//                                           playing offline in the network mode.
// Each ends with its own social manager, however the wait ended. There is no time-out: the
// wait lasts until the player acts. Main thread only; a task waits once.

#include <memory>

#include "client/boot/tasks/game_task.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "net/auth/social_manager.h"

namespace cairn {

class AuthTask : public GameTask<std::shared_ptr<auth::ISocialManager>> {
 public:
  AuthTask(engine::World& world, std::shared_ptr<auth::ISocialManager> social) : GameTask(world), Social(std::move(social)) {}

 protected:
  // Shows the start screen when another scene is on.
  void ShowStartScene();

  std::shared_ptr<auth::ISocialManager> Social;
};

class EditorSocialAuth final : public AuthTask {
 public:
  using AuthTask::AuthTask;

 protected:
  async::Task<std::shared_ptr<auth::ISocialManager>> OnRun() override { return async::FromResult(Social); }
};

class ProviderAuthTask final : public AuthTask {
 public:
  ProviderAuthTask(engine::World& world, std::shared_ptr<auth::ISocialManager> social,
                   std::shared_ptr<InGameEventManager> eventManager)
      : AuthTask(world, std::move(social)), _eventManager(std::move(eventManager)) {}

  void OnAuth(const auth::SocialAuthEvent& e);
  void OnContinueOffline(const auth::ContinueOfflineEvent& e);
  void Unsubscribe();
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  async::Task<std::shared_ptr<auth::ISocialManager>> OnRun() override;

 private:
  void Finish();

  std::shared_ptr<InGameEventManager> _eventManager;
  async::TaskCompletionSource<std::shared_ptr<auth::ISocialManager>> _completionSource;
  Lifetime lifetime_;  // last: the handlers are forgotten before the rest goes
};

class WithNetworkAuthTask final : public AuthTask {
 public:
  WithNetworkAuthTask(engine::World& world, std::shared_ptr<auth::ISocialManager> socialManager,
                      std::shared_ptr<InGameEventManager> eventManager)
      : AuthTask(world, socialManager), _socialManager(std::move(socialManager)), _eventManager(std::move(eventManager)) {}

  // Ends the wait; later sign-ins change nothing.
  void OnAuth(const auth::SocialAuthEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  async::Task<std::shared_ptr<auth::ISocialManager>> OnRun() override;

 private:
  std::shared_ptr<auth::ISocialManager> _socialManager;
  std::shared_ptr<InGameEventManager> _eventManager;
  async::TaskCompletionSource<std::shared_ptr<auth::ISocialManager>> _completionSource;
  Lifetime lifetime_;
};

}  // namespace cairn
