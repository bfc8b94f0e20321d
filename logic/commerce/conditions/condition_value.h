#pragma once
// The values of the condition language: none, booleans, 32-bit floats and strings. They are
// small records copied by value; a boolean is a Bool whose number is 1 or 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cairn::conditions {

enum class ConditionValueType : std::uint8_t {
  None = 0,
  Bool = 1,
  Number = 2,
  String = 3,
};

// "None", "Bool", "Number", "String"; the number for a value outside the enumeration.
std::string ConditionValueTypeName(ConditionValueType type);

struct ConditionValue {
  ConditionValueType Type = ConditionValueType::None;
  float NumberValue = 0;
  std::string StringValue;  // empty unless Type is String

  static const ConditionValue True;
  static const ConditionValue False;
  static const ConditionValue None;

  static ConditionValue FromBool(bool value) { return value ? True : False; }
  static ConditionValue FromNumber(float value) { return {ConditionValueType::Number, value, {}}; }
  static ConditionValue FromString(std::string value) { return {ConditionValueType::String, 0, std::move(value)}; }

  // Bool and Number: the number is not 0 (not-a-number counts as true); String: not empty;
  // None: never.
  bool AsBool() const;
  // Bool and Number: the number; String: parsed with ParseInvariantFloat. Throws
  // ConditionRuntimeError for a text that does not parse and for None.
  float AsFloat() const;
  // "True"/"False", the number's shortest text, the string's text, or "none".
  std::string ToString() const;

  // Equal types only: Bool and Number when the numbers differ by less than 0.0001, String by
  // text; two None values are equal. This is a tolerance, not an equivalence: there is
  // deliberately no hash that could agree with it.
  friend bool operator==(const ConditionValue& left, const ConditionValue& right);
};

inline const ConditionValue ConditionValue::True{ConditionValueType::Bool, 1.0f, {}};
inline const ConditionValue ConditionValue::False{ConditionValueType::Bool, 0.0f, {}};
inline const ConditionValue ConditionValue::None{ConditionValueType::None, 0.0f, {}};

// Whether two numbers are the same to the language: they differ by less than 0.0001, computed
// in single precision.
inline bool SameNumber(float a, float b) {
  const float difference = a - b;
  return (difference < 0 ? -difference : difference) < 0.0001f;
}

// A 32-bit float from text under invariant-culture rules: optional white space (tab to
// carriage return, space) around it, an optional sign, digits with an optional decimal point,
// an optional exponent (e or E, optional sign, digits), or the words "Infinity" and "NaN" in any
// letter case. The nearest float; beyond the float range, an infinity or zero of the sign.
// No group separators. Empty when the text is anything else.
std::optional<float> ParseInvariantFloat(std::string_view text);

}  // namespace cairn::conditions
