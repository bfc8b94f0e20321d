#pragma once
// The transport step of the RPC set-up: the reliable-UDP session factory and the client.

#include <functional>
#include <memory>

#include "net/rpc/client_builder.h"
#include "net/transport/net_lib_session.h"
#include "net/transport/reliable_udp_client.h"

namespace cairn::transport {

// Registers the session factory, TClient (a Client over the builder's messages, constructed
// from the session factory, the executor factory, the dispatcher and the logger factory, then
// given to action) as the singleton behind both TClient and IClient, and ISessionEvents as the
// same object. InvalidCastError when ISessionEvents is resolved and the client has no such side.
template <class TClient, rpc::OperationMessage TRequest, rpc::OperationMessage TResponse>
rpc::ClientBuilder<TRequest, TResponse>& UseClient(rpc::ClientBuilder<TRequest, TResponse>& builder,
                                                   std::function<void(TClient&)> action = nullptr) {
  using PeerSessionFactory = rpc::IFactory<std::shared_ptr<EnetPeer>, std::shared_ptr<rpc::Session>>;
  using ExecutorFactory = typename rpc::ClientBuilder<TRequest, TResponse>::ExecutorFactory;
  di::ServiceCollection& services = builder.Service();
  services.AddSingleton<PeerSessionFactory, SessionFactory>();
  services.AddSingletonFactory<TClient>([action = std::move(action)](di::IServiceProvider& sp) {
    auto loggers = sp.GetRequiredService<ILoggerFactory>();
    auto client = std::make_shared<TClient>(sp.GetRequiredService<PeerSessionFactory>(),
                                            sp.GetRequiredService<ExecutorFactory>(),
                                            sp.GetRequiredService<rpc::BaseDispatcher<TRequest, TResponse>>(), *loggers);
    if (action) action(*client);
    return client;
  });
  services.AddSingletonFactory<rpc::IClient>(
      [](di::IServiceProvider& sp) -> std::shared_ptr<rpc::IClient> { return sp.GetRequiredService<TClient>(); });
  services.AddSingletonFactory<rpc::ISessionEvents>([](di::IServiceProvider& sp) -> std::shared_ptr<rpc::ISessionEvents> {
    auto client = sp.GetService<rpc::IClient>();
    if (!client) return nullptr;
    auto events = std::dynamic_pointer_cast<rpc::ISessionEvents>(client);
    if (!events) throw rpc::InvalidCastError("The registered client has no session events");
    return events;
  });
  return builder;
}

// The framework's own transport step, with its plain client.
template <rpc::OperationMessage TRequest, rpc::OperationMessage TResponse>
rpc::ClientBuilder<TRequest, TResponse>& UseLiteNet(rpc::ClientBuilder<TRequest, TResponse>& builder,
                                                    std::function<void(Client<TRequest, TResponse>&)> action = nullptr) {
  return UseClient<Client<TRequest, TResponse>>(builder, std::move(action));
}

}  // namespace cairn::transport
