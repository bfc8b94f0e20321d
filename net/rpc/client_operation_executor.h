#pragma once
// The client's executor: the operation executor bound to the one session a client holds to
// its server. Every request, cancel requests included, goes to that session, whatever
// receivers a caller names.

#include <memory>
#include <utility>
#include <vector>

#include "core/di/service_provider.h"
#include "net/rpc/operation_executor.h"
#include "net/rpc/session_collection.h"

namespace cairn::rpc {

class IClientOperationExecutor : public IOperationExecutor {};

template <OperationMessage TRequest, OperationMessage TResponse>
class DefaultClientOperationExecutor final : public BaseOperationExecutor<TRequest, TResponse>,
                                             public IClientOperationExecutor {
  using Base = BaseOperationExecutor<TRequest, TResponse>;

 public:
  DefaultClientOperationExecutor(std::shared_ptr<const OperationRuntimeModel> model,
                                 std::shared_ptr<const BaseSerializer> serializer, std::shared_ptr<rpc::Session> session,
                                 ILoggerFactory& loggerFactory, async::Executor& jobs)
      : Base(std::move(model), std::move(serializer), loggerFactory, jobs,
             di::TypeDisplayName(typeid(DefaultClientOperationExecutor))),
        session_(std::move(session)) {}

  const std::shared_ptr<rpc::Session>& Session() const noexcept { return session_; }

 protected:
  // No receivers: no serialization context for the operation, the request or the result.
  async::Task<ErasedResult> ExecuteOperation(const RuntimeType& operationType, const RuntimeType& resultType,
                                             const void* operation, async::CancellationToken token) override {
    return Base::SendOperation(operationType, resultType, operation, {}, std::move(token));
  }

  async::Task<void> SendRequest(const std::vector<std::shared_ptr<rpc::Session>>&, const Bytes& request,
                                DeliveryMode mode) override {
    return session_->SendMessageAsync(request, mode);
  }

 private:
  const std::shared_ptr<rpc::Session> session_;
};

// Makes the executor of each session the client opens, with nothing else set.
template <OperationMessage TRequest, OperationMessage TResponse>
class DefaultClientOperationExecutorFactory
    : public IFactory<std::shared_ptr<Session>, std::shared_ptr<IClientOperationExecutor>> {
 public:
  DefaultClientOperationExecutorFactory(std::shared_ptr<const OperationRuntimeModel> model,
                                        std::shared_ptr<const BaseSerializer> serializer,
                                        std::shared_ptr<ILoggerFactory> loggerFactory, async::Executor& jobs)
      : model_(std::move(model)), serializer_(std::move(serializer)), loggerFactory_(std::move(loggerFactory)), jobs_(jobs) {}

  std::shared_ptr<IClientOperationExecutor> Create(std::shared_ptr<Session> session) override {
    return std::make_shared<DefaultClientOperationExecutor<TRequest, TResponse>>(model_, serializer_, std::move(session),
                                                                                 *loggerFactory_, jobs_);
  }

 private:
  const std::shared_ptr<const OperationRuntimeModel> model_;
  const std::shared_ptr<const BaseSerializer> serializer_;
  const std::shared_ptr<ILoggerFactory> loggerFactory_;
  async::Executor& jobs_;
};

}  // namespace cairn::rpc
