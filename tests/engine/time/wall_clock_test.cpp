// The wall clock: zones with daylight saving read from rules and zoneinfo files, local times
// across the changes in both directions, the date-time texts, and the fake clock of tests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/time_zone.h"
#include "engine/time/wall_clock.h"
#include "engine/time/wall_time_text.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine {
namespace {

using namespace std::chrono_literals;

// In a POSIX rule the offset counts westward, so CET-1 is one hour east of UTC. M3.5.0 is the last
// Sunday of March, changing at 02:00 where no time is given. Each time is on the clock in force
// before the change: 02:00 CET and 03:00 CEST both fall at 01:00 UTC.
constexpr std::string_view kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr std::string_view kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// The start date comes later in the year than the end date, so daylight saving holds outside the
// span between them instead of inside it.
constexpr std::string_view kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";
// Irish time: summer is the standard time, winter the (negative) daylight saving.
constexpr std::string_view kDublin = "IST-1GMT0,M10.5.0,M3.5.0/1";

// Turns a text of the tables into an instant. A text that does not parse or has no offset throws,
// so a mistyped row fails by name instead of reading an empty optional.
WallTime Utc(std::string_view roundTrip) {
  const auto read = ParseRoundTrip(roundTrip);
  if (!read || !read->UtcOffset) throw std::invalid_argument("not a UTC text: " + std::string(roundTrip));
  // The text's own offset decides the instant; the zone passed here would matter only for a text
  // without one.
  return read->Instant(TimeZone::Utc());
}

// The counterpart of Utc: an offset is refused here, since the caller is to test how a bare clock
// reading is resolved.
LocalTime Local(std::string_view roundTrip) {
  const auto read = ParseRoundTrip(roundTrip);
  if (!read || read->UtcOffset) throw std::invalid_argument("not a local text: " + std::string(roundTrip));
  return read->Clock;
}

// Checks ToLocal, instant to clock reading, and that the result still knows its instant.
TEST(TimeZone, LocalTimeAcrossTheChangesInBothDirections) {
  struct Case {
    std::string_view rule;
    std::string_view utc;
    std::string_view local;  // with its offset
    bool daylight;
  };
  // Rows in pairs stand just before and exactly at a change, which pins the change itself to the
  // new offset. In the all-year rule, day J365 at 25:00 daylight time is 1 January 01:00 at
  // -04:00, or 05:00 UTC, the very instant at which day 0 starts the next year's daylight saving.
  // So 04:30 UTC on 1 January still belongs to the previous year's period and shows 00:30.
  const std::vector<Case> cases = {
      // Central Europe, 2025: forward on 30 March at 01:00 UTC, back on 26 October at 01:00 UTC.
      {kBerlin, "2025-03-30T00:59:59.9999999Z", "2025-03-30T01:59:59.9999999+01:00", false},
      {kBerlin, "2025-03-30T01:00:00.0000000Z", "2025-03-30T03:00:00.0000000+02:00", true},
      {kBerlin, "2025-10-26T00:59:59.0000000Z", "2025-10-26T02:59:59.0000000+02:00", true},
      {kBerlin, "2025-10-26T01:00:00.0000000Z", "2025-10-26T02:00:00.0000000+01:00", false},
      // Eastern United States: the changes at 02:00 local of each side.
      {kNewYork, "2025-03-09T06:59:59.0000000Z", "2025-03-09T01:59:59.0000000-05:00", false},
      {kNewYork, "2025-03-09T07:00:00.0000000Z", "2025-03-09T03:00:00.0000000-04:00", true},
      {kNewYork, "2025-11-02T05:59:59.0000000Z", "2025-11-02T01:59:59.0000000-04:00", true},
      {kNewYork, "2025-11-02T06:00:00.0000000Z", "2025-11-02T01:00:00.0000000-05:00", false},
      // Southern hemisphere: summer time spans the new year.
      {kSydney, "2025-01-15T00:00:00.0000000Z", "2025-01-15T11:00:00.0000000+11:00", true},
      {kSydney, "2025-04-05T15:59:59.0000000Z", "2025-04-06T02:59:59.0000000+11:00", true},
      {kSydney, "2025-04-05T16:00:00.0000000Z", "2025-04-06T02:00:00.0000000+10:00", false},
      {kSydney, "2025-10-04T16:00:00.0000000Z", "2025-10-05T03:00:00.0000000+11:00", true},
      {kDublin, "2025-01-15T12:00:00.0000000Z", "2025-01-15T12:00:00.0000000+00:00", true},
      {kDublin, "2025-07-15T12:00:00.0000000Z", "2025-07-15T13:00:00.0000000+01:00", false},
      // On daylight saving all year: the change at the year's end hands over to the next
      // year's start.
      {"EST5EDT,0/0,J365/25", "2025-01-01T04:30:00.0000000Z", "2025-01-01T00:30:00.0000000-04:00", true},
      {"EST5EDT,0/0,J365/25", "2025-07-01T12:00:00.0000000Z", "2025-07-01T08:00:00.0000000-04:00", true},
      // Julian days never count 29 February; zero-based days do.
      {"AAA0BBB,J60/0,J300/0", "2024-02-29T12:00:00.0000000Z", "2024-02-29T12:00:00.0000000+00:00", false},
      {"AAA0BBB,J60/0,J300/0", "2024-03-01T00:30:00.0000000Z", "2024-03-01T01:30:00.0000000+01:00", true},
      {"AAA0BBB,59/0,300/0", "2024-02-29T00:30:00.0000000Z", "2024-02-29T01:30:00.0000000+01:00", true},
      {"AAA0BBB,59/0,300/0", "2025-02-28T23:30:00.0000000Z", "2025-02-28T23:30:00.0000000+00:00", false},
      // Half-hour offsets, quoted names.
      {"<+0530>-5:30", "2025-06-15T12:00:00.0000000Z", "2025-06-15T17:30:00.0000000+05:30", false},
      {"NST3:30NDT,M3.2.0,M11.1.0", "2025-07-01T12:00:00.0000000Z", "2025-07-01T09:30:00.0000000-02:30", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " at " + std::string(c.utc));
    const TimeZone zone = TimeZone::FromPosixRule(c.rule);
    const ZonedTime local = zone.ToLocal(Utc(c.utc));
    // The text holds both clock and offset, so one comparison checks the two together.
    EXPECT_EQ(FormatRoundTrip(local), c.local);
    // The flag is checked apart because the offset does not reveal it: Dublin's winter row is
    // +00:00 with daylight saving on.
    EXPECT_EQ(local.IsDaylightSaving, c.daylight);
    // In a repeated hour only the offset tells the two showings apart, so the zoned time must keep
    // it to return to the same instant.
    EXPECT_EQ(local.Utc(), Utc(c.utc));
  }
}

// Checks ToUtc, which gets a clock reading with no offset and must choose one when the reading is
// skipped or ambiguous.
TEST(TimeZone, LocalTimesThatTheClocksSkipOrShowTwice) {
  struct Case {
    std::string_view rule;
    std::string_view local;
    std::string_view utc;
  };
  // In Berlin the skipped 02:30 is taken at +01:00, giving 01:30 UTC, an instant the clocks show
  // as 03:30. The repeated 02:30 is taken at +02:00, giving 00:30 UTC; at +01:00 it would be an
  // hour later.
  const std::vector<Case> cases = {
      {kBerlin, "2025-07-01T12:00:00.0000000", "2025-07-01T10:00:00.0000000Z"},
      // Skipped (02:00 to 03:00 never shows): read with the offset before the change.
      {kBerlin, "2025-03-30T02:30:00.0000000", "2025-03-30T01:30:00.0000000Z"},
      // Shown twice (02:00 to 03:00 comes again): the earlier instant.
      {kBerlin, "2025-10-26T02:30:00.0000000", "2025-10-26T00:30:00.0000000Z"},
      {kBerlin, "2025-10-26T03:00:00.0000000", "2025-10-26T02:00:00.0000000Z"},
      {kNewYork, "2025-03-09T02:30:00.0000000", "2025-03-09T07:30:00.0000000Z"},
      {kNewYork, "2025-11-02T01:30:00.0000000", "2025-11-02T05:30:00.0000000Z"},
      {kSydney, "2025-10-05T02:30:00.0000000", "2025-10-04T16:30:00.0000000Z"},
      {kSydney, "2025-04-06T02:30:00.0000000", "2025-04-05T15:30:00.0000000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " at " + std::string(c.local));
    EXPECT_EQ(FormatRoundTrip(TimeZone::FromPosixRule(c.rule).ToUtc(Local(c.local))), c.utc);
  }

  // Every quarter hour of a year goes there and back; only the second showing of a repeated
  // hour comes back as the first.
  for (const std::string_view rule : {kBerlin, kNewYork, kSydney, kDublin}) {
    SCOPED_TRACE(rule);
    const TimeZone zone = TimeZone::FromPosixRule(rule);
    int repeated = 0;
    // Starting from instants means that a skipped reading never comes up here; only repeated ones
    // can fail to return.
    for (WallTime t = Utc("2025-01-01T00:00:00.0000000Z"); t < Utc("2026-01-01T00:00:00.0000000Z"); t += 15min) {
      const ZonedTime local = zone.ToLocal(t);
      // Only the clock reading is handed back, without its offset, so ToUtc cannot know which
      // showing it came from.
      const WallTime back = zone.ToUtc(local.Local);
      if (back == t) continue;
      ++repeated;
      EXPECT_EQ(back, t - 1h) << FormatRoundTrip(t);
      // Both instants must show the same reading, which proves the mismatch is a repeated hour and
      // not a wrong conversion.
      EXPECT_EQ(zone.ToLocal(back).Local, local.Local);
    }
    // One hour in steps of 15 minutes: for Berlin the second 02:00, 02:15, 02:30 and 02:45.
    EXPECT_EQ(repeated, 4) << "one repeated hour a year";
  }
}

TEST(TimeZone, RulesAndTheirNames) {
  const TimeZone berlin = TimeZone::FromPosixRule(kBerlin);
  EXPECT_EQ(berlin.Rule(), kBerlin);
  EXPECT_TRUE(berlin.HasDaylightSaving());
  EXPECT_EQ(berlin.Abbreviation(false), "CET");
  EXPECT_EQ(berlin.Abbreviation(true), "CEST");
  // Angle brackets allow digits and signs in a name and are not part of it.
  EXPECT_EQ(TimeZone::FromPosixRule("<+03>-3").Abbreviation(false), "+03");

  const TimeZone utc = TimeZone::Utc();
  EXPECT_FALSE(utc.HasDaylightSaving());
  // A zoned time writes its offset in figures even when it is zero; the Z ending belongs to plain
  // instants.
  EXPECT_EQ(FormatRoundTrip(utc.ToLocal(Utc("2025-06-15T09:30:00.0000000Z"))), "2025-06-15T09:30:00.0000000+00:00");

  // A daylight-saving name alone takes the United States' dates and one hour more.
  const TimeZone defaulted = TimeZone::FromPosixRule("EST5EDT");
  // The first instant of daylight saving, its last second and a winter day: the default dates must
  // agree at both edges.
  for (const auto* utcText : {"2025-03-09T07:00:00.0000000Z", "2025-11-02T05:59:59.0000000Z", "2025-01-10T12:00:00.0000000Z"}) {
    const TimeZone spelled = TimeZone::FromPosixRule(kNewYork);
    EXPECT_EQ(defaulted.ToLocal(Utc(utcText)), spelled.ToLocal(Utc(utcText))) << utcText;
  }
}

// A bad rule throws std::invalid_argument; the first check also fixes the message, which quotes
// the rule and gives the position.
TEST(TimeZone, MalformedRulesAreRefusedWithWhatAndWhere) {
  EXPECT_THROW(
      {
        try {
          TimeZone::FromPosixRule("CET-1CEST,M13.5.0,M10.5.0/3");
        } catch (const std::invalid_argument& e) {
          // Ten characters come before the M of the faulty date, so the position leads to that
          // date and not to the start of the rule.
          EXPECT_STREQ(e.what(),
                       "time-zone rule \"CET-1CEST,M13.5.0,M10.5.0/3\": start date out of range (month 1-12, week "
                       "1-5, weekday 0-6) at character 11");
          // Passes the exception on to EXPECT_THROW, which would otherwise report that nothing was
          // thrown.
          throw;
        }
      },
      std::invalid_argument);
  // Among the edges: a name needs three letters, J days start at 1, zero-based days end at 365, a
  // start date needs an end date, and a change time stays below 168 hours. A trailing space is
  // refused too, so the whole text must be consumed.
  for (const std::string_view bad :
       {"", "CET", "CE-1", "CET-25", "CET-1:5", "CET-1:60", "<+03-3", "<+3>-3", "CET-1CEST,M3.6.0,M10.5.0",
        "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J365", "CET-1CEST,366,10", "CET-1CEST,M3.5.0",
        "CET-1CEST,M3.5.0,M10.5.0/168", "CET-1CEST,M3.5.0,M10.5.0 ", "CET-1CEST;M3.5.0,M10.5.0"}) {
    EXPECT_THROW(TimeZone::FromPosixRule(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

// A zoneinfo file of version 2 with one zone type and the given closing rule.
std::string ZoneInfoFile(std::string_view rule) {
  std::string header("TZif2", 5);
  header.append(15, '\0');
  // Appends four bytes, the highest first, as the format requires: 4 becomes 0, 0, 0, 4.
  const auto count = [](std::string& out, unsigned value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
  };
  for (const unsigned value : {0u, 0u, 0u, 0u, 1u, 4u}) count(header, value);  // one type, four name bytes
  // The length is given because the data contains zero bytes; without it the string would end at
  // the first one and be empty.
  const std::string data("\0\0\x0e\x10\0\0CET\0", 10);
  // Version 2 repeats header and data, the second time with wider transition times, and then puts
  // the rule between two newlines. With no transitions there are no times to widen, so the same
  // bytes serve twice.
  return header + data + header + data + "\n" + std::string(rule) + "\n";
}

TEST(TimeZone, ZoneInfoFilesAndTheSystemZone) {
  const TimeZone read = TimeZone::FromZoneInfo(ZoneInfoFile(kBerlin));
  EXPECT_EQ(read.Rule(), kBerlin);
  // The other bad files lack the closing newline, have an empty rule, or have a rule without its
  // end date.
  for (const std::string& bad : {std::string("not a zone file at all, though long enough to be one"),
                                 ZoneInfoFile(kBerlin).replace(4, 1, std::string(1, '\0')),  // version 1
                                 ZoneInfoFile(kBerlin).substr(0, ZoneInfoFile(kBerlin).size() - 1),
                                 ZoneInfoFile(""), ZoneInfoFile("CET-1CEST,M3.5.0")}) {
    EXPECT_THROW(TimeZone::FromZoneInfo(bad), std::invalid_argument);
  }

  // The device's zone comes from TZ: a rule, or ":" and a zoneinfo file; UTC when unreadable.
  cairn::test::TempFolder folder("zoneinfo");
  const auto file = folder.Path() / "Berlin";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // zone is read from it.
  std::ofstream(file, std::ios::binary) << ZoneInfoFile(kBerlin);
  const char* before = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv. The optional keeps an unset TZ
  // apart from an empty one, so the end of the test can restore either.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  struct Case {
    std::string tz;
    std::string rule;
  };
  for (const Case& c : {Case{std::string(kNewYork), std::string(kNewYork)}, Case{":" + file.string(), std::string(kBerlin)},
                        Case{":" + (folder.Path() / "missing").string(), "UTC0"}, Case{":../../etc/passwd", "UTC0"}}) {
    setenv("TZ", c.tz.c_str(), 1);
    EXPECT_EQ(TimeZone::System().Rule(), c.rule) << c.tz;
  }
  if (saved) setenv("TZ", saved->c_str(), 1);
  else unsetenv("TZ");
}

TEST(WallTimeText, WrittenAndReadBack) {
  struct Case {
    std::string_view roundTrip;
    std::string_view universal;
  };
  // Covers a leap day and both ends of the range, the years 1 and 9999.
  for (const Case c : {Case{"2025-06-15T09:30:00.0000000Z", "2025-06-15 09:30:00Z"},
                       Case{"2024-02-29T23:59:59.9999999Z", "2024-02-29 23:59:59Z"},
                       Case{"0001-01-01T00:00:00.0000000Z", "0001-01-01 00:00:00Z"},
                       Case{"9999-12-31T23:59:59.9999999Z", "9999-12-31 23:59:59Z"}}) {
    const WallTime t = Utc(c.roundTrip);
    EXPECT_EQ(FormatRoundTrip(t), c.roundTrip);
    EXPECT_EQ(FormatUniversalSortable(t), c.universal);
    // The universal form has no fraction, so 23:59:59.9999999 comes back as 23:59:59, cut and not
    // rounded.
    EXPECT_EQ(ParseUniversalSortable(c.universal), std::chrono::floor<std::chrono::seconds>(t));
  }
  // A tick is 100 nanoseconds: 719,162 days times 864,000,000,000 ticks a day.
  EXPECT_EQ(TicksSinceYearOne(Utc("1970-01-01T00:00:00.0000000Z")), 621'355'968'000'000'000);
  EXPECT_EQ(TicksSinceYearOne(Utc("0001-01-01T00:00:00.0000001Z")), 1);

  // A zoned text keeps its clock and offset; one without a zone is read in the zone given.
  const auto zoned = ParseRoundTrip("2025-03-30T03:00:00.0000000+02:00");
  ASSERT_TRUE(zoned);
  EXPECT_EQ(zoned->UtcOffset, std::chrono::minutes(120));
  EXPECT_EQ(zoned->Instant(TimeZone::Utc()), Utc("2025-03-30T01:00:00.0000000Z"));
  EXPECT_EQ(FormatRoundTrip(ZonedTime{zoned->Clock, 2h, true}), "2025-03-30T03:00:00.0000000+02:00");
  // A negative offset is added on the way to UTC: midnight at -03:30 is 03:30 UTC.
  EXPECT_EQ(ParseRoundTrip("2025-01-01T00:00:00.0000000-03:30")->Instant(TimeZone::Utc()),
            Utc("2025-01-01T03:30:00.0000000Z"));
  const auto unzoned = ParseRoundTrip("2025-03-30T02:30:00.0000000");
  ASSERT_TRUE(unzoned);
  EXPECT_FALSE(unzoned->UtcOffset);
  EXPECT_EQ(FormatRoundTrip(unzoned->Clock), "2025-03-30T02:30:00.0000000");
  // This reading is skipped in Berlin, so Instant must follow the same choice as ToUtc: 02:30 less
  // one hour.
  EXPECT_EQ(unzoned->Instant(TimeZone::FromPosixRule(kBerlin)), Utc("2025-03-30T01:30:00.0000000Z"));

  // One tick further is the year 10000, which four digits cannot hold, so formatting throws.
  EXPECT_THROW(FormatRoundTrip(Utc("9999-12-31T23:59:59.9999999Z") + WallTicks(1)), std::out_of_range);
}

TEST(WallTimeText, MalformedTextsAreRefused) {
  // The fraction must have exactly seven digits and each field its full width. The limits apply to
  // the instant as well as the clock: the first midnight of year 1 at +01:00 would fall an hour
  // before the range begins.
  for (const std::string_view bad :
       {"", "2025-06-15T09:30:00Z", "2025-06-15T09:30:00.000000Z", "2025-06-15T09:30:00.00000000Z",
        "2025-06-15 09:30:00.0000000Z", "2025-02-29T00:00:00.0000000Z", "2025-04-31T00:00:00.0000000Z",
        "2025-06-15T24:00:00.0000000Z", "2025-06-15T09:60:00.0000000Z", "2025-13-01T00:00:00.0000000Z",
        "0000-12-31T00:00:00.0000000Z", "2025-06-15T09:30:00.0000000+15:00", "2025-06-15T09:30:00.0000000+02",
        "2025-06-15T09:30:00.0000000Zx", "0001-01-01T00:00:00.0000000+01:00", "9999-12-31T23:59:59.9999999-00:01",
        "+025-06-15T09:30:00.0000000Z", "2025-6-15T09:30:00.0000000Z"}) {
    // Malformed text gives an empty result and no exception, unlike a malformed zone rule.
    EXPECT_FALSE(ParseRoundTrip(bad)) << '"' << bad << '"';
  }
  for (const std::string_view bad : {"2025-06-15T09:30:00Z", "2025-06-15 09:30:00", "2025-06-15 09:30:00.0000000Z",
                                     "2025-06-15 09:30:00+00:00", "2025-02-30 00:00:00Z"}) {
    EXPECT_FALSE(ParseUniversalSortable(bad)) << '"' << bad << '"';
  }
}

// The general form (month first, to the second, no zone): written and read alike.
TEST(WallTimeText, GeneralFormReadsBackAndRefusesTheRest) {
  // Month and day differ and all fields but the year are below ten, so swapped fields or a lost
  // leading zero would show.
  const LocalTime clock(std::chrono::local_days{std::chrono::year{2025} / 6 / 5}.time_since_epoch() + 9h + 3min + 7s);
  EXPECT_EQ(FormatGeneral(clock), "06/05/2025 09:03:07");
  // One tick short of a full second; rounding would give 09:03:08.
  EXPECT_EQ(FormatGeneral(clock + WallTicks(9'999'999)), "06/05/2025 09:03:07");  // the fraction is dropped
  EXPECT_EQ(ParseGeneral("06/05/2025 09:03:07"), clock);
  EXPECT_EQ(ParseGeneral("12/31/9999 23:59:59"), LocalTime(std::chrono::local_days{std::chrono::year{9999} / 12 / 31}.time_since_epoch() + 23h + 59min + 59s));
  for (const std::string_view bad : {"", "6/05/2025 09:03:07", "06/05/2025 9:03:07", "02/29/2025 00:00:00", "13/01/2025 00:00:00",
                                     "06/05/2025 24:00:00", "06/05/0000 00:00:00", "06/05/2025 09:03:07 ", "2025-06-05 09:03:07"}) {
    EXPECT_FALSE(ParseGeneral(bad)) << '"' << bad << '"';
  }
}

class FakeWallClockTest : public test::EngineTest {};

TEST_F(FakeWallClockTest, MovesWithTheFramesAndIsSetByTheTest) {
  const WallClock& clockOfTheWorld = app.WallClock();
  EXPECT_EQ(clockOfTheWorld.UtcNow(), test::kWallClockStart);
  RunFor(90.0f);
  // Rounded to the second, since the time is the sum of many frames and may miss 90 seconds by a
  // fraction.
  EXPECT_EQ(std::chrono::round<std::chrono::seconds>(clockOfTheWorld.UtcNow() - test::kWallClockStart), 90s);

  // Set to the evening before the autumn change, in Berlin: local time crosses it as frames run.
  wallClock.SetLocalZone(TimeZone::FromPosixRule(kBerlin));
  // One minute before the change, when Berlin shows 02:59 at +02:00.
  wallClock.SetUtcNow(Utc("2025-10-26T00:59:00.0000000Z"));
  EXPECT_EQ(FormatRoundTrip(clockOfTheWorld.LocalNow()), "2025-10-26T02:59:00.0000000+02:00");
  // Advancing the frame clock moves the wall clock too: the instant goes on to 01:00 UTC while the
  // local reading falls back to 02:00.
  clock.AdvanceSeconds(60);
  EXPECT_EQ(FormatRoundTrip(clockOfTheWorld.LocalNow()), "2025-10-26T02:00:00.0000000+01:00");

  // The person may set the phone's clock back.
  wallClock.Advance(-24h);
  EXPECT_EQ(FormatUniversalSortable(clockOfTheWorld.UtcNow()), "2025-10-25 01:00:00Z");
}

TEST(SystemWallClock, IsTheWallClockOfAWorldGivenNone) {
  World world;
  // The pointer form of the cast gives null for another clock type, so the next line can stop the
  // test before it is used.
  const auto* system = dynamic_cast<const SystemWallClock*>(&world.App().WallClock());
  ASSERT_NE(system, nullptr);
  const auto drift = system->UtcNow() - std::chrono::time_point_cast<WallTicks>(std::chrono::system_clock::now());
  // The two clocks are read one after the other, so they are compared with a tolerance, in either
  // direction.
  EXPECT_LT(std::chrono::abs(drift), 1min);
}

}  // namespace
}  // namespace cairn::engine
