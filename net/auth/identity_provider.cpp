#include "net/auth/identity_provider.h"

#include <charconv>
#include <stdexcept>

namespace cairn::auth {

int32_t AbTestConfiguration::DefinitionVersion() const {
  if (!Definition) throw std::invalid_argument("The A/B definition is missing.");
  const std::string_view text = *Definition;
  const auto first = text.find('.');
  if (first == std::string_view::npos) throw std::invalid_argument("The A/B definition has no version field.");
  const auto rest = text.substr(first + 1);
  const auto field = rest.substr(0, rest.find('.'));
  int32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size())
    throw std::invalid_argument("The A/B definition's version is not a decimal number.");
  return value;
}

void IdentityProviderBase::Dispose() {
  Http().Dispose();
  OnDispose();
}

void IdentityProviderBase::SetCachedNickName(const std::string& nickName) {
  cachedNickName_ = nickName;
  services_.Events->PushEvent(UpdateCachedNicknameEvent{nickName});
  services_.Log->Log("update nickname " + nickName);
}

async::Task<bool> IdentityProviderBase::OnAfterAuth(IStatusHolder&) { return async::FromResult(true); }

HttpClient& IdentityProviderBase::Http() {
  if (!httpClient_) httpClient_ = std::make_unique<HttpClient>();
  return *httpClient_;
}

async::Task<Nullable<std::string>> IdentityProviderBase::GetServerToken() {
  if (CachedToken()) co_return CachedToken();
  Nullable<std::string> token = co_await GetToken();
  SetCachedToken(std::move(token));
  Http().SetBearer(CachedToken().value_or(std::string()));
  co_return CachedToken();
}

void ProviderIdentity::Initialize() { static_cast<void>(GetNickName()); }

async::Task<Nullable<std::string>> ProviderIdentity::GetToken() { return async::FromResult(Nullable<std::string>("")); }

async::Task<std::string> ProviderIdentity::GetUID() { return async::FromResult(Config().DeviceUniqueIdentifier); }

async::Task<std::string> ProviderIdentity::GetNickName() {
  SetCachedNickName(Services().Prefs->GetString(PLAYER_PREFS_NICKNAME, ""));
  return async::FromResult(*CachedNickName());
}

async::Task<bool> ProviderIdentity::SetNickName(std::string nickName) {
  Services().Prefs->SetString(PLAYER_PREFS_NICKNAME, nickName);
  SetCachedNickName(nickName);
  return async::FromResult(true);
}

async::Task<std::vector<std::string>> ProviderIdentity::GetUniqueNickNames(std::string sample) {
  return async::FromResult(std::vector<std::string>{sample + "1", sample + "2", sample + "3"});
}

async::Task<std::shared_ptr<AbTestConfiguration>> ProviderIdentity::GetAbTestConfiguration() {
  return async::FromResult(std::shared_ptr<AbTestConfiguration>());
}

async::Task<bool> ProviderIdentity::SendAnalyticProviderUserId(std::string, std::string) {
  return async::FromResult(true);
}

async::Task<Nullable<std::string>> EditorIdentity::GetToken() {
  Log("Get token editor");
  return async::FromResult(Nullable<std::string>(""));
}

GivenTokenIdentity::GivenTokenIdentity(IdentityServices services, AccountConfig config)
    : ProviderIdentity(services, std::move(config)) {}

async::Task<Nullable<std::string>> GivenTokenIdentity::GetToken() {
  return async::FromResult(Nullable<std::string>(Config().ServerToken));
}

async::Task<std::string> EditorIdentity::GetUID() { return async::FromResult(std::string("editor_uid")); }

async::Task<bool> EditorIdentity::SendAnalyticProviderUserId(std::string key, std::string userId) {
  Log("send analytic provider " + key + " user id " + userId);
  return async::FromResult(true);
}

}  // namespace cairn::auth
