/*
 * Turns hex text into bytes and bytes into spaced lower-case hex; a bad digit or a half byte
 * throws, so a mistyped table fails loudly.
 */
#pragma once
// Hex helpers for the byte tables: "cd 01 2c" <-> bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::msgpack::testing {

inline std::vector<std::byte> FromHex(std::string_view hex) {
  std::vector<std::byte> out;
  // The high digit still waiting for its partner, or -1 for none. In "cd", 'c' leaves 12 here and
  // 'd' completes 12 * 16 + 13 = 205.
  int hi = -1;
  for (char ch : hex) {
    int v;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    else if (ch == ' ') continue;
    else throw std::invalid_argument("bad hex digit");
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<std::byte>(hi * 16 + v));
      hi = -1;
    }
  }
  if (hi >= 0) throw std::invalid_argument("odd hex digit count");
  return out;
}

inline std::string ToHex(std::span<const std::byte> bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::byte b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[static_cast<uint8_t>(b) >> 4];
    out += digits[static_cast<uint8_t>(b) & 15];
  }
  return out;
}

// Copies nothing: the text must outlive the span.
inline std::span<const std::byte> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

}  // namespace cairn::msgpack::testing
