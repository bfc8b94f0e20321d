// The daily-reward window's reads of the running game: the statistics' count of a trigger's
// action and the triggers of a type, through the game core's facade.

#include "client/play/daily_reward_sources.h"

#include <gtest/gtest.h>

#include <string>

#include "logic/commands/commands_member.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class DailyRewardSourcesTest : public engine::test::EngineTest {
 protected:
  void TearDown() override {
    world.DestroyAllObjects();
  }
  testsupport::LocalGame game{world};
};

TEST_F(DailyRewardSourcesTest, CountsReadTheStatisticsOfTheMatchingAction) {
  MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::EnterGlobalMap, std::string("global map"), 3);
  MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::ExitLocation, std::string("driftwood_isle"), 2);
  MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::ExitLocation, std::string(""), 5);
  ASSERT_TRUE(game.Failures().empty());
  const daily_reward::StatisticCountSource counts(world);
  struct Case { int type; const char* item; int count; };
  const Case cases[] = {
      {0, "driftwood_isle", 2}, {0, "", 5},  // an exit with no location keeps the empty item
      {1, "", 3},                            // an entry to the map that names none: "global map"
      {1, "global map", 3},     {0, "lagoon", 0}, {2, "driftwood_isle", 0}, {7, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(counts.GetCount(static_cast<DailyRewardTriggerType>(c.type), c.item), c.count) << c.type << " " << c.item;
  }
  EXPECT_EQ(daily_reward::StatisticCountSource::ConvertToAction(DailyRewardTriggerType::ExitLocation), ActionType::ExitLocation);
  EXPECT_EQ(daily_reward::StatisticCountSource::ConvertToAction(DailyRewardTriggerType::EnterGlobalMap), ActionType::EnterGlobalMap);
  EXPECT_EQ(daily_reward::StatisticCountSource::ConvertToAction(static_cast<DailyRewardTriggerType>(2)), ActionType::None);
}

// The bundled triggers: one exit from "driftwood_isle", one entry to the map.
TEST_F(DailyRewardSourcesTest, TriggersOfATypeOrNone) {
  const DailyRewardTriggersSource triggers(world);
  const auto* exits = triggers.GetTriggers(DailyRewardTriggerType::ExitLocation, "driftwood_isle");
  ASSERT_NE(exits, nullptr);
  ASSERT_EQ(exits->size(), 1u);
  EXPECT_EQ((*exits)[0]->Count, 2);
  const auto* entries = triggers.GetTriggers(DailyRewardTriggerType::EnterGlobalMap);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(entries->size(), 1u);
  EXPECT_EQ(triggers.GetTriggers(static_cast<DailyRewardTriggerType>(5)), nullptr);
}

}  // namespace
}  // namespace cairn
