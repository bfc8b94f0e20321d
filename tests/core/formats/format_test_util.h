#pragma once
// Shared helpers of the format tests: hex in and out through the entry points, and the cause
// of a SerializationError.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "core/formats/formats.h"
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
