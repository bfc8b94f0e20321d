/*
 * Classifies code points: ASCII letters and digits by arithmetic, the rest by binary search in the
 * included range tables, and white space by a fixed list.
 */
#include "platform/text/unicode_classes.h"

#include <algorithm>
#include <iterator>

namespace cairn::unicode {

namespace {

struct CodePointRange {
  std::uint32_t First;
  std::uint32_t Last;
};

#include "platform/text/unicode_classes_data.inc"

// Needs ranges in ascending order without overlap, Last included. A code point in a gap lands on
// the next range and fails the First test.
template <std::size_t N>
bool InRanges(const CodePointRange (&ranges)[N], std::uint32_t codePoint) {
  // The first range that ends at or after the code point holds it, if any does.
  const auto* it = std::lower_bound(std::begin(ranges), std::end(ranges), codePoint,
                                    [](const CodePointRange& r, std::uint32_t cp) { return r.Last < cp; });
  return it != std::end(ranges) && it->First <= codePoint;
}

}  // namespace

bool IsLetter(std::uint32_t codePoint) {
  // Bit 0x20 folds upper case onto lower, and unsigned subtraction wraps below 'a': 'A' gives 0,
  // '@' a huge value.
  if (codePoint < 0x80) return (codePoint | 0x20u) - 'a' < 26u;
  return InRanges(kLetters, codePoint);
}

bool IsDecimalDigit(std::uint32_t codePoint) {
  if (codePoint < 0x80) return codePoint - '0' < 10u;
  return InRanges(kDecimalDigits, codePoint);
}

bool IsWhiteSpace(std::uint32_t codePoint) {
  switch (codePoint) {
    case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return (codePoint >= 0x09 && codePoint <= 0x0D) || (codePoint >= 0x2000 && codePoint <= 0x200A);
  }
}

}  // namespace cairn::unicode
