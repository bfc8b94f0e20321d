/*
 * Checks the conversion of an integer to a Roman numeral under a caller's upper limit, with an
 * empty string for a value below 1 or above that limit.
 */
#include "client/ui/roman_numeral.h"

#include <gtest/gtest.h>

namespace cairn::ui {
namespace {

TEST(RomanNumeral, WritesSubtractivePairsAndLeavesOutOfRangeValuesEmpty) {
  const struct {
    int value;
    int highest;
    const char* text;
  } cases[] = {
      {1, 7, "I"},       {4, 7, "IV"},          {7, 7, "VII"},   {8, 7, ""},  // the elevator's lobby and six floors
      {9, kHighestRomanNumeral, "IX"},          {14, kHighestRomanNumeral, "XIV"},
      {40, kHighestRomanNumeral, "XL"},         {1990, kHighestRomanNumeral, "MCMXC"},
      {3999, kHighestRomanNumeral, "MMMCMXCIX"}, {4000, kHighestRomanNumeral, ""},
      {0, kHighestRomanNumeral, ""},            {-3, kHighestRomanNumeral, ""},
  };
  // 1990 is written M + CM + XC, and 8 with a limit of 7 gives an empty text.
  for (const auto& c : cases) EXPECT_EQ(RomanNumeral(c.value, c.highest), c.text) << c.value << " up to " << c.highest;
}

}  // namespace
}  // namespace cairn::ui
