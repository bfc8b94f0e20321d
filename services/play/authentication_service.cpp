/*
 * Signs the player in and out through the games platform and turns its statuses into Callback
 * results. A request goes from the service to the behaviour, which answers from the platform's
 * present state where it can and otherwise asks the runtime; the runtime queues on gates and turns
 * the platform's callback into an awaitable task. Two optionals carry memory between calls: the
 * result of the first sign-in, and how the CanPromptOnce one ended. Inject has to run before
 * Initialize, which makes the runtime once the platform service has connected.
 */
#include "services/play/authentication_service.h"

#include <stdexcept>

#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "services/play/google_play_games_service.h"

namespace cairn {

// ---- the runtime over the platform ----

bool GooglePlayGamesAuthenticationRuntime::IsAuthenticated() { return platform_->IsSignedIn(); }
std::string GooglePlayGamesAuthenticationRuntime::GetUserId() { return platform_->PlayerId(); }
std::string GooglePlayGamesAuthenticationRuntime::GetUserDisplayName() { return platform_->DisplayName(); }
void GooglePlayGamesAuthenticationRuntime::SignOut() { platform_->SignOut(); }

async::Task<sdk::SignInStatus> GooglePlayGamesAuthenticationRuntime::Authenticate() {
  // The pass is held until the coroutine ends, so an overlapping call waits here and then sees the
  // isAuthenticated_ this one stored. Without it two early calls could both take the silent path.
  const async::GatePass pass = co_await authenticateSemaphore_.Enter();
  // Tests whether a value is stored, not whether it is true: after a silent sign-in that was
  // cancelled the optional holds false, and the next call still goes interactive.
  if (isAuthenticated_) {
    world_.Log().Log(std::string(log) + " ManuallyAuthenticate");
    const sdk::SignInStatus status = co_await ManuallyAuthenticate();
    co_return status;
  }
  world_.Log().Log(std::string(log) + " Authenticate");
  const sdk::SignInStatus status = co_await AuthenticateInternal();
  isAuthenticated_ = status == sdk::SignInStatus::Success;
  co_return status;
}

async::Task<sdk::SignInStatus> GooglePlayGamesAuthenticationRuntime::AuthenticateInternal() {
  return SignIn(authenticateInternalSemaphore_, false);
}

async::Task<sdk::SignInStatus> GooglePlayGamesAuthenticationRuntime::ManuallyAuthenticate() {
  return SignIn(manuallyAuthenticateSemaphore_, true);
}

async::Task<sdk::SignInStatus> GooglePlayGamesAuthenticationRuntime::SignIn(async::AsyncGate& gate, bool interactive) {
  const async::GatePass pass = co_await gate.Enter();
  async::TaskCompletionSource<sdk::SignInStatus> answered;
  // The callback holds its own copy of the source, so it can still answer after this coroutine has
  // suspended; the await below resumes with the status it sets.
  auto done = [answered](sdk::SignInStatus status) { answered.TrySetResult(status); };
  if (interactive) {
    platform_->InteractiveSignIn(done);
  } else {
    platform_->SilentSignIn(done);
  }
  const sdk::SignInStatus status = co_await answered.GetTask();
  world_.Log().Log(std::string(log) + " " + (interactive ? "ManuallyAuthenticate" : "Authenticate") + " status " +
                   std::string(sdk::SignInStatusName(status)));
  co_return status;
}

// ---- the behaviour ----

void GooglePlayGamesAuthentication::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  googlePlayService_ = servicesManager.GetService<GooglePlayGamesService>();
}

async::Task<bool> GooglePlayGamesAuthentication::Initialize() {
  // The platform service connects first, since the platform is looked up right after. An api
  // already set, by SetApi or an earlier run, is kept. If no platform turns up, api_ stays null
  // and the result is still true; Connect deals with the null.
  if (googlePlayService_) co_await googlePlayService_->Connect();
  if (!api_) {
    if (auto platform = GooglePlayGamesService::Platform(*world_))
      api_ = std::make_shared<GooglePlayGamesAuthenticationRuntime>(std::move(platform), *world_);
  }
  co_return true;
}

bool GooglePlayGamesAuthentication::HasInstance() const {
  return world_ != nullptr && GooglePlayGamesService::HasInstance(*world_);
}

