/*
 * Checks the client's helpers against fixed values: free memory and storage, readable byte counts,
 * path and vector checks, the circular queue, UTC day starts and the mapping from buffs to stats.
 * The space checks need an engine world with a host whose answers the test controls, and run time
 * forward to see when a value is fetched again. The rest are plain calls, with the edges of their
 * ranges as the main cases.
 */
#include "client/util/device_utils.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class AvailableSpaceTest : public engine::test::EngineTest {};

TEST_F(AvailableSpaceTest, StorageIsAskedAfreshAndMemoryOnceAMinuteOfRealTime) {
  // Sits exactly on the limit, which counts as enough. One byte less, as for the memory below,
  // does not.
  host.StorageBytes = AvailableSpaceUtil::MinAvailableBytes;
  host.MemoryBytes = AvailableSpaceUtil::MinAvailableBytes - 1;
  AvailableSpaceUtil& util = AvailableSpaceUtil::Of(world);
  EXPECT_TRUE(util.IsEnoughSpace());
  EXPECT_FALSE(util.IsEnoughRam()) << "the first fetch happens before the first answer";
  // Storage has no cached answer, so the change shows in the very next call.
  host.StorageBytes = AvailableSpaceUtil::MinAvailableBytes - 1;
  EXPECT_FALSE(util.IsEnoughSpace());

  host.MemoryBytes = std::int64_t{1} << 31;
  // A paused game does not slow the refresh: it follows real time.
  world.Time().SetTimeScale(0);
  // 59 seconds keep the old answer. The 2 that follow make 61, past the minute, and the new value
  // is fetched.
  RunFor(59.0f, 1.0f);
  EXPECT_FALSE(util.IsEnoughRam());
  RunFor(2.0f, 1.0f);
  EXPECT_TRUE(util.IsEnoughRam());
  EXPECT_EQ(util.LastFetchedRamSize(), std::int64_t{1} << 31);
}

// The host of a system that cannot tell its free memory.
class SilentHost final : public engine::ApplicationHost {
 public:
  void OpenUrl(std::string_view) override {}
  engine::NetworkReachability InternetReachability() const override { return engine::NetworkReachability::NotReachable; }
  // Throwing stands for "cannot be read", which differs from a host that reports 0 bytes free.
  std::int64_t AvailableStorageBytes() const override { throw std::runtime_error("no storage statistics"); }
  std::int64_t AvailableMemoryBytes() const override { throw std::runtime_error("no memory information"); }
};

TEST(AvailableSpace, MemoryCountsAsEnoughUntilAFetchSucceedsAndAFailedFetchEndsTheRefresh) {
  engine::test::EngineHarness harness([](engine::ApplicationSettings& settings) {
    settings.Host = std::make_shared<SilentHost>();
  });
  AvailableSpaceUtil& util = AvailableSpaceUtil::Of(harness.world);
  EXPECT_TRUE(util.IsEnoughRam());
  // The largest value stands in until a fetch succeeds, so no minimum can exceed it and memory
  // counts as enough.
  EXPECT_EQ(util.LastFetchedRamSize(), std::numeric_limits<std::int64_t>::max());
  EXPECT_FALSE(util.IsFetching());
  EXPECT_THROW(util.IsEnoughSpace(), std::runtime_error) << "the caller hears that storage cannot be read";
}

