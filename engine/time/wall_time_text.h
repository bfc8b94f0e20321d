#pragma once
// The date-time texts the game writes and reads:
//   universal sortable ("u")  "2025-03-30 01:59:59Z": a UTC time to the second, for log lines
//                             and the descriptions of saved games
//   round trip ("o")          "2025-03-30T03:00:00.0000000+02:00": to the tick, with "Z" for
//                             a UTC time, the offset for a zoned local time, or nothing for a
//                             local time of no zone; it reads back to the same value
//   general ("G")             "06/15/2025 09:30:00": a clock time to the second, month first,
//                             without a zone; the one form of the texts a phone would write in
//                             its culture's default format (written and read alike everywhere)
// Readers are exact: the form as written, years 1 to 9999, every field in range (no February 30,
// no 24:00, offsets within 14 hours); anything else is refused.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/time_zone.h"
#include "engine/time/wall_time.h"

namespace cairn::engine {

std::string FormatUniversalSortable(WallTime utc);
std::optional<WallTime> ParseUniversalSortable(std::string_view text);

std::string FormatRoundTrip(WallTime utc);
// The local time with its offset, to the minute.
std::string FormatRoundTrip(const ZonedTime& zoned);
std::string FormatRoundTrip(LocalTime unzoned);

// A round-trip text as read: the clock time it shows and the offset it names, if any ("Z" is
// offset 0).
struct RoundTripText {
  LocalTime Clock;
  std::optional<std::chrono::minutes> UtcOffset;

  // The instant: by the offset written, or for a text without one, as a local time of zone.
  WallTime Instant(const TimeZone& zone) const;
  bool operator==(const RoundTripText&) const = default;
};
std::optional<RoundTripText> ParseRoundTrip(std::string_view text);

// The clock time to the second (a fraction is dropped).
std::string FormatGeneral(LocalTime clock);
std::optional<LocalTime> ParseGeneral(std::string_view text);

}  // namespace cairn::engine
