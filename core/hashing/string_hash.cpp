#include "core/hashing/string_hash.h"

namespace cairn {

InvalidUtf8Error::InvalidUtf8Error(std::size_t byteOffset)
    : std::invalid_argument("text is not well-formed UTF-8 at byte " + std::to_string(byteOffset)),
      byteOffset_(byteOffset) {}

namespace detail {
void ThrowInvalidUtf8(std::size_t byteOffset) { throw InvalidUtf8Error(byteOffset); }
}  // namespace detail

std::int32_t StringHash(const std::string* text) {
  return text == nullptr ? 0 : StringHash(std::string_view(*text));
}

std::int32_t StringHash(const std::u16string* units) noexcept {
  return units == nullptr ? 0 : StringHash(std::u16string_view(*units));
}

std::int32_t StringHashNullable(const std::optional<std::string>& text) {
  return text ? StringHash(std::string_view(*text)) : 0;
}

std::int32_t StringHashNullable(const std::optional<std::u16string>& units) noexcept {
  return units ? StringHash(std::u16string_view(*units)) : 0;
}

}  // namespace cairn
