/*
 * Converts between ISO 8601 text and a tick count, by way of calendar fields. Parsing moves a
 * cursor once from left to right, turns the date into whole days, adds the time of day, shifts by
 * the offset and range-checks the total last. Formatting runs the arithmetic backwards, peeling
 * off years, months and time units. Both directions share the leap-year and month-length helpers,
 * so they agree on the calendar.
 */
#include "core/time/date_time.h"

#include <cstdio>

namespace cairn {

namespace {

constexpr int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

bool IsLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the date (proleptic Gregorian).
int64_t DaysBefore(int64_t year, int month, int day) {
  const int64_t y = year - 1;
  // Adds the leap days of the completed years: for 2001, y is 2000 and 730000 + 500 - 20 + 5 gives
  // 730485.
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    // A mismatch consumes nothing, so the caller may try another character at the same place.
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // Exactly n decimal digits.
  bool Digits(int n, int64_t& out) {
    out = 0;
    for (int i = 0; i < n; ++i) {
      if (AtEnd() || text_[pos_] < '0' || text_[pos_] > '9') return false;
      out = out * 10 + (text_[pos_++] - '0');
    }
    return true;
  }
  // One to seven digits of a fraction of a second, as ticks.
  bool Fraction(int64_t& ticks) {
    ticks = 0;
    int count = 0;
    int64_t scale = DateTime::kTicksPerSecond;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Digits weigh a tenth of the one before, so ".25" gives 2 * 1000000 + 5 * 100000 = 2500000
      // ticks. The seventh is worth one tick; an eighth would scale to zero, so it fails rather
      // than being dropped.
      if (++count > 7) return false;
      scale /= 10;
      ticks += (text_[pos_++] - '0') * scale;
    }
    return count > 0;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
  Cursor c(text);
  int64_t year = 0, month = 0, day = 0;
  if (!c.Digits(4, year) || !c.Take('-') || !c.Digits(2, month) || !c.Take('-') || !c.Digits(2, day))
    return std::nullopt;
  // The month is tested before DaysInMonth runs, because that function indexes its table with it.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, static_cast<int>(month)))
    return std::nullopt;
  int64_t ticks = DaysBefore(year, static_cast<int>(month), static_cast<int>(day)) * DateTime::kTicksPerDay;
  if (c.AtEnd()) return DateTime{ticks};

  if (!c.Take('T') && !c.Take(' ')) return std::nullopt;
  int64_t hour = 0, minute = 0, second = 0, fraction = 0;
  if (!c.Digits(2, hour) || !c.Take(':') || !c.Digits(2, minute)) return std::nullopt;
  // Seconds are optional, and a fraction is read only after them: in "10:30.5" the '.' stays
  // unread and fails the AtEnd check below.
  if (c.Take(':')) {
    if (!c.Digits(2, second)) return std::nullopt;
    if (c.Take('.') && !c.Fraction(fraction)) return std::nullopt;
  }
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  ticks += hour * kTicksPerHour + minute * kTicksPerMinute + second * DateTime::kTicksPerSecond + fraction;

  if (c.Take('Z')) {
    // UTC already.
  } else if (const bool ahead = c.Take('+'); ahead || c.Take('-')) {
    int64_t offsetHours = 0, offsetMinutes = 0;
    if (!c.Digits(2, offsetHours) || !c.Take(':') || !c.Digits(2, offsetMinutes)) return std::nullopt;
    if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    const int64_t offset = offsetHours * kTicksPerHour + offsetMinutes * kTicksPerMinute;
    ticks += ahead ? -offset : offset;  // local time ahead of UTC: UTC is earlier
  }
  if (!c.AtEnd()) return std::nullopt;
  constexpr int64_t kEnd = 3'652'059 * DateTime::kTicksPerDay;  // 10000-01-01
  // Checked after the offset, which can carry a valid date out of range: 0001-01-01T00:00+01:00
  // comes to minus one hour.
  if (ticks < 0 || ticks >= kEnd) return std::nullopt;
  return DateTime{ticks};
}

std::string FormatDateTime(DateTime value) {
  int64_t days = value.Ticks / DateTime::kTicksPerDay;
  int64_t rest = value.Ticks % DateTime::kTicksPerDay;
  int64_t year = 1;
  // Whole 400-year cycles (146097 days) first, then single years.
  year += days / 146'097 * 400;
  days %= 146'097;
  while (days >= (IsLeap(year) ? 366 : 365)) days -= IsLeap(year++) ? 366 : 365;
  // From here days counts from zero within the year, then within the month: 59 in 2023 less 31 and
  // 28 leaves 0 in month 3, printed as 03-01.
  int month = 1;
  while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);
  const int64_t hour = rest / kTicksPerHour;
  rest %= kTicksPerHour;
  const int64_t minute = rest / kTicksPerMinute;
  rest %= kTicksPerMinute;
  const int64_t second = rest / DateTime::kTicksPerSecond;
  const int64_t fraction = rest % DateTime::kTicksPerSecond;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02lldT%02lld:%02lld:%02lld.%07lld", static_cast<long long>(year),
                month, static_cast<long long>(days + 1), static_cast<long long>(hour), static_cast<long long>(minute),
                static_cast<long long>(second), static_cast<long long>(fraction));
  return buffer;
}

}  // namespace cairn
