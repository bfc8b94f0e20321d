#include "core/defs/hashed_id.h"

#include <limits>

namespace cairn {

namespace {

// White space as the integer parse of the original trims it: tab to carriage return and blank.
bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<int32_t> ParseInt32(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsNumberWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsNumberWhiteSpace(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) return std::nullopt;
  // Accumulate the magnitude in 64 bits; 2^31 is allowed only with a minus sign.
  const int64_t limit = negative ? int64_t{1} << 31 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

int32_t ByIdItemValueReader::Read(std::string_view value) {
  if (value.empty() || value == "none") return 0;
  if (auto number = ParseInt32(value)) return *number;
  return StringHash(value);
}

}  // namespace cairn
