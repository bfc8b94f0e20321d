#pragma once
// The sending half of the RPC framework. An executor turns one typed operation into a request,
// hands the encoded request to its transport hook (SendRequest), and, when the operation waits
// for a response, waits for the response with the same (Id, OperationCode) and turns it into an
// OperationResult. The dispatcher reading the session passes every response to Receive.
//
// A waiting operation is registered before its request is sent, so a response cannot come
// back before there is an entry to find, and a failed send removes the entry again. Ids come
// from a counter seeded from the time, so no two waiting operations share a key. Apart from a
// matching response a wait ends only through cancellation (the caller's token or GlobalToken):
// the executor then tells the peer with a cancel request (a new Id, the same code, status
// Cancel). The framework has no time-outs of its own; callers bound their waits.
//
// Receive, on the dispatch pass's thread, does only a removal from the pending table and a
// post: turning the response into the result (decoding, logging a server error) runs as a job
// on the executor given at construction (the worker pool). The caller resumes where it awaited.
// A waiting operation keeps its executor alive (an executor is made shared), so a wait that
// ends after the client dropped the executor of a closed session still finds it whole.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/logging/logger.h"
#include "core/logging/message_template.h"
#include "engine/async/cancellation.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "net/rpc/handlers.h"
#include "net/rpc/messages.h"
#include "net/rpc/object_pool.h"
#include "net/rpc/operation_model.h"
#include "net/rpc/serializer.h"
#include "net/rpc/session.h"

namespace cairn::rpc {

template <class TResponse>
class IResponseReceiver {
 public:
  virtual ~IResponseReceiver() = default;
  // True when the message completed a waiting operation.
  virtual bool Receive(const TResponse& message) = 0;
};

// The token that cancels every operation waiting on an executor.
class IGlobalCancellation {
 public:
  virtual ~IGlobalCancellation() = default;
  virtual async::CancellationToken GlobalToken() const = 0;
  virtual void SetGlobalToken(async::CancellationToken token) = 0;
};

// An operation's outcome before it is given its result type again: Result is null for the
// default result, else an object of the operation's result type.
struct ErasedResult {
  std::shared_ptr<void> Result;
  StatusCode Status;
};

namespace executor_detail {

bool IsCancellation(const std::exception_ptr& error);

template <class TResult>
OperationResult<TResult> Typed(const ErasedResult& r) {
  if (r.Result) return OperationResult<TResult>(*static_cast<const TResult*>(r.Result.get()), r.Status);
  return OperationResult<TResult>(TResult{}, r.Status);
}

// The message template with each value's text, built only when the logger takes the level.
template <class... Texts>
void LogLazily(ILogger& logger, LogLevel level, std::string_view messageTemplate, Texts&&... texts) {
  if (!logger.IsEnabled(level)) return;
  LogTemplate(logger, level, messageTemplate, {std::string(texts())...});
}

}  // namespace executor_detail

// The way callers send operations.
class IOperationExecutor {
 public:
  virtual ~IOperationExecutor() = default;

  template <Operation TOp, class TResult = typename TOp::Result>
  async::Task<OperationResult<TResult>> Execute(TOp operation, async::CancellationToken token = {}) {
    ErasedResult r = co_await ExecuteOperation(RuntimeTypeOf<TOp>(), RuntimeTypeOf<TResult>(), &operation, token);
    co_return executor_detail::Typed<TResult>(r);
  }

