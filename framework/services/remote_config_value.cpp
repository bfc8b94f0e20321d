/*
 * Turns the stored bytes into text and hands it to the invariant number reader; a boolean is first
 * compared with two words. LongValue and DoubleValue let the reader's errors through.
 */
#include "framework/services/remote_config_value.h"

#include "platform/text/ascii.h"
#include "platform/text/unicode_classes.h"
#include "platform/text/utf8.h"

namespace cairn {

namespace {

bool IsTrimmed(char32_t c) { return c == U'\0' || unicode::IsWhiteSpace(c); }

// The text without white space (of any script) and NULs around it.
std::string_view TrimWhite(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size()) {
    const utf8::Decoded d = utf8::DecodeAt(text, first);
    if (!IsTrimmed(d.CodePoint)) break;
    first += d.Length;
  }
  std::size_t last = first;
  // Decoding runs forwards, so the end is found by noting where the last kept character stops.
  // Text of white space alone gives an empty view.
  for (std::size_t i = first; i < text.size();) {
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    i += d.Length;
    if (!IsTrimmed(d.CodePoint)) last = i;
  }
  return text.substr(first, last - first);
}

}  // namespace

std::string RemoteConfigValue::StringValue() const {
  const std::string_view bytes(reinterpret_cast<const char*>(data_.data()), data_.size());
  return utf8::ToWellFormed(bytes);
}

std::int64_t RemoteConfigValue::LongValue() const { return InvariantNumber::ParseInt64(StringValue()); }

double RemoteConfigValue::DoubleValue() const { return InvariantNumber::ParseDouble(StringValue()); }

bool RemoteConfigValue::BooleanValue() const {
  const std::string text = StringValue();
  const std::string_view word = TrimWhite(text);
  if (ascii::EqualsIgnoringCase(word, "true")) return true;
  if (ascii::EqualsIgnoringCase(word, "false")) return false;
  // Takes the whole text, as the reader skips ASCII white space itself. "2e1" gives 20 and so
  // true; "0.5" is not whole and gives false.
  const std::optional<std::int64_t> number = InvariantNumber::TryParseInt64(text, InvariantNumber::Style::Any);
  return number.has_value() && *number != 0;
}

}  // namespace cairn
