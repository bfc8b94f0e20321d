/*
 * Defines how condition values convert, compare and print. Bool and Number share one numeric
 * member, so truthiness and number conversion treat them alike, while equality first requires the
 * same type. Strings become numbers only through ParseInvariantFloat, which checks the whole text
 * itself before the standard library computes the value.
 */
#include "logic/commerce/conditions/condition_value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "logic/commerce/conditions/condition_errors.h"

namespace cairn::conditions {

std::string ConditionValueTypeName(ConditionValueType type) {
  switch (type) {
    case ConditionValueType::None: return "None";
    case ConditionValueType::Bool: return "Bool";
    case ConditionValueType::Number: return "Number";
    case ConditionValueType::String: return "String";
  }
  // Reached only for a value outside the enumeration, which prints as its number.
  return std::to_string(static_cast<int>(type));
}

// Never throws. Any non-empty string is true, even "false" or "0", and NaN is true because it
// differs from 0.
bool ConditionValue::AsBool() const {
  switch (Type) {
    case ConditionValueType::Bool:
    case ConditionValueType::Number:
      return NumberValue != 0;
    case ConditionValueType::String:
      return !StringValue.empty();
    case ConditionValueType::None:
      break;
  }
  return false;
}

float ConditionValue::AsFloat() const {
  switch (Type) {
    case ConditionValueType::Bool:
    case ConditionValueType::Number:
      return NumberValue;
    case ConditionValueType::String:
      if (const std::optional<float> value = ParseInvariantFloat(StringValue)) return *value;
      // Failing to convert is an error, not 0, so an ordering comparison with such text ends the
      // run.
      throw ConditionRuntimeError("Cannot convert '" + StringValue + "' to number");
    default:
      throw ConditionRuntimeError("Cannot convert " + ConditionValueTypeName(Type) + " to number");
  }
}

std::string ConditionValue::ToString() const {
  switch (Type) {
    case ConditionValueType::Bool:
      return NumberValue != 0 ? "True" : "False";
    case ConditionValueType::Number: {
      if (std::isnan(NumberValue)) return "NaN";
      if (std::isinf(NumberValue)) return NumberValue > 0 ? "Infinity" : "-Infinity";
      // Without a format argument to_chars writes the shortest text that reads back as the same
      // float, which fits easily in 32 characters.
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, NumberValue);
      std::string text(buffer, result.ptr);
      // Exponents are printed in upper case: 1e+20 becomes 1E+20.
      for (char& c : text) {
        if (c == 'e') c = 'E';
      }
      return text;
    }
    case ConditionValueType::String:
      return StringValue;
    case ConditionValueType::None:
      break;
  }
  return "none";
}

bool operator==(const ConditionValue& left, const ConditionValue& right) {
  if (left.Type != right.Type) return false;
  switch (left.Type) {
    case ConditionValueType::Bool:
    case ConditionValueType::Number:
      return SameNumber(left.NumberValue, right.NumberValue);
    case ConditionValueType::String:
      return left.StringValue == right.StringValue;
    default:
      // Two None values are equal, as there is nothing further to compare.
      return true;
  }
}

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters of the first text only, so the second must already be lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<float> ParseInvariantFloat(std::string_view text) {
  while (!text.empty() && IsNumberWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberWhite(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // The sign is removed here because from_chars refuses a leading '+'. Only one is taken, so
    // "+-5" fails at the digit scan.
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto withSign = [negative](float value) { return negative ? -value : value; };
  if (EqualsIgnoringCase(text, "infinity")) return withSign(std::numeric_limits<float>::infinity());
  // A sign before "nan" is accepted and dropped.
  if (EqualsIgnoringCase(text, "nan")) return std::numeric_limits<float>::quiet_NaN();

  // digits [ '.' digits ] with at least one digit, then [ (e|E) [sign] digits ].
  std::size_t i = 0;
  // Needed only when the value is out of range: "250" gives 2 and "0.004" gives -3.
  long magnitude = 0;  // decimal exponent of the first non-zero digit, without the exponent part
  bool seenNonZero = false;
  std::size_t integerDigits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    if (seenNonZero) ++magnitude;
    else if (text[i] != '0') seenNonZero = true;
    ++integerDigits;
    ++i;
  }
  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      ++fractionDigits;
      if (!seenNonZero) {
        --magnitude;
        if (text[i] != '0') seenNonZero = true;
      }
      ++i;
    }
  }
  // Rejects an empty text and a lone "."; "5." and ".5" both pass.
  if (integerDigits + fractionDigits == 0) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    const std::size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) {
      // The last step starts below 1,000,000, so the result stays under 10,000,000 and fits even a
      // 32-bit long.
      if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');  // saturates far outside float range
      ++i;
    }
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (i == exponentStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  // Anything left over makes the whole text invalid, as in "5px".
  if (i != text.size()) return std::nullopt;

  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars leaves value untouched here, so the size has to be worked out: "0.001e50" gives -3
  // + 50 = 47 and becomes infinity, "1e-60" gives -60 and becomes 0.
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the float range either way: far above its largest or below its smallest value.
    value = magnitude + exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return withSign(value);
}

}  // namespace cairn::conditions
