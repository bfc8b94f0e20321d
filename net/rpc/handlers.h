#pragma once
// The handler contract: what serves a request on either side of a connection, the context it
// gets, and the factory that makes handlers, over the dependency-injection container, by their
// lifetime (one for the process, one per session in a scope that closes with the session, or a
// new one per request). And the place holders that complete each outgoing message.

#include <memory>
#include <string_view>
#include <typeinfo>

#include "core/di/service_collection.h"
#include "core/di/service_provider.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "net/rpc/messages.h"
#include "net/rpc/operation_model.h"
#include "net/rpc/session.h"

namespace cairn::rpc {

// One incoming request as its handler sees it. Message is the request as received.
template <class TRequest>
struct RequestContext {
  TRequest Message;
  std::shared_ptr<rpc::Session> Session;
  const rpc::OperationDescription* OperationDescription = nullptr;
  rpc::HandlerDescription HandlerDescription;
};

// Any handler.
class IHandlerBase {
 public:
  virtual ~IHandlerBase() = default;
};

// The handler of one operation. The operation and the context stay valid until the returned
// task ends. A handler's status is the outcome the peer gets; throwing answers InternalError,
// and stopping on token's cancellation answers nothing.
template <class TOperation, class TResult, class TRequest>
class IHandler : public virtual IHandlerBase {
 public:
  virtual async::Task<OperationResult<TResult>> Handle(const TOperation& operation,
                                                       const RequestContext<TRequest>& context,
                                                       async::CancellationToken token) = 0;
};

class IHandlerFactory {
 public:
  virtual ~IHandlerFactory() = default;

  template <class TOperation, class TResult, class TRequest>
  std::shared_ptr<IHandler<TOperation, TResult, TRequest>> Create(const RequestContext<TRequest>& context) {
    return std::static_pointer_cast<IHandler<TOperation, TResult, TRequest>>(CreateHandler(
        typeid(IHandler<TOperation, TResult, TRequest>), context.HandlerDescription, context.Session.get()));
  }

  // The handler registered for handlerType, pointing at that subobject; fails when there is none.
  virtual std::shared_ptr<void> CreateHandler(const std::type_info& handlerType, const HandlerDescription& handler,
                                              Session* session) = 0;
  // Takes back a request-scoped handler once it has handled its request.
  virtual void Destroy(const std::shared_ptr<IHandlerBase>& handler) = 0;
};

// Handlers from the container: Session-scoped ones from the session's own scope, made on its
// first request and kept in the session's "_scopeProvider" property (so the scope is released
// when the session closes), the others from the root. Both providers must outlive the factory.
class ServiceProviderFactoryHandler final : public IHandlerFactory {
 public:
  static constexpr std::string_view ScopeProvider = "_scopeProvider";

  ServiceProviderFactoryHandler(di::IServiceProvider& provider, di::IServiceScopeFactory& factory)
      : provider_(provider), factory_(factory) {}

  di::IServiceScopeFactory& Factory() const noexcept { return factory_; }

  // di::ServiceNotRegisteredError for a handler type the container lacks; InvalidCastError
  // when the session's scope property holds something else.
  std::shared_ptr<void> CreateHandler(const std::type_info& handlerType, const HandlerDescription& handler,
                                      Session* session) override;
  // Disposes a disposable handler; nothing else.
  void Destroy(const std::shared_ptr<IHandlerBase>& handler) override;

 private:
  di::IServiceProvider& provider_;
  di::IServiceScopeFactory& factory_;
};

// The operation an outgoing request carries, for the request place holder.
struct OperationRef {
  const rpc::OperationDescription* Description = nullptr;
  const void* Value = nullptr;

  // The operation when it is a T, else null.
  template <class T>
  const T* As() const noexcept {
    return Description && Description->OperationType == &RuntimeTypeOf<T>() ? static_cast<const T*>(Value) : nullptr;
  }
};

// Completes every outgoing request before it is encoded (the game's writes the authorization
// token). The request's Type is set after it, so a place holder cannot change it.
template <class TRequest>
class IRequestPlaceHolder {
 public:
  virtual ~IRequestPlaceHolder() = default;
  virtual void Fill(TRequest& request, const OperationRef& operation) = 0;
};

// The last touch on every handler's answer before it is encoded.
template <class TRequest, class TResponse>
class IResponsePlaceHolder {
 public:
  virtual ~IResponsePlaceHolder() = default;
  virtual void Fill(TResponse& response, const TRequest& request) = 0;
};

template <class TRequest>
class NullRequestPlaceHolder final : public IRequestPlaceHolder<TRequest> {
 public:
  static const std::shared_ptr<NullRequestPlaceHolder>& Instance() {
    static const auto instance = std::make_shared<NullRequestPlaceHolder>();
    return instance;
  }
  void Fill(TRequest&, const OperationRef&) override {}
};

template <class TRequest, class TResponse>
class NullResponsePlaceHolder final : public IResponsePlaceHolder<TRequest, TResponse> {
 public:
  static const std::shared_ptr<NullResponsePlaceHolder>& Instance() {
    static const auto instance = std::make_shared<NullResponsePlaceHolder>();
    return instance;
  }
  void Fill(TResponse&, const TRequest&) override {}
};

}  // namespace cairn::rpc
