// The markers above the player on the character test island: placed at start, hidden while the
// base-building mode is on and shown again after it, the hunger and thirst markers following the
// logic's states (a new game's are normal: nothing shows).

#include <gtest/gtest.h>

#include "client/character/player_indicators.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

class PlayerIndicatorsTest : public engine::test::EngineTest {
 protected:
  CharacterIsland isle{world};
};

TEST_F(PlayerIndicatorsTest, TheMarkersStandAboveThePlayerAndHideWhileBuilding) {
  InstallPlayerIndicatorTemplates(world);
  engine::GameObject& player = isle.MakePlayer(CharacterIsland::kStart);
  PlayerIndicatorsInitializer& indicators = player.AddComponent<PlayerIndicatorsInitializer>();
  Step();
  ASSERT_NE(indicators.StatsIndicator(), nullptr);
  ASSERT_NE(indicators.PhrasesShower(), nullptr);
  EXPECT_EQ(indicators.StatsIndicator()->GetTransform().Parent(), &player.GetTransform());
  EXPECT_NEAR3(Vector3(0, 0.38f, 0), indicators.StatsIndicator()->GetTransform().LocalPosition(), 1e-6f);
  EXPECT_NEAR3(Vector3(0, 1.5f, 0), indicators.PhrasesShower()->GetTransform().LocalPosition(), 1e-6f);
  const PlayerStatsIndicator* stats = indicators.StatsIndicator()->GetComponent<PlayerStatsIndicator>();
  ASSERT_NE(stats, nullptr);
  // A new game is neither hungry nor thirsty.
  EXPECT_FALSE(stats->Hunger()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(stats->Thirst()->GetGameObject().ActiveSelf());

  InGameEventManager& events = isle.Game.Root().GameEvents();
  events.PushEvent(ActivateBuildMode{});
  EXPECT_FALSE(indicators.StatsIndicator()->ActiveSelf());
  EXPECT_FALSE(indicators.PhrasesShower()->ActiveSelf());
  events.PushEvent(DeactivateBuildMode{});
  EXPECT_TRUE(indicators.StatsIndicator()->ActiveSelf());
  EXPECT_TRUE(indicators.PhrasesShower()->ActiveSelf());
  // Shown again, the markers inside still follow their own states.
  EXPECT_FALSE(stats->Hunger()->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace cairn
