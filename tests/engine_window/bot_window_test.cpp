// `cairn --window --bot` under the test command's Xvfb: the bot plays the main job's whole road
// on the shipped game in the desktop window, which takes its events every frame and shows every
// eighth (Xvfb's renderer is software: a picture every frame would take minutes of the test
// command); the frames run on the test's fake clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "client/bot/bot_road.h"
#include "engine/scene/world.h"
#include "engine_window/game_window.h"
#include "tests/engine_window/window_events.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/source_paths.h"

namespace cairn::engine::test {
namespace {

using BotWindowTest = WindowTest;

TEST_F(BotWindowTest, TheWholeRoadPlaysInTheWindowFrameByFrame) {
  if (const std::string why = GameWindow::Unavailable(); !why.empty()) {
    GTEST_SKIP() << "the window needs a display: " << why << " (the test command runs this under xvfb-run)";
  }
  testsupport::ShippedGame game{engine};
  std::ostringstream told;
  const auto run = testsupport::MakeBotRun(bot::WholeRoad(), "window_road", told);
  int shown = 0;
  std::string error;
  int frames = 0;
  // The window opens over the first frame, as the main job opens it before the loop.
  game.whileBooting = [&] {
    if (!window) {
      window = GameWindow::Open(world, GameWindowSettings{}, error);
      if (!window) return;
    }
    window->PumpEvents();
    if (frames++ % 8 == 0) {
      window->Present();
      ++shown;
    }
  };
  ASSERT_TRUE(testsupport::PlayBot(game, run, testsupport::kWindowHangGuard)) << told.str() << game.err.str();
  ASSERT_NE(window, nullptr) << error;
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();
  EXPECT_EQ(run->Report.StepsDone, testsupport::StepNames(bot::WholeRoad()));
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_GE(shown, run->Report.Frames / 8);
  window->ReadPixels().SavePng(testsupport::BuildDir() / "window_pictures" / "bot_whole_road_end.png");
}

}  // namespace
}  // namespace cairn::engine::test
