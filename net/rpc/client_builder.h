#pragma once
// Puts the RPC framework together in a dependency-injection container with a small fluent
// builder. Each step only registers; when the application first asks the container for the
// client (IClient), the container builds it from these registrations:
//
//   ClientBuilder<Request, Response> builder(services);
//   builder.Serializer<NetworkSerializer>()
//       .Executor([](auto& executor) { ... })
//       .RuntimeModel(model)
//       .Dispatcher<PreGeneratedDispatcher<Request, Response>>();
//   UseLiteNet(builder);                         // the transport (net/transport)
//
// The application registers the logger factory (ILoggerFactory) and the executor that runs
// result jobs (async::Executor, the worker pool); a missing registration fails when the client
// is first resolved, with the container's failure.

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/di/service_collection.h"
#include "core/logging/logger.h"
#include "engine/async/executor.h"
#include "net/rpc/client_operation_executor.h"
#include "net/rpc/dispatcher.h"
#include "net/rpc/handlers.h"
#include "net/rpc/operation_model.h"
#include "net/rpc/rpc_errors.h"
#include "net/rpc/serializer.h"
#include "net/rpc/status_code.h"

namespace cairn::rpc {

namespace builder_detail {
template <class O, class R, class Q>
std::tuple<O, R, Q> HandlerTypes(IHandler<O, R, Q>*);
template <class H>
concept TypedHandler = requires(H* h) { HandlerTypes(h); };
}  // namespace builder_detail

class IBuilder {
 public:
  virtual ~IBuilder() = default;
  virtual di::ServiceCollection& Service() = 0;
};

template <OperationMessage TRequest, OperationMessage TResponse, class TImplement>
class Builder : public IBuilder {
 public:
  explicit Builder(di::ServiceCollection& services)
      : services_(services), runtimeModel_(std::make_shared<DescriptionRuntimeModel>()) {
    services_.AddSingletonFactory<IHandlerFactory>([](di::IServiceProvider& sp) {
      auto scopes = sp.GetRequiredService<di::IServiceScopeFactory>();
      return std::make_shared<ServiceProviderFactoryHandler>(sp, *scopes);
    });
    services_.AddSingletonInstance<DescriptionRuntimeModel>(runtimeModel_);
  }

  di::ServiceCollection& Service() override { return services_; }

  template <class TSerializer>
  TImplement& Serializer() {
    static_assert(std::is_base_of_v<BaseSerializer, TSerializer>);
    services_.AddSingleton<BaseSerializer, TSerializer>();
    return This();
  }

  TImplement& RuntimeModel(OperationRuntimeModel model) {
    services_.AddSingletonInstance<OperationRuntimeModel>(std::make_shared<OperationRuntimeModel>(std::move(model)));
    return This();
  }

  // TDispatcher is constructed from (serializer, handler factory, operation model, logger
  // factory, description model); action, when given, runs on it before it is used.
  template <class TDispatcher>
  TImplement& Dispatcher(std::function<void(TDispatcher&)> action = nullptr) {
    static_assert(std::is_base_of_v<BaseDispatcher<TRequest, TResponse>, TDispatcher>);
    services_.AddSingletonFactory<BaseDispatcher<TRequest, TResponse>>(
        [action = std::move(action)](di::IServiceProvider& sp) {
          auto loggers = sp.GetRequiredService<ILoggerFactory>();
          auto dispatcher = std::make_shared<TDispatcher>(
              std::shared_ptr<const BaseSerializer>(sp.GetRequiredService<BaseSerializer>()),
              sp.GetRequiredService<IHandlerFactory>(),
              std::shared_ptr<const OperationRuntimeModel>(sp.GetRequiredService<OperationRuntimeModel>()), *loggers,
              sp.GetRequiredService<DescriptionRuntimeModel>());
          if (action) action(*dispatcher);
          return dispatcher;
        });
    return This();
  }

  // Registers THandler for the operation of its typed handler interface, with the lifetime its
  // HandlerAttribute names, else lifetime. InvalidOperationError when it has no typed handler
  // interface, or one for another request type; the description model's failure for a second
  // handler of an operation or a registration after the model was first read.
  template <class THandler>
  TImplement& RegisterHandler(Scope lifetime) {
    if constexpr (requires { THandler::Handler; }) lifetime = THandler::Handler.LifeTime;
    if constexpr (!builder_detail::TypedHandler<THandler>) {
      throw InvalidOperationError(di::TypeDisplayName(typeid(THandler)) + " not implement interface " +
                                  "Parley.Core.IHandler`3");
    } else {
      using Types = decltype(builder_detail::HandlerTypes(static_cast<THandler*>(nullptr)));
      using TOperation = std::tuple_element_t<0, Types>;
      using TResult = std::tuple_element_t<1, Types>;
      using THandlerRequest = std::tuple_element_t<2, Types>;
      if constexpr (!std::is_same_v<THandlerRequest, TRequest>) {
        throw InvalidOperationError("Invalid request type for handler " + di::TypeDisplayName(typeid(THandler)) +
                                    ". Must be " + di::TypeDisplayName(typeid(TRequest)));
      } else {
        using Interface = IHandler<TOperation, TResult, TRequest>;
        const di::ServiceLifetime serviceLifetime = Convert(lifetime);
        runtimeModel_->Register<TOperation>(HandlerDescription{lifetime});
        switch (serviceLifetime) {
          case di::ServiceLifetime::Singleton: services_.AddSingleton<Interface, THandler>(); break;
          case di::ServiceLifetime::Scoped: services_.AddScoped<Interface, THandler>(); break;
          case di::ServiceLifetime::Transient: services_.AddTransient<Interface, THandler>(); break;
        }
      }
    }
    return This();
  }

