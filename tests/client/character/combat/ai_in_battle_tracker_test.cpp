// Whether any enemy fights, as the client's screens ask it: the bots' start and stop events and
// the NPC attacks' start and finish, arriving through the event bridge.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/character/combat/ai_in_battle_tracker.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class AIInBattleTrackerTest : public engine::test::EngineTest {
 protected:
  AIInBattleTrackerTest() : game(world) { tracker = &world.CreateObject("Tracker").AddComponent<AIInBattleTracker>(); }

  template <class E>
  void Push(const E& e) {
    game.Root().GameEvents().PushEvent(e);
  }
  void Start(const IBot* bot) { Push(bot_ai_events::BotStartAttackEvent{bot}); }
  void Stop(const IBot* bot) { Push(bot_ai_events::BotStopAttackEvent{bot}); }

  testsupport::LocalGame game;
  AIInBattleTracker* tracker = nullptr;
};

// Stand-in identities: the tracker never calls into a bot or an attack.
const IBot* BotNumber(int n) { return reinterpret_cast<const IBot*>(static_cast<std::uintptr_t>(0x1000 * n)); }
const AttackHandler* AttackNumber(int n) {
  return reinterpret_cast<const AttackHandler*>(static_cast<std::uintptr_t>(0x1000 * n));
}

TEST_F(AIInBattleTrackerTest, FollowsTheBotsAndNpcAttacksUntilTheyStopAndForgetsThemWithTheScene) {
  EXPECT_FALSE(tracker->IsAnyInBattle());
  Start(BotNumber(1));
  EXPECT_TRUE(tracker->IsAnyInBattle());
  Stop(BotNumber(1));
  EXPECT_FALSE(tracker->IsAnyInBattle()) << "one start, one stop";

  Start(BotNumber(1));
  Start(BotNumber(1));
  Stop(BotNumber(1));
  EXPECT_FALSE(tracker->IsAnyInBattle()) << "a second start adds no second entry";
  Stop(BotNumber(2));
  Push(FinishAttack{AttackNumber(3)});
  EXPECT_FALSE(tracker->IsAnyInBattle()) << "stops of what is not tracked change nothing";

  // An NPC attack and a bot fight together: still in battle after either one ends.
  Push(StartAttack{AttackNumber(3)});
  Start(BotNumber(2));
  Push(FinishAttack{AttackNumber(3)});
  EXPECT_TRUE(tracker->IsAnyInBattle());
  Push(StartAttack{AttackNumber(3)});
  Stop(BotNumber(2));
  EXPECT_TRUE(tracker->IsAnyInBattle());
  Push(FinishAttack{AttackNumber(3)});
  EXPECT_FALSE(tracker->IsAnyInBattle());

  // A bot that starts and never stops keeps the answer until the active scene changes.
  Start(BotNumber(4));
  StepFrames(30);
  EXPECT_TRUE(tracker->IsAnyInBattle());
  world.ActiveSceneChanged().Raise(engine::SceneInfo{}, engine::SceneInfo{});
  EXPECT_FALSE(tracker->IsAnyInBattle());

  // Disabled, it hears nothing.
  tracker->SetEnabled(false);
  Start(BotNumber(5));
  EXPECT_FALSE(tracker->IsAnyInBattle());
  tracker->SetEnabled(true);
  Start(BotNumber(5));
  EXPECT_TRUE(tracker->IsAnyInBattle());
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// Mended: switched off after the game core had gone (a run ending tears the core down first), the
// tracker left its scene listener behind, and the next scene change cleared the maps of a
// destroyed tracker. Its listener goes with it, core or none.
TEST(AIInBattleTrackerAloneTest, ATrackerGoneWithoutAGameCoreLeavesNoSceneListenerBehind) {
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  const std::size_t before = world.ActiveSceneChanged().Count();
  engine::GameObject& holder = world.CreateObject("Tracker");
  holder.AddComponent<AIInBattleTracker>();
  EXPECT_EQ(world.ActiveSceneChanged().Count(), before + 1) << "it forgets its fights with the scene";
  world.Destroy(holder);
  engine.driver.StepFrames(1);
  EXPECT_EQ(world.ActiveSceneChanged().Count(), before);
}

}  // namespace
}  // namespace cairn
