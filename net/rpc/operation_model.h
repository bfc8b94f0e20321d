#pragma once
// Operations and the tables built from their declarations.
//
// An operation is a record that names its result type and carries its declaration:
//
//   struct SyncTime {
//     using Result = int64_t;
//     static constexpr rpc::OperationAttribute Operation{.Code = 1, .Handle = rpc::Side::Server};
//     int64_t ClientTime = 0;
//     CAIRN_RECORD(SyncTime, "Cairn.Contract.SyncTime", Struct, (0, ClientTime));
//   };
//
// The declaration gives the code the operation travels under, the side that handles it, the
// delivery modes of its request and response, whether the sender waits for a response, and
// whether its data is (de)serialized asynchronously. An application lists its operations once
// (OperationList<...>); OperationRuntimeModel indexes them by code and by type, the executor
// looks them up by type before sending and the dispatcher by code for each incoming request.
// Both tables are built during set-up on one thread and only read afterwards.

#include <concepts>
#include <cstdint>
#include <mutex>
#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/records/enum.h"
#include "net/rpc/messages.h"
#include "net/rpc/rpc_errors.h"
#include "net/rpc/runtime_type.h"

namespace cairn::rpc {

// The sides that handle an operation, a flag set.
enum class Side : int32_t { Client = 1, Server = 2, All = 3 };
CAIRN_ENUM(Side, "Parley.Core.Side", Client, Server, All);
// An operation whose Handle is handle is handled on side when every bit of side is in handle
// (a side of 0 takes every operation).
constexpr bool IsHandledOn(Side handle, Side side) {
  return (static_cast<int32_t>(side) & ~static_cast<int32_t>(handle)) == 0;
}

// A handler's lifetime: one for the process, one per session, or a new one per request.
enum class Scope : uint8_t { Single = 0, Session = 1, Request = 2 };
CAIRN_ENUM(Scope, "Parley.Core.Models.Scope", Single, Session, Request);

struct OperationAttribute {
  uint32_t Code = 0;
  Side Handle = Side::All;
  bool UseAsyncSerialize = false;
  DeliveryMode ForRequest = MinRequiredDeliveryMode::ReliableWithOrdered;
  DeliveryMode ForResponse = MinRequiredDeliveryMode::ReliableWithOrdered;
  bool WaitResponse = true;
};

// A handler class may state its lifetime: `static constexpr HandlerAttribute Handler{.LifeTime = ...}`.
struct HandlerAttribute {
  Scope LifeTime = Scope::Single;
};

// An operation record names its result type (Empty when it returns nothing) and declares itself.
template <class T>
concept Operation = requires {
  typename T::Result;
  { T::Operation } -> std::convertible_to<OperationAttribute>;
};

struct OperationDescription {
  OperationDescription(uint32_t code, const RuntimeType& operationType, const RuntimeType& resultType, Side handle,
                       DeliveryMode forRequest, DeliveryMode forResponse, bool waitResponse)
      : Handle(handle),
        Code(code),
        OperationType(&operationType),
        ResultType(&resultType),
        ForRequest(forRequest),
        ForResponse(forResponse),
        WaitResponse(waitResponse) {}

  Side Handle;
  bool UseAsyncSerialize = false;
  uint32_t Code;
  const RuntimeType* OperationType;
  const RuntimeType* ResultType;
  DeliveryMode ForRequest;
  DeliveryMode ForResponse;
  bool WaitResponse;

  bool ResultIsEmpty() const noexcept { return ResultType == &RuntimeTypeOf<Empty>(); }
};

// One type offered to the table builder, with what its declaration says.
struct OperationCandidate {
  const RuntimeType* Type = nullptr;
  bool IsAbstract = false;
  std::optional<OperationAttribute> Attribute;
  const RuntimeType* ResultType = nullptr;  // null without a Result type

