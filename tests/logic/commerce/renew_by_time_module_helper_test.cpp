// The daily renew helper: when a cycle falls due, what a renew stamps, and that it never
// catches up on missed days.

#include "logic/commerce/renew_by_time_module_helper.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/time/system_timer.h"

namespace cairn {
namespace {

constexpr int64_t kDay = 86'400'000;
constexpr int64_t kHour = 3'600'000;
// 2024-03-10 00:00 UTC.
constexpr int64_t kDayD = 19'792 * kDay;

// Time stands still until a test sets Now, so a boundary can be hit to the millisecond.
class StoppedTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  int64_t Now = 0;
};

struct RenewState final : IRenewByTimeModuleState {
  SharedLogicTimeStamp Start;
  SharedLogicTimeStamp Last;
  SharedLogicTimeStamp GetStartMarathonTimeStamp() const override { return Start; }
  void SetStartMarathonTimeStamp(SharedLogicTimeStamp value) override { Start = value; }
  SharedLogicTimeStamp GetLastRenewTimeStamp() const override { return Last; }
  void SetLastRenewTimeStamp(SharedLogicTimeStamp value) override { Last = value; }
};

// Members are initialised in the order they are declared: time needs timer, and helper needs time
// and state. Moving helper up would hand it objects not yet constructed.
struct Fixture {
  std::shared_ptr<StoppedTimer> timer = std::make_shared<StoppedTimer>();
  SharedLogicTime time{timer};
  RenewState state;
  RenewByTimeModuleHelper helper{time, state};
  void At(int64_t now) { timer->Now = now; }
};

TEST(RenewByTimeModuleHelper, AFreshStateRenewsAtOnceToTodaysOneOClock) {
  Fixture f;
  f.At(kDayD + 15 * kHour);
  // Both stamps start at 0 and the renew time is the last stamp plus one day, so a fresh state is
  // due at any present-day time.
  EXPECT_EQ(f.helper.GetRenewTime(), kDay);
  EXPECT_TRUE(f.helper.NeedRenew());
  EXPECT_TRUE(f.helper.TryRenew());
  EXPECT_EQ(f.state.Start, kDayD + kHour);
  EXPECT_EQ(f.state.Last, kDayD + kHour);
  // Again the same day: nothing.
  f.At(kDayD + 23 * kHour);
  EXPECT_FALSE(f.helper.TryRenew());
  EXPECT_EQ(f.state.Last, kDayD + kHour);
}

TEST(RenewByTimeModuleHelper, ARenewBeforeOneOClockStampsTheSameDaysOneOClock) {
  Fixture f;
  f.At(kDayD + kHour / 2);  // 00:30
  ASSERT_TRUE(f.helper.TryRenew());
  EXPECT_EQ(f.state.Last, kDayD + kHour) << "later than now";
  // The stamp is 01:00 of the first day, which makes the renew time 01:00 of the next. At exactly
  // that moment the renew is not yet due, and one millisecond later it is: the comparison is
  // strict.
  f.At(kDayD + kDay + kHour);  // 01:00:00.000 of the next day
  EXPECT_FALSE(f.helper.NeedRenew());
  f.At(kDayD + kDay + kHour + 1);
  EXPECT_TRUE(f.helper.NeedRenew());
}

TEST(RenewByTimeModuleHelper, ARenewAfterAGapStampsTheCurrentDayAndKeepsTheFirstStart) {
  Fixture f;
  f.At(kDayD + 2 * kHour);
  ASSERT_TRUE(f.helper.TryRenew());
  f.At(kDayD + 5 * kDay + 20 * kHour);  // four days missed
  ASSERT_TRUE(f.helper.TryRenew());
  // The stamp jumps from day 0 to day 5 in a single renew, so the next one is due on day 6 and the
  // missed days bring no further renews. Start was set by the first renew and stays.
  EXPECT_EQ(f.state.Last, kDayD + 5 * kDay + kHour);
  EXPECT_EQ(f.state.Start, kDayD + kHour);
  EXPECT_EQ(f.helper.GetRenewTime(), kDayD + 6 * kDay + kHour);
}

TEST(RenewByTimeModuleHelper, TheRefreshTimeIsOneOClockOfTheUtcDay) {
  struct Case {
    int64_t now;
    int64_t refresh;
  };
  // The day is found by rounding down, which shows before 1970: -1 belongs to day -1 and gives
  // -kDay + kHour. Plain integer division would round -1 / kDay to 0 and answer kHour, a day too
  // late.
  const Case cases[] = {
      {kDayD, kDayD + kHour},
      {kDayD + kDay - 1, kDayD + kHour},
      {kDayD + kDay, kDayD + kDay + kHour},
      {0, kHour},
      {-1, -kDay + kHour},  // 1969-12-31 23:59:59.999
  };
  for (const Case& c : cases) {
    Fixture f;
    f.At(c.now);
    EXPECT_EQ(f.helper.GetCurrRefreshTime(), c.refresh) << c.now;
  }
}

// The logic clock, not the system's: a locked time is what counts.
TEST(RenewByTimeModuleHelper, ReadsTheLockedLogicTime) {
  Fixture f;
  f.At(kDayD + 2 * kHour);
  ASSERT_TRUE(f.helper.TryRenew());
  // The timer itself still reads 02:00 of the first day. The locked time is 27 hours after that
  // day's midnight, past the renew time at 25 hours, so the renew is due just while the lock
  // holds.
  f.time.LockTime(kDayD + kDay + 3 * kHour);
  EXPECT_TRUE(f.helper.NeedRenew());
  f.time.UnlockTime();
  EXPECT_FALSE(f.helper.NeedRenew());
}

}  // namespace
}  // namespace cairn
