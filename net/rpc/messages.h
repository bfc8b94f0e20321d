#pragma once
// What every layer of the RPC framework shares about messages: their kinds, the five fields of
// a request or response, how a message is printed, message ids, delivery modes, the empty
// result, an operation's result with its status, and a handled request's encoded answer.
//
// The framework is generic over its message records. Any record with these five fields, of
// these types, serves (OperationMessage); the application's request may carry more (an
// authorization token), which the framework neither reads nor prints:
//
//   field           in a request                      in a response
//   Type            Request                           Response
//   Id              a fresh id                        the Id of the request answered
//   OperationCode   the operation's code              the code of the request answered
//   OperationData   the encoded operation             the encoded result, or absent
//   Status          None; Cancel in a cancel request  the outcome
//
// In the array form the type is the first element, so it is the byte after the array header.

#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "net/rpc/status_code.h"
#include "net/rpc/value_text.h"

namespace cairn::rpc {

enum class TypeMessage : uint8_t { None = 0, Request = 1, Response = 2 };
CAIRN_ENUM(TypeMessage, "Parley.Core.Dispatching.TypeMessage", None, Request, Response);

template <class M>
concept OperationMessage = std::is_default_constructible_v<M> && std::is_copy_constructible_v<M> && requires(M m) {
  requires std::same_as<decltype(m.Type), TypeMessage>;
  requires std::same_as<decltype(m.Id), int32_t>;
  requires std::same_as<decltype(m.OperationCode), uint32_t>;
  requires std::same_as<decltype(m.OperationData), Nullable<Bytes>>;
  requires std::same_as<decltype(m.Status), StatusCode>;
};

// The framework's own plain message, for peers that need nothing more.
struct DefaultMessage {
  TypeMessage Type = TypeMessage::None;
  int32_t Id = 0;
  uint32_t OperationCode = 0;
  Nullable<Bytes> OperationData;
  StatusCode Status;

  CAIRN_RECORD(DefaultMessage, "Parley.Core.Messages.DefaultMessage", Struct, (0, Type), (1, Id), (2, OperationCode),
               (3, OperationData), (4, Status));
};

// The text form of a message in every log line: its five fields and nothing else, so no token
// or other field an application adds ever reaches a log.
template <OperationMessage M>
std::string MessageText(const M& m) {
  std::string out;
  if constexpr (Record<M>) out = text_detail::ShortName(RecordInfo<M>::Name);
  out += " { Type = " + ValueText(m.Type) + ", Id = " + std::to_string(m.Id) +
         ", OperationCode = " + std::to_string(m.OperationCode) + ", OperationData = " + ValueText(m.OperationData) +
         ", Status = " + m.Status.ToString() + " }";
  return out;
}

template <OperationMessage M>
struct TextForm<M> {
  static std::string Text(const M& m) { return MessageText(m); }
};

// Message ids.
class IGeneratorId {
 public:
  virtual ~IGeneratorId() = default;
  virtual int32_t Generate() = 0;
};

// The current UTC time in 100-nanosecond ticks since 0001-01-01T00:00:00, cut to its low 32
// bits: ids drawn within one tick are equal, and they wrap about every 429.5 seconds.
class TimeGeneratorId final : public IGeneratorId {
 public:
  // Ticks since 0001-01-01 UTC; the system clock by default.
  using TickSource = std::function<int64_t()>;
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  static int64_t SystemTicks();

  explicit TimeGeneratorId(TickSource ticks = &SystemTicks) : ticks_(std::move(ticks)) {}
  int32_t Generate() override { return static_cast<int32_t>(static_cast<uint32_t>(ticks_())); }

 private:
  TickSource ticks_;
};

// Consecutive ids from a start drawn from the time, so two waiting operations never share an
// id (the time alone repeats within a tick and every 429.5 seconds), and a restarted process
// is unlikely to reuse the ids of its previous run. Any thread.
class SequentialGeneratorId final : public IGeneratorId {
 public:
  SequentialGeneratorId() : SequentialGeneratorId(TimeGeneratorId().Generate()) {}
  explicit SequentialGeneratorId(int32_t first) : next_(static_cast<uint32_t>(first)) {}
  int32_t Generate() override { return static_cast<int32_t>(next_.fetch_add(1, std::memory_order_relaxed)); }

 private:
  std::atomic<uint32_t> next_;
};

// Delivery modes, a flag set.
enum class DeliveryMode : int32_t { Unreliable = 0, Reliable = 1, Ordered = 2, Sequenced = 4 };
CAIRN_ENUM(DeliveryMode, "Parley.Core.Models.DeliveryMode", Unreliable, Reliable, Ordered, Sequenced);
constexpr DeliveryMode operator|(DeliveryMode a, DeliveryMode b) {
  return static_cast<DeliveryMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(DeliveryMode mode, DeliveryMode flag) {
  return (static_cast<int32_t>(mode) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}
struct MinRequiredDeliveryMode {
  // The default of every operation, both ways.
  static constexpr DeliveryMode ReliableWithOrdered = DeliveryMode::Reliable | DeliveryMode::Ordered;
};

// The result of operations that return nothing; its data is never read.
struct Empty {
  CAIRN_RECORD(Empty, "Parley.Core.Empty", Struct);
  static const Empty value;
  friend bool operator==(const Empty&, const Empty&) = default;
};
inline const Empty Empty::value{};

template <class T>
struct OperationResult {
  T Result{};
  StatusCode Status;

  OperationResult() = default;
  OperationResult(T result, StatusCode status) : Result(std::move(result)), Status(status) {}

  // "Result: 5, Status: Success".
  std::string ToString() const { return "Result: " + ValueText(Result) + ", Status: " + Status.ToString(); }
};

// A handled request's encoded result with its status; the default (no data, status 0) stands
// for a request that gets no answer.
struct DataWithStateCode {
  Nullable<Bytes> Data;
  StatusCode Status;
};

}  // namespace cairn::rpc
