// Logic clock, system timer and the subtractive generator. The golden sequences come from an
// independent reimplementation of the generator; any drift here breaks replays against the
// server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/random/argument_errors.h"
#include "core/random/shared_logic_random.h"
#include "core/random/subtractive_random.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "core/time/system_timer.h"

namespace cairn {
namespace {

// A clock the test sets by hand through now. It can stand still or run backwards, which a real
// clock could not be made to do on demand.
class ManualTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return now; }
  std::int64_t now = 0;
};

TEST(SharedLogicTimeStamp, ConvertsComparesAndPrints) {
  // Converts implicitly from int64_t here and back on the next line, so stamps and plain
  // millisecond counts can be mixed.
  SharedLogicTimeStamp stamp = std::int64_t{1700000000123};
  const std::int64_t back = stamp;
  EXPECT_EQ(back, 1700000000123);
  EXPECT_TRUE(stamp == SharedLogicTimeStamp(1700000000123));
  EXPECT_TRUE(stamp != SharedLogicTimeStamp(1));
  EXPECT_TRUE(stamp == 1700000000123);
  EXPECT_EQ(SharedLogicTimeStamp(-42).ToString(), "-42");
  // The smallest value has no positive counterpart in int64_t, so printing it by negating first
  // would overflow.
  EXPECT_EQ(SharedLogicTimeStamp(INT64_MIN).ToString(), "-9223372036854775808");
  EXPECT_EQ(SharedLogicTimeStamp().Value, 0);
}

TEST(SharedLogicTime, LockedTimeWinsOverTheTimerUntilUnlocked) {
  auto timer = std::make_shared<ManualTimer>();
  SharedLogicTime time(timer);
  timer->now = 1000;
  EXPECT_EQ(time.GetTimeStamp(), 1000);

  time.LockTime(5000);
  timer->now = 2000;
  EXPECT_EQ(time.GetTimeStamp(), 5000);
  // Even a timer running backwards does not show through while the time is locked.
  timer->now = -7;
  EXPECT_EQ(time.GetTimeStamp(), 5000);
  time.LockTime(6000);  // a second lock replaces the value
  EXPECT_EQ(time.GetTimeStamp(), 6000);

  time.UnlockTime();
  // Unlocking goes straight back to what the timer says now; nothing of the locked 6000 is kept,
  // so time may jump backwards.
  EXPECT_EQ(time.GetTimeStamp(), -7);
  timer->now = 3000;
  EXPECT_EQ(time.GetTimeStamp(), 3000);
}

TEST(SharedLogicTime, RefusesAMissingTimer) {
  EXPECT_THROW(SharedLogicTime(nullptr), std::invalid_argument);
}

TEST(DefaultSystemTimer, CountsWholeMillisecondsFromTheUnixEpoch) {
  using namespace std::chrono;
  const auto epoch = DefaultSystemTimer::UnixOffset;
  EXPECT_EQ(DefaultSystemTimer::MillisecondsSinceUnixOffset(epoch + microseconds(1900)), 1);
  EXPECT_EQ(DefaultSystemTimer::MillisecondsSinceUnixOffset(epoch + microseconds(999)), 0);
  // The conversion truncates toward zero: -1.9 ms becomes -1, where rounding down would give -2.
  EXPECT_EQ(DefaultSystemTimer::MillisecondsSinceUnixOffset(epoch - microseconds(1900)), -1);
  EXPECT_EQ(DefaultSystemTimer::MillisecondsSinceUnixOffset(epoch + seconds(1700000000)),
            1700000000000);

  // Reading the clock before and after brackets the timer's value, so no exact time has to be
  // guessed. The test assumes that the system clock is not set back in between.
  const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  DefaultSystemTimer timer;
  const std::int64_t now = timer.GetTimeStamp();
  const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

struct SeedCase {
  std::int32_t seed;
  std::vector<std::int32_t> firstDraws;
};

TEST(SubtractiveRandom, FirstDrawsOfKnownSeeds) {
  const std::vector<SeedCase> cases = {
      {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829, 1200195957}},
      {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072, 929393559}},
      {42, {1434747710, 302596119, 269548474, 1122627734, 361709742, 563913476}},
      // s and -s give the same sequence; int min gives the sequence of int max.
      {-42, {1434747710, 302596119, 269548474, 1122627734, 361709742, 563913476}},
      {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
      {INT32_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829, 1200195955}},
  };
  // Each seed gets a fresh generator, so the six draws are the first ones after seeding.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    SubtractiveRandom random(c.seed);
    for (std::int32_t expected : c.firstDraws) EXPECT_EQ(random.Next(), expected);
  }
}

