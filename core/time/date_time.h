#pragma once
// A date and time as the definitions write it (the date of a news item, say). It is held as a
// count of 100-nanosecond ticks since 0001-01-01 00:00, so dates order by their tick count.
//
// The text form is ISO 8601: "yyyy-MM-dd", optionally followed by "T" (or a blank) and
// "hh:mm", ":ss" and a fraction of up to seven digits, then optionally "Z" or an offset
// "+hh:mm" / "-hh:mm". A time with an offset is taken to UTC; one without stands as written.
// Years 0001 to 9999 only, as the tick count allows.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cairn {

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  int64_t Ticks = 0;

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The date and time of the text, or nullopt for any text that is no such date: a field out of
// range (the 30th of February, 24:00), a year outside 1 to 9999 (an offset included), a
// missing or extra character.
std::optional<DateTime> ParseDateTime(std::string_view text);

// "yyyy-MM-ddThh:mm:ss.fffffff", which ParseDateTime reads back to the same ticks.
std::string FormatDateTime(DateTime value);

}  // namespace cairn
