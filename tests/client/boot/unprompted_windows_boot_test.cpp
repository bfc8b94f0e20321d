// The prompts that come by themselves, in the game as it ships (its own content and start-up
// chain take the player home): a new player leaving an island at the exit a daily-reward trigger
// names gets the reward calendar once the window covering the play screen closes, and only one;
// the online-time clock stores the time in the logic before it announces each reached reward;
// a redirect item's use opens the window its definition names. Both cores agree throughout and
// nothing is logged.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/client_singletons.h"
#include "client/core/game_core.h"
#include "client/play/rate_us_pop_up.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/quests/daily_reward_view.h"
#include "client/ui/quests/quest_buttons.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/window_keys.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/progression/rate_us_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// A player who has finished the tutorial: its controller no longer works.
struct TutorialOver final : ui::ITutorialController {
  void CheckSelectedItem(const GameItemDef*) override {}
  void PlayerMoved() override {}
  void PlayerAttacked() override {}
};

class UnpromptedWindowsBootTest : public engine::test::EngineTest {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnUnlocked(const RewardForOnlineUnlockedByTimeEvent&) {
    // What the logic holds when the badges hear of the reward.
    storedAtAnnouncement.push_back(MemberOf<RewardForOnlineModuleCmd>(*game.cmd)->GetOnlineTime());
  }
  void OnAnswer(const RateUsEvent& e) { answers.push_back(e.Action + " " + std::to_string(e.Value)); }

 protected:
  bool CalendarShows() { return ui::UiWindowsManager::Instance(world).IsActive<ui::DailyRewardView>(); }
  void Picture(const std::string& name) {
    const std::filesystem::path folder = testsupport::BuildDir() / "ui_pictures";
    std::filesystem::create_directories(folder);
    engine::ui::SaveUiPicture(world, folder / (name + ".png"));
  }
  testsupport::ShippedGame game{engine};
  std::vector<float> storedAtAnnouncement;
  std::vector<std::string> answers;
  Lifetime lifetime_;
};

TEST_F(UnpromptedWindowsBootTest, ANewPlayerLeavingAnIslandGetsTheCalendarOnceTheCoveringWindowCloses) {
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  ui::TutorialController::Set(world, std::make_shared<TutorialOver>());
  auto& controller = client::DailyRewardController::Instance(world);
  ASSERT_TRUE(controller.IsListening()) << "first circle, no reward taken, first session";
  EXPECT_FALSE(CalendarShows()) << "the first-show delay keeps the regular show back";
  EXPECT_FALSE(controller.ShowRegular());

  // The bundled trigger names the second exit from this island; the first was counted before.
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::ExitLocation, Nullable<std::string>("driftwood_isle"), 1);
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kRewardForOnlineUI, "the test's covering window"), nullptr);
  MemberOf<LocationsGeneratorModuleCmd>(*game.cmd).ExitLocation("driftwood_isle");
  StepFrames(6);
  EXPECT_TRUE(controller.IsWaiting());
  EXPECT_FALSE(CalendarShows()) << "a window covers the heads-up display";

  ui::UiWindowsManager::Instance(world).Hide(ui::WindowTypes::Of(world).Find(ui::window_keys::kRewardForOnlineUI));
  StepFrames(3);
  ASSERT_TRUE(CalendarShows());
  EXPECT_FALSE(controller.IsWaiting());
  Picture("daily_reward_at_a_calm_moment");

  // A third exit matches no trigger's count: nothing more waits.
  ui::UiWindowsManager::Instance(world).Hide<ui::DailyRewardView>();
  MemberOf<LocationsGeneratorModuleCmd>(*game.cmd).ExitLocation("driftwood_isle");
  StepFrames(6);
  EXPECT_FALSE(controller.IsWaiting());
  EXPECT_FALSE(CalendarShows());

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  // The island's announcement is a part of the game still to come.
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