TEST(SubtractiveRandom, IndexesWrapAroundTheState) {
  SubtractiveRandom random(1);
  std::vector<std::int32_t> draws;
  // 120 draws go more than twice round a generator of this kind with its lag of 55. The draws
  // picked below lie just past the first and second rounds, where a wrong index reset would show.
  for (int i = 0; i < 120; ++i) draws.push_back(random.Next());
  EXPECT_EQ(draws[55], 333461483);
  EXPECT_EQ(draws[56], 2039758977);
  EXPECT_EQ(draws[57], 182621155);
  EXPECT_EQ(draws[117], 1398633607);
  EXPECT_EQ(draws[118], 1835196615);
  EXPECT_EQ(draws[119], 1501688522);
}

TEST(SubtractiveRandom, BoundedDraws) {
  {
    SubtractiveRandom random(42);
    // A bounded draw scales one sample: 1434747710 / 2147483647 is about 0.668, times 10 and
    // truncated gives 6.
    for (std::int32_t expected : {6, 1, 1, 5, 1, 2}) EXPECT_EQ(random.Next(10), expected);
  }
  {
    SubtractiveRandom random(42);
    // The same samples scaled to a width of 10 and shifted by the minimum: 6 - 5 = 1, then 1 - 5 =
    // -4.
    for (std::int32_t expected : {1, -4, -4, 0, -4, -3}) EXPECT_EQ(random.Next(-5, 5), expected);
  }
  {
    // Empty ranges still consume one sample each.
    SubtractiveRandom random(42);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(5, 5), 5);
    // The third sample of seed 42, which shows that the two empty ranges used up the first two.
    EXPECT_EQ(random.Next(), 269548474);
  }
}

TEST(SubtractiveRandom, LargeRangesUseTwoSamplesPerDraw) {
  {
    SubtractiveRandom random(42);
    // The width does not fit in int32_t, so one sample is too coarse. The first sample of each
    // pair gives the size and the parity of the second the sign: 302596119 is odd, so 1434747710
    // stays positive, while 1122627734 is even, so 269548474 turns negative.
    for (std::int32_t expected : {1434747709, -269548476, -361709744, 1555655116}) {
      EXPECT_EQ(random.Next(INT32_MIN, INT32_MAX), expected);
    }
    EXPECT_EQ(random.Next(), 372913049);  // the ninth sample
  }
  {
    SubtractiveRandom random(7);
    for (std::int32_t expected : {766440938, -1321877247, -732866666, -84847899}) {
      // Width 4000000000 is also above INT32_MAX, so this takes the two-sample path with limits
      // other than the extremes.
      EXPECT_EQ(random.Next(-2000000000, 2000000000), expected);
    }
  }
}

TEST(SubtractiveRandom, DoublesAreSamplesTimesTheReciprocal) {
  SubtractiveRandom random(42);
  // Hexadecimal literals state the double exactly, so EXPECT_EQ compares every bit with no decimal
  // rounding in between.
  EXPECT_EQ(random.NextDouble(), 0x1.56120cfaac242p-1);
  EXPECT_EQ(random.NextDouble(), 0x1.2094017241280p-3);
  EXPECT_EQ(random.Sample(), 0x1.010fbba2021f7p-3);

  // Sample 145 of seed 42 (600107648) is where a multiply and a divide part in the last bit.
  SubtractiveRandom again(42);
  // Skips 144 samples, so the next draw is number 145.
  for (int i = 1; i < 145; ++i) again.Next();
  const double sample = again.NextDouble();
  EXPECT_EQ(sample, 0x1.1e2754023c4eap-2);
  // Dividing gives a neighbouring double. Replacing the multiplication by a division would
  // therefore change results for some samples.
  EXPECT_NE(sample, 600107648.0 / 2147483647.0);
}

TEST(SubtractiveRandom, BytesTakeTheLowEightBitsOfOneSampleEach) {
  SubtractiveRandom random(42);
  std::vector<std::byte> bytes(8);
  random.NextBytes(&bytes);
  // 1434747710 modulo 256 is 62 and 302596119 modulo 256 is 23, the first two samples of the seed.
  const std::vector<int> expected = {62, 23, 186, 150, 174, 4, 205, 59};
  for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(static_cast<int>(bytes[i]), expected[i]);

  std::vector<std::byte> empty;
  SubtractiveRandom fresh(42);
  fresh.NextBytes(&empty);  // draws nothing
  EXPECT_EQ(fresh.Next(), 1434747710);
}

TEST(SubtractiveRandom, ArgumentErrorsNameTheArgumentAndDrawNothing) {
  // One generator serves all three failing calls, so the final draw shows that none of them
  // consumed a sample.
  SubtractiveRandom random(42);
  try {
    random.Next(3, 2);
    ADD_FAILURE() << "Next(3, 2) accepted";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "minValue");
  }
  try {
    random.Next(-1);
    ADD_FAILURE() << "Next(-1) accepted";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "maxValue");
  }
  try {
    random.NextBytes(nullptr);
    ADD_FAILURE() << "NextBytes(null) accepted";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "buffer");
  }
  EXPECT_EQ(random.Next(), 1434747710);  // still the first draw of the seed
}

