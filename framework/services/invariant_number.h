#pragma once
// Numbers in text as the invariant culture reads them: '.' the decimal point, ',' the thousands
// separator, '+' and '-' the signs, "¤" the currency sign, white space the ASCII tab to carriage
// return and the space. Which parts a text may hold is chosen by style:
//
//   Integer   [ws][sign]digits[ws]
//   Float     [ws][sign]digits[,digits...][.digits][e[sign]digits][ws], or NaN or [sign]Infinity
//   Any       also a sign behind, parentheses for a negative number and the currency sign
//
// A ',' counts only after a digit and before the decimal point; an exponent without digits is
// not one.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace cairn {

// The text is no number of the form asked for.
class NumberFormatError : public std::invalid_argument {
 public:
  NumberFormatError() : std::invalid_argument("Input string was not in a correct format.") {}
};

// The number is outside the range of the type asked for.
class NumberOverflowError : public std::out_of_range {
 public:
  NumberOverflowError() : std::out_of_range("Value was either too large or too small for an Int64.") {}
};

namespace InvariantNumber {

enum class Style : std::uint8_t { Integer, Float, Any };

// A signed 64-bit whole number: NumberFormatError for text of another form, NumberOverflowError
// for a number out of range. In the Float and Any styles a decimal part and an exponent may
// stand as long as the value is whole (one that is not counts as out of range).
std::int64_t ParseInt64(std::string_view text, Style style = Style::Integer);
std::optional<std::int64_t> TryParseInt64(std::string_view text, Style style = Style::Integer);

// A double in the Float style; out of range gives an infinity, far below it a zero.
// NumberFormatError for another form.
double ParseDouble(std::string_view text);

}  // namespace InvariantNumber

}  // namespace cairn