// Two triggers in a row, the island's second exit and then the third arrival on the global map,
// while the first still waits behind a covering window: one calendar, once, and none after the
// player has closed it.
TEST_F(UnpromptedWindowsBootTest, TwoTriggersInARowOpenTheCalendarOnlyOnce) {
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  ui::TutorialController::Set(world, std::make_shared<TutorialOver>());
  auto& controller = client::DailyRewardController::Instance(world);
  ASSERT_TRUE(controller.IsListening());
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::ExitLocation, Nullable<std::string>("driftwood_isle"), 1);
  const int32_t entries =
      MemberOf<StatisticModuleCmd>(*game.cmd)->GetStatisticCount(ActionType::EnterGlobalMap, "global map");
  ASSERT_LT(entries, 2);
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::EnterGlobalMap, Nullable<std::string>("global map"),
                                                        2 - entries);
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kRewardForOnlineUI, "the test's covering window"), nullptr);

  MemberOf<LocationsGeneratorModuleCmd>(*game.cmd).ExitLocation("driftwood_isle");
  StepFrames(3);
  ASSERT_TRUE(controller.IsWaiting());
  MemberOf<LocationsGeneratorModuleCmd>(*game.cmd).EnterGlobalMap();
  ASSERT_EQ(MemberOf<StatisticModuleCmd>(*game.cmd)->GetStatisticCount(ActionType::EnterGlobalMap, "global map"), 3)
      << "the bundled arrival trigger's count";
  StepFrames(3);
  EXPECT_TRUE(controller.IsWaiting());
  EXPECT_FALSE(CalendarShows());

  ui::UiWindowsManager::Instance(world).Hide(ui::WindowTypes::Of(world).Find(ui::window_keys::kRewardForOnlineUI));
  StepFrames(3);
  ASSERT_TRUE(CalendarShows());
  EXPECT_FALSE(controller.IsWaiting());
  ui::UiWindowsManager::Instance(world).Hide<ui::DailyRewardView>();
  StepFrames(10);
  EXPECT_FALSE(CalendarShows()) << "a second waiting routine opened the calendar again";
  EXPECT_FALSE(controller.IsWaiting());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  TakeErrors();  // the island's announcement, a part of the game still to come
}

// In the player's second session the first-show delay is over: the island's second exit, which
// the bundled trigger names, opens nothing and ends the listening for good; the regular opening
// that the start-up series asks for now shows the calendar.
TEST_F(UnpromptedWindowsBootTest, InTheSecondSessionOnlyTheRegularOpeningShowsTheCalendar) {
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  ui::TutorialController::Set(world, std::make_shared<TutorialOver>());
  auto& controller = client::DailyRewardController::Instance(world);
  ASSERT_TRUE(controller.IsListening());
  EXPECT_FALSE(controller.ShowRegular()) << "the first session's delay";
  ASSERT_EQ(MemberOf<StatisticModuleCmd>(*game.cmd)->GetStatisticCount(ActionType::SessionCount, "sessions"), 1);
  MemberOf<SessionStartSystemModuleCmd>(*game.cmd).RegisterSessionStart();
  ASSERT_EQ(MemberOf<StatisticModuleCmd>(*game.cmd)->GetStatisticCount(ActionType::SessionCount, "sessions"), 2);
  StepFrames(3);
  ui::UiWindowsManager::Instance(world).Hide<ui::DailyRewardView>();
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::ExitLocation, Nullable<std::string>("driftwood_isle"), 1);

  MemberOf<LocationsGeneratorModuleCmd>(*game.cmd).ExitLocation("driftwood_isle");
  StepFrames(6);
  EXPECT_FALSE(controller.IsWaiting());
  EXPECT_FALSE(controller.IsListening()) << "the first trigger after the delay ends the listening";
  EXPECT_FALSE(CalendarShows());
  EXPECT_TRUE(controller.ShowRegular());
  StepFrames(2);
  EXPECT_TRUE(CalendarShows());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  TakeErrors();  // the island's announcement, a part of the game still to come
}

// The bundled period's rewards are reached at 300 s and 1800 s of online time.
TEST_F(UnpromptedWindowsBootTest, TheOnlineTimeIsStoredBeforeEachReachedRewardIsAnnounced) {
  ASSERT_TRUE(game.BootToHome());
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&UnpromptedWindowsBootTest::OnUnlocked>(this));
  auto& clock = client::RewardForOnlineTimeManager::Instance(world);
  EXPECT_EQ(clock.LastThreshold(), 0.0f);

  clock.SetInGameTime(299.9f);
  ASSERT_TRUE(RunUntil([&] { return !storedAtAnnouncement.empty(); }, 120));
  EXPECT_GE(storedAtAnnouncement[0], 300.0f);
  EXPECT_EQ(storedAtAnnouncement[0], clock.InGameTime());
  EXPECT_EQ(clock.LastThreshold(), 300.0f);

  clock.SetInGameTime(1799.9f);
  StepFrames(1);
  EXPECT_EQ(storedAtAnnouncement.size(), 1u) << "the 300 s rewards are not announced again";
  ASSERT_TRUE(RunUntil([&] { return storedAtAnnouncement.size() == 2; }, 120));
  EXPECT_GE(storedAtAnnouncement[1], 1800.0f);
  EXPECT_EQ(clock.LastThreshold(), 1800.0f);
  StepFrames(30);
  EXPECT_EQ(storedAtAnnouncement.size(), 2u);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// A reward for time online falling due lights the HUD's "!" and the quest window's Online tab by
