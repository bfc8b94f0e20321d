// The global map's timer and counter texts: island timers in whole hours, minutes and seconds
// (hours not wrapped into days), the energy label one second ahead of the exact time left, and
// an indicator without an island showing zeros; the energy bar's value and fill capped at the
// maximum.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/global_map/energy_widgets.h"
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

TEST(GlobalMapEnergyBar, TheValueNeverShowsMoreThanTheMaximumAndTheFillStopsAtFull) {
  const struct {
    double current, max;
    bool showMax;
    const char* text;
    float fill;
  } cases[] = {
      {5, 10, false, "5", 0.5f},   {5, 10, true, "5/10", 0.5f},   {12, 10, true, "10/10", 1.0f},
      {0, 10, true, "0/10", 0.0f}, {9.2, 10, false, "10", 0.92f}, {0, 0, false, "0", 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EnergyIndicator::ValuesText(c.current, c.max, c.showMax), c.text) << c.current << "/" << c.max;
    EXPECT_FLOAT_EQ(EnergyIndicator::Fill(c.current, c.max), c.fill) << c.current << "/" << c.max;
  }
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
