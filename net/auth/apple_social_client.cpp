#include "net/auth/apple_social_client.h"

#include <stdexcept>

namespace cairn::auth {

AppleSocialClient::AppleSocialClient(const std::function<std::shared_ptr<IAppleAuthManager>()>& makeManager,
                                     async::MainLoop& loop, EngineLog& log)
    : state_(std::make_shared<State>()), loop_(loop), log_(log) {
  state_->Manager = makeManager ? makeManager() : nullptr;
  if (!state_->Manager) throw std::invalid_argument("Sign in with Apple is not available.");
}

AppleSocialClient::~AppleSocialClient() {
  // A sign-in still in flight ends with its client: the loop stops and no callback comes.
  state_->Closed = true;
  state_->AuthInProcess = false;
  state_->Callback = nullptr;
}

void AppleSocialClient::Auth(std::function<void(SocialAuthResult)> callback) {
  log_.Log("Autth start ");
  // The callback is kept and the flight marked before the login starts, so a plugin that answers
  // at once still reaches the caller and leaves no update loop running.
  state_->Callback = std::move(callback);
  state_->AuthInProcess = true;
  EngineLog& log = log_;
  std::weak_ptr<State> weak = state_;
  state_->Manager->QuickLogin(
      [weak, &log](const AppleCredential& credential) {
        if (auto state = weak.lock()) OnSuccess(state, log, credential);
      },
      [weak, &log](const AppleAuthError& error) {
        if (auto state = weak.lock()) OnQuickFailure(state, log, error);
      });
  if (state_->AuthInProcess) (void)RunUpdates(state_, loop_);
}

async::Task<void> AppleSocialClient::RunUpdates(std::shared_ptr<State> state, async::MainLoop& loop) {
  while (state->AuthInProcess && !state->Closed) {
    state->Manager->Update();
    if (!state->AuthInProcess) break;
    co_await loop.NextFrame();
  }
}

void AppleSocialClient::OnQuickFailure(const std::shared_ptr<State>& state, EngineLog& log, const AppleAuthError& error) {
  if (state->Closed) return;
  log.Log("Failed auth by quick " + error.LocalizedDescription);
  std::weak_ptr<State> weak = state;
  // No name, no e-mail, no nonce, no state: only the identity token is wanted.
  state->Manager->LoginWithAppleId(
      AppleIdLoginArgs{},
      [weak, &log](const AppleCredential& credential) {
        if (auto s = weak.lock()) OnSuccess(s, log, credential);
      },
      [weak, &log](const AppleAuthError& e) {
        if (auto s = weak.lock()) OnFailure(s, log, e);
      });
}

void AppleSocialClient::OnFailure(const std::shared_ptr<State>& state, EngineLog& log, const AppleAuthError& error) {
  if (state->Closed) return;
  log.Log("Autth failed " + error.LocalizedDescription);
  state->AuthInProcess = false;
  Finish(state, SocialAuthResult::Canceled);
}

void AppleSocialClient::OnSuccess(const std::shared_ptr<State>& state, EngineLog& log, const AppleCredential& credential) {
  if (state->Closed) return;
  // The token itself is never logged.
  SocialAuthResult result = SocialAuthResult::Canceled;
  if (credential.IsAppleIdCredential) {
    log.Log("Autth success ");
    state->UserToken = std::string(credential.IdentityToken.begin(), credential.IdentityToken.end());
    result = SocialAuthResult::Success;
  } else {
    log.Log("Autth success not IAPPle");
    state->UserToken.reset();
  }
  state->AuthInProcess = false;
  Finish(state, result);
}

void AppleSocialClient::Finish(const std::shared_ptr<State>& state, SocialAuthResult result) {
  // Each sign-in answers its caller once, even if the plugin calls back twice.
  auto callback = std::move(state->Callback);
  state->Callback = nullptr;
  if (callback) callback(result);
}

async::Task<std::string> AppleSocialClient::GetToken() {
  return async::FromResult(state_->UserToken.value_or(std::string()));
}

void AppleGameCenterClient::Unsupported() {
  throw std::logic_error("Game Center sign-in is not implemented for this platform");
}

}  // namespace cairn::auth
