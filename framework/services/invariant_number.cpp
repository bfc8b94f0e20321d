/*
 * Reads numbers in two stages. Read checks the text against the chosen style and reduces it to
 * significant digits, a scale and a sign; ToInt64 or ParseDouble then makes the value from these.
 * The split lets ParseInt64 tell bad form, where Read gives none, from a bad range, where ToInt64
 * gives none, while TryParseInt64 folds both into none. ParseDouble tries NaN and Infinity only
 * after Read has refused the text.
 */
#include "framework/services/invariant_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/text/ascii.h"

namespace cairn::InvariantNumber {

namespace {

constexpr std::string_view kCurrency = "\xC2\xA4";  // ¤

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a text read as a number holds: its significant digits (no leading or trailing zeros),
// where the decimal point stands among them (scale: the digits before it) and its sign.
struct Number {
  bool Negative = false;
  std::string Digits;
  // The value is 0.Digits times ten to the power of Scale, so "1200" is held as "12" with scale 4.
  // Empty Digits stand for zero.
  std::int64_t Scale = 0;
};

// A leading sign and white space at both ends are accepted in every style and so have no flag.
// AllowedBy fills the flags by position, so the order of these fields matters.
struct Allowed {
  bool TrailingSign = false;
  bool Parentheses = false;
  bool DecimalPoint = false;
  bool Thousands = false;
  bool Exponent = false;
  bool Currency = false;
};

Allowed AllowedBy(Style style) {
  switch (style) {
    case Style::Integer:
      return {};
    case Style::Float:
      return {false, false, true, true, true, false};
    case Style::Any:
      return {true, true, true, true, true, true};
  }
  return {};
}

std::optional<Number> Read(std::string_view text, Style style) {
  const Allowed allowed = AllowedBy(style);
  Number number;
  std::size_t p = 0;
  const std::size_t n = text.size();
  bool sign = false;
  bool parens = false;
  bool currency = false;
  // Takes the currency sign at p, once.
  const auto takeCurrency = [&] {
    if (!allowed.Currency || currency || !text.substr(p).starts_with(kCurrency)) return false;
    currency = true;
    p += kCurrency.size();
    return true;
  };
  // Leading white space, a sign or an opening parenthesis, and the currency sign. White space
  // may not follow a sign unless the currency sign came.
  while (p < n) {
    const char c = text[p];
    if (IsWhite(c) && !(sign && !currency)) {
      ++p;
    } else if (!sign && (c == '+' || c == '-')) {
      sign = true;
      number.Negative = c == '-';
      ++p;
    } else if (allowed.Parentheses && !sign && c == '(') {
      // The parenthesis counts as the sign, so "(-3)" and "(3)-" are both refused.
      sign = parens = true;
      number.Negative = true;
      ++p;
    } else if (!takeCurrency()) {
      break;
    }
  }
  bool digits = false;
  bool nonZero = false;
  bool decimal = false;
  std::size_t significant = 0;  // digits kept up to the last non-zero one
  while (p < n) {
    const char c = text[p];
    if (IsDigit(c)) {
      digits = true;
      // In "0.050" the first zero is dropped, the zero behind the point lowers the scale to -1,
      // and "50" is kept; the resize after the loop then cuts it to "5".
      if (c != '0' || nonZero) {
        number.Digits.push_back(c);
        if (c != '0') significant = number.Digits.size();
        if (!decimal) ++number.Scale;
        nonZero = true;
      } else if (decimal) {
        --number.Scale;
      }
      ++p;
    } else if (allowed.DecimalPoint && !decimal && c == '.') {
      decimal = true;
      ++p;
    } else if (allowed.Thousands && digits && !decimal && c == ',') {
      // Group lengths are not checked: "1,2,3" reads as 123.
      ++p;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  number.Digits.resize(significant);
  if (allowed.Exponent && p < n && (text[p] == 'e' || text[p] == 'E')) {
    // q looks ahead and p moves only once a digit is found, so in "1e+" the 'e' stays unread and
    // the last check refuses the text.
    std::size_t q = p + 1;
    bool negative = false;
    if (q < n && (text[q] == '+' || text[q] == '-')) negative = text[q++] == '-';
    if (q < n && IsDigit(text[q])) {
      std::int64_t exponent = 0;
      while (q < n && IsDigit(text[q])) {
        // The exponent stops growing at 9'999'999 at most, so a long one cannot overflow, while
        // its remaining digits are still consumed.
        if (exponent < 1'000'000) exponent = exponent * 10 + (text[q] - '0');
        ++q;
      }
      number.Scale += negative ? -exponent : exponent;
      p = q;
    }
  }
  // Trailing white space, a sign behind, the closing parenthesis, the currency sign.
  while (p < n) {
    const char c = text[p];
    if (IsWhite(c)) {
      ++p;
    } else if (allowed.TrailingSign && !sign && (c == '+' || c == '-')) {
      sign = true;
      number.Negative = c == '-';
      ++p;
    } else if (parens && c == ')') {
      parens = false;
      ++p;
    } else if (!takeCurrency()) {
      break;
    }
  }
  while (p < n && text[p] == '\0') ++p;
  // An unclosed parenthesis or any unread character refuses the whole text; there is no partial
  // result.
  if (parens || p != n) return std::nullopt;
  return number;
}

// The whole number, or none when it has a fraction or leaves the range.
std::optional<std::int64_t> ToInt64(const Number& number) {
  const auto count = static_cast<std::int64_t>(number.Digits.size());
  // Zero has to be settled before the scale is tested: "0e50" has scale 50 and would otherwise
  // count as out of range.
  if (count == 0) return 0;
  // The largest 64-bit values have 19 digits. A scale below the digit count leaves a fraction:
  // "1.5" has scale 1 and two digits and is refused, while "1.5e1" has scale 2 and gives 15.
  if (number.Scale > 19 || number.Scale < count) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (std::int64_t i = 0; i < number.Scale; ++i) {
    if (magnitude > std::numeric_limits<std::uint64_t>::max() / 10) return std::nullopt;
    magnitude *= 10;
    // Past the stored digits come the zeros that Read cut off: "1200" runs through "12" and then
    // two zeros.
    const std::uint64_t digit = i < count ? static_cast<std::uint64_t>(number.Digits[static_cast<std::size_t>(i)] - '0') : 0;
    if (magnitude > std::numeric_limits<std::uint64_t>::max() - digit) return std::nullopt;
    magnitude += digit;
  }
  constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
  if (number.Negative) {
    if (magnitude > kMostNegative) return std::nullopt;
    // 2^63 does not fit a positive int64_t that could be negated, so the lowest value is returned
    // directly.
    return magnitude == kMostNegative ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude >= kMostNegative) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// NaN, or Infinity with an optional sign, in any letter case, with white space around.
std::optional<double> ReadWord(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsWhite(text[first])) ++first;
  while (last > first && (IsWhite(text[last - 1]) || text[last - 1] == '\0')) --last;
  std::string_view word = text.substr(first, last - first);
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  // A sign before NaN is accepted and has no effect.
  if (ascii::EqualsIgnoringCase(word, "NaN")) return std::numeric_limits<double>::quiet_NaN();
  if (ascii::EqualsIgnoringCase(word, "Infinity")) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> TryParseInt64(std::string_view text, Style style) {
  const std::optional<Number> number = Read(text, style);
  if (!number) return std::nullopt;
  return ToInt64(*number);
}

std::int64_t ParseInt64(std::string_view text, Style style) {
  const std::optional<Number> number = Read(text, style);
  if (!number) throw NumberFormatError();
  const std::optional<std::int64_t> value = ToInt64(*number);
  if (!value) throw NumberOverflowError();
  return *value;
}

double ParseDouble(std::string_view text) {
  const std::optional<Number> number = Read(text, Style::Float);
  if (!number) {
    if (const std::optional<double> word = ReadWord(text)) return *word;
    throw NumberFormatError();
  }
  const double sign = number->Negative ? -1.0 : 1.0;
  // Multiplying keeps the sign of zero, so "-0" gives negative zero.
  if (number->Digits.empty()) return sign * 0.0;
  // "1,000.5" becomes "0.10005e4", a form without separators or sign that std::from_chars reads
  // the same in any locale.
  const std::string written = "0." + number->Digits + "e" + std::to_string(number->Scale);
  double value = 0.0;
  const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), value);
  if (error == std::errc::result_out_of_range) {
    // std::from_chars leaves value unchanged here, so the scale has to tell too large from too
    // small; it can, because the first digit is never zero.
    return number->Scale > 0 ? sign * std::numeric_limits<double>::infinity() : sign * 0.0;
  }
  return sign * value;
}

}  // namespace cairn::InvariantNumber
