// Dates and times as the definitions write them: the ISO 8601 forms read to ticks since
// 0001-01-01, offsets taken to UTC, and every text that is no date refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/time/date_time.h"

namespace cairn {
namespace {

constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 in ticks

TEST(DateTime, ReadsTheIsoFormsToTicks) {
  // Four rows share 638'448'462'000'000'000: 01:00 at +01:30 and 22:00 at -01:30 are both 23:30
  // UTC on 29 February, 1,800 seconds or 18'000'000'000 ticks before the 2024-03-01 row. A time
  // without an offset is read as UTC.
  const struct {
    const char* Text;
    int64_t Ticks;
  } cases[] = {
      {"0001-01-01", 0},
      {"1970-01-01", kUnixEpoch},
      {"1970-01-01T00:00:00Z", kUnixEpoch},
      {"2024-03-01", 638'448'480'000'000'000},
      {"2024-02-29T23:30", 638'448'462'000'000'000},
      {"2024-02-29 23:30:00", 638'448'462'000'000'000},
      {"2024-03-01T01:00:00+01:30", 638'448'462'000'000'000},
      {"2024-02-29T22:00:00-01:30", 638'448'462'000'000'000},
      {"1970-01-01T00:00:01.5", kUnixEpoch + 15'000'000},
      {"1970-01-01T00:00:00.0000001", kUnixEpoch + 1},
      {"9999-12-31T23:59:59", 3'155'378'975'990'000'000},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseDateTime(c.Text);
    ASSERT_TRUE(parsed.has_value()) << c.Text;
    EXPECT_EQ(parsed->Ticks, c.Ticks) << c.Text;
    // Formatting and reading again must give the same value, so the decimals written have to keep
    // a single tick, as in the 0.0000001 row.
    EXPECT_EQ(ParseDateTime(FormatDateTime(*parsed)), parsed) << c.Text << " -> " << FormatDateTime(*parsed);
  }
  EXPECT_EQ(FormatDateTime(*ParseDateTime("2024-02-29T23:30")), "2024-02-29T23:30:00.0000000");
  EXPECT_LT(*ParseDateTime("2024-02-29"), *ParseDateTime("2024-03-01")) << "ordered by ticks";
}

TEST(DateTime, RefusesWhatIsNoDate) {
  // Two of the texts are well formed and fail only once the offset is applied: 00:30 at +01:00 on
  // the first day falls 30 minutes before tick 0, and 23:30 at -01:00 on the last day falls in the
  // year 10000. Eight decimals are one more than ticks can show.
  for (const char* text :
       {"", "2024", "2024-3-01", "2023-02-29", "2024-02-30", "2024-13-01", "2024-00-10", "0000-01-01", "2024-01-01T",
        "2024-01-01T24:00", "2024-01-01T12:60", "2024-01-01T12:00:60", "2024-01-01T12:00:00.", "2024-01-01T12:00:00.12345678",
        "2024-01-01T12:00Zx", "2024-01-01T12:00+1:00", "2024-01-01T12:00+15:00", "2024-01-01x", " 2024-01-01",
        "0001-01-01T00:30+01:00", "9999-12-31T23:30-01:00", "+024-01-01", "2024-01-01T1a:00"})
    EXPECT_FALSE(ParseDateTime(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace cairn
