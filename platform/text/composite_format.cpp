/*
 * Fills "{index,alignment:format}" items in a text from a list of arguments.
 * FormatCompositeChecked scans the text once, and for each item has FormatArg::Format turn the
 * argument into text, then pads it. Format handles D, F and N itself and passes other patterns to
 * Custom; both round through Fixed, while Shortest writes numbers that have no usable format. A
 * malformed item gives up the whole result: the caller gets the original text back with false,
 * never a half-filled one.
 */
#include "platform/text/composite_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace cairn {
namespace {

constexpr int kMaxDigits = 64;       // of a width, a precision or a zero-padded length
// SmallNumber reads three digits at most, so 999 is the highest index that can be written, which
// agrees with this bound.
constexpr std::size_t kMaxIndex = 1000;

// Reads one to three decimal digits, so the result is 0 to 999 and can't overflow. Empty text, a
// sign, a space or a fourth digit gives none, which lets callers tell "no number" from zero.
std::optional<int> SmallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Expects digits alone, without sign or point. A comma follows a digit when the count still to
// come is a multiple of three: in "1234567" six are left after 1 and three after 4, giving
// "1,234,567".
std::string Grouped(const std::string& integerDigits) {
  std::string out;
  const std::size_t n = integerDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += integerDigits[i];
    if (const std::size_t left = n - i - 1; left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

// The value rounded to decimals places (halves away from zero, as the documents' formats do),
// as a sign and the digits before and after the point.
void Fixed(double value, int decimals, bool& negative, std::string& integerPart, std::string& fraction) {
  // Twenty more digits than kept, then rounded by hand: printf would take an exact half to even.
  char buffer[512];
  // The largest double has 309 integer digits; with the point and at most 64 + 20 decimals that is
  // 394 characters, so the buffer holds any finite value. Callers must turn away NaN and infinity
  // first, since the code below relies on finding a point.
  const int written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 20, std::fabs(value));
  std::string text(buffer, written > 0 ? std::min(static_cast<std::size_t>(written), sizeof buffer - 1) : 0);
  const std::size_t dot = text.find('.');
  std::string digits = text.substr(0, dot) + text.substr(dot + 1, static_cast<std::size_t>(decimals));
  // The first dropped digit alone decides: 0.125 to two places keeps "012", sees 5 and becomes
  // "013", that is 0.13.
  const bool up = dot + 1 + static_cast<std::size_t>(decimals) < text.size() && text[dot + 1 + static_cast<std::size_t>(decimals)] >= '5';
  if (up) {
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
        continue;
      }
      ++digits[i];
      break;
    }
    // The first digit is '0' here only when the carry ran through nothing but nines: 9.96 to one
    // place goes from "99" to "00", then "100", read below as 10.0.
    if (i == 0 && digits[0] == '0') digits.insert(digits.begin(), '1');
  }
  // Counted from the end, because a carry may have added an integer digit.
  const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
  integerPart = digits.substr(0, integerDigits);
  fraction = digits.substr(integerDigits);
  // A value that rounds to zero loses its sign, so -0.001 to two places is 0.00, not -0.00.
  negative = std::signbit(value) && digits.find_first_not_of('0') != std::string::npos;
}

// Writes the fewest digits that read back as the same value. For a single, narrowing to float
// first matters: 0.1f gives "0.1", while its double would give "0.10000000149011612".
std::string Shortest(double value, bool single) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A custom pattern of '0' and '#' digits, an optional '.' and literal text around them: "00",
// "0.00", "#.##", "0%". Null when the pattern holds no digit place.
std::optional<std::string> Custom(double value, std::string_view pattern) {
  const std::size_t first = pattern.find_first_of("0#");
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t last = pattern.find_last_of("0#");
  const std::size_t dot = pattern.find('.', first);
  std::string_view digits = pattern.substr(first, last - first + 1);
  if (digits.find_first_not_of("0#.,") != std::string_view::npos) return std::nullopt;
  const std::string_view prefix = pattern.substr(0, first);
  const std::string_view suffix = pattern.substr(last + 1);
  // The percent sign scales the value and also stays as literal text: 0.25 with "0%" gives "25%".
  if (suffix.find('%') != std::string_view::npos || prefix.find('%') != std::string_view::npos) value *= 100;
  std::string_view intPattern = digits;
  std::string_view fracPattern;
  // A point after the last digit place is not a decimal point but part of the suffix, so "0."
  // writes 5 as "5.".
  if (dot != std::string_view::npos && dot <= last) {
    intPattern = pattern.substr(first, dot - first);
    fracPattern = pattern.substr(dot + 1, last - dot);
  }
  const bool group = intPattern.find(',') != std::string_view::npos;
  int minInt = 0;
  // Each '0' before the point demands a digit; '#' and ',' add nothing to the minimum.
  for (char c : intPattern) minInt += c == '0';
  int minFrac = 0;
  int maxFrac = 0;
  for (char c : fracPattern) {
    if (c == '0') ++minFrac, ++maxFrac;
    if (c == '#') ++maxFrac;
  }
  if (minInt > kMaxDigits || maxFrac > kMaxDigits) return std::nullopt;
  if (!std::isfinite(value)) return Shortest(value, false);
  bool negative = false;
  std::string integerPart;
  std::string fraction;
  // Rounds to the most decimals the pattern allows, then drops trailing zeros down to the number
  // it demands: 1.5 with "0.0#" becomes "1.50", then "1.5".
  Fixed(value, maxFrac, negative, integerPart, fraction);
  while (static_cast<int>(fraction.size()) > minFrac && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Without a '0' before the point a zero integer part vanishes, so 0.5 with "#.##" gives ".5" and
  // 0 gives empty text.
  if (integerPart == "0" && minInt == 0) integerPart.clear();
  while (static_cast<int>(integerPart.size()) < minInt) integerPart.insert(integerPart.begin(), '0');
  // Grouping comes after the zero padding, so padded zeros get commas too: 5 with "0,000" gives
  // "0,005".
  if (group) integerPart = Grouped(integerPart);
  std::string out(prefix);
  if (negative) out += '-';
  out += integerPart;
  if (!fraction.empty()) out += '.' + fraction;
  out += suffix;
  return out;
}

}  // namespace

