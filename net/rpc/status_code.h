#pragma once
// The outcome of a remote operation: a 32-bit status code whose low half names a status
// enumeration (its index in a process-wide registry) and whose high half is that
// enumeration's member value, so raw = type index + value * 65536. The framework's own
// enumeration, BuiltInOperationState, is index 0; an application registers its own once, at
// start-up, before any status code exists:
//
//   StatusCode::Register({&StatusEnumTypeOf<CairnStatus>()});
//   StatusCode s = CairnStatus::VersionDeprecated;     // type index 1
//
// The registry freezes at the first registration and at the first status code made from a
// type index and value, a raw code, or a member (a zero-filled StatusCode freezes nothing), and
// stays frozen until UnregisterAll. Once frozen it never changes, so codes are built, compared
// and printed from any thread. Codes are ordered by their raw value as unsigned numbers.
//
// On the wire a status code is its raw code as one unsigned MessagePack integer in its
// shortest form; it is read back from any integer form whose value fits 32 unsigned bits,
// unchecked against the registry (FixedFormatter<StatusCode>, third in the formatter chain).

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/di/service_provider.h"
#include "core/formats/formatter.h"
#include "core/records/enum.h"
#include "net/rpc/rpc_errors.h"

namespace cairn::rpc {

enum class BuiltInOperationState : uint16_t {
  None = 0,           // no status: the status of an ordinary request
  InternalError = 1,  // the peer failed while handling the request
  Success = 2,
  NoWaiting = 3,  // the local result of an operation that waits for no response
  Cancel = 4,     // the status of a request that withdraws a pending one
};
CAIRN_ENUM(BuiltInOperationState, "Parley.Core.Models.BuiltInOperationState", None, InternalError, Success,
           NoWaiting, Cancel);

// A type as the status registry knows it: its full name and, for an enumeration, the names of
// its members by value. One per C++ type (StatusEnumTypeOf), compared by address.
struct StatusEnumType {
  std::string FullName;
  bool IsEnum = false;
  // The name of the member with that value, or nothing; null for a type that is no enumeration.
  std::optional<std::string_view> (*MemberName)(uint16_t value) = nullptr;
};

template <class T>
const StatusEnumType& StatusEnumTypeOf() {
  static const StatusEnumType type = [] {
    StatusEnumType t;
    if constexpr (std::is_enum_v<T>) {
      static_assert(DeclaredEnum<T>, "a status enumeration declares its names with CAIRN_ENUM");
      t.FullName = std::string(EnumInfoOf<T>.Name);
      t.IsEnum = true;
      t.MemberName = [](uint16_t value) -> std::optional<std::string_view> {
        for (const auto& e : EnumInfoOf<T>.Values)
          if (static_cast<int64_t>(e.Value) == static_cast<int64_t>(value)) return e.Name;
        return std::nullopt;
      };
    } else {
      t.FullName = di::TypeDisplayName(typeid(T));
    }
    return t;
  }();
  return type;
}

template <class E>
concept StatusEnum = std::is_enum_v<E> && DeclaredEnum<E>;

class StatusCode {
 public:
  // The index no registered type has.
  static constexpr uint16_t kUnregistered = 0xFFFF;

  // Zero-filled: None of BuiltInOperationState. Freezes nothing.
  constexpr StatusCode() noexcept = default;
  StatusCode(uint16_t typeIndex, uint16_t value) noexcept;
  explicit StatusCode(uint32_t raw) noexcept;
  // From the framework's own enumeration: type index 0.
  StatusCode(BuiltInOperationState member) noexcept;  // NOLINT(google-explicit-constructor)
  // From a member of a registered enumeration; InvalidOperationError for an unregistered one.
  template <StatusEnum E>
    requires(!std::is_same_v<E, BuiltInOperationState>)
  StatusCode(E member)  // NOLINT(google-explicit-constructor)
      : StatusCode(FromMember(member)) {}

  uint32_t Code() const noexcept { return code_; }
  uint16_t TypeIndex() const noexcept { return static_cast<uint16_t>(code_ & 0xFFFF); }
  uint16_t Value() const noexcept { return static_cast<uint16_t>(code_ >> 16); }

  // The registered type at the code's index, or null beyond the registry.
  const StatusEnumType* GetEnumType() const noexcept;

  // The value half as E, once E is registered. The type index is not compared: callers compare
  // GetEnumType() first.
  template <StatusEnum E>
  E AsEnum() const {
    ThrowIfNotRegistered(StatusEnumTypeOf<E>());
    return static_cast<E>(Value());
  }

