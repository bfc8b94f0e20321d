#pragma once
// Social sign-in: one manager drives the account client of each social network, remembers the
// network of the last successful sign-in in the player preferences ("saved_auth_type"),
// reports each outcome as an event and owns the identity provider. The start-up code registers
// one manager by load mode: EditorSocialManager (local), SocialsManager (network, with the
// server-backed identities) or ProviderSocialManager (the shipped mode).
//
// The games platform is reached through sdk::IGamesPlatform (platform/sdk/games_platform.h),
// which the target platform's binding implements. A saved type is only used when this manager can sign in with it here: a value
// written by another build or platform is ignored, never handed to the client factory.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/event.h"
#include "net/auth/network_identity.h"
#include "net/auth/social_client.h"
#include "platform/sdk/games_platform.h"

namespace cairn::auth {

struct SocialAuthEvent {
  std::shared_ptr<ISocialClient> SocialClient;
  CAIRN_EVENT(SocialAuthEvent, "SocialNetworks");
};
struct SocialAuthFailEvent {
  auth::SocialType SocialType = auth::SocialType::None;
  CAIRN_EVENT(SocialAuthFailEvent, "SocialNetworks");
};
struct SocialAuthCanceledEvent {
  auth::SocialType SocialType = auth::SocialType::None;
  CAIRN_EVENT(SocialAuthCanceledEvent, "SocialNetworks");
};
struct SocialAuthPartialEvent {
  auth::SocialType SocialType = auth::SocialType::None;
  CAIRN_EVENT(SocialAuthPartialEvent, "SocialNetworks");
};
struct SocialSignOutEvent {
  auth::SocialType SocialType = auth::SocialType::None;
  CAIRN_EVENT(SocialSignOutEvent, "SocialNetworks");
};
struct ContinueOfflineEvent {
  CAIRN_EVENT(ContinueOfflineEvent, "SocialNetworks");
};

enum class RuntimePlatform { Android, IPhone, EditorMac, EditorWindows, EditorLinux, Other };
std::string RuntimePlatformName(RuntimePlatform platform);

class ISocialManager {
 public:
  virtual ~ISocialManager() = default;
  virtual std::vector<SocialType> GetAvailableSocialTypes() = 0;
  virtual std::optional<SocialType> GetCurrentSocialType() = 0;
  virtual async::Task<bool> Auth(SocialType typeOfSocial) = 0;
  virtual void ExitAll() = 0;
  virtual std::shared_ptr<ISocialClient> GetCurrentClient() = 0;
  virtual bool IsAuthenticated() = 0;
  virtual std::shared_ptr<IdentityProviderBase> Identity() = 0;
};

inline constexpr std::string_view SavedAuthTypeKey = "saved_auth_type";

// The shipped mode's games-platform client: no server token.
class GooglePlayProviderSocialClient final : public ISocialClient {
 public:
  static constexpr std::string_view LOG_PREFIX = "[GooglePlayProviderSocialClient]";
  GooglePlayProviderSocialClient(std::shared_ptr<sdk::IGamesPlatform> platform, EngineLog& log);
  bool IsConnected() override;
  void Auth(std::function<void(SocialAuthResult)> callback) override;
  // Signs the player out of the games platform.
  void Disconnect() override;
  std::string GetUserName() override;
  async::Task<std::string> GetToken() override { return async::FromResult(std::string()); }
  SocialType SocialNetworkName() const override { return SocialType::GoogleMobile; }
  void Refresh() override;
  std::string_view ClientName() const override { return "GooglePlayProviderSocialClient"; }

 private:
  void Warn(std::string_view what, const std::exception& error);
  std::shared_ptr<sdk::IGamesPlatform> platform_;
  EngineLog& log_;
};

class ProviderSocialManager final : public ISocialManager {
 public:
  static constexpr std::string_view PLAYER_PREFS_AUTH_TYPE = SavedAuthTypeKey;
  ProviderSocialManager(IdentityServices services, AccountConfig config, RuntimePlatform platform,
                        std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform);
  std::vector<SocialType> GetAvailableSocialTypes() override;
  std::optional<SocialType> GetCurrentSocialType() override;
  async::Task<bool> Auth(SocialType typeOfSocial) override;
  void ExitAll() override;
  std::shared_ptr<ISocialClient> GetCurrentClient() override { return currentClient_; }
  bool IsAuthenticated() override { return currentClient_ && currentClient_->IsConnected(); }
  std::shared_ptr<IdentityProviderBase> Identity() override { return identity_; }

