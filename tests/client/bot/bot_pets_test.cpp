// The bot's stretches of the pets and of a death away from home, on the shipped game as
// `cairn --bot` plays it: the game's content installed, the real start-up chain, taps and the
// stick alone, on the test's fake clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "client/bot/bot_road.h"
#include "client/core/game_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/pets/pets_module.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/shipped_game.h"

namespace cairn {
namespace {

class BotStretchTest : public testsupport::ShippedBotTest {
 protected:
  // The road from the start-up ashore on the island the map names so, then the stretch.
  std::shared_ptr<bot::BotRun> RunAshore(const std::string& island, const bot::BotRoad& stretch, const std::string& folder) {
    bot::BotRoad road{bot::ReachTheGame(),     bot::ChooseFirstLooks(),      bot::ClearTheScreen("clear the screen at home"),
                      bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), bot::SailTo(island),
                      bot::GoAshore(),         bot::ClearTheScreen("clear the screen ashore")};
    road.insert(road.end(), stretch.begin(), stretch.end());
    return MakeRun(std::move(road), folder);
  }
  bool Saved(const bot::BotRun& run, const std::string& milestone) const {
    return std::filesystem::is_regular_file(run.Settings.PictureFolder / (milestone + ".png"));
  }
  static bool Told(const std::string& all, const std::string& line) { return all.find(line) != std::string::npos; }
};

using BotPetsTest = BotStretchTest;
using BotDeathTest = BotStretchTest;

TEST_F(BotPetsTest, TheBotWalksUpToTheIslesWildPetAndTakesItIn) {
  testsupport::ShippedGame game{engine};
  const auto run = RunAshore("Driftwood Isle", {bot::TakeInAWildPet()}, "wild_pet");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  // The isle's wild lion cub, carried off as a pet.
  EXPECT_TRUE(Told(told.str(), "used; the inventory got +1 lion_cub")) << told.str();
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(Saved(*run, "pet_taken_in"));
}

// After the home's crafts and build (its alchemy table repaired and holding the water the potion
// left) and wood bought into the mail, the cub carried home from the isle gets a pen crafted in hand and built on the home grid,
// goes into it from the inventory, is fed at the pen's feeder, grown for coins and sent on guard,
// all from the screens.
TEST_F(BotPetsTest, TheBotBuildsThePenFeedsTheCubAndSendsItOnGuard) {
  testsupport::ShippedGame game{engine};
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
  const auto append = [&road](const bot::BotRoad& stretch) { road.insert(road.end(), stretch.begin(), stretch.end()); };
  const auto trip = [](const std::string& island) {
    return bot::BotRoad{bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), bot::ClearTheMap(), bot::SailTo(island),
                        bot::GoAshore(),         bot::ClearTheScreen("clear the screen ashore on " + island)};
  };
  append(bot::HomeStretch());
  // Wood for the pen bought, left in the mail as the quest's purchase leaves it.
  append({bot::OpenTheShop(), bot::BuyForCoins("Resources", "Wood bundle", "MultiPackWindow"), bot::ClearTheScreen("close the shop")});
  append(trip("Driftwood Isle"));
  append({bot::TakeInAWildPet()});
  append(trip("Home island"));
  append(bot::PetsStretch());
  const auto run = MakeRun(std::move(road), "pets");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_TRUE(Told(told.str(), "crafted: +1 pet_enclosure_lvl_1")) << told.str();
  EXPECT_TRUE(Told(told.str(), "a new pet by ")) << told.str();
  EXPECT_TRUE(Told(told.str(), "the FoodFeeder given by ")) << told.str();
  // The game's state agrees with what the screens showed: one grown pet, on guard, with food and
  // water.
  GameCore* core = GameCore::Instance(engine.world);
  ASSERT_NE(core, nullptr);
  const PetsModule& petsModule = *MemberOf<PetsModuleCmd>(core->SharedLogicCommands()).operator->();
  const PetsStoragesController& storages = petsModule.GetPetsStoragesInfoProvider();
  const List<int32_t> guards = storages.GetPetsIdsInStorages({PetStorageType::Guard});
  ASSERT_EQ(guards.size(), 1u);
  EXPECT_EQ(petsModule.GetPetState(guards[0])->Stage, PetStage::Adult);
  EXPECT_GT(petsModule.GetProvisionInfoProvider().GetSupply(PetsProvisionType::Food), 0);
  EXPECT_GT(petsModule.GetProvisionInfoProvider().GetSupply(PetsProvisionType::Water), 0);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"pen_built", "pet_in_pen", "pet_fed", "pets"}) EXPECT_TRUE(Saved(*run, milestone)) << milestone;
}

TEST_F(BotDeathTest, ADeathOnAnIslandEndsHomeAndTheFerrymanBuysBackWhatWasLost) {
  testsupport::ShippedGame game{engine};
  // The isle's cub taken in first: the death has something to take.
  bot::BotRoad road{bot::TakeInAWildPet()};
  const bot::BotRoad death = bot::DeathStretch();
  road.insert(road.end(), death.begin(), death.end());
  const auto run = RunAshore("Driftwood Isle", road, "death");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  ASSERT_FALSE(run->Report.StepsDone.empty());
  EXPECT_EQ(run->Report.StepsDone.back(), "buy back from the ferryman");
  EXPECT_TRUE(Told(told.str(), "the death pop-up shows")) << told.str();
  // The window showed the cub the death took, bought back free the first time, and closed.
  EXPECT_TRUE(Told(told.str(), "the ferryman's window: bought back by FreeButton")) << told.str();
  EXPECT_TRUE(Told(told.str(), "the ferryman's window closed after the buy-back")) << told.str();
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"death", "buy_back"}) EXPECT_TRUE(Saved(*run, milestone)) << milestone;
}

// A bite that knocks the player back may push it over the island's edge zone, which takes it to
// the map a second later: the bot, finding the map in front mid-death, goes ashore again and is
// killed there all the same.
TEST_F(BotDeathTest, APlayerPushedOverTheIslandsEdgeAmongTheMobsGoesAshoreAgainAndDiesThere) {
  testsupport::ShippedGame game{engine};
  bot::BotRoad road{bot::TakeInAWildPet()};
  bot::BotRoad death = bot::DeathStretch();
  ASSERT_EQ(death.front().Name, "let the mobs kill the player");
  // Once the player stands among the mobs, the knock-back the test plays puts it on the zone.
  auto pushed = std::make_shared<bool>(false);
  death.front().Act = [act = death.front().Act, pushed](bot::BotContext& c) {
    engine::GameObject* player = c.World().FindWithTag("Player");
    engine::GameObject* edge = c.World().Find("ZoneLeave");
    if (!*pushed && c.Phase() == 1 && player != nullptr && edge != nullptr) {
      const engine::Vector3 at = player->GetTransform().Position();
      player->GetTransform().SetPosition({at.x, at.y, edge->GetTransform().Position().z});
      *pushed = true;
    }
    return act(c);
  };
  road.insert(road.end(), death.begin(), death.end());
  const auto run = RunAshore("Driftwood Isle", road, "death_pushed");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_TRUE(*pushed);
  EXPECT_TRUE(Told(told.str(), "pushed off the island onto the map: ashore again")) << told.str();
  EXPECT_TRUE(Told(told.str(), "the death pop-up shows")) << told.str();
  EXPECT_EQ(run->Report.StepsDone.back(), "buy back from the ferryman");
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
