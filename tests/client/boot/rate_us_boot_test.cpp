// The rate-us question in the game as it ships (its own content and start-up chain take the
// player home): the crab kill a bundled trigger names asks, once the window covering the play
// screen closes, in a second session; a second trigger while it waits asks no second time; five
// stars mail the reward and, after the reward's seconds, open the store page (the host records
// it); two stars open the write-to-developers pop-up; the requirements read the running game
// (sessions, deaths, the distance to live hostile mobs in whole metres).
// Both cores agree throughout and nothing is logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/boot/client_singletons.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/play/rate_us_pop_up.h"
#include "client/play/rate_us_requirements.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/cheats/cheats_manager.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/mobs/island_mob.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

class RateUsBootTest : public engine::test::EngineTest {
 protected:
  // The shows the rate-us module counted.
  int Shows() {
    // A read: the state is only looked at.
    auto* module = const_cast<RateUsModule*>(MemberOf<RateUsModuleCmd>(*game.cmd).operator->());
    return static_cast<const RateUsModuleState&>(module->ModuleState()).ShownCount;
  }
  bool Asking() { return ui::UiWindowsManager::Instance(world).IsActive<ui::RateUsPopUp>(); }
  bool Writing() {
    const ui::WindowType developers = ui::WindowTypes::Of(world).Find(ui::window_keys::kWriteDevelopersPopUp);
    return developers.IsWindow() && ui::UiWindowsManager::Instance(world).IsActive(developers);
  }
  int Stones() { return MemberOf<MailStorageModuleCmd>(*game.cmd)->Count(GameItemHashName(std::string("stone"))); }
  void Boot() {
    ASSERT_TRUE(game.BootToHome());
  }
  void Rate(int stars) {
    ui::RateUsPopUp* popUp = client::RateUsController::Instance(world).PopUp();
    ASSERT_NE(popUp, nullptr);
    popUp->_stars[static_cast<size_t>(stars - 1)]->OnClick().OnClick().Invoke();
    popUp->_rateBtn->OnClick().Invoke();
  }
  IslandMob* Crab() {
    for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) {
      if (mob->GetConfigId() == "crab" && !mob->IsDead()) return mob;
    }
    return nullptr;
  }
  void Picture(const std::string& name) {
    const std::filesystem::path folder = testsupport::BuildDir() / "ui_pictures";
    std::filesystem::create_directories(folder);
    engine::ui::SaveUiPicture(world, folder / (name + ".png"));
  }
  testsupport::ShippedGame game{engine};
};

TEST_F(RateUsBootTest, TheCrabKillATriggerNamesAsksAtTheCalmMomentAndFiveStarsMailTheRewardThenOpenTheStorePage) {
  Boot();
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  ASSERT_TRUE(client::RateUsController::Instance(world).IsSetUp());
  auto& controller = client::RateUsController::Instance(world);
  auto& statistics = MemberOf<StatisticModuleCmd>(*game.cmd);
  // The bundled trigger names the third crab killed; the first two were before. The player is in
  // a second session, as the bundled requirement asks.
  statistics.StoreStatitic(ActionType::Kill, Nullable<std::string>("crab"), 2);
  statistics.StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kRewardForOnlineUI, "the test's covering window"), nullptr);

  IslandMob* crab = Crab();
  ASSERT_NE(crab, nullptr);
  const EnemyConfig* config = GameCore::Instance(world)->GetDefinitions()->Get<EnemyConfig>("crab");
  ASSERT_NE(config, nullptr);
  BotController* body = crab->GetComponent<BotController>();
  ASSERT_NE(body, nullptr);
  cairn::Damage blow;
  blow.PhysicalDamage = body->MaxHealth() * 10.0f;
  body->Damage(blow, &game.Player()->GetTransform());
  StepFrames(4);
  ASSERT_TRUE(crab->IsDead());
  EXPECT_TRUE(controller.IsWaiting()) << "only the window in front holds it back";
  EXPECT_FALSE(Asking());
  // The same trigger again while the wait runs: it starts no second one.
  GameCore::Instance(world)->GameEvents().PushEvent(OnMobDeathRegistrationEvent{"", ItemType::None, config});
  StepFrames(4);
  EXPECT_TRUE(controller.IsWaiting());

  ui::UiWindowsManager::Instance(world).Hide(ui::WindowTypes::Of(world).Find(ui::window_keys::kRewardForOnlineUI));
  StepFrames(40);
  ASSERT_TRUE(Asking());
  EXPECT_FALSE(controller.IsWaiting());
  EXPECT_EQ(Shows(), 1) << "two triggers, one question";
  Picture("rate_us_at_a_calm_moment");

  const int stonesBefore = Stones();
  Rate(5);
  StepFrames(3);
  EXPECT_EQ(Stones(), stonesBefore + 5) << "the bundled reward, mailed before the review";
  ASSERT_TRUE(controller.ReviewIn().has_value());
  EXPECT_TRUE(Asking()) << "the reward view counts down first";
  EXPECT_TRUE(host.OpenedUrls.empty());
  Picture("rate_us_reward_at_a_calm_moment");

  RunFor(5.5f);
  ASSERT_EQ(host.OpenedUrls.size(), 1u) << "the desktop has no review sheet";
  EXPECT_EQ(host.OpenedUrls[0], kStorePage + app.Identifier());
  StepFrames(60);
  EXPECT_FALSE(Asking());
  EXPECT_FALSE(Writing());

  // Rated well: the game never asks again.
  GameCore::Instance(world)->GameEvents().PushEvent(OnMobDeathRegistrationEvent{"", ItemType::None, config});
  StepFrames(40);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(Stones(), stonesBefore + 5) << "the reward came once";

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

