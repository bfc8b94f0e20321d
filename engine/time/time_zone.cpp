/*
 * Reduces the sources of a time zone to one POSIX rule string and converts times by it. A zoneinfo
 * file is used only for its closing rule, and TZ or /etc/localtime lead to the same place:
 * FromPosixRule, where Parser reads the text once from left to right. The conversions then work
 * out the change dates anew on each call, and ToLocal and ToUtc both rely on IsDaylightAt to say
 * which offset holds.
 */
#include "engine/time/time_zone.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/fs/read_file.h"

namespace cairn::engine {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr std::size_t kZoneFileLimit = 1 << 20;
constexpr std::size_t kQuotedLength = 64;

// Plain ASCII ranges, so the answer does not depend on the C locale, and bytes of multi-byte
// characters are neither letters nor digits.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) {
  std::string out(text.substr(0, kQuotedLength));
  if (text.size() > kQuotedLength) out += "...";
  return out;
}

// An empty name, which a TZ of just ":" produces, means /etc/localtime. A relative name goes under
// the zoneinfo folder, so "Europe/Berlin" becomes /usr/share/zoneinfo/Europe/Berlin; an absolute
// one is used as it stands.
TimeZone FromZoneFile(std::string_view name) {
  if (name.find("..") != std::string_view::npos) throw std::invalid_argument("a zone name may not climb out of the zone folder");
  std::filesystem::path path(name.empty() ? std::string_view("/etc/localtime") : name);
  if (!path.is_absolute()) path = std::filesystem::path("/usr/share/zoneinfo") / path;
  const FileRead read = ReadRegularFile(path, kZoneFileLimit);
  if (!read.Content) throw std::invalid_argument("zoneinfo file " + path.string() + " cannot be read");
  return TimeZone::FromZoneInfo(*read.Content);
}

}  // namespace

