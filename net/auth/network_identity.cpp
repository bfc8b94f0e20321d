#include "net/auth/network_identity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "core/commands/command_data.h"
#include "core/logic/commands_history_module.h"
#include "net/auth/module_data.h"
#include "net/auth/account_json.h"
#include "net/session/session_stream.h"
#include "serialization/core/composite_resolver_serializer.h"

namespace cairn::auth {
namespace {

// Now in 100-nanosecond units since the start of year 1 (UTC), the service's cache breaker.
std::string UtcTicks() {
  constexpr int64_t UnixEpochTicks = 621355968000000000;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(UnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10);
}

void Mask(std::string& text, std::string_view secret) {
  if (secret.empty()) return;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) text.replace(at, secret.size(), "***");
}

}  // namespace

NetworkIdentityProviderBase::NetworkIdentityProviderBase(IdentityServices services, AccountConfig config,
                                                         IdentityDelay delay)
    : IdentityProviderBase(services, std::move(config)), delay_(std::move(delay)) {}

std::string NetworkIdentityProviderBase::LoggableText(std::string_view text, std::string_view alsoMask) const {
  std::string out(text);
  Mask(out, Config().DeviceUniqueIdentifier);
  if (CachedToken()) Mask(out, *CachedToken());
  Mask(out, Config().Secrets.ClientSecret);
  Mask(out, Config().Secrets.MobileClientSecret);
  Mask(out, Config().Secrets.IntrospectionSecret);
  Mask(out, alsoMask);
  if (out.size() > LoggedReplyLimit) out = out.substr(0, LoggedReplyLimit) + "...";
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return out;
}

bool NetworkIdentityProviderBase::CheckCorrect(const HttpReply& reply) const {
  if (reply.Status == 200) return true;
  LogError(StatusName(reply.Status) + " " + LoggableText(reply.Body));
  return false;
}

async::Task<bool> NetworkIdentityProviderBase::OnAfterAuth(IStatusHolder& statusHolder) {
  try {
    int attempts = 0;
    while (!CachedToken()) {
      statusHolder.SetStatus("Get sever token...");
      co_await GetServerToken();
      // Without a way to pause, a refused token would spin the main thread: the caller's own
      // retry (with its pause) takes over instead.
      if (!delay_) {
        if (!CachedToken()) throw std::runtime_error("no server token");
        break;
      }
      co_await delay_(std::chrono::milliseconds(std::min(attempts * 250, 1500)));
      ++attempts;
    }
    statusHolder.SetStatus("Executing cached commands...");
    co_await UploadCachedCommands();
    statusHolder.SetStatus("Get nickname...");
    co_await GetNickName();
    statusHolder.SetStatus("Get ab test configuration...");
    co_await GetAbTestConfiguration();
    ReportAbHistory();
    co_return true;
  } catch (const std::exception& error) {
    LogError("Failed to initialize identity " + LoggableText(error.what()));
  }
  co_return false;
}

std::string NetworkIdentityProviderBase::ModuleDataText(std::string_view typeName) {
  const HttpReply reply = Http().Get(Config().GetModuleInfoUrl(typeName));
  if (!reply.IsSuccess()) {
    throw std::runtime_error("the module state request for " + std::string(typeName) + " gave " + StatusName(reply.Status));
  }
  return reply.Body;
}

async::Task<void> NetworkIdentityProviderBase::UploadCachedCommands() {
  const auto& path = Config().CachedCommandsQueuePath;
  if (path.empty() || !std::filesystem::exists(path)) co_return;
  try {
    const SerializerBase& serializer = CompositeResolverSerializer::Instance();
    const auto read = [&serializer](std::span<const std::byte> bytes) { return serializer.Deserialize<CommandData>(bytes); };
    const auto commands = SessionStream::ReadFromFile<CommandData>(path, read, *Services().Log);
    if (!commands || commands->empty()) co_return;
    Log("Gettting last command data");
    const CommandsHistoryData last = co_await GetModuleData<CommandsHistoryData>();
    const auto match = std::find_if(commands->begin(), commands->end(), [&last](const CommandData& command) {
      return command.CommandNumber == last.LastCommandId && command.Time == last.LastCommandTimeStamp.Value;
    });
    if (match == commands->end() || match + 1 == commands->end()) {
      Log("All command in last session are executed, not need to sync");
      co_return;
    }
    const std::vector<CommandData> unsent(match, commands->end());
    const Bytes body = serializer.Serialize(unsent);
    Log("Sending cached commands count:" + std::to_string(unsent.size() - 1) + " byteLength:" + std::to_string(body.size()));
    const HttpReply reply = Http().Post(Config().ExecuteCachedCommandsUrl(),
                                        std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), {});
    if (reply.IsSuccess()) Log("Succcess execute cached commands");
    else LogError("Something wrong when execute cached commands, by response code " + StatusName(reply.Status));
  } catch (const std::exception& error) {
    LogError("Something wrong when execute cached commands, eception" + LoggableText(error.what()));
  }
}

