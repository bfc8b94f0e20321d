#pragma once
// A time zone as a POSIX TZ rule: a standard offset and, optionally, a daylight-saving offset
// with the rule of when it starts and ends each year, as in "CET-1CEST,M3.5.0,M10.5.0/3".
// The rule is all a phone needs for the present, and it is what every zoneinfo file ends with
// (the system's zone is read from there), so no time-zone database is carried.
//
// The rule's offsets count west of Greenwich ("CET-1" is one hour ahead of UTC); this class
// answers offsets east of UTC, as the date-time texts write them ("+01:00"). The rule forms:
//   name     three or more letters, or <...> of letters, digits, "+" and "-" (as "<+03>")
//   offset   [+|-]hh[:mm[:ss]], hours 0 to 24
//   date     Jn (1 to 365, February 29 never counted), n (0 to 365, counted), or Mm.w.d (day
//            d, 0 = Sunday, of week w, 5 = the last, of month m)
//   time     /[+|-]hh[:mm[:ss]] after a date, hours up to 167: local time of the offset in
//            force before the change; 02:00 when absent
// A daylight-saving name without dates takes the United States' dates (M3.2.0,M11.1.0), as the
// C library does.

#include <chrono>
#include <string>
#include <string_view>

#include "engine/time/wall_time.h"

namespace cairn::engine {

class TimeZone {
 public:
  // Coordinated Universal Time: offset 0, no daylight saving.
  static TimeZone Utc();
  // Throws std::invalid_argument naming the rule and what is wrong where.
  static TimeZone FromPosixRule(std::string_view rule);
  // The zone of a zoneinfo file's bytes (TZif, version 2 or later): its closing rule, which
  // holds for times after its last listed change. Throws std::invalid_argument for bytes that
  // are no such file or end without a rule.
  static TimeZone FromZoneInfo(std::string_view bytes);
  // The device's zone: the TZ environment variable (a rule, or ":" and a zone name or file),
  // else /etc/localtime; UTC when neither can be read.
  static TimeZone System();

  const std::string& Rule() const { return rule_; }
  bool HasDaylightSaving() const { return hasDaylight_; }
  // The abbreviation shown for standard or daylight-saving time ("CET", "CEST").
  const std::string& Abbreviation(bool daylightSaving) const { return daylightSaving ? dstName_ : stdName_; }

  ZonedTime ToLocal(WallTime utc) const;
  // The instant a local time names. A time the clocks skip when they go forward is read with
  // the offset before the change (02:30 on that night is 03:30 after it); a time they show
  // twice when they go back is the earlier of the two instants.
  WallTime ToUtc(LocalTime local) const;

 private:
  struct ChangeDate {
    enum class Kind { JulianNoLeap, ZeroBasedDay, MonthWeekDay } Form = Kind::MonthWeekDay;
    int Day = 0;  // Jn: n, n: n, M: the weekday
    int Month = 0;
    int Week = 0;
    std::chrono::seconds Time{7200};
  };
  struct Change {
    WallTime At;
    bool ToDaylight = false;
  };
  class Parser;

  bool IsDaylightAt(WallTime utc) const;
  // The two changes of a year, in UTC.
  Change StartOf(int year) const;
  Change EndOf(int year) const;
  std::chrono::local_days DateIn(const ChangeDate& date, int year) const;

  std::string rule_;
  std::string stdName_;
  std::string dstName_;
  std::chrono::seconds stdOffset_{0};  // east of UTC
  std::chrono::seconds dstOffset_{0};
  bool hasDaylight_ = false;
  ChangeDate start_;
  ChangeDate end_;
};

}  // namespace cairn::engine
