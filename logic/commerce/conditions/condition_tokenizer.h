#pragma once
// The condition language of remotely configured offers: a single boolean-style expression, or
// a block of if/else and return statements, over values (booleans, 32-bit floats, strings)
// that the host exposes as named variables and functions. The text comes from remote
// configuration, so every stage refuses malformed or hostile text with a ConditionCompileError:
// none crashes, recurses deeper than a fixed nesting cap, or allocates or loops beyond what the
// text's length accounts for.
//
// Text -> tokens (this file) -> syntax tree (condition_parser.h) -> bytecode
// (condition_compiler.h), run by condition_program_environment.h.
//
// Sources are UTF-8; malformed bytes are read the standard way (utf8.h), each maximal
// ill-formed subpart as one U+FFFD, so tokens and messages are always well-formed text.
// Positions in tokens and messages count UTF-16 code units, the unit our other texts are
// measured in (name lengths, the string hash); for ASCII they are byte offsets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::conditions {

// The member names appear in error messages.
enum class TokenType : std::int32_t {
  BoolTrue = 0,
  BoolFalse = 1,
  Number = 2,
  String = 3,
  Identifier = 4,
  If = 5,
  Else = 6,
  Return = 7,
  And = 8,
  Or = 9,
  Not = 10,
  Equal = 11,
  NotEqual = 12,
  Greater = 13,
  Less = 14,
  GreaterEqual = 15,
  LessEqual = 16,
  LeftParen = 17,
  RightParen = 18,
  LeftBrace = 19,
  RightBrace = 20,
  Comma = 21,
  EndOfInput = 22,
};

// "BoolTrue" .. "EndOfInput"; the number for a value outside the enumeration.
std::string TokenTypeName(TokenType type);

namespace detail {
// names[value], or the value's number when it is outside the names: the text of an enumeration
// member in messages.
std::string EnumMemberName(std::span<const char* const> names, std::int32_t value);
}  // namespace detail

struct ConditionToken {
  TokenType Type = TokenType::EndOfInput;
  // The text as written: operator characters, keyword, name or digits; for a string the
  // characters between the quotes; empty for EndOfInput.
  std::string Value;
  // Index of the first character (of the opening quote for a string; the source length for
  // EndOfInput).
  std::int32_t Position = 0;

  friend bool operator==(const ConditionToken&, const ConditionToken&) = default;
};

// "{type}({value}) at {position}".
std::string ToString(const ConditionToken& token);

class ConditionTokenizer {
 public:
  explicit ConditionTokenizer(std::string_view source);

  // The whole source, ending with one EndOfInput token. Throws ConditionCompileError.
  std::vector<ConditionToken> Tokenize();

 private:
  struct Character {
    std::uint32_t CodePoint = 0;
    std::size_t Bytes = 0;  // UTF-8 length
  };

  void SkipWhitespace();
  // The character at the scan index; code point 0 at the end.
  Character Peek() const;
  void Take(const Character& c);
  void Emit(TokenType type, std::size_t bytes);
  void ReadString();
  void ReadNumber();
  void ReadIdentifier();
  [[noreturn]] void FailUnexpected(const Character& c) const;

  std::string wellFormed_;  // the source made well-formed, when it was not
  std::string_view source_;
  std::size_t pos_ = 0;      // byte index
  std::int32_t unit_ = 0;    // UTF-16 index of pos_
  std::vector<ConditionToken> tokens_;
};

}  // namespace cairn::conditions
