#pragma once
// Shared helpers of the format tests: hex in and out through the entry points, and the cause
// of a SerializationError.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "tests/platform/msgpack/hex.h"

namespace cairn::formats_test {

using msgpack::testing::FromHex;
using msgpack::testing::ToHex;

inline constexpr msgpack::Options kGame = msgpack::Options::OldSpecMode();
inline constexpr msgpack::Options kNet = msgpack::Options::Network();

template <class T>
std::string HexOf(const T& value, msgpack::Options options = kGame) {
  return ToHex(formats::Write<T>(value, options));
}

template <class T>
T FromHexAs(std::string_view hex, msgpack::Options options = kGame) {
  Bytes b = FromHex(hex);
  return formats::Read<T>(b, options);
}

// A record's golden bytes both ways, under both option sets: the value writes exactly hex, and
// hex reads back as a value deeply equal to it.
template <class T>
void ExpectGolden(const T& value, std::string_view hex) {
  for (const msgpack::Options options : {kGame, kNet}) {
    SCOPED_TRACE(options.OldSpec ? "game options" : "wire options");
    EXPECT_EQ(HexOf(value, options), hex);
    try {
      EXPECT_TRUE(DeepEquals(FromHexAs<T>(hex, options), value)) << hex << " reads back as another value";
    } catch (const std::exception& e) {
      ADD_FAILURE() << hex << " does not read: " << e.what();
    }
  }
}

// The message of the formatter's error behind a failed call, or "" when the call succeeded.
inline std::string CauseOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const formats::SerializationError& e) {
    try {
      std::rethrow_exception(e.Cause());
    } catch (const std::exception& cause) {
      return cause.what();
    }
  }
  return "";
}

}  // namespace cairn::formats_test
