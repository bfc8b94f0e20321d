// The test driver itself: it moves the clock by exactly what it is asked, and a condition that
// does not come true within its frame limit fails the test rather than running on.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {
namespace {

TEST(LoopDriver, StepsRunsForAndRunsUntil) {
  EngineHarness h;
  EXPECT_EQ(h.clock.Now(), kClockStart);
  h.driver.Step(0.25f);
  EXPECT_EQ(h.clock.Now(), kClockStart + std::chrono::milliseconds(250));
  h.driver.StepFrames(3, 0.1f);
  EXPECT_EQ(h.world.Time().FrameCount(), 4);
  h.driver.RunFor(1.0f, 0.25f);
  EXPECT_EQ(h.world.Time().FrameCount(), 8);
  EXPECT_NEAR(h.world.Time().RealtimeSinceStartup(), 1.55f, 1e-5f);

  EXPECT_TRUE(h.driver.RunUntil([&] { return h.world.Time().FrameCount() == 10; }, 5));
  EXPECT_EQ(h.world.Time().FrameCount(), 10) << "stops as soon as it holds";
  EXPECT_TRUE(h.driver.RunUntil([] { return true; }, 0)) << "checked before any frame";
  EXPECT_EQ(h.world.Time().FrameCount(), 10);
}

TEST(LoopDriver, AConditionThatNeverHoldsFailsTheTestAtItsLimit) {
  EngineHarness h;
  bool result = true;
  EXPECT_NONFATAL_FAILURE(result = h.driver.RunUntil([] { return false; }, 7),
                          "the condition did not hold within 7 frames");
  EXPECT_FALSE(result);
  EXPECT_EQ(h.world.Time().FrameCount(), 7);
}

TEST(LoopDriver, EngineErrorsLeftOverFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        EngineHarness h;
        h.world.Log().LogError("something broke");
      },
      "engine error: something broke");
}

}  // namespace
}  // namespace cairn::engine::test