// Units step by 1024 and the text has at most two decimals, without trailing zeros: 1000000 / 1024
// = 976.5625 gives "976.56 KB". TB is the last unit, so 2^50 bytes become "1024 TB".
TEST(HelperUtils, ByteCountsForPeople) {
  const struct {
    double bytes;
    const char* text;
  } cases[] = {
      {0, "0 B"},           {1023, "1023 B"},       {1024, "1 KB"},
      {1536, "1.5 KB"},     {1048576, "1 MB"},      {1000000, "976.56 KB"},
      {5.0 * (1 << 30), "5 GB"}, {static_cast<double>(std::int64_t{1} << 50), "1024 TB"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelperUtils::ConvertFileLengthToStr(c.bytes), c.text) << c.bytes;
  EXPECT_EQ(HelperUtils::ConvertToFileLengthStr(1536), "1.5 KB");
}

TEST(HelperUtils, TrueCountAndPathFolders) {
  const bool a[] = {true, false, true};
  const bool b[] = {true, false, true, true};
  const bool none[] = {false, false};
  // Two true values do not exceed a threshold of 2. The three in b do.
  EXPECT_FALSE(HelperUtils::TrueCountExceedsThreshold(2, a));
  EXPECT_TRUE(HelperUtils::TrueCountExceedsThreshold(2, b));
  EXPECT_TRUE(HelperUtils::TrueCountExceedsThreshold(-1, a));
  // With a negative threshold one true value is enough, but none at all still gives false,
  // although 0 is greater than -1.
  EXPECT_FALSE(HelperUtils::TrueCountExceedsThreshold(-1, none));

  EXPECT_TRUE(HelperUtils::PathHasFolder("Assets/Bundles/tree.prefab", "Bundles"));
  EXPECT_TRUE(HelperUtils::PathHasFolder("Assets/Bundles/tree.prefab", "Assets"));
  EXPECT_FALSE(HelperUtils::PathHasFolder("Assets/Bundles/tree.prefab", "bundles")) << "case-sensitive";
  EXPECT_FALSE(HelperUtils::PathHasFolder("Assets/Bundles/tree.prefab", "tree.prefab")) << "the file is no folder";
  // A bare file name has no folder part, so even an exact match is refused.
  EXPECT_FALSE(HelperUtils::PathHasFolder("tree.prefab", "tree.prefab"));
}

TEST(VectorUtils, CheckNan) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(VectorUtils::CheckNan({0, 0, 0}));
  // Infinity of either sign counts as well as NaN, in any of the three components.
  EXPECT_TRUE(VectorUtils::CheckNan({0, 0, inf}));
  EXPECT_TRUE(VectorUtils::CheckNan({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
  EXPECT_TRUE(VectorUtils::CheckNan({0, -inf, 0}));
}

TEST(CircularQueue, WrapsAroundAndFollowsTheCallersList) {
  std::vector<int> pages{1, 2, 3, 2};
  // The queue refers to the caller's vector, which must therefore live as long as the queue does.
  const auto queue = CircularQueue<int>::FromList(pages);
  EXPECT_EQ(queue.GetNext(1), 2);
  EXPECT_EQ(queue.GetNext(2), 3) << "the first occurrence decides";
  EXPECT_EQ(queue.GetPrevious(2), 1);
  EXPECT_EQ(queue.GetNext(9), 1) << "a value not in the list";
  // For an unknown value the previous one is the last element, the 2 at index 3, and the next one
  // is the first.
  EXPECT_EQ(queue.GetPrevious(9), 2);
  EXPECT_EQ(queue.GetPrevious(1), 2) << "before the first: the last";
  pages.push_back(7);
  EXPECT_EQ(queue.GetPrevious(1), 7) << "the queue sees the caller's changes";
  EXPECT_EQ(queue.GetNext(7), 1);
  pages.clear();
  // An empty list has nothing to return, so both directions throw.
  EXPECT_THROW(queue.GetNext(1), std::out_of_range);
  EXPECT_THROW(queue.GetPrevious(1), std::out_of_range);
}

TEST(SharedLogicTimeStampUtils, UtcDayStarts) {
  using namespace SharedLogicTimeStampUtils;
  EXPECT_EQ(GetStartOfCurrentDay(86400000).Value, 86400000);
  EXPECT_EQ(GetStartOfCurrentDay(86399999).Value, 0);
  // A time exactly at midnight gives the following midnight, not itself.
  EXPECT_EQ(GetStartOfNextDay(0).Value, 86400000);
  EXPECT_EQ(GetStartOfNextDay(86399999).Value, 86400000);
  // Rounds down, not towards zero: plain integer division would put -1 into the day that starts at
  // 0.
  EXPECT_EQ(GetStartOfCurrentDay(-1).Value, -86400000) << "the day before the epoch";
  // 2025-06-15 09:30 UTC.
  EXPECT_EQ(GetStartOfCurrentDay(1749979800000).Value, 1749945600000);
  // Times too far out on either side throw instead of giving a wrapped or clamped day.
  EXPECT_THROW(GetStartOfCurrentDay(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
  EXPECT_THROW(GetStartOfCurrentDay(-62135596800001), std::out_of_range);
}

TEST(BuffTypeExtension, TheStatOfEachPermanentBuff) {
  const struct {
    PermanentBuffType buff;
    Stats stat;
  } cases[] = {
      {PermanentBuffType::PhysDamageType, Stats::PhysicalDamage},
      {PermanentBuffType::EvasionType, Stats::Evasion},
      {PermanentBuffType::PhysDamageResistType, Stats::PhysicalDefence},
      {PermanentBuffType::AttackSpeedType, Stats::AttackSpeed},
      {PermanentBuffType::AccuracyType, Stats::Accuracy},
      {PermanentBuffType::Stun, Stats::None},
      {PermanentBuffType::StunKnockDown, Stats::None},
      {PermanentBuffType::MoveSlow, Stats::None},
      {static_cast<PermanentBuffType>(42), Stats::None},
  };
  // Buffs without a stat, and values outside the enum such as 42, give None instead of failing.
  // The number in the message tells which case broke.
  for (const auto& c : cases) EXPECT_EQ(BuffTypeExtension::GetState(c.buff), c.stat) << static_cast<int>(c.buff);
}

}  // namespace
}  // namespace cairn
