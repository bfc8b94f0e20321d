/*
 * Lets tests loop over one table of integers and, for each, ask which C++ integer types can hold
 * it. S and U build the entries from signed and unsigned values, and ForEachIntegerType supplies
 * the types to try with FitsIn.
 */
#pragma once
// The integer boundary table shared by the writer and reader tests: every value at the edge of
// a MessagePack integer form, with its shortest encoding.

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

namespace cairn::msgpack::testing {

struct IntCase {
  const char* Hex;
  bool Negative;
  // Must be read together with Negative: -1 and the largest uint64_t have the same 64 bits, and
  // only the flag tells them apart.
  uint64_t Bits;  // two's complement

  int64_t Signed() const { return static_cast<int64_t>(Bits); }
  std::string Name() const { return Negative ? std::to_string(Signed()) : std::to_string(Bits); }
  // Whether the value fits T.
  template <class T>
  bool FitsIn() const {
    // in_range compares by value across signedness: 128 fits uint8_t but not int8_t, and -1 fits
    // no unsigned type.
    return Negative ? std::in_range<T>(Signed()) : std::in_range<T>(Bits);
  }
};

constexpr IntCase S(int64_t v, const char* hex) { return {hex, v < 0, static_cast<uint64_t>(v)}; }
// Needed for values above the int64_t maximum, which S cannot take.
constexpr IntCase U(uint64_t v, const char* hex) { return {hex, false, v}; }

inline const IntCase kIntCases[] = {
    S(0, "00"),
    S(1, "01"),
    S(5, "05"),
    S(127, "7f"),
    S(128, "cc 80"),
    S(255, "cc ff"),
    S(256, "cd 01 00"),
    S(300, "cd 01 2c"),
    S(1000, "cd 03 e8"),
    S(32767, "cd 7f ff"),
    S(32768, "cd 80 00"),
    S(65535, "cd ff ff"),
    S(65536, "ce 00 01 00 00"),
    S(2147483647, "ce 7f ff ff ff"),
    S(2147483648, "ce 80 00 00 00"),
    U(4294967295u, "ce ff ff ff ff"),
    U(4294967296u, "cf 00 00 00 01 00 00 00 00"),
    S(1700000000000, "cf 00 00 01 8b cf e5 68 00"),
    S(std::numeric_limits<int64_t>::max(), "cf 7f ff ff ff ff ff ff ff"),
    U(uint64_t{1} << 63, "cf 80 00 00 00 00 00 00 00"),
    U(std::numeric_limits<uint64_t>::max(), "cf ff ff ff ff ff ff ff ff"),
    S(-1, "ff"),
    S(-32, "e0"),
    S(-33, "d0 df"),
    S(-128, "d0 80"),
    S(-129, "d1 ff 7f"),
    S(-200, "d1 ff 38"),
    S(-32768, "d1 80 00"),
    S(-32769, "d2 ff ff 7f ff"),
    S(std::numeric_limits<int32_t>::min(), "d2 80 00 00 00"),
    S(int64_t{std::numeric_limits<int32_t>::min()} - 1, "d3 ff ff ff ff 7f ff ff ff"),
    S(std::numeric_limits<int64_t>::min(), "d3 80 00 00 00 00 00 00 00"),
};

using AllIntegerTypes = std::tuple<int8_t, int16_t, int32_t, int64_t, uint8_t, uint16_t, uint32_t, uint64_t>;

template <class F>
void ForEachIntegerType(F&& f) {
  // f receives a zero of each type and is meant to use only its type. The comma fold calls it in
  // the tuple's order, from int8_t to uint64_t.
  std::apply([&](auto... t) { (f(t), ...); }, AllIntegerTypes{});
}

}  // namespace cairn::msgpack::testing