// Text ignores its format. A number with an empty format is written plainly.
std::string FormatArg::Format(std::string_view format) const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  const bool integer = std::holds_alternative<std::int64_t>(value_);
  const double number = integer ? static_cast<double>(std::get<std::int64_t>(value_)) : std::get<double>(value_);
  if (format.empty()) return integer ? std::to_string(std::get<std::int64_t>(value_)) : Shortest(number, single_);
  // Clearing this bit turns an ASCII lower-case letter into its capital, so "d3" and "D3" are the
  // same format.
  const char kind = static_cast<char>(format[0] & ~0x20);
  const std::string_view rest = format.substr(1);
  const std::optional<int> parsed = rest.empty() ? std::optional<int>() : SmallNumber(rest);
  const int precision = parsed ? *parsed : -1;  // -1: none given
  // A letter followed by something other than a small number is not a standard format and falls
  // through to Custom.
  if ((kind == 'D' || kind == 'F' || kind == 'N') && (rest.empty() || parsed)) {
    if (kind == 'D') {
      if (!integer) return Shortest(number, single_);
      // Works on the integer's own text, so large values stay exact. The sign is set aside while
      // padding and doesn't count towards the width: -5 with "D3" gives "-005".
      std::string digits = std::to_string(std::get<std::int64_t>(value_));
      const bool negative = !digits.empty() && digits[0] == '-';
      if (negative) digits.erase(0, 1);
      const int width = std::min(std::max(precision, 0), kMaxDigits);
      while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
      return (negative ? "-" : "") + digits;
    }
    if (!std::isfinite(number)) return Shortest(number, false);
    bool negative = false;
    std::string integerPart;
    std::string fraction;
    // F and N keep two decimals when no precision is given; a precision of 0 leaves the fraction
    // empty, and the point goes with it.
    Fixed(number, std::min(precision < 0 ? 2 : precision, kMaxDigits), negative, integerPart, fraction);
    if (kind == 'N') integerPart = Grouped(integerPart);
    return (negative ? "-" : "") + integerPart + (fraction.empty() ? "" : "." + fraction);
  }
  if (auto custom = Custom(number, format)) return *custom;
  // A format with no usable pattern is treated as if none had been given; it doesn't fail the
  // item.
  return integer ? std::to_string(std::get<std::int64_t>(value_)) : Shortest(number, single_);
}

CompositeResult FormatCompositeChecked(std::string_view format, const std::vector<FormatArg>& args) {
  const auto failed = [&] { return CompositeResult{std::string(format), false}; };
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return failed();
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The item ends at the first '}', even within its format: "{0:0}}}" with 5 ends after the
    // second 0, and the remaining "}}" is an escaped brace, giving "5}".
    const std::size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) return failed();
    const std::string_view item = format.substr(i + 1, close - i - 1);
    if (item.find('{') != std::string_view::npos) return failed();
    // Split at the colon before looking for a comma, so the one in "{0:#,##0}" belongs to the
    // format and isn't taken for an alignment.
    const std::size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    const std::string_view spec = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    int alignment = 0;
    if (const std::size_t comma = head.find(','); comma != std::string_view::npos) {
      std::string_view width = head.substr(comma + 1);
      while (!width.empty() && width.front() == ' ') width.remove_prefix(1);
      while (!width.empty() && width.back() == ' ') width.remove_suffix(1);
      const bool left = !width.empty() && width.front() == '-';
      if (left) width.remove_prefix(1);
      const std::optional<int> w = SmallNumber(width);
      if (!w || *w > kMaxDigits) return failed();
      // The sign carries the side: 5 pads "ab" on the left to "   ab", -5 pads it on the right.
      alignment = left ? -*w : *w;
      head = head.substr(0, comma);
    }
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    const std::optional<int> index = SmallNumber(head);
    // Spaces after the index have been dropped, but one before it makes SmallNumber fail. An index
    // with no argument fails the whole text too.
    if (!index || static_cast<std::size_t>(*index) >= std::min(args.size(), kMaxIndex)) return failed();
    std::string value = args[static_cast<std::size_t>(*index)].Format(spec);
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    // Alignment is a minimum width counted in bytes; a longer value is never cut.
    if (value.size() < width) {
      if (alignment > 0) value.insert(0, width - value.size(), ' ');
      else value.append(width - value.size(), ' ');
    }
    out += value;
    i = close + 1;
  }
  return {std::move(out), true};
}

}  // namespace cairn
