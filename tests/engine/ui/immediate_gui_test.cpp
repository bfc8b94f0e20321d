#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/ui_picture.h"
#include "support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::engine {
namespace {

class ImmediateGuiTest : public test::EngineTest {
 protected:
  ImmediateGui& gui = ImmediateGui::Of(world);
};

TEST_F(ImmediateGuiTest, EachGuiPhaseDrawsAFreshPassInTheOrderDrawersJoined) {
  int frame = 0;
  const auto first = gui.AddDrawer([&](ImmediateGui& g) { g.Box({0, 0, 10, 10}, "first " + std::to_string(frame), {}); });
  gui.AddDrawer([&](ImmediateGui& g) { g.Label({0, 20, 10, 10}, "second", {}); });
  frame = 1;
  StepFrames(1);
  ASSERT_EQ(gui.Pass().size(), 2u);
  EXPECT_EQ(gui.Pass()[0].What, GuiElement::Kind::Box);
  EXPECT_EQ(gui.Pass()[0].Text, "first 1");
  EXPECT_EQ(gui.Pass()[1].What, GuiElement::Kind::Label);

  // The last pass stays until the next GUI phase, which forgets it.
  gui.RemoveDrawer(first);
  frame = 2;
  StepFrames(1);
  ASSERT_EQ(gui.Pass().size(), 1u);
  EXPECT_EQ(gui.Pass()[0].Text, "second");
}

TEST_F(ImmediateGuiTest, ADrawerThatThrowsIsLoggedAndTheOthersStillDraw) {
  gui.AddDrawer([](ImmediateGui&) { throw std::runtime_error("broken overlay"); });
  gui.AddDrawer([](ImmediateGui& g) { g.Label({0, 0, 10, 10}, "still here", {}); });
  StepFrames(1);
  ASSERT_EQ(gui.Pass().size(), 1u);
  EXPECT_EQ(gui.Pass()[0].Text, "still here");
  const auto errors = engine.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken overlay"), std::string::npos);
}

// The GUI pass draws over the canvases, rows counted from the screen's top, in rich text; a
// clipping style keeps the text within its area.
TEST_F(ImmediateGuiTest, TheUiPictureDrawsThePassOverTheCanvasesFromTheTop) {
  ui::CreateCanvas(world);
  GuiStyle style;
  style.Alignment = TextAnchor::MiddleLeft;
  style.RichText = true;
  // Not wrapped, so the long line would run past the box but for the clipping.
  style.Clipping = TextClipping::Clip;
  style.Style = FontStyle::Bold;
  style.FontSize = 48;
  gui.AddDrawer([&](ImmediateGui& g) {
    g.Box({0, 384, 576, 384}, "", style);
    g.Box({0, 384, 576, 384}, "<color=green>CURR: 60.0FPS</color>\n<color=red>MIN: 58.0FPS</color> and a tail past the edge", style);
  });
  StepFrames(1);
  const ui::UiPicture picture = ui::DrawUiPicture(world);
  picture.SavePng(testsupport::BuildDir() / "ui_pictures" / "immediate_gui.png");
  // Green text in the upper part of the box, red below it; nothing right of the clipped box.
  int green = 0, red = 0, outside = 0;
  for (int y = 384; y < 768; ++y) {
    for (int x = 0; x < 700; ++x) {
      const Color c = picture.At(x, y);
      const bool isGreen = c.g > 0.35f && c.r < 0.2f && c.b < 0.2f;
      const bool isRed = c.r > 0.6f && c.g < 0.2f && c.b < 0.2f;
      if (x >= 580 && (isGreen || isRed || c.r > 0.5f)) ++outside;
      if (x < 576 && isGreen) ++green;
      if (x < 576 && isRed) ++red;
    }
  }
  EXPECT_GT(green, 50);
  EXPECT_GT(red, 50);
  EXPECT_EQ(outside, 0);
  // Above the box the background shows.
  const Color above = picture.At(100, 200);
  EXPECT_NEAR(above.r, 0.12f, 0.02f);
}

}  // namespace
}  // namespace cairn::engine
