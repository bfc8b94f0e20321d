#pragma once
// The Apple account clients of the network mode. Sign in with Apple is reached through
// IAppleAuthManager, which the iOS binding implements; its callbacks arrive from its per-frame
// Update, which the client drives on the main loop while a sign-in is in flight. The Game Center
// client is not supported by this build: each of its operations says so.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/engine_log.h"
#include "net/auth/social_client.h"

namespace cairn::auth {

// What the Sign-in-with-Apple plugin hands back.
struct AppleAuthError {
  std::string LocalizedDescription;
};
struct AppleCredential {
  bool IsAppleIdCredential = false;
  std::vector<uint8_t> IdentityToken;  // UTF-8 text
};
enum class AppleLoginScopes : uint32_t { None = 0, Email = 1, FullName = 2 };
struct AppleIdLoginArgs {
  AppleLoginScopes Scopes = AppleLoginScopes::None;
  std::optional<std::string> Nonce;
  std::optional<std::string> State;
};

class IAppleAuthManager {
 public:
  using Success = std::function<void(const AppleCredential&)>;
  using Failure = std::function<void(const AppleAuthError&)>;
  virtual ~IAppleAuthManager() = default;
  // Signs in with a credential the device already holds, without asking the player.
  virtual void QuickLogin(Success success, Failure failure) = 0;
  virtual void LoginWithAppleId(const AppleIdLoginArgs& args, Success success, Failure failure) = 0;
  // Delivers the plugin's pending callbacks; called once per frame while a sign-in is in flight.
  virtual void Update() = 0;
};

class AppleSocialClient final : public ISocialClient {
 public:
  // makeManager builds the plugin's manager (with its payload reader) once, here.
  AppleSocialClient(const std::function<std::shared_ptr<IAppleAuthManager>()>& makeManager, async::MainLoop& loop,
                    EngineLog& log);
  ~AppleSocialClient() override;

  bool IsConnected() override { return state_->UserToken.has_value(); }
  void Auth(std::function<void(SocialAuthResult)> callback) override;
  void Disconnect() override {}
  void Refresh() override {}
  std::string GetUserName() override { return {}; }
  async::Task<std::string> GetToken() override;
  SocialType SocialNetworkName() const override { return SocialType::AppleMobile; }
  std::string_view ClientName() const override { return "AppleSocialClient"; }

 private:
  // Shared with the update loop, which may outlive the client by a frame.
  struct State {
    std::shared_ptr<IAppleAuthManager> Manager;
    std::function<void(SocialAuthResult)> Callback;
    bool AuthInProcess = false;
    bool Closed = false;
    std::optional<std::string> UserToken;
  };
  static async::Task<void> RunUpdates(std::shared_ptr<State> state, async::MainLoop& loop);
  static void OnSuccess(const std::shared_ptr<State>& state, EngineLog& log, const AppleCredential& credential);
  static void OnFailure(const std::shared_ptr<State>& state, EngineLog& log, const AppleAuthError& error);
  static void OnQuickFailure(const std::shared_ptr<State>& state, EngineLog& log, const AppleAuthError& error);
  static void Finish(const std::shared_ptr<State>& state, SocialAuthResult result);

  std::shared_ptr<State> state_;
  async::MainLoop& loop_;
  EngineLog& log_;
};

// Game Center is not supported by this build.
class AppleGameCenterClient final : public ISocialClient {
 public:
  bool IsConnected() override { Unsupported(); }
  void Auth(std::function<void(SocialAuthResult)>) override { Unsupported(); }
  void Disconnect() override { Unsupported(); }
  std::string GetUserName() override { Unsupported(); }
  async::Task<std::string> GetToken() override { Unsupported(); }
  SocialType SocialNetworkName() const override { Unsupported(); }
  void Refresh() override { Unsupported(); }
  std::string_view ClientName() const override { return "AppleGameCenterClient"; }

 private:
  [[noreturn]] static void Unsupported();
};

// What Game Center signs for a server to verify (no operation of this build uses it).
struct GameCenterAuthToken {
  std::string PublicKeyUrl;
  std::string PlayerId;
  std::string BundleId;
  std::string Signature;
  std::string Salt;
  uint64_t Timestamp = 0;
};

}  // namespace cairn::auth
