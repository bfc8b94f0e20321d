// The offers' dates as instants: a zoned text by its offset, a text without a zone as UTC, so a
// window written in UTC holds on every device; and the install date, kept in UTC from its first
// reading on.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "client/offers/external_offer_dates.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::client {
namespace {

using namespace std::chrono_literals;
using engine::test::kWallClockStart;  // 2025-06-15 09:30 UTC

// The rows with an offset all name one moment: 11:30 at +02:00 goes back two hours and 04:30 at
// -05:00 goes forward five, both giving 09:30 UTC. The refused rows include a day the calendar
// lacks, a time without seconds and an offset of fifteen hours.
TEST(ExternalOfferDates, EachFormReadsAsTheInstantItNamesAndAnythingElseIsRefused) {
  // A date without a time reads as the start of that day in UTC.
  const engine::WallTime midnight{std::chrono::sys_days{std::chrono::year{2025} / 6 / 15}};
  const struct {
    const char* Text;
    std::optional<engine::WallTime> Instant;
  } cases[] = {
      {"2025-06-15T09:30:00.0000000Z", kWallClockStart},
      {"2025-06-15T11:30:00.0000000+02:00", kWallClockStart},
      {"2025-06-15T04:30:00-05:00", kWallClockStart},
      {"2025-06-15T09:30:00", kWallClockStart},
      {"2025-06-15T09:30:00.0000000", kWallClockStart},
      {"2025-06-15", midnight},
      {"2025-06-15 09:30:00Z", kWallClockStart},
      {"06/15/2025 09:30:00", kWallClockStart},
      {"2025-02-30", std::nullopt},
      {"2025-06-15T09:30", std::nullopt},
      {"2025-06-15T09:30:00+15:00", std::nullopt},
      {"tomorrow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOfferDate(c.Text), c.Instant) << c.Text;
}

TEST(ExternalOfferDates, RangesIncludeBothBounds) {
  const engine::WallTime at = kWallClockStart;
  // A window whose two bounds are the same instant still holds that instant.
  EXPECT_TRUE(IsInRange(at, at, at));
  EXPECT_TRUE(IsInRange(at, at - 1h, at + 1h));
  EXPECT_FALSE(IsInRange(at, at + 1s, at + 1h));
  EXPECT_FALSE(IsInRange(at, at - 1h, at - 1s));
}

class InstallDateTest : public engine::test::EngineTest {};

TEST_F(InstallDateTest, TheFirstReadingStoresNowInUtcAndLaterOnesKeepIt) {
  const engine::WallTime first = InstallDateProvider::GetInstallDate(world);
  EXPECT_EQ(first, kWallClockStart);
  EXPECT_EQ(app.Prefs().GetString(InstallDateProvider::PLAYER_PREFS_KEY), "2025-06-15T09:30:00.0000000Z");
  // An hour passes, so a second reading that took the clock again would differ from the first.
  engine.driver.Advance(3600);
  EXPECT_EQ(InstallDateProvider::GetInstallDate(world), first) << "the install date never moves";
  // The clock is already well past this one-second window, so the check holds only if the install
  // date, not the current time, is compared.
  EXPECT_TRUE(InstallDateProvider::IsInRange(world, first, first + 1s));
}

TEST_F(InstallDateTest, AStoredZonedDateIsReadAsItsInstant) {
  // Stored before any reading, so the provider finds a value and has no first date to write; 02:00
  // at +02:00 is midnight UTC.
  app.Prefs().SetString(InstallDateProvider::PLAYER_PREFS_KEY, "2024-01-01T02:00:00.0000000+02:00");
  EXPECT_EQ(InstallDateProvider::GetInstallDate(world), engine::WallTime{std::chrono::sys_days{std::chrono::year{2024} / 1 / 1}});
}

}  // namespace
}  // namespace cairn::client
