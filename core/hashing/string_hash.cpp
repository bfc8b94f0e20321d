/*
 * Maps a null pointer or an empty optional to 0 and sends a present text to the header's view
 * overloads; a present empty text still gives 0x2D2816FE, distinct from an absent one.
 */
#include "core/hashing/string_hash.h"

namespace cairn {

std::int32_t StringHash(const std::string* text) noexcept {
  return text == nullptr ? 0 : StringHash(std::string_view(*text));
}

std::int32_t StringHash(const std::u16string* units) noexcept {
  return units == nullptr ? 0 : StringHash(std::u16string_view(*units));
}

std::int32_t StringHashNullable(const std::optional<std::string>& text) noexcept {
  return text ? StringHash(std::string_view(*text)) : 0;
}

std::int32_t StringHashNullable(const std::optional<std::u16string>& units) noexcept {
  return units ? StringHash(std::u16string_view(*units)) : 0;
}

}  // namespace cairn
