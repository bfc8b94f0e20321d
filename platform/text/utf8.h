#pragma once
// UTF-8 decoding shared by everything that turns our stored texts into code points or UTF-16
// units (the string hash, the JSON writer's escapes).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cairn::utf8 {

// Length (2 to 4) of the well-formed multi-byte sequence at text[i], with its code point in
// codePoint; 0 when the bytes there are not one. The allowed range of the second byte depends
// on the lead byte, which rules out overlong forms, surrogates and code points above U+10FFFF.
// An ASCII byte is no multi-byte sequence: callers handle it first.
constexpr std::size_t DecodeSequence(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (next < (k == 1 ? lo : 0x80) || next > (k == 1 ? hi : 0xBF)) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return length;
}

}  // namespace cairn::utf8