// Holds a view, not a copy, so the rule text must outlive the parser. Each step consumes its
// characters by moving pos_ forward, and errors leave by exception, so a half-filled zone is not
// returned.
class TimeZone::Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  TimeZone Parse() {
    TimeZone zone;
    zone.rule_ = std::string(text_);
    zone.stdName_ = Name("standard-time name");
    // The rule counts west as positive and the class counts east, hence the minus: "CET-1" reads
    // as -1 hour and is stored as +1.
    zone.stdOffset_ = -Offset(24, "standard offset");
    if (AtEnd()) return zone;
    zone.hasDaylight_ = true;
    zone.dstName_ = Name("daylight-saving name");
    // Without an offset of its own, daylight saving is one hour ahead of standard time: "EST5EDT"
    // gives -5 and -4 hours. A comma here means the dates follow directly, so no offset is read.
    zone.dstOffset_ = zone.stdOffset_ + hours(1);
    if (!AtEnd() && Peek() != ',') zone.dstOffset_ = -Offset(24, "daylight-saving offset");
    if (AtEnd()) {
      // The numbers follow the field order Day, Month, Week: Sunday (0) of the second week of
      // March, at 02:00.
      zone.start_ = ChangeDate{ChangeDate::Kind::MonthWeekDay, 0, 3, 2, hours(2)};
      zone.end_ = ChangeDate{ChangeDate::Kind::MonthWeekDay, 0, 11, 1, hours(2)};
      return zone;
    }
    Expect(',', "\",\" before the start date");
    zone.start_ = Date("start");
    Expect(',', "\",\" before the end date");
    zone.end_ = Date("end");
    if (!AtEnd()) Fail("unexpected text after the end date");
    return zone;
  }

 private:
  bool AtEnd() const { return pos_ == text_.size(); }
  // Does not check the bounds; callers must test AtEnd first.
  char Peek() const { return text_[pos_]; }

  [[noreturn]] void Fail(std::string_view what) const { FailAt(pos_, what); }
  // Takes its own position because a range error is noticed only after the value has been read,
  // when pos_ is already past it. The message counts characters from 1.
  [[noreturn]] void FailAt(std::size_t at, std::string_view what) const {
    throw std::invalid_argument("time-zone rule \"" + Quoted(text_) + "\": " + std::string(what) + " at character " +
                                std::to_string(at + 1));
  }
  void Expect(char c, std::string_view what) {
    if (AtEnd() || Peek() != c) Fail(std::string(what) + " expected");
    ++pos_;
  }

  std::string Name(std::string_view which) {
    std::string name;
    if (!AtEnd() && Peek() == '<') {
      ++pos_;
      while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '+' || Peek() == '-')) name += text_[pos_++];
      Expect('>', "\">\" closing the " + std::string(which));
    } else {
      while (!AtEnd() && IsLetter(Peek())) name += text_[pos_++];
    }
    // The brackets are not counted or stored: "<+03>" gives "+03", while "<+3>" is refused as too
    // short.
    if (name.size() < 3) Fail("a " + std::string(which) + " of three or more characters expected");
    return name;
  }

  // Up to maxDigits digits, at least one.
  int Number(int maxDigits, std::string_view what) {
    int value = 0, digits = 0;
    // Digits beyond maxDigits stay unread and make the next step fail: in "M100.1.0" the month is
    // 10, and the "." is then expected where the last 0 stands. The small digit limit also keeps
    // value from overflowing.
    while (!AtEnd() && IsDigit(Peek()) && digits < maxDigits) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    if (digits == 0) Fail(std::string(what) + " expected");
    return value;
  }

  // [+|-]hh[:mm[:ss]], as written (west of Greenwich positive for offsets).
  seconds Offset(int maxHours, std::string_view what) {
    int sign = 1;
    // The sign is kept apart from the hours so that "-0:30" is still minus thirty minutes,
    // although its hour is 0.
    if (!AtEnd() && (Peek() == '+' || Peek() == '-')) sign = text_[pos_++] == '-' ? -1 : 1;
    const int h = Number(maxHours > 99 ? 3 : 2, what);
    if (h > maxHours) Fail(std::string(what) + " beyond " + std::to_string(maxHours) + " hours");
    int m = 0, s = 0;
    if (!AtEnd() && Peek() == ':') {
      ++pos_;
      m = TwoDigits(what);
      if (!AtEnd() && Peek() == ':') {
        ++pos_;
        s = TwoDigits(what);
      }
    }
    return sign * (hours(h) + minutes(m) + seconds(s));
  }

  int TwoDigits(std::string_view what) {
    const std::size_t at = pos_;
    const int value = Number(2, what);
    // Number is content with one digit, so the distance pos_ moved is compared as well: "5:3" is
    // refused, "5:03" accepted.
    if (pos_ - at != 2 || value > 59) Fail(std::string(what) + ": minutes and seconds are two digits below 60");
    return value;
  }

  ChangeDate Date(std::string_view which) {
    ChangeDate date;
    const std::string what = std::string(which) + " date";
    const std::size_t at = pos_;
    if (!AtEnd() && Peek() == 'M') {
      ++pos_;
      date.Form = ChangeDate::Kind::MonthWeekDay;
      date.Month = Number(2, what + " month");
      Expect('.', "\".\" after the " + what + " month");
      date.Week = Number(1, what + " week");
      Expect('.', "\".\" after the " + what + " week");
      date.Day = Number(1, what + " weekday");
      if (date.Month < 1 || date.Month > 12 || date.Week < 1 || date.Week > 5 || date.Day > 6)
        FailAt(at, what + " out of range (month 1-12, week 1-5, weekday 0-6)");
    } else if (!AtEnd() && Peek() == 'J') {
      ++pos_;
      date.Form = ChangeDate::Kind::JulianNoLeap;
      date.Day = Number(3, what);
      if (date.Day < 1 || date.Day > 365) FailAt(at, what + " out of range (J1-J365)");
    } else {
      date.Form = ChangeDate::Kind::ZeroBasedDay;
      date.Day = Number(3, what);
      if (date.Day > 365) FailAt(at, what + " out of range (0-365)");
    }
    if (!AtEnd() && Peek() == '/') {
      ++pos_;
      // The time may be negative or exceed a day, which moves the change to another date: "/-1" is
      // 23:00 of the day before, "/26" is 02:00 of the day after.
      date.Time = Offset(167, std::string(which) + " time");
    }
    return date;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

TimeZone TimeZone::Utc() { return FromPosixRule("UTC0"); }

TimeZone TimeZone::FromPosixRule(std::string_view rule) { return Parser(rule).Parse(); }

TimeZone TimeZone::FromZoneInfo(std::string_view bytes) {
  // Version 2 and later files end with "\n", the rule, "\n"; the rule holds no line break.
  if (bytes.size() < 44 || !bytes.starts_with("TZif") || bytes[4] < '2' || bytes[4] > '9')
    throw std::invalid_argument("not a zoneinfo file of version 2 or later");
  if (bytes.back() != '\n') throw std::invalid_argument("zoneinfo file does not end with its rule");
  // Searching from the second-last byte skips the closing line break and finds the one that opens
  // the rule.
  const std::size_t open = bytes.rfind('\n', bytes.size() - 2);
  if (open == std::string_view::npos || open < 44) throw std::invalid_argument("zoneinfo file does not end with its rule");
  // Leaves out both line breaks: with 100 bytes and open at 90, the rule is the 8 bytes from 91 to
  // 98.
  const std::string_view rule = bytes.substr(open + 1, bytes.size() - open - 2);
  if (rule.empty()) throw std::invalid_argument("zoneinfo file gives no rule for the present");
  return FromPosixRule(rule);
}

TimeZone TimeZone::System() {
  try {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr && *tz != '\0') {
      const std::string_view value(tz);
      if (value.front() == ':') return FromZoneFile(value.substr(1));
      try {
        // A zone name without ":" fails as a rule and is then tried as a file: in "Europe/Berlin"
        // the parser takes "Europe" as the name and finds no offset at the "/".
        return FromPosixRule(value);
      } catch (const std::invalid_argument&) {
        return FromZoneFile(value);
      }
    }
    return FromZoneFile("/etc/localtime");
  } catch (const std::exception&) {
    // Failures of a set TZ value end here too, without a try at /etc/localtime.
    return Utc();
  }
}

