/*
 * Completes the start-up's sign-in step through a completion source: OnRun returns an unfinished
 * task, and an event handler sets its result later. A manager that is already authenticated ends
 * the step at once, with no subscription and no scene change. Otherwise the handlers are
 * subscribed before the start scene is asked for, so an event raised while that scene comes up
 * still finds them.
 */
#include "client/boot/tasks/auth_tasks.h"

#include <string>

#include "client/resources/scene_names.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn {

void AuthTask::ShowStartScene() {
  if (SceneNames::Of(World()).CurrentSceneName() != SceneNames::StartScene) World().LoadScene(SceneNames::StartScene);
}

async::Task<std::shared_ptr<auth::ISocialManager>> ProviderAuthTask::OnRun() {
  if (Social->IsAuthenticated()) return async::FromResult(Social);
  _eventManager->SubscribeTo(BindEventHandler<&ProviderAuthTask::OnAuth>(this));
  _eventManager->SubscribeTo(BindEventHandler<&ProviderAuthTask::OnContinueOffline>(this));
  ShowStartScene();
  return _completionSource.GetTask();
}

void ProviderAuthTask::OnAuth(const auth::SocialAuthEvent&) { Finish(); }

void ProviderAuthTask::OnContinueOffline(const auth::ContinueOfflineEvent&) { Finish(); }

void ProviderAuthTask::Unsubscribe() {
  _eventManager->UnSubscribeTo(BindEventHandler<&ProviderAuthTask::OnAuth>(this));
  _eventManager->UnSubscribeTo(BindEventHandler<&ProviderAuthTask::OnContinueOffline>(this));
}

void ProviderAuthTask::Finish() {
  // The handlers go before the result is set, so code resumed by the result finds this task no
  // longer listening.
  Unsubscribe();
  _completionSource.TrySetResult(Social);
}

async::Task<std::shared_ptr<auth::ISocialManager>> WithNetworkAuthTask::OnRun() {
  Log().Log("Start auth task");
  Log().Log("Switched to main thread auth task");
  if (_socialManager->IsAuthenticated()) {
    _completionSource.TrySetResult(Social);
  } else {
    _eventManager->SubscribeTo(BindEventHandler<&WithNetworkAuthTask::OnAuth>(this));
    ShowStartScene();
  }
  return _completionSource.GetTask();
}

void WithNetworkAuthTask::OnAuth(const auth::SocialAuthEvent&) { _completionSource.TrySetResult(Social); }

}  // namespace cairn