  template <class T>
  static OperationCandidate Of() {
    OperationCandidate c;
    c.Type = &RuntimeTypeOf<T>();
    c.IsAbstract = std::is_abstract_v<T>;
    if constexpr (requires { { T::Operation } -> std::convertible_to<OperationAttribute>; }) c.Attribute = T::Operation;
    if constexpr (requires { typename T::Result; }) c.ResultType = &RuntimeTypeOf<typename T::Result>();
    return c;
  }
};

// An application's operations, named once.
template <class... Ops>
struct OperationList {
  static std::vector<OperationCandidate> Candidates() { return {OperationCandidate::Of<Ops>()...}; }
};

class OperationRuntimeModel {
 public:
  // The table of the candidates that carry a declaration and are not abstract, sorted by code
  // (equal codes in the given order). Fails with std::runtime_error "Not found operations" when
  // none is left, ArgumentError "Find duplicates for:\n..." for codes declared twice, and
  // ArgumentError for a declared type without a result type.
  static OperationRuntimeModel CreateFromAttribute(std::span<const OperationCandidate> candidates);

  // A table the caller prepared, indexed by code with empty slots: ArgumentError "Description
  // array must be ordered by code." for a description in another code's slot, and the result
  // type and duplicate checks as above.
  explicit OperationRuntimeModel(std::vector<std::optional<OperationDescription>> descriptions);

  // The description in slot code; null for an empty slot; IndexOutOfRangeError beyond the table.
  const OperationDescription* GetDescriptionBy(uint32_t code) const;
  // The description of a code a peer sent: null for an empty slot and for a code beyond the
  // table, so a peer's number never indexes the table unchecked.
  const OperationDescription* FindDescription(uint32_t code) const noexcept;
  // KeyNotFoundError for a type not in the table.
  const OperationDescription& GetDescriptionBy(const RuntimeType& operationType) const;
  template <class T>
  const OperationDescription& GetDescriptionBy() const {
    return GetDescriptionBy(RuntimeTypeOf<T>());
  }

  // The table's length: the highest code + 1, empty slots included.
  size_t Counts() const noexcept { return slots_.size(); }
  // The described operations in code order, empty slots left out.
  std::vector<const OperationDescription*> Descriptions() const;
  // The raw table, empty slots included.
  std::span<const std::optional<OperationDescription>> Slots() const noexcept { return slots_; }

 private:
  struct Sorted {};
  OperationRuntimeModel(Sorted, std::vector<std::optional<OperationDescription>> slots);
  void Index();

  std::vector<std::optional<OperationDescription>> slots_;
  std::unordered_map<const RuntimeType*, uint32_t> typeToCode_;
};

struct HandlerDescription {
  Scope LifeTime = Scope::Single;
};

// Handler lifetimes by operation type: written while the set-up registers handlers, frozen by
// the first lookup (the first incoming request), read by any thread afterwards.
class DescriptionRuntimeModel {
 public:
  static constexpr HandlerDescription Default{Scope::Single};

  // InvalidOperationError "Parley.Core.Models.DescriptionRuntimeModel is freeze. Use Register
  // before first user GetByOperation" once frozen; ArgumentError for a type given twice.
  void Register(const RuntimeType& operationType, HandlerDescription description);
  template <class T>
  void Register(HandlerDescription description) {
    Register(RuntimeTypeOf<T>(), description);
  }
  // Freezes the model; the registered description, or Default.
  HandlerDescription GetByOperation(const RuntimeType& operationType);
  bool IsFrozen() const noexcept { return frozen_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::atomic<bool> frozen_{false};
  std::unordered_map<const RuntimeType*, HandlerDescription> descriptions_;
};

// What a handler ends with.
template <class TResult>
OperationResult<TResult> Return(TResult value) {
  return OperationResult<TResult>(std::move(value), BuiltInOperationState::Success);
}
// A result with a status of the application's (no registration check).
template <StatusEnum E, class TResult>
OperationResult<TResult> ReturnCode(E code, TResult value) {
  return OperationResult<TResult>(std::move(value), StatusCode::FromEnum(code));
}
inline OperationResult<Empty> ReturnEmpty() { return OperationResult<Empty>(Empty::value, BuiltInOperationState::Success); }

// count bytes of segment from index; ArgumentError unless index <= size and count <= size - index.
std::span<const std::byte> Slice(std::span<const std::byte> segment, size_t index, size_t count);

}  // namespace cairn::rpc