async::Task<std::string> NetworkIdentityProviderBase::GetNickName() {
  if (!CachedNickName() || CachedNickName()->empty()) {
    std::string nickName;
    try {
      const HttpReply reply = Http().Get(Config().IdentityUrl + "/NickName/Get?r=" + UtcTicks());
      if (CheckCorrect(reply)) nickName = reply.Body;
    } catch (const std::exception& error) {
      LogError("Failed to get nickname " + LoggableText(error.what()));
    }
    SetCachedNickName(nickName);
  }
  co_return *CachedNickName();
}

async::Task<bool> NetworkIdentityProviderBase::SetNickName(std::string nickName) {
  try {
    const HttpReply reply = Http().Post(Config().IdentityUrl + "/NickName/Set/?nickname=" + PercentEncode(nickName), {}, {});
    if (!CheckCorrect(reply)) co_return false;
  } catch (const std::exception& error) {
    LogError("Failed to set nickname " + LoggableText(error.what()));
    co_return false;
  }
  SetCachedNickName(nickName);
  co_return true;
}

async::Task<std::vector<std::string>> NetworkIdentityProviderBase::GetUniqueNickNames(std::string sample) {
  try {
    const HttpReply reply =
        Http().Get(Config().IdentityUrl + "/NickName/GetUniqueNicknames/?nickname=" + PercentEncode(sample));
    if (CheckCorrect(reply)) co_return ParseStringArray(reply.Body);
  } catch (const std::exception& error) {
    LogError("Failed to get unique nicknames " + LoggableText(error.what()));
  }
  co_return std::vector<std::string>{};
}

async::Task<std::shared_ptr<AbTestConfiguration>> NetworkIdentityProviderBase::GetAbTestConfiguration() {
  if (ab_) co_return ab_;
  try {
    const HttpReply reply = Http().Get(Config().AbTestConfigurationUrl() + "?version=" + PercentEncode(Config().GameVersion));
    if (!reply.IsSuccess()) co_return nullptr;
    Log("Get AB config " + LoggableText(reply.Body));
    const AbTestValues values = ParseAbTestValues(reply.Body);
    ab_ = std::make_shared<AbTestConfiguration>(AbTestConfiguration{values.Bundle, values.Definition});
    co_return ab_;
  } catch (const std::exception& error) {
    LogError("Failed to get ab test configuration " + LoggableText(error.what()));
  }
  co_return nullptr;
}

void NetworkIdentityProviderBase::ReportAbHistory() {
  try {
    HttpClient client;
    client.SetBearer(CachedToken().value_or(std::string()));
    const HttpReply reply = client.Get(Config().AbTestHistoryUrl());
    if (!reply.IsSuccess()) return;
    AbTestHistoryValues values = ParseAbTestHistory(reply.Body);
    Services().Events->PushEvent(OnLoadAbEvent{AbTestHistory{std::move(values.History), std::move(values.Current)}});
  } catch (const std::exception& error) {
    LogError("Failed to get ab test history " + LoggableText(error.what()));
  }
}

async::Task<bool> NetworkIdentityProviderBase::SendAnalyticProviderUserId(std::string key, std::string userId) {
  try {
    const HttpReply reply = Http().Post(Config().IdentityUrl + "/Analytics/CreateMarker/?AnalyticProvider=" +
                                            PercentEncode(key) + "&Id=" + PercentEncode(userId),
                                        {}, {});
    co_return CheckCorrect(reply);
  } catch (const std::exception& error) {
    LogError("Failed to send analytic marker " + LoggableText(error.what()));
  }
  co_return false;
}

async::Task<std::string> NetworkIdentityProviderBase::GetUID() {
  if (cachedUid_.empty()) cachedUid_ = ResolveUid();
  co_return cachedUid_;
}

std::string NetworkIdentityProviderBase::ResolveUid() {
  if (!Config().IntrospectionEnabled) {
    LogError("can not get uid : token introspection is off");
    return {};
  }
  try {
    const HttpReply reply = uidHttpClient_.PostForm(
        Config().IntrospectClientUrl(),
        {{"client_id", "api"}, {"client_secret", Config().Secrets.IntrospectionSecret}, {"token", CachedToken().value_or("")}});
    if (!reply.IsSuccess()) {
      LogError("can not get uid : " + StatusName(reply.Status));
      return {};
    }
    if (auto subject = ParseIntrospectionSubject(reply.Body)) return *subject;
    LogError("can not get uid : the reply has no sub claim");
  } catch (const std::exception& error) {
    LogError("can not get uid : " + LoggableText(error.what()));
  }
  return {};
}

