#pragma once
// The game as `cairn` starts it, on a test's world: the game's own content (InstallGameContent
// over the bundled data), then the runner that boots it through the real start-up chain and, as
// with a window, leaves it to the person once the player is home. BootToHome runs frames (with
// real time between them for the chain's threads, a minute at most) until the home island has
// loaded with the player on it, then takes the started core's facade and the executor of its
// two cores; every command after that is counted, and the cores compared after it.
//
//   testsupport::ShippedGame game(engine);
//   ASSERT_TRUE(game.BootToHome());
//   MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "stone_axe", 1, 0, 1.0f);
//   EXPECT_EQ(game.disagreements, 0);

#include <memory>
#include <sstream>

#include "client/boot/headless_game_loop.h"

namespace cairn {
class Commands;
class DoubleLogicCommandExecutorBase;
class SystemTimer;
namespace engine {
class GameObject;
namespace test {
struct EngineHarness;
}  // namespace test
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

struct ShippedGame {
  explicit ShippedGame(engine::test::EngineHarness& harness);

  // False (with the test failed, telling what the game said) when the player did not get home.
  bool BootToHome();
  bool CoresAgree() const;
  // The scene's object tagged "Player", or none.
  engine::GameObject* Player() const;

  engine::test::EngineHarness& engine;
  // The logic's clock, when a test sets one before BootToHome (the world's wall clock moves with
  // the frames the test runs); none leaves the runner's own.
  std::shared_ptr<SystemTimer> timer;
  AppSettings settings;
  HeadlessRunResult result;
  std::ostringstream out;
  std::ostringstream err;
  Commands* cmd = nullptr;
  std::shared_ptr<DoubleLogicCommandExecutorBase> executor;
  int commands = 0;
  int disagreements = 0;
};

}  // namespace cairn::testsupport