TEST_F(RateUsBootTest, TwoStarsOpenTheDevelopersPopUpWithoutAReward) {
  Boot();
  const ui::RateUsPromptHook& hook = ui::RateUsPromptHook::Of(world);
  ASSERT_TRUE(hook.ForceShow) << "the cheat panel's button reaches the prompt";
  hook.ForceShow();
  StepFrames(40);
  ASSERT_TRUE(Asking());
  const int stonesBefore = Stones();
  Rate(2);
  StepFrames(60);
  EXPECT_FALSE(Asking());
  EXPECT_TRUE(Writing());
  EXPECT_EQ(Stones(), stonesBefore);
  EXPECT_FALSE(client::RateUsController::Instance(world).ReviewIn().has_value());
  RunFor(6.0f);
  EXPECT_TRUE(host.OpenedUrls.empty());

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(RateUsBootTest, AKillAsksOnlyAtTheCountItsTriggerNamesAndInASecondSession) {
  Boot();
  auto& controller = client::RateUsController::Instance(world);
  auto& statistics = MemberOf<StatisticModuleCmd>(*game.cmd);
  const EnemyConfig* crab = GameCore::Instance(world)->GetDefinitions()->Get<EnemyConfig>("crab");
  ASSERT_NE(crab, nullptr);
  // The kill's registration as the logic tells it, with the crab count the statistics hold.
  const auto killed = [&] {
    GameCore::Instance(world)->GameEvents().PushEvent(OnMobDeathRegistrationEvent{"", ItemType::None, crab});
    StepFrames(40);
  };
  struct Step {
    int killsBefore;  // crabs counted
    int sessions;
    bool asks;
  };
  // The bundled trigger names the third crab; the bundled requirement a second session.
  const Step steps[] = {{0, 1, false}, {2, 2, false}, {3, 1, false}, {3, 2, true}};
  int kills = 0, sessions = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.killsBefore) + " crabs, session " + std::to_string(step.sessions));
    statistics.StoreStatitic(ActionType::Kill, Nullable<std::string>("crab"), step.killsBefore - kills);
    statistics.StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), step.sessions - sessions);
    kills = step.killsBefore;
    sessions = step.sessions;
    killed();
    EXPECT_EQ(Asking(), step.asks);
    EXPECT_FALSE(controller.IsWaiting()) << "nothing in front: nothing to wait for";
  }
  EXPECT_EQ(Shows(), 1);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The bundled trigger names the fifth exit from the driftwood isle: the question comes on the
// global map, over its screen, once the islands' announcements are closed.
TEST_F(RateUsBootTest, TheFifthExitFromTheIsleAsksOnTheGlobalMap) {
  Boot();
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  auto& statistics = MemberOf<StatisticModuleCmd>(*game.cmd);
  statistics.StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  statistics.StoreStatitic(ActionType::ExitLocation, Nullable<std::string>("driftwood_isle"), 4);
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] { return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && SceneNames::Of(world).IsOnGameScene(); },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  EXPECT_EQ(statistics->GetStatisticCount(ActionType::ExitLocation, std::string_view("driftwood_isle")), 5);
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  StepFrames(40);
  EXPECT_TRUE(Asking());
  EXPECT_EQ(Shows(), 1);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

