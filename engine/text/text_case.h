#pragma once
// Letter case of UTF-8 text by Unicode's simple case mapping (one character for one, as a
// per-character upper or lower case does): Latin, Cyrillic and Greek letters change; bytes that
// are no UTF-8 stay as they are.

#include <string>
#include <string_view>

namespace cairn::engine {

std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);
// The first character in upper case, each further one in lower case.
std::string CapitalizeText(std::string_view text);

}  // namespace cairn::engine
