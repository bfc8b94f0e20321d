/*
 * Builds two kinds of JSON string content in a fresh std::string: padded base64 for byte blocks,
 * and UTF-8 for a single UTF-16 unit.
 */
#include "serialization/json/json_value_writer.h"

#include "platform/text/utf8.h"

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
    // The one or two bytes left over sit at the top of the triple above zero bits, and '=' fills
    // the group to four characters: the single byte 0x4D gives the indexes 19 and 16, so "TQ==".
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
  std::string out;
  utf8::AppendCodePoint(out, unit);  // an unpaired surrogate becomes U+FFFD
  return out;
}

}  // namespace cairn::json
