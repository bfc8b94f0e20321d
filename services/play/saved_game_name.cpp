/*
 * Builds the names of saved games, takes them apart again and writes time spans as text.
 * SavedGameFileName and ParseFilename share one separator, so a change to it makes names already
 * stored unreadable to the parser. ParseFilename reports bad text through its result: no Name when
 * the form is wrong, the zero date when only the number is out of range.
 */
#include "services/play/saved_game_name.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace cairn {
namespace {

constexpr std::string_view kSeparator = "_Sep_";
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

bool AllDigits(std::string_view text) {
  // Without this, a name ending in the bare separator would count as well formed.
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string SavedGameFileName(std::string_view name, engine::WallTime utc) {
  return std::string(name) + std::string(kSeparator) + std::to_string(engine::TicksSinceYearOne(utc));
}

ParsedSavedGameName ParseFilename(std::string_view text) {
  ParsedSavedGameName parsed;
  // The name takes at least one character, so the first separator looked at starts at 1.
  for (std::size_t at = text.find(kSeparator, 1); at != std::string_view::npos; at = text.find(kSeparator, at + 1)) {
    // The name part is one line.
    if (text.substr(0, at).find('\n') != std::string_view::npos) break;
    const std::string_view ticks = text.substr(at + kSeparator.size());
    // The name may hold the separator itself: in "a_Sep_b_Sep_12" the tail at 1 is "b_Sep_12" and
    // is passed over, the one at 7 is "12", giving the name "a_Sep_b" and 12 ticks.
    if (!AllDigits(ticks)) continue;
    parsed.Name = std::string(text.substr(0, at));
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(ticks.data(), ticks.data() + ticks.size(), count);
    // A count past the largest date is no time, like a count that is no number.
    if (error == std::errc() && end == ticks.data() + ticks.size() && count <= kMaxTicks)
      parsed.Time = engine::kYearOne + engine::WallTicks(count);
    return parsed;
  }
  return parsed;
}

// Example: -936305000000 ticks are 93630.5 s, one day and 7230.5 s, written "-1.02:00:30.5000000".
std::string ConstantTimeSpan(engine::WallTicks span) {
  std::string text;
  std::int64_t ticks = span.count();
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the signed
  // type.
  std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  if (ticks < 0) text += '-';
  constexpr std::uint64_t kPerSecond = 10'000'000;
  const std::uint64_t fraction = magnitude % kPerSecond;
  std::uint64_t seconds = magnitude / kPerSecond;
  const std::uint64_t days = seconds / 86400;
  seconds %= 86400;
  char buffer[64];
  if (days > 0) text += std::to_string(days) + ".";
  std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
  text += buffer;
  if (fraction > 0) {
    std::snprintf(buffer, sizeof buffer, ".%07llu", static_cast<unsigned long long>(fraction));
    text += buffer;
  }
  return text;
}

}  // namespace cairn
