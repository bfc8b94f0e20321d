#include "serialization/json/json_value_writer.h"

namespace cairn::json {

std::string EncodeBase64(const Bytes& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t triple = (std::to_integer<uint32_t>(bytes[i]) << 16) |
                            (std::to_integer<uint32_t>(bytes[i + 1]) << 8) | std::to_integer<uint32_t>(bytes[i + 2]);
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += kAlphabet[(triple >> 6) & 63];
    out += kAlphabet[triple & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t triple = std::to_integer<uint32_t>(bytes[i]) << 16;
    if (rest == 2) triple |= std::to_integer<uint32_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += rest == 2 ? kAlphabet[(triple >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Utf16UnitToUtf8(char16_t unit) {
  uint32_t cp = unit;
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace cairn::json
