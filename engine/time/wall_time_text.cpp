/*
 * Writes and reads the game's fixed-width date-time texts. The writers split a tick count into a
 * date and a time of day and refuse years that four digits cannot hold. The parsers walk the text
 * with a Reader, give up at the first mismatch and return an empty optional instead of throwing.
 * Each one also checks that nothing is left over at the end.
 */
#include "engine/time/wall_time_text.h"

#include <cstdio>
#include <stdexcept>

namespace cairn::engine {
namespace {

using namespace std::chrono;

constexpr WallTicks kFirst = sys_days(year{1} / January / 1).time_since_epoch();
// The first tick that no longer fits, so InRange excludes it while kFirst itself is allowed.
constexpr WallTicks kEnd = sys_days(year{10000} / January / 1).time_since_epoch();

bool InRange(WallTicks sinceEpoch) { return sinceEpoch >= kFirst && sinceEpoch < kEnd; }

// yyyy-MM-dd, the separator, HH:mm:ss and, for the round trip, seven digits of fraction.
std::string WriteClock(WallTicks sinceEpoch, char separator, bool withFraction) {
  if (!InRange(sinceEpoch)) throw std::out_of_range("a date-time text holds the years 1 to 9999 only");
  // floor, not a cast, because ticks before 1970 are negative: one hour before 1970 must be day -1
  // at 23:00, not day 0 at minus one hour.
  const auto day = floor<days>(sinceEpoch);
  const year_month_day date{sys_days(day)};
  const hh_mm_ss<WallTicks> time(sinceEpoch - day);
  char buffer[40];
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u%c%02d:%02d:%02d", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), separator,
                             static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                             static_cast<int>(time.seconds().count()));
  // A subsecond count is in ticks of 100 nanoseconds, so it is exactly the seven digits: half a
  // second is 5000000, one tick 0000001.
  if (withFraction)
    length += std::snprintf(buffer + length, sizeof buffer - static_cast<std::size_t>(length), ".%07lld",
                            static_cast<long long>(time.subseconds().count()));
  return std::string(buffer, static_cast<std::size_t>(length));
}

// A cursor over text owned by the caller. Take leaves the position alone on a mismatch, so
// alternatives can be tried in turn; Number and Clock may stop midway, after which the reader
// should be dropped.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // Exactly count digits, at most max in value.
  bool Number(int count, long long max, long long& out) {
    out = 0;
    for (int i = 0; i < count; ++i, ++pos_) {
      if (AtEnd() || text_[pos_] < '0' || text_[pos_] > '9') return false;
      out = out * 10 + (text_[pos_] - '0');
    }
    return out <= max;
  }

  // The clock part written by WriteClock, as ticks since 1970.
  std::optional<WallTicks> Clock(char separator, bool withFraction) {
    long long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, f = 0;
    // The year needs its own lower bound, as the calendar types accept a year 0. A month or day of
    // 00 also gets through here and is caught by date.ok().
    if (!Number(4, 9999, y) || y < 1 || !Take('-') || !Number(2, 12, mo) || !Take('-') || !Number(2, 31, d) ||
        !Take(separator) || !Number(2, 23, h) || !Take(':') || !Number(2, 59, mi) || !Take(':') || !Number(2, 59, s))
      return std::nullopt;
    if (withFraction && (!Take('.') || !Number(7, 9'999'999, f))) return std::nullopt;
    const year_month_day date{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches days the month does not have, such as February 30, which the limit of 31 lets
    // through.
    if (!date.ok()) return std::nullopt;
    return sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s) + WallTicks(f);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string FormatUniversalSortable(WallTime utc) { return WriteClock(utc.time_since_epoch(), ' ', false) + "Z"; }

std::optional<WallTime> ParseUniversalSortable(std::string_view text) {
  Reader reader(text);
  const auto clock = reader.Clock(' ', false);
  if (!clock || !reader.Take('Z') || !reader.AtEnd()) return std::nullopt;
  return WallTime(*clock);
}

std::string FormatRoundTrip(WallTime utc) { return WriteClock(utc.time_since_epoch(), 'T', true) + "Z"; }

std::string FormatRoundTrip(const ZonedTime& zoned) {
  // Seconds of the offset are cut off toward zero, while the local time is written unchanged.
  const auto offset = duration_cast<minutes>(zoned.UtcOffset);
  // The size is split without its sign, so the minus is written once: -210 minutes gives "-03:30".
  const long long total = offset.count() < 0 ? -offset.count() : offset.count();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%c%02lld:%02lld", offset.count() < 0 ? '-' : '+', total / 60 % 100, total % 60);
  return WriteClock(zoned.Local.time_since_epoch(), 'T', true) + suffix;
}

std::string FormatRoundTrip(LocalTime unzoned) { return WriteClock(unzoned.time_since_epoch(), 'T', true); }

WallTime RoundTripText::Instant(const TimeZone& zone) const {
  // An offset in the text wins; zone is consulted only when there is none.
  if (UtcOffset) return WallTime((Clock - *UtcOffset).time_since_epoch());
  return zone.ToUtc(Clock);
}

std::optional<RoundTripText> ParseRoundTrip(std::string_view text) {
  Reader reader(text);
  const auto clock = reader.Clock('T', true);
  if (!clock) return std::nullopt;
  // The offset stays empty if no suffix follows, which keeps a text without a zone distinct from
  // one with "Z".
  RoundTripText read{LocalTime(*clock), std::nullopt};
  if (reader.Take('Z')) {
    read.UtcOffset = minutes(0);
  } else if (const bool east = reader.Take('+'); east || reader.Take('-')) {
    long long h = 0, m = 0;
    // The sum is tested too, because 14:59 passes both field limits but its 899 minutes exceed
    // 840.
    if (!reader.Number(2, 14, h) || !reader.Take(':') || !reader.Number(2, 59, m) || h * 60 + m > 14 * 60)
      return std::nullopt;
    read.UtcOffset = minutes(east ? h * 60 + m : -(h * 60 + m));
    // The clock time may be in range while its instant is not: midnight of 0001-01-01 at +01:00
    // falls in the year before.
    if (!InRange(*clock - *read.UtcOffset)) return std::nullopt;
  }
  if (!reader.AtEnd()) return std::nullopt;
  return read;
}

std::string FormatGeneral(LocalTime clock) {
  const WallTicks sinceEpoch = clock.time_since_epoch();
  if (!InRange(sinceEpoch)) throw std::out_of_range("a date-time text holds the years 1 to 9999 only");
  const auto day = floor<days>(sinceEpoch);
  const year_month_day date{sys_days(day)};
  const hh_mm_ss<WallTicks> time(sinceEpoch - day);
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d",
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                                   static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<LocalTime> ParseGeneral(std::string_view text) {
  Reader reader(text);
  long long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Fields must be padded: "6/15/2025" fails at the slash, where the second digit of the month is
  // due.
  if (!reader.Number(2, 12, mo) || !reader.Take('/') || !reader.Number(2, 31, d) || !reader.Take('/') ||
      !reader.Number(4, 9999, y) || y < 1 || !reader.Take(' ') || !reader.Number(2, 23, h) || !reader.Take(':') ||
      !reader.Number(2, 59, mi) || !reader.Take(':') || !reader.Number(2, 59, s) || !reader.AtEnd())
    return std::nullopt;
  const year_month_day date{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  return LocalTime(sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s));
}

}  // namespace cairn::engine
