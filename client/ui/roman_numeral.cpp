#include "client/ui/roman_numeral.h"

#include <array>
#include <cstddef>

namespace cairn::ui {
namespace {

constexpr std::array<const char*, 13> kLetters = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
constexpr std::array<int, 13> kValues = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};

}  // namespace

std::string RomanNumeral(int value, int highest) {
  std::string text;
  if (value < 1 || value > highest) return text;
  int rest = value;
  // Greedy from the largest value: the subtractive pairs (CM, XL, IV, ...) sit in the table.
  for (std::size_t i = 0; i < kValues.size() && rest > 0; ++i) {
    while (kValues[i] <= rest) {
      text += kLetters[i];
      rest -= kValues[i];
    }
  }
  return text;
}

}  // namespace cairn::ui
