// The global map's timer and counter texts: island timers in whole hours, minutes and seconds
// (hours not wrapped into days), the energy label one second ahead of the exact time left, and
// an indicator without an island showing zeros.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/global_map/global_map_ui.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

TEST(GlobalMapTimerTexts, IslandTimersCountWholeHoursMinutesAndSeconds) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {999, "00:00:00"},
      {61'000, "00:01:01"},
      {3'600'000 * 26 + 5'000, "26:00:05"},          // a day and more stays in hours
      {IslandTimerTexts::kLongestShownMs, "150:00:00"},  // the longest still shown
  };
  for (const auto& c : cases) EXPECT_EQ(IslandTimerTexts::GetTimerText(c.ms), c.text) << c.ms;
}

TEST(GlobalMapTimerTexts, TheEnergyLabelShowsOneSecondMoreThanTheTimeLeft) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {{0, "00:01"}, {59'000, "01:00"}, {59'999, "01:00"}, {125'500, "02:06"}, {3'600'000, "00:01"}};
  for (const auto& c : cases) EXPECT_EQ(EnergyUI::TimeLeftText(c.ms), c.text) << c.ms;
}

class GlobalMapIndicatorTest : public engine::test::EngineTest {};

TEST_F(GlobalMapIndicatorTest, AnIndicatorWithoutAnIslandShowsZerosAndATimerWithoutOneNothing) {
  EXPECT_EQ(IslandTimerTexts::IndicatorText(world, ""), "00:00:00");
  EXPECT_EQ(IslandTimerTexts::GetLocationCloseTimer(world, "", true, false), "");
  // Not a generated island: no closing timer at all.
  EXPECT_EQ(IslandTimerTexts::GetLocationCloseTimer(world, "home_location", false, false), "");
}

}  // namespace
}  // namespace cairn::ui