 private:
  IdentityServices services_;
  RuntimePlatform platform_;
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform_;
  std::shared_ptr<ISocialClient> currentClient_;
  std::shared_ptr<ProviderIdentity> identity_;
};

class EditorSocialManager final : public ISocialManager {
 public:
  EditorSocialManager(IdentityServices services, AccountConfig config);
  std::vector<SocialType> GetAvailableSocialTypes() override { return {SocialType::None}; }
  std::optional<SocialType> GetCurrentSocialType() override { return SocialType::None; }
  async::Task<bool> Auth(SocialType) override { return async::FromResult(true); }
  void ExitAll() override {}
  std::shared_ptr<ISocialClient> GetCurrentClient() override { return nullptr; }
  bool IsAuthenticated() override { return true; }
  std::shared_ptr<IdentityProviderBase> Identity() override { return identity_; }

 private:
  std::shared_ptr<EditorIdentity> identity_;
};

// The network mode's device "network": the device id is the credential.
class DeviceSocialClient final : public ISocialClient {
 public:
  explicit DeviceSocialClient(std::string deviceId) : deviceId_(std::move(deviceId)) {}
  bool IsConnected() override { return true; }
  void Auth(std::function<void(SocialAuthResult)> callback) override { callback(SocialAuthResult::Success); }
  void Disconnect() override {}
  std::string GetUserName() override { return deviceId_; }
  async::Task<std::string> GetToken() override { return async::FromResult(std::string(deviceId_)); }
  SocialType SocialNetworkName() const override { return SocialType::None; }
  void Refresh() override {}
  std::string_view ClientName() const override { return "DeviceSocialClient"; }

 private:
  std::string deviceId_;
};

// The network mode's games-platform client: its credential is a one-time server-side code.
class GooglePlayNetworkSocialClient final : public ISocialClient {
 public:
  GooglePlayNetworkSocialClient(std::shared_ptr<sdk::IGamesPlatform> platform, EngineLog& log);
  bool IsConnected() override { return platform_->IsSignedIn(); }
  void Auth(std::function<void(SocialAuthResult)> callback) override { Auth(std::move(callback), false); }
  void Auth(std::function<void(SocialAuthResult)> callback, bool silence);
  // Signs the player out of the games platform.
  void Disconnect() override;
  std::string GetUserName() override { return platform_->DisplayName(); }
  async::Task<std::string> GetToken() override;
  SocialType SocialNetworkName() const override { return SocialType::GoogleMobile; }
  void Refresh() override;
  std::string_view ClientName() const override { return "GooglePlayNetworkSocialClient"; }

 private:
  std::shared_ptr<sdk::IGamesPlatform> platform_;
  EngineLog& log_;
};

class SocialsManager final : public ISocialManager, public contract::IIdentitySource {
 public:
  static constexpr std::string_view PlayerPrefsAuthName = SavedAuthTypeKey;
  SocialsManager(IdentityServices services, AccountConfig config, RuntimePlatform platform,
                 std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform, IdentityDelay delay = {});
  std::vector<SocialType> GetAvailableSocialTypes() override;
  std::optional<SocialType> GetCurrentSocialType() override;
  async::Task<bool> Auth(SocialType type) override;
  void ExitAll() override;
  std::shared_ptr<ISocialClient> GetCurrentClient() override { return currentClient_; }
  bool IsAuthenticated() override { return currentClient_ && currentClient_->IsConnected(); }
  std::shared_ptr<IdentityProviderBase> Identity() override { return identity_; }
  std::shared_ptr<contract::IServerIdentity> Identity() const override { return identity_; }

  std::shared_ptr<ISocialClient> GetSocialClientBySocialType(SocialType type);

 private:
  void SetupIdentity(SocialType type);
  // The types this manager's client factory makes.
  static bool CanMake(SocialType type) { return type == SocialType::None || type == SocialType::GoogleMobile; }

  std::shared_ptr<ISocialClient> currentClient_;
  bool authInProgress_ = false;
  IdentityServices services_;
  AccountConfig config_;
  RuntimePlatform platform_;
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform_;
  IdentityDelay delay_;
  std::shared_ptr<IdentityProviderBase> identity_;
  std::map<SocialType, std::shared_ptr<ISocialClient>> clients_;
};

}  // namespace cairn::auth
