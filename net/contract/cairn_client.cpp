/*
 * Builds the game's RPC client from a service collection. AddCairnClient records the whole chain
 * there without making a client; the client comes into being when the container is asked for it,
 * and the configure callback then copies the settings to its transport. BuildCairnClient runs that
 * same chain in a private container and returns a handle that keeps both alive, so its callers
 * have no container to manage.
 */
#include "net/contract/cairn_client.h"

namespace cairn::contract {

CairnClient::CairnClient(std::shared_ptr<SessionFactory> sessionFactory, std::shared_ptr<ExecutorFactory> executorFactory,
                         std::shared_ptr<Dispatcher> dispatcher, ILoggerFactory& loggerFactory)
    : Client(std::move(sessionFactory), std::move(executorFactory), std::move(dispatcher), loggerFactory,
             "Parley.LiteNet.Client.CairnClient") {
  LogInformation(Logger(), "CairnNetworkClient client .ctor");
}

void CairnClient::Dispose() {
  LogInformation(Logger(), "Disposing client");
  Client::Dispose();
}

CairnClientBuilder& UseCairnLiteNet(CairnClientBuilder& builder, std::function<void(CairnClient&)> configure) {
  return transport::UseClient<CairnClient>(builder, std::move(configure));
}

rpc::OperationRuntimeModel ContractRuntimeModel() {
  const auto candidates = ContractOperations::Candidates();
  return rpc::OperationRuntimeModel::CreateFromAttribute(candidates);
}

void AddCairnClient(di::ServiceCollection& services, const CairnClientSettings& settings) {
  CairnClientBuilder builder = rpc::ParleyClient<Request, Response>(services);
  builder.Serializer<NetworkSerializer>()
      .Executor([](CairnClientBuilder::ClientExecutor& executor) {
        executor.SetMessagePlaceHolder(std::make_shared<CairnRequestPlaceHolder>());
      })
      .RuntimeModel(ContractRuntimeModel());
  // settings is captured by value because the callback runs when the client is made, which can be
  // after AddCairnClient has returned and the caller's reference has ended.
  UseCairnLiteNet(builder, [settings](CairnClient& client) {
    // With no manager the settings are skipped without an error.
    if (auto manager = client.Manager()) {
      manager->Options().DisconnectTimeoutMs = settings.DisconnectTimeoutMs;
      manager->Options().LocalEndPoint = settings.LocalEndPoint;
      manager->Options().LocalEndPointSource = settings.LocalEndPointSource;
    }
  });
  builder.Dispatcher<PreGeneratedDispatcher<Request, Response>>();
}

}  // namespace cairn::contract

namespace cairn::contract {

std::shared_ptr<CairnClient> BuildCairnClient(std::shared_ptr<ILoggerFactory> loggerFactory,
                                              std::shared_ptr<async::Executor> jobs,
                                              const CairnClientSettings& settings) {
  di::ServiceCollection services;
  services.AddSingletonInstance<ILoggerFactory>(std::move(loggerFactory));
  services.AddSingletonInstance<async::Executor>(std::move(jobs));
  AddCairnClient(services, settings);
  auto container = std::make_shared<di::ServiceContainer>(std::move(services));
  std::shared_ptr<CairnClient> client = container->GetRequiredService<CairnClient>();
  // The handle owns the container, which owns the client.
  struct Owner {
    std::shared_ptr<di::ServiceContainer> Container;
    std::shared_ptr<CairnClient> Client;
  };
  auto owner = std::make_shared<Owner>(Owner{std::move(container), client});
  CairnClient* raw = client.get();
  client.reset();
  // Shares ownership with owner but points at the client, so the last copy of the handle destroys
  // Owner; its members go in reverse order, Client before Container.
  return std::shared_ptr<CairnClient>(owner, raw);
}

}  // namespace cairn::contract
