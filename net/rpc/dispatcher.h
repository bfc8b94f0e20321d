#pragma once
// The receiving half of the RPC framework, the same on either side of a connection. A dispatch
// pass drains the messages a session has queued: every response goes to the subscribed
// receiver (the executor waiting for it), every request runs through the handler the concrete
// dispatcher selects by operation code, and the peer is answered with the handler's result,
// with a request filter's refusal, or with InternalError.
//
// Nothing from the peer is trusted. A message that cannot be read, is of no known kind, or is a
// response nobody waits for is dropped with a log line and the pass goes on with the next; a
// request whose code the operation table lacks is answered InternalError, as one without a
// handler is. Every failure while handling a request is logged ("Handle error : {exception}")
// and answered InternalError; the failure's text travels in the answer only in DebugMode,
// which is off unless set.
//
// Cancellation: each (session, operation code) that has requests running shares one
// cancellation source. A request with status Cancel from that session cancels them all and
// gets no answer; a handler stopped that way answers nothing either. A cancel that matches no
// running request is dropped. An entry leaves the table when its last request ends or when it
// is cancelled, so the table holds only what runs.
//
// A pass is started for every received datagram and nobody waits for it; several passes may
// run over one session at once, each message taken by exactly one of them, handled strictly
// one after another within a pass.

#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "core/logging/logger.h"
#include "core/logging/message_template.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "net/rpc/handlers.h"
#include "net/rpc/messages.h"
#include "net/rpc/operation_executor.h"
#include "net/rpc/operation_model.h"
#include "net/rpc/serializer.h"
#include "net/rpc/session.h"
#include "platform/errors/error_text.h"

namespace cairn::rpc {

// A gate in front of every request: an answer whose status is not Success is sent back in place
// of handling the request.
template <class TRequest, class TResponse>
class IRequestFilter {
 public:
  virtual ~IRequestFilter() = default;
  virtual async::Task<TResponse> Handle(const RequestContext<TRequest>& context) = 0;
};

template <OperationMessage TRequest, OperationMessage TResponse>
class BaseDispatcher {
 public:
  virtual ~BaseDispatcher() = default;
  BaseDispatcher(const BaseDispatcher&) = delete;
  BaseDispatcher& operator=(const BaseDispatcher&) = delete;

  const OperationRuntimeModel& Model() const noexcept { return *model_; }

  // Replaces the receiver of response messages (the client points it at the executor of each
  // session it opens). Any thread.
  void Subscribe(std::shared_ptr<IResponseReceiver<TResponse>> receiver) {
    std::lock_guard lock(settingsMutex_);
    receiver_ = std::move(receiver);
  }

  // Drains session's queue. Fails only when logging fails.
  async::Task<void> DispatchAsync(std::shared_ptr<Session> session);

  bool DebugMode() const noexcept { return debugMode_.load(std::memory_order_acquire); }
  void SetDebugMode(bool on) noexcept { debugMode_.store(on, std::memory_order_release); }
  std::shared_ptr<IResponsePlaceHolder<TRequest, TResponse>> ResponsePlaceHolder() const {
    std::lock_guard lock(settingsMutex_);
    return responsePlaceHolder_;
  }
  void SetResponsePlaceHolder(std::shared_ptr<IResponsePlaceHolder<TRequest, TResponse>> placeHolder) {
    std::lock_guard lock(settingsMutex_);
    responsePlaceHolder_ = std::move(placeHolder);
  }
  std::shared_ptr<IRequestFilter<TRequest, TResponse>> GlobalRequestFilter() const {
    std::lock_guard lock(settingsMutex_);
    return filter_;
  }
  void SetGlobalRequestFilter(std::shared_ptr<IRequestFilter<TRequest, TResponse>> filter) {
    std::lock_guard lock(settingsMutex_);
    filter_ = std::move(filter);
  }
  // The side this dispatcher serves; 0 until set.
  Side ExecutionSide() const noexcept { return side_.load(std::memory_order_acquire); }
  void SetExecutionSide(Side side) noexcept { side_.store(side, std::memory_order_release); }

  // (session, code) pairs with requests running.
  size_t CancellationEntries() const {
    std::lock_guard lock(cancelMutex_);
    return cancellations_.size();
  }

 protected:
  // category names the concrete dispatcher's logger.
  BaseDispatcher(std::shared_ptr<const BaseSerializer> serializer, std::shared_ptr<IHandlerFactory> factory,
                 std::shared_ptr<const OperationRuntimeModel> model, ILoggerFactory& loggerFactory,
                 std::shared_ptr<DescriptionRuntimeModel> descriptionModel, std::string_view category)
      : serializer_(std::move(serializer)),
        factory_(std::move(factory)),
        model_(std::move(model)),
        descriptionModel_(std::move(descriptionModel)),
        logger_(loggerFactory.CreateLogger(category)) {}