  // Each listed handler in turn; abstract types are skipped. The first failure stops the scan.
  template <class... THandlers>
  TImplement& RegisterHandlers(Scope lifetime) {
    (
        [&] {
          if constexpr (!std::is_abstract_v<THandlers>) RegisterHandler<THandlers>(lifetime);
        }(),
        ...);
    return This();
  }

  TImplement& RegisterStatusCodes(std::initializer_list<const StatusEnumType*> codes) {
    StatusCode::Register(codes);
    return This();
  }

  // Single: singleton; Session: scoped; Request: transient. ArgumentOutOfRangeError otherwise.
  static di::ServiceLifetime Convert(Scope scope) {
    switch (scope) {
      case Scope::Single: return di::ServiceLifetime::Singleton;
      case Scope::Session: return di::ServiceLifetime::Scoped;
      case Scope::Request: return di::ServiceLifetime::Transient;
    }
    throw ArgumentOutOfRangeError("scope: " + std::to_string(static_cast<int>(scope)));
  }

 protected:
  TImplement& This() {
    auto* self = dynamic_cast<TImplement*>(this);
    if (self == nullptr) throw InvalidCastError("The builder is no " + di::TypeDisplayName(typeid(TImplement)));
    return *self;
  }

 private:
  di::ServiceCollection& services_;
  const std::shared_ptr<DescriptionRuntimeModel> runtimeModel_;
};

template <OperationMessage TRequest, OperationMessage TResponse>
class ClientBuilder final : public Builder<TRequest, TResponse, ClientBuilder<TRequest, TResponse>> {
 public:
  using ClientExecutor = DefaultClientOperationExecutor<TRequest, TResponse>;
  using ExecutorFactory = IFactory<std::shared_ptr<Session>, std::shared_ptr<IClientOperationExecutor>>;

  // Makes the executor of each session the client opens, and runs Configure on it.
  class Factory final : public ExecutorFactory {
   public:
    Factory(std::shared_ptr<const OperationRuntimeModel> model, std::shared_ptr<const BaseSerializer> serializer,
            std::shared_ptr<ILoggerFactory> logger, std::shared_ptr<async::Executor> jobs)
        : model_(std::move(model)), serializer_(std::move(serializer)), logger_(std::move(logger)), jobs_(std::move(jobs)) {}

    std::shared_ptr<IClientOperationExecutor> Create(std::shared_ptr<Session> session) override {
      auto executor = std::make_shared<ClientExecutor>(model_, serializer_, std::move(session), *logger_, *jobs_);
      if (Configure) Configure(*executor);
      return executor;
    }

    std::function<void(ClientExecutor&)> Configure;

   private:
    const std::shared_ptr<const OperationRuntimeModel> model_;
    const std::shared_ptr<const BaseSerializer> serializer_;
    const std::shared_ptr<ILoggerFactory> logger_;
    const std::shared_ptr<async::Executor> jobs_;
  };

  using Builder<TRequest, TResponse, ClientBuilder>::Builder;

  // A new factory at every resolution (transient), each with action as its Configure.
  ClientBuilder& Executor(std::function<void(ClientExecutor&)> action = nullptr) {
    this->Service().Add({di::ServiceKey(typeid(ExecutorFactory)), di::TypeDisplayName(typeid(ExecutorFactory)),
                         di::ServiceLifetime::Transient, nullptr,
                         [action = std::move(action)](di::IServiceProvider& sp) -> std::shared_ptr<void> {
                           auto factory = std::make_shared<Factory>(
                               std::shared_ptr<const OperationRuntimeModel>(sp.GetRequiredService<OperationRuntimeModel>()),
                               std::shared_ptr<const BaseSerializer>(sp.GetRequiredService<BaseSerializer>()),
                               sp.GetRequiredService<ILoggerFactory>(), sp.GetRequiredService<async::Executor>());
                           factory->Configure = action;
                           std::shared_ptr<ExecutorFactory> asService = factory;
                           return asService;
                         },
                         {}});
    return *this;
  }
};

template <OperationMessage TRequest, OperationMessage TResponse>
ClientBuilder<TRequest, TResponse> ParleyClient(di::ServiceCollection& services) {
  return ClientBuilder<TRequest, TResponse>(services);
}

}  // namespace cairn::rpc
