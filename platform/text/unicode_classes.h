#pragma once
// Character classes of Unicode code points, for readers of hand-written text that accept any
// script: letters (general categories Lu, Ll, Lt, Lm, Lo), decimal digits (Nd) and white space
// (Zs, Zl, Zp, the ASCII controls tab to carriage return, and U+0085).

#include <cstdint>

namespace cairn::unicode {

bool IsLetter(std::uint32_t codePoint);
bool IsDecimalDigit(std::uint32_t codePoint);
bool IsWhiteSpace(std::uint32_t codePoint);

}  // namespace cairn::unicode
