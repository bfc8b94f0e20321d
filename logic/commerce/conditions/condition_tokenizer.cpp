/*
 * Turns source text into tokens in one forward pass. Tokenize skips white space, looks at the next
 * character and either emits an operator or hands over to the reader for strings, numbers or
 * names, each of which leaves the scan just past its token. Two positions advance together: a byte
 * index for slicing the text and a UTF-16 index for reporting. Nothing is checked about the order
 * of tokens, and the first unacceptable character ends the scan with an exception.
 */
#include "logic/commerce/conditions/condition_tokenizer.h"

#include <limits>

#include "logic/commerce/conditions/condition_errors.h"
#include "platform/text/unicode_classes.h"
#include "platform/text/utf8.h"

namespace cairn::conditions {

std::string TokenTypeName(TokenType type) {
  // Indexed by the enumerator's value, so the order must match TokenType exactly, from 0 for
  // BoolTrue to 22 for EndOfInput.
  static constexpr const char* kNames[] = {
      "BoolTrue",     "BoolFalse", "Number",    "String",     "Identifier", "If",         "Else",   "Return",
      "And",          "Or",        "Not",       "Equal",      "NotEqual",   "Greater",    "Less",   "GreaterEqual",
      "LessEqual",    "LeftParen", "RightParen", "LeftBrace", "RightBrace", "Comma",      "EndOfInput"};
  return detail::EnumMemberName(kNames, static_cast<std::int32_t>(type));
}

std::string detail::EnumMemberName(std::span<const char* const> names, std::int32_t value) {
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return names[static_cast<std::size_t>(value)];
  return std::to_string(value);
}

std::string ToString(const ConditionToken& token) {
  return TokenTypeName(token.Type) + "(" + token.Value + ") at " + std::to_string(token.Position);
}

// The view may refer to wellFormed_, which therefore has to be declared, and so constructed,
// before source_. Otherwise it refers to the caller's text, which must outlive the scan.
ConditionTokenizer::ConditionTokenizer(std::string_view source) : source_(utf8::WellFormedView(source, wellFormed_)) {}

std::vector<ConditionToken> ConditionTokenizer::Tokenize() {
  // Positions are 32-bit. No character takes more UTF-16 units than UTF-8 bytes, so limiting the
  // bytes also keeps unit_ from overflowing.
  if (source_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw ConditionCompileError("[ConditionTokenizer] Source longer than 2147483647 characters");
  }
  tokens_.clear();
  pos_ = 0;
  unit_ = 0;
  // Inside the switch, continue starts the next token, while break leads on to the digit and
  // letter tests below it.
  for (;;) {
    SkipWhitespace();
    if (pos_ >= source_.size()) break;
    const Character c = Peek();
    // An ASCII byte is never part of a longer UTF-8 sequence, so the byte after an operator
    // character can be compared as it stands.
    const char next = pos_ + 1 < source_.size() ? source_[pos_ + 1] : '\0';
    switch (c.CodePoint) {
      case '!':
        // The longer operator wins: "!=" is one token, never Not followed by something else.
        next == '=' ? Emit(TokenType::NotEqual, 2) : Emit(TokenType::Not, 1);
        continue;
      case '"':
        ReadString();
        continue;
      case '&':
        if (next != '&') FailUnexpected(c);
        Emit(TokenType::And, 2);
        continue;
      case '|':
        if (next != '|') FailUnexpected(c);
        Emit(TokenType::Or, 2);
        continue;
      case '=':
        if (next != '=') FailUnexpected(c);
        Emit(TokenType::Equal, 2);
        continue;
      case '<':
        next == '=' ? Emit(TokenType::LessEqual, 2) : Emit(TokenType::Less, 1);
        continue;
      case '>':
        next == '=' ? Emit(TokenType::GreaterEqual, 2) : Emit(TokenType::Greater, 1);
        continue;
      case '(': Emit(TokenType::LeftParen, 1); continue;
      case ')': Emit(TokenType::RightParen, 1); continue;
      case '{': Emit(TokenType::LeftBrace, 1); continue;
      case '}': Emit(TokenType::RightBrace, 1); continue;
      case ',': Emit(TokenType::Comma, 1); continue;
      default:
        break;
    }
    // Digits are tested before letters, so a name cannot start with one: "2x" gives Number "2" and
    // then Identifier "x".
    if (unicode::IsDecimalDigit(c.CodePoint)) {
      ReadNumber();
    } else if (unicode::IsLetter(c.CodePoint) || c.CodePoint == '_') {
      ReadIdentifier();
    } else {
      FailUnexpected(c);
    }
  }
  tokens_.push_back({TokenType::EndOfInput, std::string(), unit_});
  // Moving empties the member without a copy; the clear at the start makes a further call begin
  // afresh.
  return std::move(tokens_);
}

void ConditionTokenizer::SkipWhitespace() {
  while (pos_ < source_.size()) {
    const Character c = Peek();
    if (!unicode::IsWhiteSpace(c.CodePoint)) return;
    Take(c);
  }
}

ConditionTokenizer::Character ConditionTokenizer::Peek() const {
  if (pos_ >= source_.size()) return {0, 0};
  const utf8::Decoded decoded = utf8::DecodeAt(source_, pos_);
  return {decoded.CodePoint, decoded.Length};
}

void ConditionTokenizer::Take(const Character& c) {
  pos_ += c.Bytes;
  // Code points above 0xFFFF need a surrogate pair: U+1F600 moves pos_ by 4 and unit_ by 2.
  unit_ += c.CodePoint > 0xFFFF ? 2 : 1;
}

// For ASCII tokens only, because the byte count is also added to the UTF-16 index.
void ConditionTokenizer::Emit(TokenType type, std::size_t bytes) {
  tokens_.push_back({type, std::string(source_.substr(pos_, bytes)), unit_});
  pos_ += bytes;
  unit_ += static_cast<std::int32_t>(bytes);
}

// There are no escapes: a backslash is an ordinary character, a line break may occur inside, and
// the next quote always closes the string.
void ConditionTokenizer::ReadString() {
  const std::size_t start = pos_;
  const std::int32_t startUnit = unit_;
  Take(Peek());
  for (;;) {
    if (pos_ >= source_.size()) {
      throw ConditionCompileError("[ConditionTokenizer] Unterminated string at position " + std::to_string(startUnit));
    }
    const Character c = Peek();
    if (c.CodePoint == '"') break;
    Take(c);
  }
  // Drops both quotes: for "ab" at index 0, the scan stops at 3 and the slice takes 2 bytes from
  // index 1.
  tokens_.push_back({TokenType::String, std::string(source_.substr(start + 1, pos_ - start - 1)), startUnit});
  Take(Peek());
}

// Collects digits and dots without judging them, so "1.2.3" is a single token. Signs and exponents
// are not part of it: "1e5" splits into Number "1" and Identifier "e5".
void ConditionTokenizer::ReadNumber() {
  const std::size_t start = pos_;
  const std::int32_t startUnit = unit_;
  while (pos_ < source_.size()) {
    const Character c = Peek();
    if (!unicode::IsDecimalDigit(c.CodePoint) && c.CodePoint != '.') break;
    Take(c);
  }
  tokens_.push_back({TokenType::Number, std::string(source_.substr(start, pos_ - start)), startUnit});
}

void ConditionTokenizer::ReadIdentifier() {
  const std::size_t start = pos_;
  const std::int32_t startUnit = unit_;
  while (pos_ < source_.size()) {
    const Character c = Peek();
    if (!unicode::IsLetter(c.CodePoint) && !unicode::IsDecimalDigit(c.CodePoint) && c.CodePoint != '_') break;
    Take(c);
  }
  const std::string_view name = source_.substr(start, pos_ - start);
  TokenType type = TokenType::Identifier;
  // Keywords are compared as whole, case-sensitive words, so "iffy" and "True" are plain
  // identifiers.
  if (name == "true") type = TokenType::BoolTrue;
  else if (name == "false") type = TokenType::BoolFalse;
  else if (name == "if") type = TokenType::If;
  else if (name == "else") type = TokenType::Else;
  else if (name == "return") type = TokenType::Return;
  tokens_.push_back({type, std::string(name), startUnit});
}

// Must be called before the character is taken, since the text and position are read at the
// current scan index.
void ConditionTokenizer::FailUnexpected(const Character& c) const {
  throw ConditionCompileError("[ConditionTokenizer] Unexpected character '" + std::string(source_.substr(pos_, c.Bytes)) +
                              "' at position " + std::to_string(unit_));
}

}  // namespace cairn::conditions