TEST(SharedLogicRandom, ResetBySeedRestartsTheSequenceOfThatSeed) {
  SharedLogicRandom random;
  random.Next();  // a draw from the tick-seeded generator
  for (std::int32_t seed : {0, 42, -42, INT32_MIN}) {
    SCOPED_TRACE(seed);
    // The second pass reseeds a generator that is already well into its sequence, so leftover
    // state would show at once.
    for (int repeat = 0; repeat < 2; ++repeat) {
      random.ResetBySeed(seed);
      SubtractiveRandom fresh(seed);
      // Sixty draws pass the wrap-around of the state before the other kinds of draw are compared.
      for (int i = 0; i < 60; ++i) ASSERT_EQ(random.Next(), fresh.Next());
      EXPECT_EQ(random.Next(1, 1000), fresh.Next(1, 1000));
      EXPECT_EQ(random.Next(77), fresh.Next(77));
      EXPECT_EQ(random.NextDouble(), fresh.NextDouble());
    }
  }
}

TEST(SharedLogicRandom, AReseedBuildsNoGeneratorUntilTheNextDraw) {
  SharedLogicRandom random;
  EXPECT_TRUE(random.HasGenerator());
  random.ResetBySeed(42);
  EXPECT_FALSE(random.HasGenerator());
  random.ResetBySeed(1);
  EXPECT_FALSE(random.HasGenerator());
  // The null check comes before the generator is built, so a refused call does not trigger the
  // delayed seeding.
  EXPECT_THROW(random.NextBytes(nullptr), ArgumentNullError);
  EXPECT_FALSE(random.HasGenerator());
  EXPECT_EQ(random.Next(), 534011718);  // seed 1, the last reseed
  EXPECT_TRUE(random.HasGenerator());
}

TEST(SharedLogicRandom, ErrorsPassThroughAndLeaveTheSequenceAlone) {
  SharedLogicRandom random;
  random.ResetBySeed(42);
  EXPECT_THROW(random.Next(10, -10), ArgumentOutOfRangeError);
  EXPECT_THROW(random.Next(-5), ArgumentOutOfRangeError);
  // Still the first sample of seed 42, so neither refused call used one.
  EXPECT_EQ(random.Next(), 1434747710);
}

TEST(SharedLogicRandom, RangesOfDoublesAndFloats) {
  SharedLogicRandom random;
  random.ResetBySeed(42);
  // The sample is scaled to the width and added to the minimum: 0.668 * 13.75 - 3.5 is about 5.69.
  EXPECT_EQ(random.NextDouble(-3.5, 10.25), 0x1.6bef064ed7de2p+2);
  EXPECT_EQ(random.NextDouble(-3.5, 10.25), -0x1.90019d83a0034p+0);
  EXPECT_EQ(random.NextDouble(-3.5, 10.25), -0x1.c62cf5818c59fp+0);

  // Reseeding lets the floats start from the same three samples as the doubles above.
  random.ResetBySeed(42);
  EXPECT_EQ(random.NextFloat(-1.5f, 2.5f), 0x1.2c241ap+0f);
  EXPECT_EQ(random.NextFloat(-1.5f, 2.5f), -0x1.df6bfep-1f);
  EXPECT_EQ(random.NextFloat(-1.5f, 2.5f), -0x1.fef044p-1f);

  // Draw 4,695,611 of seed 42 is 2147483610: just below 1 as a double, exactly 1 as a float.
  SharedLogicRandom forFloat;
  SharedLogicRandom forDouble;
  forFloat.ResetBySeed(42);
  forDouble.ResetBySeed(42);
  // Both generators skip 4,695,610 draws, so each call below uses exactly draw 4,695,611.
  for (int i = 1; i < 4695611; ++i) {
    forFloat.Next();
    forDouble.Next();
  }
  // Floats just below 1 are about 6e-8 apart, and this sample is only about 1.7e-8 below 1, so it
  // rounds up. Callers of NextFloat must therefore expect the upper bound itself, unlike this
  // double draw.
  EXPECT_EQ(forFloat.NextFloat(0.0f, 1.0f), 1.0f);
  EXPECT_LT(forDouble.NextDouble(0.0, 1.0), 1.0);

  std::vector<std::byte> bytes(3);
  random.ResetBySeed(42);
  // The span overload draws as the vector one does: the first byte is again the low eight bits of
  // 1434747710.
  random.NextBytes(std::span<std::byte>(bytes));
  EXPECT_EQ(static_cast<int>(bytes[0]), 62);
}

}  // namespace
}  // namespace cairn
