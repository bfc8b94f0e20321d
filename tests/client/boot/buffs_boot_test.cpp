// Buffs as the shipped game ticks them: no script ticks them any more, so the start-up's own
// ticker does, on the logic's clock. Booted by the game's installers through the real start-up
// chain, with the logic's clock on the test's frame clock as the bot's runs have it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "client/bot/bot_clock.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/survival/buffs_module.h"
#include "logic/survival/period_buff_container.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

struct Ticks {
  void OnTick(const PeriodBuffTick& e) {
    if (e.ContainerId == BuffsModule::PlayerContainerID) ++player;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  int player = 0;
  Lifetime lifetime;
};

class BuffsBootTest : public engine::test::EngineTest {};

// A poison taken at home (two seconds a tick, as the definitions give it) ticks as the logic's
// clock moves on the frames and is gone once its time has run, each tick a command both cores
// agree on.
TEST_F(BuffsBootTest, ABuffTicksAndRunsOutThroughTheShippedTicker) {
  testsupport::ShippedGame game{engine};
  game.timer = std::make_shared<bot::FrameClockTimer>(engine.clock, 1'750'000'000'000);
  ASSERT_TRUE(game.BootToHome());
  Ticks ticks;
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&Ticks::OnTick>(&ticks));
  const auto poisoned = [&] {
    for (const ActiveBuff& buff : MemberOf<BuffsModuleCmd>(*game.cmd)->GetActiveBuffs().Read()) {
      if (buff.Buff->Id == "poison") return true;
    }
    return false;
  };
  ASSERT_TRUE(MemberOf<BuffsModuleCmd>(*game.cmd).AddBuffForPlayer(WithIdItemHashName("poison")));
  ASSERT_TRUE(poisoned());
  const int before = game.commands;
  const auto start = engine.clock.Now();
  ASSERT_TRUE(engine.driver.RunUntilServed([&] { return !poisoned(); }, std::chrono::seconds(60)))
      << "still poisoned after " << std::chrono::duration_cast<std::chrono::seconds>(engine.clock.Now() - start).count()
      << " s of frames; ticks heard: " << ticks.player;
  EXPECT_GT(ticks.player, 0);
  EXPECT_GE(engine.clock.Now() - start, std::chrono::seconds(2)) << "a tick waits for its two seconds";
  EXPECT_GT(game.commands, before) << "the ticks were commands";
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
