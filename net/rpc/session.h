#pragma once
// A session: one live connection to one peer as the RPC framework sees it. It sends a message
// with a delivery mode, queues received messages until the dispatcher reads them, reports its
// state and statistics, can be closed with a payload, and carries a bag of named properties
// that other layers hang data on (a per-session handler scope, the disconnect payload and
// reason).
//
// Received bytes are never trusted and never borrowed: a queued message keeps the packet that
// holds its bytes alive until the message itself goes (ReceivedMessage), so a transport hands
// over its packet without a copy and may never reuse a buffer the dispatcher still reads.
//
// Closing order: the transport records the disconnect information in the bag, observers of
// the close read it, then OnClosingSession() disposes every disposable value, empties the bag
// and calls OnClosedSession().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/disposable.h"
#include "core/records/value_types.h"
#include "engine/async/task.h"
#include "net/rpc/end_point.h"
#include "net/rpc/messages.h"
#include "net/rpc/rpc_errors.h"

namespace cairn::rpc {

enum class SessionState : int32_t { Unknown = 0, Closed = 1, Opened = 2, Opening = 3 };
CAIRN_ENUM(SessionState, "Parley.Core.SessionState", Unknown, Closed, Opened, Opening);

// Any object hung on a session, shared by every copy. A value whose type is disposable (an
// owned handle such as a handler scope) is disposed when the session closes.
class PropertyValue {
 public:
  PropertyValue() = default;

  template <class T>
  static PropertyValue Of(T value) {
    return Share(std::make_shared<T>(std::move(value)));
  }
  template <class T>
  static PropertyValue Share(std::shared_ptr<T> object) {
    PropertyValue v;
    if (!object) return v;
    if constexpr (std::is_base_of_v<IDisposable, T>) v.disposable_ = object.get();
    v.type_ = &typeid(T);
    v.object_ = std::move(object);
    return v;
  }

  bool HasValue() const noexcept { return object_ != nullptr; }
  // typeid(void) for no value.
  const std::type_info& Type() const noexcept { return type_ ? *type_ : typeid(void); }
  // The value when it was stored as exactly a T, else null.
  template <class T>
  T* TryGet() const noexcept {
    return object_ && *type_ == typeid(T) ? static_cast<T*>(object_.get()) : nullptr;
  }
  // The value as a T; InvalidCastError for a value of another kind, or none.
  template <class T>
  T& Get() const {
    if (T* v = TryGet<T>()) return *v;
    ThrowInvalidCast(typeid(T));
  }
  IDisposable* Disposable() const noexcept { return disposable_; }

 private:
  [[noreturn]] void ThrowInvalidCast(const std::type_info& wanted) const;

  std::shared_ptr<void> object_;
  const std::type_info* type_ = nullptr;
  IDisposable* disposable_ = nullptr;
};

struct SessionProperty {
  std::string Name;
  PropertyValue Value;
};

// Counters of a session's traffic.
class NetworkStatistics {
 public:
  virtual ~NetworkStatistics() = default;
  virtual uint64_t ReceivedBytes() const = 0;
  virtual uint64_t SentBytes() const = 0;
  virtual uint64_t SentPackets() const = 0;
  virtual uint64_t ReceivedPackets() const = 0;
  // A counter by name; NotSupportedError, whose message is the name, for one it lacks.
  virtual uint64_t operator[](std::string_view counterName) const = 0;
  virtual std::string ToString() const = 0;
};

// One received message: a view of its bytes and the packet that holds them, alive as long as
// the message. The empty message (no packet, no bytes) is what a read of an empty queue gives.
class ReceivedMessage {
 public:
  ReceivedMessage() = default;
  ReceivedMessage(std::shared_ptr<const void> packet, std::span<const std::byte> bytes)
      : packet_(std::move(packet)), bytes_(packet_ ? bytes : std::span<const std::byte>()) {}
  // A message that owns a copy of bytes.
  static ReceivedMessage Copy(std::span<const std::byte> bytes);

  std::span<const std::byte> Bytes() const noexcept { return bytes_; }
  bool IsEmpty() const noexcept { return packet_ == nullptr; }

 private:
  std::shared_ptr<const void> packet_;
  std::span<const std::byte> bytes_;
};

class Session {
 public:
  // Names given twice among the initial properties: ArgumentError.
  explicit Session(std::vector<SessionProperty> initialProperties = {});
  virtual ~Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  virtual IpEndPoint NetworkAddress() const = 0;
  // The transport object behind the session, or null.
  virtual const void* UntypedConnection() const = 0;
  virtual int64_t Id() const = 0;
  // Null when the session keeps none.
  virtual const NetworkStatistics* Statistics() const = 0;
  // Called last when the session closes.
  virtual void OnClosedSession() {}
  // Asks the transport to close the connection, with the payload's bytes as its disconnect data.
  virtual void SendClose(std::optional<std::span<const std::byte>> payload) = 0;
  virtual SessionState State() const = 0;
  // True while received messages wait to be read.
  virtual bool HasAvailableData() const = 0;
  // Sends one message. The bytes need stay valid only during the call: a session copies them or
  // hands them to its transport before it returns. Any thread.
  virtual async::Task<void> SendMessageAsync(std::span<const std::byte> data, DeliveryMode mode) = 0;
  // Takes the next received message; the empty message when none is queued, without waiting.
  virtual async::Task<ReceivedMessage> ReceiveMessageAsync() = 0;

  // The property bag; any thread.
  // The value stored under name, or no value.
  PropertyValue Get(std::string_view name) const;
  // Stores value under name, replacing what was there.
  void Set(std::string_view name, PropertyValue value);
  // The value under name; when there is none, make()'s value, stored in the same step, so
  // concurrent callers all get one value.
  PropertyValue GetOrAdd(std::string_view name, const std::function<PropertyValue()>& make);
  // The pairs of the bag, in name order.
  std::vector<SessionProperty> Properties() const;

  // SendClose(payload) when the session is Opened; nothing in any other state.
  void Close(std::optional<std::span<const std::byte>> payload = std::nullopt);
  // Disposes every disposable value in name order, empties the bag, then OnClosedSession(). A
  // failing disposal stops there: its failure propagates and the bag keeps its values.
  void OnClosingSession();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, PropertyValue, std::less<>> properties_;
};

}  // namespace cairn::rpc