 protected:
  // operation points at an object of operationType, valid until the task ends.
  virtual async::Task<ErasedResult> ExecuteOperation(const RuntimeType& operationType, const RuntimeType& resultType,
                                                     const void* operation, async::CancellationToken token) = 0;
};

template <OperationMessage TRequest, OperationMessage TResponse>
class BaseOperationExecutor : public IResponseReceiver<TResponse>,
                              public IGlobalCancellation,
                              public std::enable_shared_from_this<BaseOperationExecutor<TRequest, TResponse>> {
 public:
  // A pending operation's key.
  struct OperationId {
    int32_t Id = 0;
    uint32_t Code = 0;
    friend bool operator==(const OperationId&, const OperationId&) = default;
    uint32_t Hash() const noexcept { return (static_cast<uint32_t>(Id) * 397u) ^ Code; }
  };

  // The pooled record of one waiting operation: the response, once matched, and the session
  // its data belongs to.
  struct State {
    TResponse Result{};
    std::shared_ptr<rpc::Session> Context;
  };
  struct StatePolicy {
    static std::shared_ptr<State> Create() { return std::make_shared<State>(); }
    static bool Return(State& state) {
      state.Context.reset();
      return true;
    }
  };
  using StatePool = ObjectPool<State, StatePolicy>;

  // One pool per pair of message types, shared by every executor of that pair.
  static StatePool& StatesPool() {
    static StatePool pool;
    return pool;
  }

  // Removes the entry of the response's (Id, OperationCode) and starts its result job; false,
  // silently, when no operation waits for that key. Any thread.
  bool Receive(const TResponse& response) override {
    Pending pending;
    if (!core_->Take(OperationId{response.Id, response.OperationCode}, pending)) return false;
    pending.Record->Result = response;
    core_->Jobs.Post([core = core_, pending] { RunResultJob(core, pending); });
    return true;
  }

  async::CancellationToken GlobalToken() const override {
    std::lock_guard lock(settingsMutex_);
    return globalToken_;
  }
  void SetGlobalToken(async::CancellationToken token) override {
    std::lock_guard lock(settingsMutex_);
    globalToken_ = std::move(token);
  }
  std::shared_ptr<IGeneratorId> MessageIdGenerator() const {
    std::lock_guard lock(settingsMutex_);
    return idGenerator_;
  }
  void SetMessageIdGenerator(std::shared_ptr<IGeneratorId> generator) {
    std::lock_guard lock(settingsMutex_);
    idGenerator_ = std::move(generator);
  }
  std::shared_ptr<IRequestPlaceHolder<TRequest>> MessagePlaceHolder() const {
    std::lock_guard lock(settingsMutex_);
    return placeHolder_;
  }
  void SetMessagePlaceHolder(std::shared_ptr<IRequestPlaceHolder<TRequest>> placeHolder) {
    std::lock_guard lock(settingsMutex_);
    placeHolder_ = std::move(placeHolder);
  }

  // Operations waiting for their response.
  size_t PendingOperations() const { return core_->PendingCount(); }

 protected:
  // jobs runs the result jobs (the worker pool); it must outlive every job posted to it.
  // category names the concrete executor's logger.
  BaseOperationExecutor(std::shared_ptr<const OperationRuntimeModel> model,
                        std::shared_ptr<const BaseSerializer> serializer, ILoggerFactory& loggerFactory,
                        async::Executor& jobs, std::string_view category)
      : core_(std::make_shared<Core>(std::move(model), std::move(serializer), loggerFactory.CreateLogger(category),
                                     jobs)) {}

  template <Operation TOp, class TResult = typename TOp::Result>
  async::Task<OperationResult<TResult>> SendOperation(TOp operation, std::vector<std::shared_ptr<rpc::Session>> receivers,
                                                      async::CancellationToken token) {
    ErasedResult r = co_await SendOperation(RuntimeTypeOf<TOp>(), RuntimeTypeOf<TResult>(), &operation,
                                            std::move(receivers), std::move(token));
    co_return executor_detail::Typed<TResult>(r);
  }

  // The operation pipeline for an operation of any type: operation points at an object of
  // operationType, valid until the task ends. The model's lookup failure (a type it lacks),
  // an encoding failure and a failed send reach the caller, with nothing left registered.
  async::Task<ErasedResult> SendOperation(const RuntimeType& operationType, const RuntimeType& resultType,
                                          const void* operation, std::vector<std::shared_ptr<rpc::Session>> receivers,
                                          async::CancellationToken token);

  // Hands an encoded request to the transport; the bytes stay valid until the task ends.
  virtual async::Task<void> SendRequest(const std::vector<std::shared_ptr<rpc::Session>>& receivers,
                                        const Bytes& request, DeliveryMode mode) = 0;

  ILogger& Logger() const noexcept { return *core_->Log; }
  const OperationRuntimeModel& Model() const noexcept { return *core_->Model; }

 private:
  struct Job {
    // Set once, by whichever comes first: the job starting to run, or the cancellation.
    std::atomic<bool> Claimed{false};
    async::TaskCompletionSource<ErasedResult> Done;
  };
  struct Pending {
    std::shared_ptr<State> Record;
    std::shared_ptr<Job> Waiter;
    const OperationDescription* Description = nullptr;
  };
  struct KeyHash {
    size_t operator()(const OperationId& key) const noexcept { return key.Hash(); }
  };

  // What result jobs share with the executor; they may outlive it.
  struct Core {
    Core(std::shared_ptr<const OperationRuntimeModel> model, std::shared_ptr<const BaseSerializer> serializer,
         std::shared_ptr<ILogger> log, async::Executor& jobs)
        : Model(std::move(model)), Serializer(std::move(serializer)), Log(std::move(log)), Jobs(jobs) {}

    bool Add(const OperationId& key, Pending pending) {
      std::lock_guard lock(Mutex);
      return Table.emplace(key, std::move(pending)).second;
    }
    // Exactly one caller takes a given entry.
    bool Take(const OperationId& key, Pending& out) {
      std::lock_guard lock(Mutex);
      auto it = Table.find(key);
      if (it == Table.end()) return false;
      out = std::move(it->second);
      Table.erase(it);
      return true;
    }
    size_t PendingCount() const {
      std::lock_guard lock(Mutex);
      return Table.size();
    }

    std::shared_ptr<const OperationRuntimeModel> Model;
    std::shared_ptr<const BaseSerializer> Serializer;
    std::shared_ptr<ILogger> Log;
    async::Executor& Jobs;
    mutable std::mutex Mutex;
    std::unordered_map<OperationId, Pending, KeyHash> Table;
  };

  static void RunResultJob(const std::shared_ptr<Core>& core, const Pending& pending);
  static ErasedResult MakeResult(Core& core, const Pending& pending);
  async::Task<void> SendCancel(std::vector<std::shared_ptr<rpc::Session>> receivers, OperationId key);
  int32_t NextId() const { return MessageIdGenerator()->Generate(); }

  std::shared_ptr<Core> core_;
  mutable std::mutex settingsMutex_;
  async::CancellationToken globalToken_;
  std::shared_ptr<IGeneratorId> idGenerator_ = std::make_shared<SequentialGeneratorId>();
  std::shared_ptr<IRequestPlaceHolder<TRequest>> placeHolder_;
};

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<ErasedResult> BaseOperationExecutor<TRequest, TResponse>::SendOperation(
    const RuntimeType& operationType, const RuntimeType& resultType, const void* operation,
    std::vector<std::shared_ptr<rpc::Session>> receivers, async::CancellationToken token) {
  // Null for an executor no shared_ptr owns; then its owner keeps it for the operation's life.
  const std::shared_ptr<BaseOperationExecutor> keepAlive = this->weak_from_this().lock();
  const OperationDescription& description = core_->Model->GetDescriptionBy(operationType);
  if (description.ResultType != &resultType)
    throw std::logic_error("The operation " + operationType.FullName + " is described with the result type " +
                           description.ResultType->FullName + ", not " + resultType.FullName);
  ILogger& log = *core_->Log;
  const BaseSerializer& serializer = *core_->Serializer;
  auto operationText = [&] { return operationType.Text ? operationType.Text(operation) : operationType.FullName; };
  executor_detail::LogLazily(log, LogLevel::Debug, "Start send operation {operation}, code: {code}", operationText,
                             [&] { return std::to_string(description.Code); });

  const std::shared_ptr<rpc::Session> context = receivers.empty() ? nullptr : receivers.front();
  TRequest request{};
  request.OperationCode = description.Code;
  if (description.UseAsyncSerialize) {
    request.OperationData = co_await serializer.WriteValueAsync(operationType, operation, context.get());
  } else {
    request.OperationData = serializer.WriteValue(operationType, operation, context.get());
  }
  request.Id = NextId();
  if (auto placeHolder = MessagePlaceHolder()) placeHolder->Fill(request, OperationRef{&description, operation});
  request.Type = TypeMessage::Request;
  executor_detail::LogLazily(log, LogLevel::Debug, "Operation serialized {operation}", operationText);
  const Bytes raw = serializer.Serialize(request, context.get());

  if (!description.WaitResponse) {
    co_await SendRequest(receivers, raw, description.ForRequest);
    executor_detail::LogLazily(log, LogLevel::Debug, "Operation sent {operation}", operationText);
    co_return ErasedResult{nullptr, BuiltInOperationState::NoWaiting};
  }

  // Registered before the send: the response may come back before the send returns.
  const OperationId key{request.Id, request.OperationCode};
  auto job = std::make_shared<Job>();
  std::shared_ptr<State> state = StatesPool().Get();
  state->Context = context;
  if (!core_->Add(key, Pending{state, job, &description})) {
    StatesPool().Return(std::move(state));
    throw InvalidOperationError("An operation with id " + std::to_string(key.Id) + " and code " +
                                std::to_string(key.Code) + " is waiting already");
  }
  async::CancellationTokenSource composite = async::CancellationTokenSource::CreateLinked({token, GlobalToken()});
  async::CancellationRegistration cancelled = composite.Token().Register([job] {
    if (!job->Claimed.exchange(true)) job->Done.TrySetCanceled();
  });

  std::exception_ptr failure;
  try {
    co_await SendRequest(receivers, raw, description.ForRequest);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    Pending left;
    if (core_->Take(key, left)) StatesPool().Return(std::move(left.Record));
    std::rethrow_exception(failure);
  }
  executor_detail::LogLazily(log, LogLevel::Debug, "Operation sent {operation}", operationText);

  ErasedResult result;
  try {
    result = co_await job->Done.GetTask();
  } catch (...) {
    failure = std::current_exception();
  }
  cancelled.Dispose();
  if (!failure) co_return result;
  if (executor_detail::IsCancellation(failure)) {
    co_await SendCancel(std::move(receivers), key);
  } else {
    Pending left;
    if (core_->Take(key, left)) StatesPool().Return(std::move(left.Record));
  }
  std::rethrow_exception(failure);
}

template <OperationMessage TRequest, OperationMessage TResponse>
void BaseOperationExecutor<TRequest, TResponse>::RunResultJob(const std::shared_ptr<Core>& core,
                                                              const Pending& pending) {
  // A cancellation that came first owns the job; the response is then dropped.
  if (pending.Waiter->Claimed.exchange(true)) return;
  try {
    pending.Waiter->Done.TrySetResult(MakeResult(*core, pending));
  } catch (...) {
    pending.Waiter->Done.TrySetException(std::current_exception());
  }
}

template <OperationMessage TRequest, OperationMessage TResponse>
ErasedResult BaseOperationExecutor<TRequest, TResponse>::MakeResult(Core& core, const Pending& pending) {
  const TResponse response = std::move(pending.Record->Result);
  const std::shared_ptr<rpc::Session> context = pending.Record->Context;
  StatesPool().Return(pending.Record);

  ILogger& log = *core.Log;
  executor_detail::LogLazily(log, LogLevel::Debug, "Receive response {response}", [&] { return MessageText(response); });
  const OperationDescription& description = *pending.Description;
  if (response.Status == BuiltInOperationState::InternalError) {
    const std::string message = response.OperationData
                                    ? core.Serializer->template Deserialize<std::string>(*response.OperationData)
                                    : std::string("empty message because on server off debug mode");
    LogTemplate(log, LogLevel::Error, "Server error: {Msg}", {message});
    return ErasedResult{nullptr, response.Status};
  }
  if (description.ResultIsEmpty()) return ErasedResult{nullptr, response.Status};
  if (!response.OperationData)
    throw ArgumentError("The response to " + description.OperationType->FullName + " carries no data");
  std::shared_ptr<void> value = description.ResultType->New();
  core.Serializer->ReadValue(*description.ResultType, *response.OperationData, context.get(), value.get());
  return ErasedResult{std::move(value), response.Status};
}

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<void> BaseOperationExecutor<TRequest, TResponse>::SendCancel(
    std::vector<std::shared_ptr<rpc::Session>> receivers, OperationId key) {
  Pending pending;
  // Matched by a response first: nothing to withdraw.
  if (!core_->Take(key, pending)) co_return;
  StatesPool().Return(std::move(pending.Record));
  TRequest cancel{};
  cancel.Type = TypeMessage::Request;
  cancel.Id = NextId();
  cancel.OperationCode = key.Code;
  cancel.Status = BuiltInOperationState::Cancel;
  const Bytes raw = core_->Serializer->Serialize(cancel);
  co_await SendRequest(receivers, raw, MinRequiredDeliveryMode::ReliableWithOrdered);
}

}  // namespace cairn::rpc
