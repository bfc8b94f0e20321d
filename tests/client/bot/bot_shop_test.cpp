// The bot in the shop, at the daily reward and at the quests of the shipped game: booted as
// `cairn --bot` boots it (the game's content, the real start-up chain, the test's fake clock with
// the logic's clock following the frames), home reached and the screen cleared, then the stretch
// played through taps alone. What the road proves is read as the bot read it: the coins its
// screens showed, the windows it heard, the items it was given; both cores agree throughout.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/boot/headless_game_loop.h"
#include "client/bot/bot_road.h"
#include "engine/engine_log.h"
#include "engine/ui/ui_picture.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/device_prefs.h"
#include "tests/support/client/phone_adverts.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

class BotShopTest : public testsupport::ShippedBotTest {
 protected:
  static bot::BotRoad AtHome(bot::BotRoad stretch) {
    bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
    road.insert(road.end(), stretch.begin(), stretch.end());
    return road;
  }
  bool Told(const std::string& line) const { return told.str().find(line) != std::string::npos; }
};

TEST_F(BotShopTest, TheBotBuysALootBoxForCoinsReadingTheCoinsBeforeAndAfter) {
  testsupport::ShippedGame game{engine};
  const auto run = MakeRun(AtHome(bot::ShopStretch()), "shop");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(AtHome(bot::ShopStretch())));
  // A new game's hundred coins, less the castaway chest's forty.
  EXPECT_TRUE(Told("the coins read 100 before")) << told.str();
  EXPECT_TRUE(Told("the coins read 60 after")) << told.str();
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / "shop.png"));
}

// A daily quest the game gave a new player, read off the daily quests' window, fulfilled with wood
// bought in the shop and taken from the mail, completed there, and the daily marathon's reward it
// reached taken.
TEST_F(BotShopTest, TheBotFulfilsADailyQuestWithWoodFromTheShopCompletesItAndTakesTheMarathonsReward) {
  testsupport::ShippedGame game{engine};
  const auto run = MakeRun(AtHome(bot::QuestStretch()), "quest");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(AtHome(bot::QuestStretch())));
  EXPECT_TRUE(Told("the daily quest \"Gather wood\" reads 0/1")) << told.str();
  EXPECT_TRUE(Told("the mail no longer lists it (CommonModules.MailStorageModule.TakeMailItem)")) << told.str();
  // The bundle's five wood count in full (the count is not capped at the quest's one).
  EXPECT_TRUE(Told("the daily quest \"Gather wood\" reads 5/1; completed")) << told.str();
  EXPECT_TRUE(Told("the marathon's reward stands (CommonModules.DailyQuestsModule.CompleteQuest): taken")) << told.str();
  EXPECT_TRUE(Told("the marathon's reward: CommonModules.DailyQuestsModule.TryTakeRewards")) << told.str();
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / "quest.png"));
}

// The daily reward as a returning player meets it: a device that finished the tutorial, a first
// session that reaches home, then the next session's start offers the day's reward, which the bot
// takes through the window's take button; both runs' cores agree.
TEST(BotDailyRewardTest, TheNextSessionOffersTheDailyRewardAtItsStartAndTheBotTakesIt) {
  const test::TempFolder folder("bot-daily-reward");
  testsupport::TutorialDoneOnThisDevice(folder.Path());
  const AppSettings settings = testsupport::BundledSettingsOn(folder.Path());
  std::ostringstream out;
  std::ostringstream err;
  std::ostringstream told;
  HeadlessOptions options;
  options.Log = std::make_shared<CapturingEngineLog>();
  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen")};
  const HeadlessRunResult first = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(first.ExitCode, 0) << options.Bot->Report.Failure << "\n" << out.str() << err.str();

  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(), bot::TakeTheDailyReward(), bot::ClearTheScreen("clear the screen")};
  options.Bot->Settings.Out = &told;
  options.Bot->Settings.PictureFolder = testsupport::BuildDir() / "bot_pictures" / "daily_reward";
  options.Bot->Settings.SavePicture = [](engine::World& w, const std::filesystem::path& p) { engine::ui::SaveUiPicture(w, p); };
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << options.Bot->Report.Failure << "\n" << told.str() << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(options.Bot->Report.Disagreements, 0);
  // The first day's reward, the command of the window's take button.
  EXPECT_NE(told.str().find("the daily reward offered, the first day reading 1"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("DailyRewardsModule.ApplyRewardForCurrentDay"), std::string::npos) << told.str();
  EXPECT_TRUE(std::filesystem::is_regular_file(options.Bot->Settings.PictureFolder / "daily_reward.png"));
}

// A phone with adverts (the mediation SDK's fake bound, online, a test's advert account): the bot
// waits until the shop's advert entry offers an advert, taps it, the fake plays the rewarded
// advert to its end, the entry then waits for its next one, and the stones it paid are taken
// from the mail.
TEST(BotAdvertTest, OnAPhoneWithAdvertsTheBotWatchesARewardedAdvertForItsReward) {
  engine::test::EngineHarness engine{testsupport::PhoneWithAdverts::Android};
  testsupport::PhoneWithAdverts phone(engine);
  testsupport::ShippedGame game{engine, [&](AppSettings& s) { phone.Configure(s); }};
  ASSERT_TRUE(phone.GiveTheAccount());
  phone.mediation->ScriptShow(sdk::FakeMediationSdk::Kind::Rewarded, {.After = sdk::Latency::Seconds(2)});
  game.whileBooting = [&] { phone.AnswerTheWeb(); };
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home")};
  for (bot::BotStep& step : bot::AdvertStretch()) road.push_back(std::move(step));
  std::ostringstream told;
  const auto run = testsupport::MakeBotRun(road, "advert", told);
  ASSERT_TRUE(testsupport::PlayBot(game, run)) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, testsupport::StepNames(road));
  const auto Told = [&](const std::string& line) { return told.str().find(line) != std::string::npos; };
  EXPECT_TRUE(Told("the entry \"Free stones\" reads Watch: tapped")) << told.str();
  EXPECT_TRUE(Told("the advert watched to its end pays: CommonModules.ShopModule.PurchaseForAds")) << told.str();
  // Its next advert ten minutes on, as the frame it was read on shows it.
  EXPECT_TRUE(std::regex_search(told.str(), std::regex("\"Free stones\" reads (10m 0s|9m 5[0-9]s) until its next advert")))
      << told.str();
  EXPECT_TRUE(Told("the mail holds \"Stone\": claimed")) << told.str();
  EXPECT_TRUE(Told("the mail no longer lists it (CommonModules.MailStorageModule.TakeMailItem)")) << told.str();
  EXPECT_EQ(phone.mediation->CallCount("ShowRewarded"), 1u);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / "advert.png"));
  // The phone lacks the other services' SDKs, which say so; the adverts' own say nothing but
  // that the placements sharing the one rewarded unit find it loading.
  for (const std::string& error : engine.TakeErrors()) {
    EXPECT_TRUE(error.find("Mediation") == std::string::npos && error.find("Ads[") == std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cairn