void NetworkIdentityProviderBase::OnDispose() { uidHttpClient_.Dispose(); }

async::Task<Nullable<std::string>> ByDeviceIdentityProvider::GetRequestTokenFromServerTask() {
  // Called on the main thread already (the start-up chain and the connect loop's resolver).
  HttpClient http;
  const AccountConfig& config = Config();
  Log("Send registration " + config.RegisterUrlDevice());
  HttpReply registration;
  try {
    const nlohmann::json body{{"DeviceId", config.DeviceUniqueIdentifier}};
    registration = http.Post(config.RegisterUrlDevice(), body.dump(), "application/json");
  } catch (const std::exception& error) {
    LogError("Failed to Registartion " + LoggableText(error.what()));
    co_return std::nullopt;
  }
  // The service answers 400 for a device it already knows.
  if (!registration.IsSuccess() && registration.Status != 400) {
    LogError("Failed to Registartion " + StatusName(registration.Status) + " " + LoggableText(registration.Body));
    co_return std::nullopt;
  }
  Log("Registraion done " + StatusName(registration.Status) + " " + (registration.IsSuccess() ? "True" : "False"));
  Log("Start by device id");

  const HttpReply discovery = http.Get(config.AuthServerUrlDevice() + "/.well-known/openid-configuration");
  std::string tokenEndpoint;
  try {
    if (!discovery.IsSuccess()) throw std::invalid_argument("Discovery failed: " + StatusName(discovery.Status));
    tokenEndpoint = ParseDiscoveryTokenEndpoint(discovery.Body);
  } catch (const std::invalid_argument& error) {
    LogError(error.what());
    co_return std::nullopt;
  }

  const HttpReply tokenReply = http.PostForm(tokenEndpoint, {{"grant_type", std::string(AccountConfig::DeviceGrantType)},
                                                            {"client_id", std::string(AccountConfig::DeviceClientId)},
                                                            {"client_secret", config.Secrets.ClientSecret},
                                                            {"scopes", config.Scope},
                                                            {"deviceid", config.DeviceUniqueIdentifier}});
  TokenReply token;
  try {
    token = ParseTokenReply(tokenReply.Body);
  } catch (const std::invalid_argument& error) {
    LogError(std::string(error.what()) + " " + StatusName(tokenReply.Status));
    co_return std::nullopt;
  }
  if (!tokenReply.IsSuccess() || token.Error) {
    LogError(token.Error ? LoggableText(*token.Error) : StatusName(tokenReply.Status));
    if (token.Error == NonRegisteredErrorStr) {
      Log("User not registered " + LoggableText(tokenReply.Body, token.AccessToken.value_or("")));
      co_return std::nullopt;
    }
  }
  co_return token.AccessToken;
}

BySocialNetwork::BySocialNetwork(std::shared_ptr<ISocialClient> socialClient, IdentityServices services,
                                 AccountConfig config, IdentityDelay delay)
    : NetworkIdentityProviderBase(services, std::move(config), std::move(delay)), socialClient_(std::move(socialClient)) {}

async::Task<Nullable<std::string>> BySocialNetwork::GetRequestTokenFromServerTask() {
  HttpClient http;
  const std::string first = co_await socialClient_->GetToken();
  if (first.empty()) throw std::runtime_error("social token is null");
  const std::string credential = co_await socialClient_->GetToken();
  Log("Social token from " + std::string(socialClient_->ClientName()));
  const AccountConfig& config = Config();
  http.SetTimeout(ExchangeTimeout);
  const HttpReply reply = http.PostForm(config.AuthServerUrlSocial(), {{"grant_type", "external"},
                                                                       {"client_id", "mobile_client"},
                                                                       {"client_secret", config.Secrets.MobileClientSecret},
                                                                       {"scopes", config.Scope},
                                                                       {"provider", SocialTypeName(socialClient_->SocialNetworkName())},
                                                                       {"token", credential}});
  if (reply.Status == 200) {
    const auto members = ParseStringObject(reply.Body);
    const auto found = members.find("access_token");
    if (found == members.end()) throw std::runtime_error("The token reply has no access_token.");
    co_return found->second;
  }
  if (reply.Status == 401) {
    socialClient_->Refresh();
    LogError("Unauthorised received trying refresh social token: " + LoggableText(reply.Reason, credential));
    co_return std::nullopt;
  }
  LogError("Failed get token " + StatusName(reply.Status));
  LogError(LoggableText(reply.Body, credential));
  co_return std::nullopt;
}

}  // namespace cairn::auth
