// The bot at home on the shipped game: booted as `cairn --bot` boots it (the game's content, the
// real start-up chain, the test's fake clock), the first looks chosen and the screen cleared,
// then the home stretch played through taps, drags and the stick alone. What it proves is what
// the screens and the game's events showed: the items crafted heard, the windows reached, the
// commands of the game's own screens, both cores agreeing after each; the milestone pictures land
// in the build folder under bot_pictures/home/.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "client/bot/bot_road.h"
#include "client/world/building/build_unit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/shipped_game.h"

namespace cairn {
namespace {

class BotHomeTest : public testsupport::ShippedBotTest {
 protected:
  bool Told(const std::string& line) const { return told.str().find(line) != std::string::npos; }
};

TEST_F(BotHomeTest, AtHomeTheBotCraftsInHandAndOnABenchAndBuildsOnTheGrid) {
  testsupport::ShippedGame game{engine};
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
  const bot::BotRoad home = bot::HomeStretch();
  road.insert(road.end(), home.begin(), home.end());
  const auto run = MakeRun(road, "home");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(road));
  // The club of the craft window, made from the wood the shop sent to the mail.
  EXPECT_TRUE(Told("crafted: +1 wooden_club")) << told.str();
  // The home's alchemy table, repaired with that wood, brews the chest's water and the shop's free
  // fibre into a regeneration potion, taken from its result slot.
  EXPECT_TRUE(Told("taken: +1 potion_regeneration")) << told.str();
  // The floor tile placed by the tap on a free cell of the home grid, built by the building
  // module's command and standing in the scene on that cell.
  const std::string built = "built on location_home_opened_region[";
  const size_t at = told.str().find(built);
  ASSERT_NE(at, std::string::npos) << told.str();
  const std::string rest = told.str().substr(at + std::string("built on ").size());
  const std::string cell = rest.substr(0, rest.find(' '));
  EXPECT_NE(rest.find("by CommonModules.BuildingModule.SpendAndApplyOnFoundationBuild"), std::string::npos) << rest;
  engine::GameObject* tapped = world.Find(cell);
  ASSERT_NE(tapped, nullptr) << cell;
  int onTheCell = 0;
  for (BuildUnit* unit : BuildUnit::BuildUnits(world)) {
    if (!unit->IsBuilt() || unit->GetConfigId() != "building_tier2_base") continue;
    const engine::Vector3 a = unit->GetTransform().Position();
    const engine::Vector3 b = tapped->GetTransform().Position();
    if (std::hypot(a.x - b.x, a.z - b.z) < 0.5f) ++onTheCell;
  }
  EXPECT_EQ(onTheCell, 1) << "one floor tile stands on " << cell;
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"craft_in_hand", "bench", "building"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
}

}  // namespace
}  // namespace cairn
