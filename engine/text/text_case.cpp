/*
 * Changes the case of UTF-8 text with ICU: one shared loop decodes each code point, passes it to
 * the caller's mapping and encodes the result again, so the public functions differ only in the
 * mapping they hand over.
 */
#include "engine/text/text_case.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace cairn::engine {
namespace {

// Per code point (simple case mapping), so that a text keeps its characters one for one.
template <class Map>
std::string MapEach(std::string_view text, Map map, std::size_t mapFirst) {
  std::string out;
  out.reserve(text.size());
  std::int32_t i = 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::size_t index = 0;
  while (i < length) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    } else {
      // Only the first mapFirst characters get true, which CapitalizeText uses with 1. Malformed
      // bytes count in index as well, so a text that begins with them has no capital: the next
      // character is already the second.
      const UChar32 mapped = map(c, index < mapFirst);
      char buffer[U8_MAX_LENGTH];
      std::int32_t n = 0;
      U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(buffer), n, mapped);
      out.append(buffer, static_cast<std::size_t>(n));
    }
    ++index;
  }
  return out;
}

}  // namespace

std::string ToUpperText(std::string_view text) {
  return MapEach(text, [](UChar32 c, bool) { return u_toupper(c); }, 0);
}

std::string ToLowerText(std::string_view text) {
  return MapEach(text, [](UChar32 c, bool) { return u_tolower(c); }, 0);
}

std::string CapitalizeText(std::string_view text) {
  return MapEach(text, [](UChar32 c, bool first) { return first ? u_toupper(c) : u_tolower(c); }, 1);
}

}  // namespace cairn::engine
