#pragma once
// The network mode's identity providers: the account service's authorisation server issues the
// server token (by device id, or for a social network's credential) and its identity service
// keeps the player's nickname, A/B test group and analytics markers.
//
// Exchanges block the main thread for at most the HTTP client's time-out each. Logged texts are
// short: replies are clipped, and the device id, the token and the secrets are masked out.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/auth/identity_provider.h"
#include "net/auth/social_client.h"

namespace cairn::auth {

// A pause before another token attempt; completes at once when absent.
using IdentityDelay = std::function<async::Task<void>(std::chrono::milliseconds)>;

struct AbTestHistory {
  std::vector<std::string> history;
  Nullable<std::string> current;
};

class NetworkIdentityProviderBase : public IdentityProviderBase {
 public:
  struct OnLoadAbEvent {
    AbTestHistory History;
    CAIRN_EVENT(OnLoadAbEvent, "Networking.Auth.Network", NetworkIdentityProviderBase);
  };

  // The longest text of a reply that goes into a log line.
  static constexpr std::size_t LoggedReplyLimit = 160;

  NetworkIdentityProviderBase(IdentityServices services, AccountConfig config, IdentityDelay delay = {});

  void Initialize() override {}
  async::Task<bool> OnAfterAuth(IStatusHolder& statusHolder) override;
  async::Task<Nullable<std::string>> GetToken() override { return GetRequestTokenFromServerTask(); }
  async::Task<std::string> GetNickName() override;
  async::Task<bool> SetNickName(std::string nickName) override;
  async::Task<std::vector<std::string>> GetUniqueNickNames(std::string sampleNickName) override;
  async::Task<std::shared_ptr<AbTestConfiguration>> GetAbTestConfiguration() override;
  async::Task<bool> SendAnalyticProviderUserId(std::string analyticProviderNameKey, std::string userId) override;
  async::Task<std::string> GetUID() override;
  void OnDispose() override;
  virtual async::Task<Nullable<std::string>> GetRequestTokenFromServerTask() = 0;

  // One module record of the signed-in player as the identity service holds it: the first
  // element of its reply to "<identity>/PlayerInfo/State?modules=<the record's short name>", a
  // JSON array of records in the game's JSON form (members by field name, no "$type" needed).
  // Sent with the identity's HTTP client. Fails on a reply that is no success, on a text that is
  // no such array, and on an empty array. Defined in net/auth/module_data.h.
  template <class T>
  async::Task<T> GetModuleData();

 protected:
  // text clipped to LoggedReplyLimit, with the device id, the cached token and every secret
  // replaced by "***", and line breaks as spaces.
  std::string LoggableText(std::string_view text, std::string_view alsoMask = {}) const;

 private:
  bool CheckCorrect(const HttpReply& reply) const;
  // The text of a success reply to the module state request for the record named typeName.
  std::string ModuleDataText(std::string_view typeName);
  async::Task<void> UploadCachedCommands();
  void ReportAbHistory();
  std::string ResolveUid();

  HttpClient uidHttpClient_;
  std::shared_ptr<AbTestConfiguration> ab_;
  std::string cachedUid_;
  IdentityDelay delay_;
};

// The token for this device's id: registration, discovery, then the device grant.
class ByDeviceIdentityProvider final : public NetworkIdentityProviderBase {
 public:
  static constexpr std::string_view NonRegisteredErrorStr = "invalid_grant";
  using NetworkIdentityProviderBase::NetworkIdentityProviderBase;
  async::Task<Nullable<std::string>> GetRequestTokenFromServerTask() override;
};

// The token for a social network's credential.
class BySocialNetwork final : public NetworkIdentityProviderBase {
 public:
  static constexpr std::chrono::seconds ExchangeTimeout{60};
  BySocialNetwork(std::shared_ptr<ISocialClient> socialClient, IdentityServices services, AccountConfig config,
                  IdentityDelay delay = {});
  async::Task<Nullable<std::string>> GetRequestTokenFromServerTask() override;

 private:
  std::shared_ptr<ISocialClient> socialClient_;
};

}  // namespace cairn::auth
