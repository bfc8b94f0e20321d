#pragma once
// The one holder of the server token for the game-server connection. Before each connect the
// network manager asks it for a payload resolver, which fills the connect payload with the
// token and the client's identity; the request place holder stamps the same token on every
// outgoing request; when the server refuses the token the manager drops it, and the next
// connect fetches a new one through the identity provider.
//
// The token is one value for the whole process, shared by every instance (the container makes
// a new resolver wherever one is needed), read by the send path while the connect loop writes
// it: it is kept behind a lock, and a request sent while it is replaced carries the old or the
// new value, whole.
//
// The token travels in the clear, in the connect payload and in every request: the protocol
// has no encryption of its own.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "net/contract/network_contract.h"
#include "net/rpc/handlers.h"
#include "net/rpc/payload_resolver.h"
#include "net/rpc/serializer.h"

namespace cairn::contract {

// The signed-in player's identity as the connection needs it.
class IServerIdentity {
 public:
  virtual ~IServerIdentity() = default;
  // The server token: its cached copy, or the result of a token flow; empty or nothing when
  // the flow gave none. Fails when the flow failed.
  virtual async::Task<Nullable<std::string>> GetServerToken() = 0;
  // Forgets the cached copy, so the next GetServerToken runs a flow again.
  virtual void DropCachedToken() = 0;
};

// The sign-in manager: its identity is read at every use, so one made by a later sign-in is
// picked up.
class IIdentitySource {
 public:
  virtual ~IIdentitySource() = default;
  virtual std::shared_ptr<IServerIdentity> Identity() const = 0;
};

// What the connect payload is made of, from the client configuration, read at every connect.
class IConnectConfig {
 public:
  virtual ~IConnectConfig() = default;
  virtual std::string GameName() const = 0;
  virtual Nullable<Version> GameVersion() const = 0;
  // The definitions version in use, after any A/B override.
  virtual int32_t DefinitionsVersion() const = 0;
  virtual std::string DeviceUniqueIdentifier() const = 0;
  virtual async::CancellationToken GlobalCancellationToken() const = 0;
};

class CairnPayloadResolver {
 public:
  // Waits delay, failing at once with OperationCanceledError when the token fires.
  using DelayFunction = std::function<async::Task<void>(std::chrono::milliseconds, async::CancellationToken)>;

  CairnPayloadResolver(std::shared_ptr<IIdentitySource> identitySource, std::shared_ptr<IConnectConfig> config,
                       std::shared_ptr<const rpc::BaseSerializer> serializer, DelayFunction delay);
  virtual ~CairnPayloadResolver() = default;

  // The cached token; nothing when none is held. A new resolver (each start's) holds none.
  static Nullable<std::string> GetToken();

  // Forgets the token here and in the identity provider.
  virtual void DropCachedToken();
  // A resolver of the connect payload. Without a cached token it asks the identity for one,
  // and again once a second while it is empty; global cancellation ends that with
  // OperationCanceledError and caches nothing (an empty token is never cached nor sent).
  // withCommands does not change the result.
  virtual async::Task<std::shared_ptr<rpc::IPayloadResolver>> GetResolver(bool withCommands);

  // The payload as a connect would send it now.
  static PlayerConnectRequest MakePayload(const IConnectConfig& config);

 private:
  static void SetToken(Nullable<std::string> token);

  const std::shared_ptr<IIdentitySource> identitySource_;
  const std::shared_ptr<IConnectConfig> config_;
  const std::shared_ptr<const rpc::BaseSerializer> serializer_;
  const DelayFunction delay_;
};

// Stamps the cached server token on every outgoing request; no token leaves the field absent.
class CairnRequestPlaceHolder final : public rpc::IRequestPlaceHolder<Request> {
 public:
  void Fill(Request& request, const rpc::OperationRef&) override { request.AuthorizationToken = CairnPayloadResolver::GetToken(); }
};

}  // namespace cairn::contract
