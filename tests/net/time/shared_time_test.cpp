/*
 * Checks a clock that reads either the wall clock or a server time carried forward on a tick
 * counter. Both sources are plain numbers set by the tests, so the results are exact; only the
 * process-wide instance runs on the device clocks.
 */
#include "net/time/shared_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/time/system_timer.h"

namespace cairn {
namespace {

// The two callbacks hold this object's address, so it must stay where it was built; changing utc
// or ticks moves the clock at once.
struct FakeClocks {
  std::int64_t utc = 1'700'000'000'123;
  std::int64_t ticks = 50'000;
  SharedTime time{[this] { return utc; }, [this] { return ticks; }};
};

// UseSyncedTime stays off here, so an exchange may store an offset without changing any reading.
TEST(SharedTimeTest, UnsyncedReadsTheWallClockAndIgnoresTheOffset) {
  FakeClocks c;
  EXPECT_EQ(c.time.GetTimeStamp(), 1'700'000'000'123);
  c.time.SyncTime(10'000, 99'000'000);
  EXPECT_EQ(c.time.GetTimeStamp(), 1'700'000'000'123);
  c.utc += 7;
  EXPECT_EQ(c.time.GetTimeStamp(), 1'700'000'000'130);
  EXPECT_EQ(c.time.GetNotSyncedTimestamp(), 1'700'000'000'130);
  EXPECT_EQ(c.time.GetTicks(), 50'000);
}

TEST(SharedTimeTest, SyncedTimeFollowsTheTicksFromTheServerClockFiveSecondsBehind) {
  FakeClocks c;
  c.time.UseSyncedTime = true;
  const std::int64_t s = 40'000, r = 1'800'000'000'000;
  c.time.SyncTime(s, r);
  EXPECT_TRUE(c.time.Synced());
  // A synced reading is the ticks minus this difference, that is r + (ticks - s) - 5000. At ticks
  // s + 2000 this gives r - 3000.
  EXPECT_EQ(c.time.GetDiffWithServer(), s - r + 5000);

  c.ticks = s + 2000;
  EXPECT_EQ(c.time.GetTimeStamp(), r - 3000);
  EXPECT_EQ(c.time.GetSyncedTimestamp(), r - 3000);
  c.utc = 0;  // a wall-clock change does not move synced time
  c.ticks = s + 2500;
  EXPECT_EQ(c.time.GetTimeStamp(), r - 2500);

  // A later exchange replaces the offset.
  c.time.SyncTime(s + 2500, r + 10'000);
  // The ticks have not moved since the exchange, so this is its server time less the five seconds.
  EXPECT_EQ(c.time.GetTimeStamp(), r + 5000);
}

TEST(SharedTimeTest, SyncedReadingBeforeSyncRunsTheCallbackThenFails) {
  FakeClocks c;
  c.time.UseSyncedTime = true;
  int detected = 0;
  c.time.UnsyncTimeDetect = [&] { ++detected; };
  try {
    (void)c.time.GetTimeStamp();
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Time unsynced with server");
  }
  // The callback runs before the throw, once for each failed reading.
  EXPECT_EQ(detected, 1);
  EXPECT_THROW((void)c.time.GetSyncedTimestamp(), std::runtime_error);
  EXPECT_EQ(detected, 2);
  EXPECT_FALSE(c.time.Synced());
  EXPECT_EQ(c.time.GetDiffWithServer(), 0);

  // An emptied callback is skipped, the failure still comes.
  c.time.UnsyncTimeDetect = nullptr;
  EXPECT_THROW((void)c.time.GetTimeStamp(), std::runtime_error);
}

TEST(SharedTimeTest, ExtremeServerClockWrapsInsteadOfOverflowing) {
  FakeClocks c;
  c.time.UseSyncedTime = true;
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  c.time.SyncTime(0, kMin);
  // 0 - MIN + 5000 wraps to MIN + 5000; reading at ticks 0 gives -(MIN + 5000) = MAX - 4999.
  EXPECT_EQ(c.time.GetDiffWithServer(), kMin + 5000);
  c.ticks = 0;
  EXPECT_EQ(c.time.GetTimeStamp(), std::numeric_limits<std::int64_t>::max() - 4999);
}

TEST(SharedTimeTest, ProcessWideInstanceStartsUnsyncedOnTheDeviceClocks) {
  SharedTime& time = SharedTime::Instance();
  EXPECT_EQ(&time, &SharedTime::Instance());
  // Needs a process in which nothing has switched or synced the shared instance before.
  EXPECT_FALSE(time.UseSyncedTime);
  EXPECT_FALSE(time.Synced());
  SystemTimer& asTimer = time;
  // The reading is bracketed by two direct ones, so no fixed time is needed.
  const std::int64_t before = DefaultSystemTimer::TimeStamp();
  const std::int64_t read = asTimer.GetTimeStamp();
  EXPECT_LE(before, read);
  EXPECT_LE(read, DefaultSystemTimer::TimeStamp());

  const std::int64_t t1 = time.GetTicks();
  const std::int64_t t2 = shared_logic::SystemTimer::GetTimeMsSinceStartup();
  EXPECT_GE(t1, 0);
  EXPECT_LE(t1, t2);
}

}  // namespace
}  // namespace cairn