std::chrono::local_days TimeZone::DateIn(const ChangeDate& date, int year) const {
  using namespace std::chrono;
  const sys_days jan1 = std::chrono::year{year} / January / 1;
  sys_days day;
  switch (date.Form) {
    case ChangeDate::Kind::JulianNoLeap: {
      // Jn skips February 29, so J60 is March 1 in every year: 59 days after January 1 in a common
      // year, 60 in a leap year.
      const bool afterLeapDay = std::chrono::year{year}.is_leap() && date.Day >= 60;
      day = jan1 + days(date.Day - 1 + (afterLeapDay ? 1 : 0));
      break;
    }
    case ChangeDate::Kind::ZeroBasedDay:
      // Day 365 of a common year is January 1 of the next.
      day = jan1 + days(date.Day);
      break;
    case ChangeDate::Kind::MonthWeekDay: {
      const auto ym = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(date.Month)};
      const weekday wd{static_cast<unsigned>(date.Day)};
      // Week 5 needs "last", since a fifth weekday may not exist: the fifth Sunday of February
      // 2025 would come out as March 2.
      day = date.Week == 5 ? sys_days(ym / wd[last]) : sys_days(ym / wd[static_cast<unsigned>(date.Week)]);
      break;
    }
  }
  return local_days(day.time_since_epoch());
}

TimeZone::Change TimeZone::StartOf(int year) const {
  // The start is written in standard time and the end in daylight-saving time, so each subtracts
  // the offset in force before it. For "CET-1CEST,M3.5.0,M10.5.0/3" in 2025, 02:00 on March 30 and
  // 03:00 on October 26 both become 01:00 UTC.
  const LocalTime local = LocalTime(DateIn(start_, year)) + start_.Time;
  return {WallTime((local - stdOffset_).time_since_epoch()), true};
}

TimeZone::Change TimeZone::EndOf(int year) const {
  const LocalTime local = LocalTime(DateIn(end_, year)) + end_.Time;
  return {WallTime((local - dstOffset_).time_since_epoch()), false};
}

bool TimeZone::IsDaylightAt(WallTime utc) const {
  if (!hasDaylight_) return false;
  // The changes of the years around the instant's own, in order; at a tie an end goes first,
  // so a zone on daylight saving all year stays on it across the new year.
  const auto localDay = std::chrono::floor<std::chrono::days>(utc + stdOffset_);
  const int year = static_cast<int>(std::chrono::year_month_day(localDay).year());
  // One year is not enough: where daylight saving runs across the new year, the change in force in
  // January is the start of the year before.
  std::array<Change, 6> changes{StartOf(year - 1), EndOf(year - 1), StartOf(year),
                                EndOf(year),       StartOf(year + 1), EndOf(year + 1)};
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    return a.At != b.At ? a.At < b.At : (!a.ToDaylight && b.ToDaylight);
  });
  bool daylight = false;
  for (const Change& change : changes) {
    // A change takes effect at its very instant, so only later ones are left out.
    if (change.At > utc) break;
    daylight = change.ToDaylight;
  }
  return daylight;
}

ZonedTime TimeZone::ToLocal(WallTime utc) const {
  const bool daylight = IsDaylightAt(utc);
  const seconds offset = daylight ? dstOffset_ : stdOffset_;
  return {LocalTime((utc + offset).time_since_epoch()), offset, daylight};
}

WallTime TimeZone::ToUtc(LocalTime local) const {
  const WallTime asStandard((local - stdOffset_).time_since_epoch());
  if (!hasDaylight_) return asStandard;
  const WallTime asDaylight((local - dstOffset_).time_since_epoch());
  // Each reading counts only if its offset is really in force at the instant it gives. With the
  // CET rule above, 02:30 on October 26, 2025 passes as 00:30 and 01:30 UTC, and the earlier is
  // taken. On March 30 neither passes, and the later, 01:30 UTC, shows as 03:30.
  const bool standardHolds = !IsDaylightAt(asStandard);
  const bool daylightHolds = IsDaylightAt(asDaylight);
  if (standardHolds && daylightHolds) return std::min(asStandard, asDaylight);
  if (standardHolds) return asStandard;
  if (daylightHolds) return asDaylight;
  // Skipped: the offset before the change is the smaller one, which names the later instant.
  return std::max(asStandard, asDaylight);
}

}  // namespace cairn::engine
