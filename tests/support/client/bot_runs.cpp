/*
 * Builds a bot run set up for tests and plays it on a shipped game until the road finishes, fails
 * or the hang guard expires. MakeBotRun fills the settings, PlayBot starts the game with that run
 * and then watches the run's report, which is how the outcome reaches the caller.
 */
#include "tests/support/client/bot_runs.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "client/bot/bot_clock.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

std::shared_ptr<bot::BotRun> MakeBotRun(bot::BotRoad road, const std::string& folder, std::ostream& told) {
  auto run = std::make_shared<bot::BotRun>();
  run->Road = std::move(road);
  run->Settings.PictureFolder = BuildDir() / "bot_pictures" / folder;
  std::error_code gone;  // a folder another run of the test empties meanwhile is as good
  std::filesystem::remove_all(run->Settings.PictureFolder, gone);
  run->Settings.SavePicture = [](engine::World& w, const std::filesystem::path& p) { engine::ui::SaveUiPicture(w, p); };
  // Only the stream's address is kept, so the stream must outlive the run.
  run->Settings.Out = &told;
  run->Settings.QuitWhenDone = false;
  return run;
}

bool PlayBot(ShippedGame& game, const std::shared_ptr<bot::BotRun>& run, std::chrono::seconds hangGuard) {
  // Set before Start, so that the game boots with the frame-driven clock already in place.
  game.timer = std::make_shared<bot::FrameClockTimer>(game.engine.clock, 1'750'000'000'000);
  game.Start(run);
  return game.engine.driver.RunUntilServed(
      [&] {
        if (game.whileBooting) game.whileBooting();
        // A failed road ends the wait too, so a true result is no proof of success: callers still
        // read the report.
        return run->Report.Finished || run->Report.Failed;
      },
      hangGuard);
}

std::vector<std::string> StepNames(const bot::BotRoad& road) {
  std::vector<std::string> names;
  for (const bot::BotStep& step : road) names.push_back(step.Name);
  return names;
}

AppSettings BundledSettingsOn(const std::filesystem::path& dataFolder) {
  AppSettings settings;
  settings.DataFolder = dataFolder;
  settings.BundledDataFolder = BundledDataDir();
  settings.DefinitionsPath = BundledDefinitionsPath();
  return settings;
}

}  // namespace cairn::testsupport
