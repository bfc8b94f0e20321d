#pragma once
// Who the player is: the server token, the user id and nickname, nickname suggestions, the A/B
// test configuration and the analytics user-id link. Exactly one provider is live at a time,
// owned by the sign-in manager. ProviderIdentity and EditorIdentity need no server; the
// network mode's providers (network_identity.h) talk to the account service.
//
// Every operation runs on the main thread and never raises, apart from the token fetch, whose
// failure reaches the caller of GetServerToken. Tokens and secrets are never logged.

#include <cstdint>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/client_event_bridge.h"
#include "core/events/event.h"
#include "core/records/value_types.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "engine/prefs/player_prefs.h"
#include "net/auth/account_config.h"
#include "net/auth/http_client.h"
#include "net/contract/cairn_payload_resolver.h"

namespace cairn::auth {

// The start-up status sink: the text shown on the loading screen.
class IStatusHolder {
 public:
  virtual ~IStatusHolder() = default;
  virtual void SetStatus(const std::string& status) = 0;
};

struct AbTestConfiguration {
  Nullable<std::string> Bundle;
  Nullable<std::string> Definition;
  // The second dot-separated field of Definition; std::invalid_argument when there is none or it
  // is not a decimal 32-bit integer.
  int32_t DefinitionVersion() const;
};

struct UpdateCachedNicknameEvent {
  std::string NewNickName;
  CAIRN_EVENT(UpdateCachedNicknameEvent, "Networking.Auth");
};

struct ChangeNickNameEvent {
  std::string NewNickName;
  CAIRN_EVENT(ChangeNickNameEvent, "Networking.Auth");
};

// What a provider needs of the client; all outlive it.
struct IdentityServices {
  IClientEventBridge* Events = nullptr;
  EngineLog* Log = nullptr;
  engine::PlayerPrefs* Prefs = nullptr;
};

class IdentityProviderBase : public contract::IServerIdentity {
 public:
  IdentityProviderBase(IdentityServices services, AccountConfig config)
      : services_(services), config_(std::move(config)) {}
  ~IdentityProviderBase() override = default;
  IdentityProviderBase(const IdentityProviderBase&) = delete;
  IdentityProviderBase& operator=(const IdentityProviderBase&) = delete;

  // Releases the shared HTTP client (made now if it never was), then OnDispose.
  virtual void Dispose();
  virtual const Nullable<std::string>& CachedNickName() const { return cachedNickName_; }
  // Stores the nickname and pushes UpdateCachedNicknameEvent with it.
  virtual void SetCachedNickName(const std::string& nickName);
  virtual void Initialize() = 0;
  virtual async::Task<bool> OnAfterAuth(IStatusHolder& statusHolder);
  virtual async::Task<Nullable<std::string>> GetToken() = 0;
  virtual async::Task<std::string> GetNickName() = 0;
  virtual async::Task<bool> SetNickName(std::string nickName) = 0;
  virtual async::Task<std::vector<std::string>> GetUniqueNickNames(std::string sampleNickName) = 0;
  virtual async::Task<std::shared_ptr<AbTestConfiguration>> GetAbTestConfiguration() = 0;
  virtual async::Task<bool> SendAnalyticProviderUserId(std::string analyticProviderNameKey, std::string userId) = 0;
  virtual const Nullable<std::string>& CachedToken() const { return cachedToken_; }
  virtual void SetCachedToken(Nullable<std::string> token) { cachedToken_ = std::move(token); }
  virtual async::Task<std::string> GetUID() = 0;
  virtual void OnDispose() {}

  HttpClient& Http();
  void DropToken() { SetCachedToken(std::nullopt); }
  // The cached token, or a fetched one, which then also goes on the shared client as bearer.
  async::Task<Nullable<std::string>> GetServerToken() override;
  void DropCachedToken() override { DropToken(); }

 protected:
  const AccountConfig& Config() const { return config_; }
  const IdentityServices& Services() const { return services_; }
  void Log(std::string_view line) const { services_.Log->Log(line); }
  void LogError(std::string_view line) const { services_.Log->LogError(line); }

 private:
  IdentityServices services_;
  AccountConfig config_;
  std::unique_ptr<HttpClient> httpClient_;
  Nullable<std::string> cachedNickName_;
  Nullable<std::string> cachedToken_;
};

// The server-less provider: the nickname in the player preferences, no token.
class ProviderIdentity : public IdentityProviderBase {
 public:
  static constexpr std::string_view PLAYER_PREFS_NICKNAME = "PlayerNickName";
  using IdentityProviderBase::IdentityProviderBase;

  void Initialize() override;
  async::Task<Nullable<std::string>> GetToken() override;
  async::Task<std::string> GetUID() override;
  async::Task<std::string> GetNickName() override;
  async::Task<bool> SetNickName(std::string nickName) override;
  async::Task<std::vector<std::string>> GetUniqueNickNames(std::string sampleNickName) override;
  async::Task<std::shared_ptr<AbTestConfiguration>> GetAbTestConfiguration() override;
  async::Task<bool> SendAnalyticProviderUserId(std::string analyticProviderNameKey, std::string userId) override;
};

// The local mode's provider: as ProviderIdentity, with a fixed user id.
class EditorIdentity final : public ProviderIdentity {
 public:
  static constexpr std::string_view PlayerPrefsName = "PlayerNickName";
  using ProviderIdentity::ProviderIdentity;

  async::Task<Nullable<std::string>> GetToken() override;
  async::Task<std::string> GetUID() override;
  async::Task<bool> SendAnalyticProviderUserId(std::string analyticProviderNameKey, std::string userId) override;
};

// A server token given as it stands, with nothing to sign in at: as ProviderIdentity otherwise.
// The token cannot be replaced, so when the server refuses it (DropCachedToken) it stays, and
// Refused tells so; the caller ends what waits for another.
class GivenTokenIdentity final : public ProviderIdentity {
 public:
  GivenTokenIdentity(IdentityServices services, AccountConfig config);

  async::Task<Nullable<std::string>> GetToken() override;
  async::Task<Nullable<std::string>> GetServerToken() override { return GetToken(); }
  void DropCachedToken() override { refused_.store(true); }
  bool Refused() const noexcept { return refused_.load(); }

 private:
  std::atomic<bool> refused_{false};
};

}  // namespace cairn::auth
