#pragma once
// The game as `cairn` starts it, on a test's world: the game's own content (InstallGameContent
// over the bundled data), then the runner that boots it through the real start-up chain and, as
// with a window, leaves it to the person once the player is home. BootToHome runs frames (with
// real time between them for the chain's threads, a minute at most) until the home island has
// loaded with the player on it, then takes the started core's facade and, in the local mode, the
// executor of its two cores; every command after that is counted, and the local mode's cores
// compared after it. The settings a test changes (the network mode's server and accounts) are
// changed before the content is installed, as the command line's are; a logic clock of the
// test's own goes in timer before BootToHome.
//
//   testsupport::ShippedGame game(engine);
//   ASSERT_TRUE(game.BootToHome());
//   MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "stone_axe", 1, 0, 1.0f);
//   EXPECT_EQ(game.disagreements, 0);
//
//   testsupport::ShippedGame online(engine, [&](AppSettings& s) { s.LoadMode = LoadModes::Network; ... });

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/headless_game_loop.h"

namespace cairn {
namespace bot {
struct BotRun;
}  // namespace bot
namespace sdk {
class IGamesPlatform;
}  // namespace sdk
class Commands;
class DoubleLogicCommandExecutorBase;
class SystemTimer;
namespace engine {
class GameObject;
class World;
namespace test {
struct EngineHarness;
class LoopDriver;
}  // namespace test
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

struct ShippedGame {
  explicit ShippedGame(engine::test::EngineHarness& harness, const std::function<void(AppSettings&)>& configure = {});

  // The runner added, as the main job adds it, with the bot (client/bot/bot_player.h) beside it
  // when one is given; the test then runs the frames.
  void Start(std::shared_ptr<bot::BotRun> bot = nullptr);
  // False (with the test failed, telling what the game said) when the player did not get home.
  bool BootToHome();
  // Over the global map's scene to the island on foot, through the travel commands and the scene
  // loader's road; false (with the test failed, telling the loader's state) when the island did
  // not come up populated with the player on it.
  bool WalkTo(const std::string& locationId);
  // Both cores of the local game hold the same hash and the same states (true in the network
  // mode, which has one).
  bool CoresAgree() const;
  // The scene's object tagged "Player", or none.
  engine::GameObject* Player() const;
  // The gender window's free choice and the appearance window's close, where they are shown.
  void ChooseFirstLooks();

  engine::test::EngineHarness& engine;
  AppSettings settings;
  // A new game's home asks for the character first; BootToHome answers as a person would
  // (the gender window's free choice, then the appearance window's close) unless this is off.
  bool chooseFirstLooks = true;
  // The phone's games platform: with one the local game signs in with it on the start screen.
  std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform;
  // Run with each look at the boot's progress, as a person at the screen would (the start
  // screen's taps), and at a bot's (PlayBot, bot_runs.h) the whole run through.
  std::function<void()> whileBooting;
  // The clock of the core and its executor; the client clock when null.
  std::shared_ptr<SystemTimer> timer;
  HeadlessRunResult result;
  std::ostringstream out;
  std::ostringstream err;
  Commands* cmd = nullptr;
  std::shared_ptr<DoubleLogicCommandExecutorBase> executor;
  int commands = 0;
  int disagreements = 0;
  // The local executor's log: the id of every command both cores ran after the boot, in order.
  std::vector<int32_t> commandsRun;
};

// The logged errors less the asks for the windows named (by key), which later parts of the game
// build: what a test of the shipped game expects to be empty.
std::vector<std::string> ErrorsBesidesAsksFor(std::vector<std::string> errors, std::initializer_list<std::string_view> windows);

// Closes, as the player would, the announcements of new islands the global map opens on arrival
// (each close lets the next one come); false when one is still open after the frames allowed.
bool DismissNewIslandAnnouncements(engine::World& world, engine::test::LoopDriver& driver);

}  // namespace cairn::testsupport
