#pragma once
// A point of logic time: milliseconds since 1970-01-01 00:00:00 UTC. Every command carries one,
// and while a command runs the logic clock is locked to it.

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "core/records/record.h"

namespace cairn {

struct SharedLogicTimeStamp {
  std::int64_t Value = 0;

  constexpr SharedLogicTimeStamp() noexcept = default;
  constexpr SharedLogicTimeStamp(std::int64_t value) noexcept : Value(value) {}  // NOLINT: implicit by design
  constexpr operator std::int64_t() const noexcept { return Value; }             // NOLINT

  friend constexpr bool operator==(SharedLogicTimeStamp a, SharedLogicTimeStamp b) noexcept {
    return a.Value == b.Value;
  }
  // An exact match for `stamp == 5`, which would otherwise be torn between the two implicit
  // conversions.
  template <std::integral I>
  friend constexpr bool operator==(SharedLogicTimeStamp a, I b) noexcept {
    return std::cmp_equal(a.Value, b);
  }

  // Decimal digits, with a minus sign when negative.
  std::string ToString() const { return std::to_string(Value); }

  // Hashed as a record of one keyed member; written as the bare integer in binary formats.
  CAIRN_RECORD(SharedLogicTimeStamp, "SharedLogic.SharedLogicTimeStamp", TimeStamp, (0, Value))
};

inline std::ostream& operator<<(std::ostream& out, SharedLogicTimeStamp stamp) {
  return out << stamp.Value;
}

}  // namespace cairn
