// The interface's palette against its table (8-bit values over 255 where the table gives them),
// the colour of each location-marker colour type, the refusal of any other, and the landed
// colours that read the palette.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/combat/text_spawner.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/ui/raft_colors.h"
#include "core/random/argument_errors.h"
#include "logic/locations/location_defs.h"

namespace cairn::ui {
namespace {

// One palette entry: the name is for the failure message, shown is the colour under test, and the
// four floats are what it must equal.
struct Row {
  const char* name;
  engine::Color shown;
  float r, g, b, a;
};

TEST(RaftColorsTest, EveryColourIsTheTablesValue) {
  // A float divisor keeps 188 / n from being an integer division, which would give 0. The rows
  // written as decimals are multiples of 1/256, such as 205/256 = 0.80078125, and so are exact in
  // a float.
  const float n = 255.0f;
  const std::vector<Row> table = {
      {"LightRed", RaftColors::LightRed, 0.80078125f, 0.23046875f, 0.1796875f, 1},
      {"Red", RaftColors::Red, 0.6171875f, 0.04296875f, 0.05859375f, 1},
      {"Green", RaftColors::Green, 0.109375f, 0.73828125f, 0.5234375f, 1},
      {"Yellow", RaftColors::Yellow, 0.76171875f, 0.55859375f, 0.0703125f, 1},
      {"Rose", RaftColors::Rose, 0.984375f, 0.421875f, 0.41796875f, 1},
      {"White", RaftColors::White, 1, 1, 1, 1},
      {"LightGreen", RaftColors::LightGreen, 0.62109375f, 0.99609375f, 0.80859375f, 1},
      {"LightOrange", RaftColors::LightOrange, 0.9921875f, 0.84375f, 0.69140625f, 1},
      {"Purple", RaftColors::Purple, 0.93359375f, 0.6875f, 0.99609375f, 1},
      {"Vanilla", RaftColors::Vanilla, 0.81640625f, 0.75390625f, 0.65625f, 1},
      {"Sprout", RaftColors::Sprout, 0.7890625f, 0.85546875f, 0.6796875f, 1},
      {"Chardonnay", RaftColors::Chardonnay, 1, 188 / n, 143 / n, 1},
      {"ButtonDisabled", RaftColors::ButtonDisabled, 200 / n, 200 / n, 200 / n, 128 / n},
      {"Geraldine", RaftColors::Geraldine, 247 / n, 158 / n, 142 / n, 1},
      {"SilverRust", RaftColors::SilverRust, 203 / n, 193 / n, 183 / n, 1},
      {"ColorTypeOrange", RaftColors::ColorTypeOrange, 1, 140 / n, 38 / n, 1},
      {"ColorTypeYellow", RaftColors::ColorTypeYellow, 242 / n, 215 / n, 36 / n, 1},
      {"ColorTypeBlue", RaftColors::ColorTypeBlue, 135 / n, 244 / n, 222 / n, 1},
      {"ColorTypeGreen", RaftColors::ColorTypeGreen, 177 / n, 222 / n, 55 / n, 1},
  };
  for (const Row& row : table) {
    // The rows share one assertion line, so the trace is what tells which colour failed.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.shown, (engine::Color{row.r, row.g, row.b, row.a}));
  }
}

TEST(RaftColorsTest, EachColourTypeHasItsColourAndAnyOtherIsRefusedByName) {
  EXPECT_EQ(RaftColors::GetColor(ColorType::Orange), RaftColors::ColorTypeOrange);
  EXPECT_EQ(RaftColors::GetColor(ColorType::Yellow), RaftColors::ColorTypeYellow);
  // Blue is compared with its numbers and not with the constant, which ties this mapping to the
  // table by itself.
  EXPECT_EQ(RaftColors::GetColor(ColorType::Blue), (engine::Color{135 / 255.0f, 244 / 255.0f, 222 / 255.0f, 1}));
  EXPECT_EQ(RaftColors::GetColor(ColorType::Green), RaftColors::ColorTypeGreen);
  // Caught by hand and not with EXPECT_THROW, because the parameter name and the message are
  // checked too. An exception of another type leaves the test body and fails it.
  try {
    RaftColors::GetColor(static_cast<ColorType>(4));
    // Reached when GetColor returns instead of throwing, which would otherwise pass unnoticed.
    ADD_FAILURE() << "4 is no colour type";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "colorType");
    EXPECT_NE(std::string(e.what()).find('4'), std::string::npos) << e.what();
  }
}

TEST(RaftColorsTest, TheHealTextAndTheEnemyBarsTakeThePalettesColours) {
  // These constants live outside the palette, so a palette change that they do not follow shows up
  // here.
  EXPECT_EQ(TextSpawner::kHealColor, RaftColors::Green);
  EXPECT_EQ(hud::kAggressiveHealthColor, RaftColors::Red);
  EXPECT_EQ(hud::kOtherHealthColor, RaftColors::Yellow);
}

}  // namespace
}  // namespace cairn::ui
