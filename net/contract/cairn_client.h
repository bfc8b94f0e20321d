#pragma once
// The game's RPC client over the network contract, and the one chain that assembles it in a
// container (the start-up container and the network manager's rebuild both run it):
//
//   1 ParleyClient<Request, Response>   2 Serializer<NetworkSerializer>
//   3 Executor: every executor stamps the server token (CairnRequestPlaceHolder)
//   4 RuntimeModel: the contract's operations
//   5 UseCairnLiteNet: connect attempts 0 and the disconnect time-out on the transport
//   6 Dispatcher<PreGeneratedDispatcher>
//
// The application registers ILoggerFactory and async::Executor (the worker pool) beside it.

#include <cstdint>
#include <functional>
#include <memory>

#include "net/contract/cairn_payload_resolver.h"
#include "net/contract/network_contract.h"
#include "net/contract/network_serializer.h"
#include "net/contract/pre_generated_dispatcher.h"
#include "net/transport/lite_net_builder.h"
#include "net/transport/reliable_udp_client.h"

namespace cairn::contract {

class CairnClient final : public transport::Client<Request, Response> {
 public:
  CairnClient(std::shared_ptr<SessionFactory> sessionFactory, std::shared_ptr<ExecutorFactory> executorFactory,
              std::shared_ptr<Dispatcher> dispatcher, ILoggerFactory& loggerFactory);

  // Logs "Disposing client", then releases the transport.
  void Dispose() override;
};

using CairnClientBuilder = rpc::ClientBuilder<Request, Response>;

// Registers the transport's session factory and CairnClient as the singleton behind CairnClient,
// IClient and ISessionEvents; configure, when given, runs once on the new client.
CairnClientBuilder& UseCairnLiteNet(CairnClientBuilder& builder, std::function<void(CairnClient&)> configure = nullptr);

// The operation table of the contract.
rpc::OperationRuntimeModel ContractRuntimeModel();

struct CairnClientSettings {
  // How long the transport waits for a silent server (and an unanswered connect), in ms.
  uint32_t DisconnectTimeoutMs = 5000;
  // Set when the client must send from a known local end point (the TCP relay accepts only it);
  // the source, when set, is asked instead each time the transport starts.
  std::optional<rpc::IpEndPoint> LocalEndPoint;
  std::function<std::optional<rpc::IpEndPoint>()> LocalEndPointSource{};
};

// The game's client chain on services.
void AddCairnClient(di::ServiceCollection& services, const CairnClientSettings& settings);

}  // namespace cairn::contract

namespace cairn::contract {

// A client made by the chain in a container of its own, which the returned handle keeps alive:
// the network manager's rebuild after a failed connect. jobs is the worker pool the client's
// results are made on.
std::shared_ptr<CairnClient> BuildCairnClient(std::shared_ptr<ILoggerFactory> loggerFactory,
                                              std::shared_ptr<async::Executor> jobs,
                                              const CairnClientSettings& settings);

}  // namespace cairn::contract
