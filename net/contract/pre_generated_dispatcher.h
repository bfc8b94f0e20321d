#pragma once
// The game's dispatcher: a fixed table written for the network contract, the operations a
// server may send that the client's side handles. Every other code fails with
// InvalidOperationError "Wrong code operation {code}", raised at once; the dispatch pass
// answers it InternalError. The execution side is not consulted.

#include <string>

#include "net/contract/network_contract.h"
#include "net/rpc/dispatcher.h"

namespace cairn::contract {

template <rpc::OperationMessage TRequest, rpc::OperationMessage TResponse>
class PreGeneratedDispatcher final : public rpc::BaseDispatcher<TRequest, TResponse> {
  using Base = rpc::BaseDispatcher<TRequest, TResponse>;

 public:
  PreGeneratedDispatcher(std::shared_ptr<const rpc::BaseSerializer> serializer,
                         std::shared_ptr<rpc::IHandlerFactory> factory,
                         std::shared_ptr<const rpc::OperationRuntimeModel> model, ILoggerFactory& loggerFactory,
                         std::shared_ptr<rpc::DescriptionRuntimeModel> descriptionModel)
      : Base(std::move(serializer), std::move(factory), std::move(model), loggerFactory, std::move(descriptionModel),
             "Parleys.Dispatching.PreGeneratedDispatcher") {}

 protected:
  async::Task<rpc::DataWithStateCode> ProcessHandler(const TRequest& message,
                                                     const rpc::RequestContext<TRequest>& context,
                                                     async::CancellationToken token) override {
    const uint32_t code = context.OperationDescription->Code;
    switch (code) {
      case DeprecatedVersionNotify::Operation.Code:
        return this->template GenericHandle<DeprecatedVersionNotify, rpc::Empty>(message, context, std::move(token));
      case GetLastCommand::Operation.Code:
        return this->template GenericHandle<GetLastCommand, CommandInfo>(message, context, std::move(token));
      default: throw rpc::InvalidOperationError("Wrong code operation " + std::to_string(code));
    }
  }
};

}  // namespace cairn::contract
