#include "net/contract/cairn_payload_resolver.h"

#include <mutex>

namespace cairn::contract {
namespace {

std::mutex& TokenMutex() {
  static std::mutex mutex;
  return mutex;
}
Nullable<std::string>& TokenSlot() {
  static Nullable<std::string> token;
  return token;
}

}  // namespace

CairnPayloadResolver::CairnPayloadResolver(std::shared_ptr<IIdentitySource> identitySource,
                                           std::shared_ptr<IConnectConfig> config,
                                           std::shared_ptr<const rpc::BaseSerializer> serializer, DelayFunction delay)
    : identitySource_(std::move(identitySource)),
      config_(std::move(config)),
      serializer_(std::move(serializer)),
      delay_(std::move(delay)) {
  // The slot outlives the start that filled it (a sign-out's in-process reload, another game in
  // the process): a token an earlier start was given is not this start's, and a first connect
  // with it is refused as an invalid token.
  SetToken(std::nullopt);
}

Nullable<std::string> CairnPayloadResolver::GetToken() {
  std::lock_guard lock(TokenMutex());
  return TokenSlot();
}

void CairnPayloadResolver::SetToken(Nullable<std::string> token) {
  std::lock_guard lock(TokenMutex());
  TokenSlot() = std::move(token);
}

void CairnPayloadResolver::DropCachedToken() {
  SetToken(std::nullopt);
  if (auto identity = identitySource_->Identity()) identity->DropCachedToken();
}

PlayerConnectRequest CairnPayloadResolver::MakePayload(const IConnectConfig& config) {
  PlayerConnectRequest p;
  p.AuthorizationToken = GetToken();
  p.ApplicationId = config.GameName();
  p.ClientVersion = config.GameVersion();
  p.ConfigsVersion = config.DefinitionsVersion();
  p.DeviceId = config.DeviceUniqueIdentifier();
  return p;
}

async::Task<std::shared_ptr<rpc::IPayloadResolver>> CairnPayloadResolver::GetResolver(bool) {
  if (!GetToken()) {
    const async::CancellationToken global = config_->GlobalCancellationToken();
    Nullable<std::string> token = co_await identitySource_->Identity()->GetServerToken();
    while (!token || token->empty()) {
      // Cancelled while no token came: fail, rather than connect with an empty one.
      global.ThrowIfCancellationRequested();
      token = co_await identitySource_->Identity()->GetServerToken();
      co_await delay_(std::chrono::milliseconds(1000), global);
    }
    SetToken(std::move(token));
  }
  co_return std::make_shared<rpc::PayloadResolverOf<PlayerConnectRequest>>([config = config_] { return MakePayload(*config); },
                                                                           serializer_);
}

}  // namespace cairn::contract