// The bundled online rewards come at 300 s (one of two) and 1800 s; a later answer lets the
// question come again a day after, and the period renews each day.
TEST_F(RateUsBootTest, TheOnlineRewardsAskOnceAllAreTakenAndAgainOnceTheRenewedPeriodsAreAllTaken) {
  game.timer = testsupport::WorldWallClockTimer(world);
  Boot();
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  auto& online = MemberOf<RewardForOnlineModuleCmd>(*game.cmd);
  online.TryTakeRewards(300.0f);
  StepFrames(40);
  EXPECT_FALSE(Asking()) << "one reward is still to come";
  online.TryTakeRewards(1800.0f);
  StepFrames(40);
  ASSERT_TRUE(Asking());
  EXPECT_EQ(Shows(), 1);
  ui::RateUsPopUp* popUp = client::RateUsController::Instance(world).PopUp();
  ASSERT_NE(popUp, nullptr);
  popUp->_remindLaterBtn->OnClick().Invoke();
  StepFrames(60);
  ASSERT_FALSE(Asking());

  wallClock.Advance(std::chrono::hours(49));
  ASSERT_TRUE(RunUntil([&] { return !online->HadTakenAll(); }, 400)) << "the period renews";
  online.TryTakeRewards(300.0f);
  StepFrames(40);
  EXPECT_FALSE(Asking()) << "the renewed period's second reward is still to come";
  EXPECT_EQ(Shows(), 1);
  online.TryTakeRewards(1800.0f);
  StepFrames(40);
  EXPECT_TRUE(Asking());
  EXPECT_EQ(Shows(), 2);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The bundled requirements against the player at home, with the counts set as the table says.
TEST_F(RateUsBootTest, TheRequirementsReadTheRunningGame) {
  Boot();
  const rate_us::RequirementsVerifier verifier(world);
  auto& statistics = MemberOf<StatisticModuleCmd>(*game.cmd);
  const auto requirement = [](RateUsRequirementType type, int32_t counter, CompareType compare) {
    RateUsRequirement r;
    r.RequirementType = type;
    r.CompareCounter = counter;
    r.CompareType = compare;
    return r;
  };
  const RateUsRequirement moreThanOneSession = requirement(RateUsRequirementType::Sessions, 1, CompareType::Greater);
  const RateUsRequirement longAfterDeath = requirement(RateUsRequirementType::DeathTime, 600000, CompareType::GreaterEqual);
  const RateUsRequirement levelTwo = requirement(RateUsRequirementType::Level, 2, CompareType::GreaterEqual);

  EXPECT_EQ(MemberOf<StatisticModuleCmd>(*game.cmd)->GetStatisticCount(ActionType::SessionCount, std::string_view("sessions")), 1);
  EXPECT_FALSE(verifier.Holds(moreThanOneSession)) << "the first session";
  EXPECT_TRUE(verifier.Holds(longAfterDeath)) << "a player who never died";
  EXPECT_FALSE(verifier.Holds(levelTwo));
  std::vector<rate_us::Reason> failed;
  EXPECT_FALSE(verifier.VerifyRequirements(failed));
  EXPECT_EQ(failed, std::vector<rate_us::Reason>{rate_us::Reason::Configurable}) << "the bundled sessions' one";

  statistics.StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  EXPECT_TRUE(verifier.Holds(moreThanOneSession));
  host.Reachability = engine::NetworkReachability::NotReachable;
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kRewardForOnlineUI, "the test's covering window"), nullptr);
  StepFrames(2);
  EXPECT_FALSE(verifier.VerifyRequirements(failed));
  EXPECT_EQ(failed, (std::vector<rate_us::Reason>{rate_us::Reason::Connection, rate_us::Reason::Windows}))
      << "all four checks run";

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The bundled crabs of the driftwood isle are hostile. A distance is cut to whole metres before it
// is compared, and a dead mob never fails the requirement.
TEST_F(RateUsBootTest, EnemiesFarEnoughCountWholeMetresToLiveHostileMobsOnly) {
  Boot();
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  std::vector<IslandMob*> crabs;
  for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) {
    if (mob->GetConfigId() == "crab" && !mob->IsDead()) crabs.push_back(mob);
  }
  ASSERT_FALSE(crabs.empty());
  const auto kill = [&](IslandMob& mob) {
    BotController* body = mob.GetComponent<BotController>();
    ASSERT_NE(body, nullptr);
    cairn::Damage blow;
    blow.PhysicalDamage = body->MaxHealth() * 10.0f;
    body->Damage(blow, &game.Player()->GetTransform());
  };
  for (size_t i = 1; i < crabs.size(); ++i) kill(*crabs[i]);  // one crab is left alive
  StepFrames(2);
  IslandMob& crab = *crabs.front();
  ASSERT_FALSE(crab.IsDead());

  RateUsRequirement far;
  far.RequirementType = RateUsRequirementType::EnemiesDistance;
  far.CompareCounter = 10;
  far.CompareType = CompareType::GreaterEqual;
  const rate_us::RequirementsVerifier verifier(world);
  const engine::Vector3 at = crab.Transform().Position();
  const auto standingOff = [&](float metres) {
    game.Player()->GetTransform().SetPosition(at + engine::Vector3{metres, 0.0f, 0.0f});
    return verifier.Holds(far);
  };
  EXPECT_FALSE(standingOff(9.99f)) << "9.99 m counts as 9";
  EXPECT_TRUE(standingOff(10.5f));
  kill(crab);
  StepFrames(2);
  ASSERT_TRUE(crab.IsDead());
  EXPECT_TRUE(standingOff(9.99f)) << "the dead crab";

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
