#pragma once
// The one writer of Roman numerals, for the places the game numbers with them (diary chapters,
// elevator floors). Each place says the highest number it shows: beyond it, and below 1, the
// text is empty, so a runaway count can never grow a label without end.
//
//   RomanNumeral(14, kHighestRomanNumeral);   // "XIV"
//   RomanNumeral(8, 7);                       // ""

#include <string>

namespace cairn::ui {

// The largest number written with at most three of each letter (MMMCMXCIX).
inline constexpr int kHighestRomanNumeral = 3999;

std::string RomanNumeral(int value, int highest);

}  // namespace cairn::ui
