#pragma once
// Outside text quoted in an error message or a log line. Whatever the value holds (a type name
// of a hundred megabytes, bytes that are no UTF-8, a line break), the quote is one short,
// readable line: at most MaxQuotedBytes of the text, cut at a character's end and followed by
// "..." and the text's full size; every byte of a malformed sequence as \xNN, the control
// characters as \n, \r, \t or \u00NN, and the quote mark and the backslash escaped.

#include <cstddef>
#include <string>
#include <string_view>

namespace cairn {

inline constexpr std::size_t MaxQuotedBytes = 120;

// text between quote marks, as above: "wood", "Type\xff..." (300000 bytes).
std::string Quoted(std::string_view text, char mark = '"');
// The same without the quote marks, for a text that needs none (a number's digits):
// 123456... (300000 bytes).
std::string Clipped(std::string_view text);

}  // namespace cairn