  // Selects and runs the typed handler step for the request's code. The arguments stay valid
  // until the task ends.
  virtual async::Task<DataWithStateCode> ProcessHandler(const TRequest& header, const RequestContext<TRequest>& context,
                                                        async::CancellationToken token) = 0;

  // The typed handler step: decodes the operation, has a handler handle it, takes back a
  // request-scoped handler, and encodes the result (nothing for an operation that waits for no
  // response; no data for an Empty result).
  template <Operation TOp, class TResult = typename TOp::Result>
  async::Task<DataWithStateCode> GenericHandle(const TRequest& header, const RequestContext<TRequest>& context,
                                               async::CancellationToken token);

  ILogger& Logger() const noexcept { return *logger_; }

 private:
  struct CancelKey {
    const Session* SessionKey;
    uint32_t Code;
    friend auto operator<=>(const CancelKey&, const CancelKey&) = default;
  };
  struct CancelEntry {
    async::CancellationTokenSource Source;
    int32_t Running = 0;
  };

  async::Task<void> HandleMessage(const std::shared_ptr<Session>& session, const ReceivedMessage& message);
  async::Task<void> HandleRequest(const std::shared_ptr<Session>& session, const TRequest& request,
                                  const OperationDescription& description);
  async::Task<void> SendAnswer(const std::shared_ptr<Session>& session, const DataWithStateCode& result,
                               const TRequest& request, DeliveryMode mode);
  async::Task<void> AnswerError(const std::shared_ptr<Session>& session, const TRequest& request,
                                std::exception_ptr failure);
  void LogDropped(const Session& session, std::string_view what, std::exception_ptr failure = nullptr);
  // Decodes a message of the peer's; false, with the drop logged, when it cannot be.
  template <class M>
  bool TryDecode(Session& session, std::span<const std::byte> bytes, std::string_view what, M& out) {
    try {
      out = serializer_->template Deserialize<M>(bytes, &session);
      return true;
    } catch (...) {
      LogDropped(session, what, std::current_exception());
      return false;
    }
  }
  // A response to request: its Id and code with status, nothing else set.
  static TResponse ResponseTo(const TRequest& request, StatusCode status) {
    TResponse response{};
    response.Type = TypeMessage::Response;
    response.Id = request.Id;
    response.OperationCode = request.OperationCode;
    response.Status = status;
    return response;
  }

  std::shared_ptr<CancelEntry> AcquireCancellation(const Session& session, uint32_t code);
  void ReleaseCancellation(const Session& session, uint32_t code, const std::shared_ptr<CancelEntry>& entry);
  bool TryOperationCancel(const Session& session, uint32_t code);

  std::shared_ptr<IResponseReceiver<TResponse>> Receiver() const {
    std::lock_guard lock(settingsMutex_);
    return receiver_;
  }

  const std::shared_ptr<const BaseSerializer> serializer_;
  const std::shared_ptr<IHandlerFactory> factory_;
  const std::shared_ptr<const OperationRuntimeModel> model_;
  const std::shared_ptr<DescriptionRuntimeModel> descriptionModel_;
  const std::shared_ptr<ILogger> logger_;

  mutable std::mutex settingsMutex_;
  std::shared_ptr<IResponseReceiver<TResponse>> receiver_;
  std::shared_ptr<IResponsePlaceHolder<TRequest, TResponse>> responsePlaceHolder_;
  std::shared_ptr<IRequestFilter<TRequest, TResponse>> filter_;
  std::atomic<bool> debugMode_{false};
  std::atomic<Side> side_{static_cast<Side>(0)};

