#pragma once
// A bot's run on the shipped game as the bot tests play it: its milestone pictures under the
// build folder's bot_pictures/<folder> (emptied first), what it tells on the test's stream, the
// world kept at the road's end; played on the harness's fake clock with the logic's clock
// following the frames, until the road ends one way or the other.
//
//   const auto run = testsupport::MakeBotRun(road, "shop", told);
//   ASSERT_TRUE(testsupport::PlayBot(game, run));
//
// or in a test of ShippedBotTest: MakeRun(road, "shop"), Play(game, run), told.

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/bot/bot_player.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::testsupport {

struct ShippedGame;

std::shared_ptr<bot::BotRun> MakeBotRun(bot::BotRoad road, const std::string& folder, std::ostream& told);
// The hang guards, in real time. The road is bounded by its steps' frames; a guard only catches
// a hang, and stays below the test's own time-out so that a hang still prints what the bot told.
// A headless road takes about a minute; a window under a software renderer on a busy machine
// plays the whole road in minutes.
inline constexpr std::chrono::seconds kHeadlessHangGuard{270};
inline constexpr std::chrono::seconds kWindowHangGuard{840};
// False when the road neither finished nor failed within the hang guard.
bool PlayBot(ShippedGame& game, const std::shared_ptr<bot::BotRun>& run, std::chrono::seconds hangGuard = kHeadlessHangGuard);
std::vector<std::string> StepNames(const bot::BotRoad& road);
// The main job's settings over the bundled game, saving into dataFolder.
AppSettings BundledSettingsOn(const std::filesystem::path& dataFolder);

class ShippedBotTest : public engine::test::EngineTest {
 protected:
  std::shared_ptr<bot::BotRun> MakeRun(bot::BotRoad road, const std::string& folder) {
    return MakeBotRun(std::move(road), folder, told);
  }
  bool Play(ShippedGame& game, const std::shared_ptr<bot::BotRun>& run) { return PlayBot(game, run); }
  static std::vector<std::string> Names(const bot::BotRoad& road) { return StepNames(road); }

  std::ostringstream told;
};

}  // namespace cairn::testsupport
