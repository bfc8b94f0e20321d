#pragma once
// The player's sign-in to the games platform, as the other services ask for it:
// AuthenticationService forwards to its behaviour, GooglePlayGamesAuthentication, which signs in
// through an IGooglePlayAuthenticationApi over the platform's binding.
//
//   auth->ConnectAsync(SignInInteractivity::NoPrompt)          // never shows anything
//   auth->ConnectAsync(SignInInteractivity::CanPromptOnce)     // asks the player at most once a run
//   auth->ConnectAsync(SignInInteractivity::CanPromptAlways)
//
// A sign-in answers success with whether the player is signed in now (a cancelled one is no
// error); an internal error of the platform is a failure. The first sign-in of a run is the
// platform's silent one, every later one its interactive one. Without a games platform the
// player is not signed in: NoPrompt answers so, and a prompt fails (NoPlatform).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/async_gate.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "platform/sdk/games_platform.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class GooglePlayGamesService;

enum class SignInInteractivity : std::int32_t { NoPrompt = 0, CanPromptAlways = 1, CanPromptOnce = 2 };

struct UserData {
  UserData() = default;
  UserData(std::string id, std::string name, bool isGuest = false)
      : Id(std::move(id)), Name(std::move(name)), IsGuest(isGuest) {}
  std::string Id;
  std::string Name;
  bool IsGuest = false;
};

class IAuthenticationBehaviour {
 public:
  virtual ~IAuthenticationBehaviour() = default;
  virtual ServiceState State() const = 0;
  virtual bool IsAuthorized() = 0;
  virtual void AddOnChangeAuthenticationState(const Handler<std::optional<Callback<>>>& handler) = 0;
  virtual void RemoveOnChangeAuthenticationState(const Handler<std::optional<Callback<>>>& handler) = 0;
  virtual void Inject(ServicesManager& servicesManager) = 0;
  virtual async::Task<bool> Initialize() = 0;
  virtual async::Task<Callback<UserData>> GetUserData() = 0;
  virtual async::Task<Callback<bool>> Connect(SignInInteractivity signInInteractivity) = 0;
  virtual void Disconnect() = 0;
};

class IGooglePlayAuthenticationApi {
 public:
  virtual ~IGooglePlayAuthenticationApi() = default;
  virtual bool IsAuthenticated() = 0;
  virtual std::string GetUserId() = 0;
  virtual std::string GetUserDisplayName() = 0;
  virtual async::Task<sdk::SignInStatus> Authenticate() = 0;
  virtual void SignOut() = 0;
};

// Over the platform's binding: the first Authenticate of the run is the silent sign-in, every
// later one the interactive one; overlapping calls wait their turn.
class GooglePlayGamesAuthenticationRuntime final : public IGooglePlayAuthenticationApi {
 public:
  static constexpr std::string_view log = "[GooglePlayGamesAuthenticationRuntime]";

  GooglePlayGamesAuthenticationRuntime(std::shared_ptr<sdk::IGamesPlatform> platform, engine::World& world)
      : platform_(std::move(platform)), world_(world) {}

  bool IsAuthenticated() override;
  std::string GetUserId() override;
  std::string GetUserDisplayName() override;
  async::Task<sdk::SignInStatus> Authenticate() override;
  void SignOut() override;

 private:
  async::Task<sdk::SignInStatus> AuthenticateInternal();
  async::Task<sdk::SignInStatus> ManuallyAuthenticate();
  async::Task<sdk::SignInStatus> SignIn(async::AsyncGate& gate, bool interactive);

  std::shared_ptr<sdk::IGamesPlatform> platform_;
  engine::World& world_;
  async::AsyncGate authenticateSemaphore_;
  async::AsyncGate authenticateInternalSemaphore_;
  async::AsyncGate manuallyAuthenticateSemaphore_;
  std::optional<bool> isAuthenticated_;
};

class GooglePlayGamesAuthentication final : public IAuthenticationBehaviour {
 public:
  static constexpr std::string_view log = "[GooglePlayGamesAuthentication]";

  ServiceState State() const override { return ServiceState::Null; }
  // The platform was activated and reports the player signed in.
  bool IsAuthorized() override;
  bool HasInstance() const;
  void AddOnChangeAuthenticationState(const Handler<std::optional<Callback<>>>& handler) override {
    onChangeAuthenticationState_.Add(handler);
  }
  void RemoveOnChangeAuthenticationState(const Handler<std::optional<Callback<>>>& handler) override {
    onChangeAuthenticationState_.Remove(handler);
  }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;
  async::Task<Callback<UserData>> GetUserData() override;
  async::Task<Callback<bool>> Connect(SignInInteractivity signInInteractivity) override;
  // Signs the player out and tells the listeners; never prompts.
  void Disconnect() override;

  // The sign-in statuses as results; throws std::out_of_range naming "status" for any other.
  static Callback<bool> Map(sdk::SignInStatus status);
  static Callback<bool> InternalError();
  // The answer to a prompting sign-in without a platform: a failure, data false.
  static Callback<bool> NoPlatform();

  // For tests and bindings of other platforms: the api Initialize would make.
  void SetApi(std::shared_ptr<IGooglePlayAuthenticationApi> api) { api_ = std::move(api); }

 private:
  engine::World* world_ = nullptr;
  std::optional<bool> isConnected_;
  HandlerList<std::optional<Callback<>>> onChangeAuthenticationState_;
  std::shared_ptr<IGooglePlayAuthenticationApi> api_;
  std::shared_ptr<GooglePlayGamesService> googlePlayService_;
};

class AuthenticationService final : public AbstractService {
 public:
  CAIRN_TYPE(AuthenticationService, "Services.Play.AuthenticationService", types::Base<AbstractService>);

  AuthenticationService() = default;
  explicit AuthenticationService(std::shared_ptr<IAuthenticationBehaviour> authBehaviour)
      : behaviour(std::move(authBehaviour)) {}

  std::shared_ptr<IAuthenticationBehaviour> behaviour;

  bool IsNecessary() const override { return false; }
  bool IsAuthorized() { return behaviour->IsAuthorized(); }
  void Inject(ServicesManager& servicesManager) override { behaviour->Inject(servicesManager); }
  async::Task<bool> Initialize() override;
  async::Task<Callback<UserData>> GetUserData() { return behaviour->GetUserData(); }
  async::Task<Callback<bool>> ConnectAsync(SignInInteractivity signInInteractivity) {
    return behaviour->Connect(signInInteractivity);
  }
  // The same, handing the outcome (without its data) to done when it is given.
  void Connect(SignInInteractivity signInInteractivity, std::function<void(Callback<>)> done);
  void Disconnect() { behaviour->Disconnect(); }
  void AddOnChangeAuthenticationState(const Handler<std::optional<Callback<>>>& handler) {
    behaviour->AddOnChangeAuthenticationState(handler);
  }
  void RemoveOnChangeAuthenticationState(const Handler<std::optional<Callback<>>>& handler) {
    behaviour->RemoveOnChangeAuthenticationState(handler);
  }
};

}  // namespace cairn
