#pragma once
// Form encoding of a text for a query or a mail address: the bytes of its UTF-8 form, letters,
// digits and "-", "_", ".", "*" as they are, a space as "+", every other byte as "%" and two
// upper-case hexadecimal digits.
//
//   UrlFormEncode("a b&c");   // "a+b%26c"

#include <string>
#include <string_view>

namespace cairn::engine {

std::string UrlFormEncode(std::string_view text);

}  // namespace cairn::engine
