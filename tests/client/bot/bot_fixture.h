#pragma once
// The bot on the shipped game as its tests play it: a run of a road whose pictures go into the
// build folder under bot_pictures/<folder>, told into a stream of the test's, played on the
// test's fake clock with the logic's clock following the frames.

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "client/bot/bot_clock.h"
#include "client/bot/bot_road.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

class BotTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<bot::BotRun> MakeRun(bot::BotRoad road, const std::string& folder) {
    auto run = std::make_shared<bot::BotRun>();
    run->Road = std::move(road);
    run->Settings.PictureFolder = testsupport::BuildDir() / "bot_pictures" / folder;
    std::error_code gone;  // a folder another run of the test empties meanwhile is as good
    std::filesystem::remove_all(run->Settings.PictureFolder, gone);
    run->Settings.SavePicture = [](engine::World& w, const std::filesystem::path& p) { engine::ui::SaveUiPicture(w, p); };
    run->Settings.Out = &told;
    run->Settings.QuitWhenDone = false;
    return run;
  }
  // Frames until the bot's road ends one way or the other (a minute of real time as a hang guard).
  bool Play(testsupport::ShippedGame& game, const std::shared_ptr<bot::BotRun>& run) {
    game.timer = std::make_shared<bot::FrameClockTimer>(engine.clock, 1'750'000'000'000);
    game.Start(run);
    return engine.driver.RunUntilServed([&] { return run->Report.Finished || run->Report.Failed; },
                                        std::chrono::seconds(240));
  }

  std::ostringstream told;
};

}  // namespace cairn::testsupport