bool GooglePlayGamesAuthentication::IsAuthorized() { return HasInstance() && api_ && api_->IsAuthenticated(); }

Callback<bool> GooglePlayGamesAuthentication::NoPlatform() {
  return Callback<>::Failed.With(std::string(log) + " Connect: there is no games platform to sign in to", false);
}

Callback<bool> GooglePlayGamesAuthentication::InternalError() {
  return Callback<>::Failed.With(std::string(log) + " Connect " +
                                     std::string(sdk::SignInStatusName(sdk::SignInStatus::InternalError)),
                                 false);
}

// A cancelled sign-in is a success carrying false, so callers have to check the data as well as
// IsSuccess.
Callback<bool> GooglePlayGamesAuthentication::Map(sdk::SignInStatus status) {
  switch (status) {
    case sdk::SignInStatus::Success: return Callback<>::Success.With(true);
    case sdk::SignInStatus::InternalError: return InternalError();
    case sdk::SignInStatus::Canceled: return Callback<>::Success.With(false);
  }
  throw std::out_of_range("status: a sign-in status out of range: " + std::to_string(static_cast<int>(status)));
}

async::Task<Callback<bool>> GooglePlayGamesAuthentication::Connect(SignInInteractivity signInInteractivity) {
  // Without a platform (none on this device, or Initialize not run) the player is simply not
  // signed in; only a prompt, which cannot be shown, is a failure.
  if (!api_) {
    co_return signInInteractivity == SignInInteractivity::NoPrompt ? Callback<>::Success.With(false) : NoPlatform();
  }
  const bool signedIn = api_->IsAuthenticated();
  // NoPrompt ends here with the platform's present answer and does not start even the silent
  // sign-in.
  if (signInInteractivity == SignInInteractivity::NoPrompt) co_return Callback<>::Success.With(signedIn);
  if (signedIn) co_return Callback<>::Success.With(true);
  if (signInInteractivity == SignInInteractivity::CanPromptAlways) {
    const sdk::SignInStatus status = co_await api_->Authenticate();
    co_return Map(status);
  }
  if (isConnected_) co_return Callback<>::Success.With(*isConnected_);
  const sdk::SignInStatus status = co_await api_->Authenticate();
  // Canceled and InternalError both store false; this call still reports InternalError as a
  // failure, while Canceled becomes a success with false.
  isConnected_ = status == sdk::SignInStatus::Success;
  if (status == sdk::SignInStatus::InternalError) co_return InternalError();
  co_return Callback<>::Success.With(*isConnected_);
}

async::Task<Callback<UserData>> GooglePlayGamesAuthentication::GetUserData() {
  if (api_ && api_->IsAuthenticated())
    return async::FromResult(Callback<>::Success.With(UserData(api_->GetUserId(), api_->GetUserDisplayName())));
  return async::FromResult(Callback<>::Failed.With("No authenticated account", UserData()));
}

void GooglePlayGamesAuthentication::Disconnect() {
  if (!api_ || !api_->IsAuthenticated()) return;
  api_->SignOut();
  world_->Log().Log(std::string(log) + " Signed out");
  onChangeAuthenticationState_.Raise(std::nullopt);
}

// ---- the service ----

async::Task<bool> AuthenticationService::Initialize() {
  const bool initialized = co_await behaviour->Initialize();
  SetState(initialized ? ServiceState::Success : ServiceState::Failed);
  co_return initialized;
}

void AuthenticationService::Connect(SignInInteractivity signInInteractivity, std::function<void(Callback<>)> done) {
  // Left running on its own; a failure reaches the main loop's unobserved-failure handler.
  const async::Task<void> running = [](std::shared_ptr<IAuthenticationBehaviour> behaviour, SignInInteractivity interactivity,
     std::function<void(Callback<>)> done) -> async::Task<void> {
    // The behaviour and done are parameters rather than captures, so they live in the coroutine's
    // frame and outlast the lambda object, which is gone once the outer Connect returns. If this
    // await throws, done is not called.
    const Callback<bool> result = co_await behaviour->Connect(interactivity);
    if (done) done(Callback<>(result));
  }(behaviour, signInInteractivity, std::move(done));
}

}  // namespace cairn
