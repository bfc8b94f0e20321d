#pragma once
// The framework's dispatcher whose table is built from the operation model at the first
// request: the operations handled on the dispatcher's execution side (all of them when no side
// is set), each routed to its typed handler step. The side in force at that first request
// decides for the dispatcher's life.
//
// C++ cannot bind a typed step to a type the model names only at run time, so the typed steps
// are prepared ahead of time, one per operation the application lists (StepsFor), and the
// first request picks from them the ones the model and the side select. A code the table does
// not hold fails with InvalidOperationError carrying no message of its own, which the pass
// answers with InternalError.

#include <memory>
#include <mutex>
#include <vector>

#include "net/rpc/dispatcher.h"

namespace cairn::rpc {

template <OperationMessage TRequest, OperationMessage TResponse>
class ExpressionDispatcher final : public BaseDispatcher<TRequest, TResponse> {
  using Base = BaseDispatcher<TRequest, TResponse>;

 public:
  using StepFunction = async::Task<DataWithStateCode> (*)(ExpressionDispatcher& self, const TRequest& header,
                                                          const RequestContext<TRequest>& context,
                                                          async::CancellationToken token);
  struct Step {
    const RuntimeType* OperationType;
    StepFunction Function;
  };
  // The dispatch function: one step per code of the selected operations, null elsewhere.
  using DispatchTable = std::vector<StepFunction>;

  // The typed steps of the listed operations.
  template <Operation... Ops>
  static std::vector<Step> StepsFor() {
    return {Step{&RuntimeTypeOf<Ops>(), &RunStep<Ops>}...};
  }
  template <Operation... Ops>
  static std::vector<Step> StepsFor(OperationList<Ops...>) {
    return StepsFor<Ops...>();
  }

  ExpressionDispatcher(std::shared_ptr<const BaseSerializer> serializer, std::shared_ptr<IHandlerFactory> factory,
                       std::shared_ptr<const OperationRuntimeModel> model, ILoggerFactory& loggerFactory,
                       std::shared_ptr<DescriptionRuntimeModel> descriptionModel, std::vector<Step> steps)
      : Base(std::move(serializer), std::move(factory), std::move(model), loggerFactory, std::move(descriptionModel),
             "Parley.Core.Dispatching.ExpressionDispatcher"),
        steps_(std::move(steps)) {}

  // A table of the model's operations handled on currentSide. std::logic_error when one of them
  // has no prepared step.
  DispatchTable GenerateMethod(Side currentSide) const {
    DispatchTable table(this->Model().Counts(), nullptr);
    for (const OperationDescription* d : this->Model().Descriptions()) {
      if (!IsHandledOn(d->Handle, currentSide)) continue;
      table[d->Code] = FindStep(*d);
    }
    return table;
  }

 protected:
  async::Task<DataWithStateCode> ProcessHandler(const TRequest& header, const RequestContext<TRequest>& context,
                                                async::CancellationToken token) override {
    std::call_once(built_, [this] { table_ = GenerateMethod(this->ExecutionSide()); });
    const uint32_t code = header.OperationCode;
    if (code >= table_.size() || table_[code] == nullptr) throw InvalidOperationError();
    return table_[code](*this, header, context, std::move(token));
  }

 private:
  template <Operation TOp>
  static async::Task<DataWithStateCode> RunStep(ExpressionDispatcher& self, const TRequest& header,
                                                const RequestContext<TRequest>& context, async::CancellationToken token) {
    return self.template GenericHandle<TOp>(header, context, std::move(token));
  }

  StepFunction FindStep(const OperationDescription& description) const {
    for (const Step& step : steps_)
      if (step.OperationType == description.OperationType) return step.Function;
    throw std::logic_error("No handler step was prepared for the operation " + description.OperationType->FullName);
  }

  const std::vector<Step> steps_;
  std::once_flag built_;
  DispatchTable table_;
};

}  // namespace cairn::rpc