  mutable std::mutex cancelMutex_;
  std::map<CancelKey, std::shared_ptr<CancelEntry>> cancellations_;
};

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<void> BaseDispatcher<TRequest, TResponse>::DispatchAsync(std::shared_ptr<Session> session) {
  while (session->HasAvailableData()) {
    const ReceivedMessage message = co_await session->ReceiveMessageAsync();
    // Another pass took the last message first.
    if (message.IsEmpty()) break;
    co_await HandleMessage(session, message);
  }
}

template <OperationMessage TRequest, OperationMessage TResponse>
void BaseDispatcher<TRequest, TResponse>::LogDropped(const Session& session, std::string_view what,
                                                    std::exception_ptr failure) {
  LogTemplate(*logger_, LogLevel::Warning, "Dropped a message from session {session}: {what}{exception}",
              {std::to_string(session.Id()), std::string(what), failure ? ": " + ErrorText(failure) : std::string()});
}

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<void> BaseDispatcher<TRequest, TResponse>::HandleMessage(const std::shared_ptr<Session>& session,
                                                                    const ReceivedMessage& message) {
  const std::span<const std::byte> bytes = message.Bytes();
  TypeMessage type;
  try {
    type = serializer_->ReadMessageType(bytes);
  } catch (...) {
    LogDropped(*session, "its kind cannot be read", std::current_exception());
    co_return;
  }

  if (type == TypeMessage::Response) {
    std::shared_ptr<IResponseReceiver<TResponse>> receiver = Receiver();
    if (!receiver) {
      LogDropped(*session, "a response while no receiver is subscribed");
      co_return;
    }
    TResponse response;
    if (!TryDecode(*session, bytes, "a response that cannot be decoded", response)) co_return;
    // An unmatched response (its operation ended already, or never waited) is dropped silently.
    receiver->Receive(response);
    co_return;
  }
  if (type != TypeMessage::Request) {
    LogDropped(*session, "a message of kind " + std::to_string(static_cast<unsigned>(type)));
    co_return;
  }

  TRequest request;
  if (!TryDecode(*session, bytes, "a request that cannot be decoded", request)) co_return;
  const OperationDescription* description = model_->FindDescription(request.OperationCode);
  if (description == nullptr) {
    if (request.Status == BuiltInOperationState::Cancel) {
      LogDropped(*session, "a cancel for the unknown operation code " + std::to_string(request.OperationCode));
      co_return;
    }
    co_await AnswerError(session, request,
                         std::make_exception_ptr(InvalidOperationError(
                             "Unknown operation code " + std::to_string(request.OperationCode))));
    co_return;
  }
  co_await HandleRequest(session, request, *description);
}

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<void> BaseDispatcher<TRequest, TResponse>::HandleRequest(const std::shared_ptr<Session>& session,
                                                                    const TRequest& request,
                                                                    const OperationDescription& description) {
  std::exception_ptr failure;
  std::shared_ptr<CancelEntry> running;
  try {
    const RequestContext<TRequest> context{request, session, &description,
                                           descriptionModel_->GetByOperation(*description.OperationType)};
    bool handled = false;
    if (auto filter = GlobalRequestFilter()) {
      TResponse answer = co_await filter->Handle(context);
      if (answer.Status != BuiltInOperationState::Success) {
        answer.Type = TypeMessage::Response;
        answer.Id = request.Id;
        const Bytes raw = serializer_->Serialize(answer, session.get());
        co_await session->SendMessageAsync(raw, description.ForResponse);
        handled = true;
      }
    }
    if (!handled && request.Status == BuiltInOperationState::Cancel) {
      if (!TryOperationCancel(*session, request.OperationCode))
        LogDropped(*session, "a cancel that matches no running operation of code " + std::to_string(request.OperationCode));
      handled = true;
    }
    if (!handled) {
      running = AcquireCancellation(*session, request.OperationCode);
      const DataWithStateCode result = co_await ProcessHandler(request, context, running->Source.Token());
      if (description.WaitResponse) co_await SendAnswer(session, result, request, description.ForResponse);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (running) ReleaseCancellation(*session, request.OperationCode, running);
  if (!failure) co_return;
  if (executor_detail::IsCancellation(failure)) {
    LogTemplate(*logger_, LogLevel::Information, "Operation canceled: {request}, {exception}",
                {MessageText(request), ErrorText(failure)});
    co_return;
  }
  co_await AnswerError(session, request, failure);
}

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<void> BaseDispatcher<TRequest, TResponse>::SendAnswer(const std::shared_ptr<Session>& session,
                                                                  const DataWithStateCode& result,
                                                                  const TRequest& request, DeliveryMode mode) {
  TResponse answer = ResponseTo(request, result.Status);
  answer.OperationData = result.Data;
  if (auto placeHolder = ResponsePlaceHolder()) placeHolder->Fill(answer, request);
  const Bytes raw = serializer_->Serialize(answer, session.get());
  co_await session->SendMessageAsync(raw, mode);
}

template <OperationMessage TRequest, OperationMessage TResponse>
async::Task<void> BaseDispatcher<TRequest, TResponse>::AnswerError(const std::shared_ptr<Session>& session,
                                                                   const TRequest& request,
                                                                   std::exception_ptr failure) {
  const std::string text = ErrorText(failure);
  std::exception_ptr logFailure;
  try {
    LogTemplate(*logger_, LogLevel::Error, "Handle error : {exception}", {text});
  } catch (...) {
    logFailure = std::current_exception();
  }
  std::exception_ptr sendFailure;
  try {
    TResponse answer = ResponseTo(request, BuiltInOperationState::InternalError);
    if (DebugMode()) answer.OperationData = serializer_->Serialize(text, session.get());
    const Bytes raw = serializer_->Serialize(answer, session.get());
    co_await session->SendMessageAsync(raw, MinRequiredDeliveryMode::ReliableWithOrdered);
  } catch (...) {
    sendFailure = std::current_exception();
  }
  if (logFailure) std::rethrow_exception(logFailure);
  if (sendFailure) LogDropped(*session, "the error answer to " + MessageText(request) + " could not be sent", sendFailure);
}

template <OperationMessage TRequest, OperationMessage TResponse>
template <Operation TOp, class TResult>
async::Task<DataWithStateCode> BaseDispatcher<TRequest, TResponse>::GenericHandle(
    const TRequest& header, const RequestContext<TRequest>& context, async::CancellationToken token) {
  const OperationDescription& description = *context.OperationDescription;
  if (!header.OperationData)
    throw ArgumentError("The request for " + description.OperationType->FullName + " carries no operation data");
  TOp operation;
  if (description.UseAsyncSerialize) {
    operation = co_await serializer_->template DeserializeAsync<TOp>(*header.OperationData, context.Session.get());
  } else {
    operation = serializer_->template Deserialize<TOp>(*header.OperationData, context.Session.get());
  }

  std::shared_ptr<IHandler<TOp, TResult, TRequest>> handler =
      factory_->template Create<TOp, TResult, TRequest>(context);
  if (!handler) throw InvalidOperationError("No handler for " + description.OperationType->FullName);
  std::exception_ptr failure;
  OperationResult<TResult> result;
  try {
    result = co_await handler->Handle(operation, context, std::move(token));
  } catch (...) {
    failure = std::current_exception();
  }
  // A request-scoped handler is taken back however its request ended.
  if (context.HandlerDescription.LifeTime == Scope::Request) factory_->Destroy(handler);
  if (failure) std::rethrow_exception(failure);

  if (!description.WaitResponse) co_return DataWithStateCode{};
  if constexpr (std::is_same_v<TResult, Empty>) {
    co_return DataWithStateCode{std::nullopt, result.Status};
  } else {
    Bytes data;
    if (description.UseAsyncSerialize) {
      data = co_await serializer_->SerializeAsync(result.Result, context.Session.get());
    } else {
      data = serializer_->Serialize(result.Result, context.Session.get());
    }
    co_return DataWithStateCode{std::move(data), result.Status};
  }
}

template <OperationMessage TRequest, OperationMessage TResponse>
std::shared_ptr<typename BaseDispatcher<TRequest, TResponse>::CancelEntry>
BaseDispatcher<TRequest, TResponse>::AcquireCancellation(const Session& session, uint32_t code) {
  std::lock_guard lock(cancelMutex_);
  std::shared_ptr<CancelEntry>& entry = cancellations_[CancelKey{&session, code}];
  if (!entry) entry = std::make_shared<CancelEntry>();
  ++entry->Running;
  return entry;
}

template <OperationMessage TRequest, OperationMessage TResponse>
void BaseDispatcher<TRequest, TResponse>::ReleaseCancellation(const Session& session, uint32_t code,
                                                             const std::shared_ptr<CancelEntry>& entry) {
  std::lock_guard lock(cancelMutex_);
  // A cancelled entry has left the table already; a later request of the pair has its own.
  if (--entry->Running > 0) return;
  auto it = cancellations_.find(CancelKey{&session, code});
  if (it != cancellations_.end() && it->second == entry) cancellations_.erase(it);
}

template <OperationMessage TRequest, OperationMessage TResponse>
bool BaseDispatcher<TRequest, TResponse>::TryOperationCancel(const Session& session, uint32_t code) {
  std::shared_ptr<CancelEntry> entry;
  {
    std::lock_guard lock(cancelMutex_);
    auto it = cancellations_.find(CancelKey{&session, code});
    if (it == cancellations_.end()) return false;
    entry = std::move(it->second);
    cancellations_.erase(it);
  }
  // Outside the lock: cancelling runs the handlers' continuations.
  entry->Source.Cancel();
  return true;
}

}  // namespace cairn::rpc
