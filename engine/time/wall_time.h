#pragma once
// Dates and times of the calendar, as against the frame clock (clock.h), which only measures
// how long things take. An instant is a UTC time (WallTime); what a person's clock shows in a
// zone is a LocalTime; a ZonedTime is one with the offset from UTC that held there and then.
// Both count 100-nanosecond ticks, the finest step the date-time texts write
// (wall_time_text.h), and cover the years 1 to 9999.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace cairn::engine {

using WallTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using WallTime = std::chrono::sys_time<WallTicks>;
using LocalTime = std::chrono::local_time<WallTicks>;

struct ZonedTime {
  LocalTime Local;
  std::chrono::seconds UtcOffset{0};  // east of UTC is positive: Local = UTC + UtcOffset
  bool IsDaylightSaving = false;

  WallTime Utc() const { return WallTime((Local - UtcOffset).time_since_epoch()); }
  bool operator==(const ZonedTime&) const = default;
};

// 0001-01-01 00:00 UTC, where tick counts of the content network's addresses begin.
inline constexpr WallTime kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

// Ticks since kYearOne: the count the content network's cache-busting query carries.
inline std::int64_t TicksSinceYearOne(WallTime utc) { return (utc - kYearOne).count(); }

}  // namespace cairn::engine