// the keeper's announcement alone: each badge is put out by hand before, and nothing else happens
// meanwhile that would redraw it.
TEST_F(UnpromptedWindowsBootTest, AnOnlineRewardFallingDueLightsTheHudsBadgeAndTheOnlineTab) {
  ASSERT_TRUE(game.BootToHome());
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&UnpromptedWindowsBootTest::OnUnlocked>(this));
  auto& clock = client::RewardForOnlineTimeManager::Instance(world);
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  ui::QuestBtnCounterUnit* badge = hud->GetComponentInChildren<ui::QuestBtnCounterUnit>(true);
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(badge->IsActiveAndEnabled());
  badge->_counterUnit->SetActive(false);
  clock.SetInGameTime(299.9f);
  ASSERT_TRUE(RunUntil([&] { return !storedAtAnnouncement.empty(); }, 120));
  EXPECT_TRUE(badge->_counterUnit->GetGameObject().ActiveSelf()) << "the HUD's quest button calls";

  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kQuestUI, "the HUD's quest button"), nullptr);
  StepFrames(2);
  ui::QuestUI* quests = windows.Get<ui::QuestUI>();
  ASSERT_NE(quests, nullptr);
  ui::QuestGroupToggle* online = nullptr;
  for (const auto& tab : quests->_toggles->Toggles()) {
    if (tab && tab->QuestType() == QuestType::RewardForOnline) online = tab.Get();
  }
  ASSERT_NE(online, nullptr);
  ASSERT_TRUE(online->IsActiveAndEnabled());
  ASSERT_NE(quests->ShownQuestType(), QuestType::RewardForOnline);
  online->_counterUnit->SetActive(false);
  clock.SetInGameTime(1799.9f);
  ASSERT_TRUE(RunUntil([&] { return storedAtAnnouncement.size() == 2; }, 120));
  EXPECT_TRUE(online->_counterUnit->GetGameObject().ActiveSelf()) << "the Online tab calls";
  EXPECT_EQ(game.disagreements, 0);
  TakeErrors();  // the tabs' windows that other parts build
}

TEST_F(UnpromptedWindowsBootTest, ARedirectItemOpensTheWindowItsDefinitionNames) {
  ASSERT_TRUE(game.BootToHome());
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "calendar_ticket", 1, 0, 1.0f);
  const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(*game.cmd)->GetIndexOf("calendar_ticket");
  ASSERT_GE(slot, 0);
  ASSERT_FALSE(CalendarShows());
  ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(*game.cmd).UseItem(0, slot));
  StepFrames(2);
  EXPECT_TRUE(CalendarShows());

  // Only a registered window of exactly that full class name opens.
  ui::UiWindowsManager::Instance(world).Hide<ui::DailyRewardView>();
  for (const char* name : {"cairn::DailyRewardView", "DailyRewardView", "cairn::ui::NoSuchView", ""}) {
    EXPECT_FALSE(client::RedirectController::RedirectToWindow(world, name, "")) << name;
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Cant find type " + std::string(name)});
  }
  EXPECT_FALSE(CalendarShows());

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The shipped installers register the rate-us question; its answers are the module's commands.
TEST_F(UnpromptedWindowsBootTest, TheRateUsQuestionOfTheShippedGameSendsItsAnswer) {
  ASSERT_TRUE(game.BootToHome());
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&UnpromptedWindowsBootTest::OnAnswer>(this));
  auto* popUp = ui::WindowByKey<ui::RateUsPopUp>(world, ui::window_keys::kRateUsPopUp, "the test");
  ASSERT_NE(popUp, nullptr);
  popUp->ShowWithDefault();
  StepFrames(40);
  ASSERT_TRUE(ui::UiWindowsManager::Instance(world).IsActive<ui::RateUsPopUp>());
  popUp->_stars[4]->OnClick().OnClick().Invoke();
  popUp->_rateBtn->OnClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(answers, std::vector<std::string>{"rate 5"});
  popUp = nullptr;

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