  // The code is E's member: E's index and the member's value taken to 16 bits.
  template <StatusEnum E>
  bool Equals(E member) const noexcept {
    return TypeIndex() == GetEnumTypeCode<E>() && Value() == static_cast<uint16_t>(member);
  }

  // The member's name alone ("Success"), "null" for a value no member has, or "Unknown.{raw}"
  // for an index beyond the registry.
  std::string ToString() const;

  friend bool operator==(StatusCode a, StatusCode b) noexcept { return a.code_ == b.code_; }
  friend std::strong_ordering operator<=>(StatusCode a, StatusCode b) noexcept { return a.code_ <=> b.code_; }
  // A member is converted without a registration check: an unregistered enumeration's
  // members equal no valid code.
  template <StatusEnum E>
  friend bool operator==(StatusCode a, E member) {
    return a == ConvertToStatusCode(member);
  }
  template <StatusEnum E>
  friend std::strong_ordering operator<=>(StatusCode a, E member) {
    return a <=> ConvertToStatusCode(member);
  }

  // The registry.
  // Appends the types in order and freezes the registry. InvalidOperationError, leaving it
  // unchanged: "StatusCode registry is freeze." when frozen, "Max registered enum" when 65535
  // or more types would be registered, "Register type must be enum" for a type that is no
  // enumeration. A type given twice gets two indexes; lookups find the first.
  static void Register(std::span<const StatusEnumType* const> types);
  static void Register(std::initializer_list<const StatusEnumType*> types) {
    Register(std::span<const StatusEnumType* const>(types.begin(), types.size()));
  }
  // Back to BuiltInOperationState alone, open again. Only while no other thread uses codes.
  static void UnregisterAll();
  static size_t RegisteredCount() noexcept;
  static bool IsFrozen() noexcept;

  // The first index holding type, or kUnregistered.
  static uint16_t GetEnumTypeCode(const StatusEnumType& type) noexcept;
  template <class E>
  static uint16_t GetEnumTypeCode() noexcept {
    return GetEnumTypeCode(StatusEnumTypeOf<E>());
  }
  static bool IsEnumRegistered(const StatusEnumType& type) noexcept { return GetEnumTypeCode(type) != kUnregistered; }
  template <class E>
  static bool IsEnumRegistered() noexcept {
    return IsEnumRegistered(StatusEnumTypeOf<E>());
  }
  // InvalidOperationError "{full name} must be registered. Use StatusCode.Register".
  static void ThrowIfNotRegistered(const StatusEnumType& type);

  // The member's value as 16 unsigned bits; OverflowError outside 0..65535.
  template <StatusEnum E>
  static uint16_t ConvertToValue(E member) {
    const auto v = static_cast<std::underlying_type_t<E>>(member);
    if (std::cmp_less(v, 0) || std::cmp_greater(v, 0xFFFF)) ThrowValueOverflow(static_cast<int64_t>(v));
    return static_cast<uint16_t>(v);
  }
  // (E's index, ConvertToValue); no registration check.
  template <StatusEnum E>
  static StatusCode ConvertToStatusCode(E member) {
    return StatusCode(GetEnumTypeCode<E>(), ConvertToValue(member));
  }
  // (E's index, the member's value taken to 16 bits); no registration check.
  template <StatusEnum E>
  static StatusCode FromEnum(E member) noexcept {
    return StatusCode(GetEnumTypeCode<E>(), static_cast<uint16_t>(member));
  }

 private:
  template <StatusEnum E>
  static StatusCode FromMember(E member) {
    ThrowIfNotRegistered(StatusEnumTypeOf<E>());
    return ConvertToStatusCode(member);
  }
  [[noreturn]] static void ThrowValueOverflow(int64_t value);
  static void Freeze() noexcept;

  uint32_t code_ = 0;
};

}  // namespace cairn::rpc

namespace cairn::formats {

template <>
struct FixedFormatter<rpc::StatusCode> {
  static constexpr std::string_view Name = "Parley.Core.StatusCode";
  static void Write(msgpack::Writer& w, const rpc::StatusCode& v) { w.WriteUInt(v.Code()); }
  static void Read(msgpack::Reader& r, rpc::StatusCode& out) { out = rpc::StatusCode(r.ReadUInt32()); }
};

}  // namespace cairn::formats
