// The daily windows in the game as it ships: the game's own content and start-up chain take the
// player home; the login-reward calendar opens by its key and takes the day's reward, whose
// calendar ticket, used, opens the calendar again; the quest window's key opens the daily quests (a
// new game's are unseen), whose quest completed by statistics completes from its row and whose
// marathon bar then takes its chest; the quest tab bar's online tab opens the rewards for time
// online, which take both reached rewards with one press. Both cores agree throughout and nothing
// is logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/quests/daily_marathon_bar.h"
#include "client/ui/quests/daily_quest_ui.h"
#include "client/ui/quests/daily_reward_view.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/quests/reward_for_online_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class DailyScreensBootTest : public engine::test::EngineTest {
 protected:
  bool Flag(QuestParameterType type, const std::string& id) {
    return MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestState(type, id);
  }
  testsupport::ShippedGame game{engine};
};

TEST_F(DailyScreensBootTest, TheThreeDailyWindowsOpenAndTakeTheirRewards) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);

  // The login-reward calendar, by its key; a new player's introduction runs first.
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kDailyRewardView, "the test"), nullptr);
  StepFrames(2);
  ui::DailyRewardView& calendar = *windows.Get<ui::DailyRewardView>();
  const auto& rewards = MemberOf<DailyRewardsModuleCmd>(*game.cmd);
  ASSERT_TRUE(rewards->CanGetReward());
  ASSERT_TRUE(RunUntil([&] { return calendar._getRewardButton->Interactable(); }, 600)) << "the introduction ends";
  calendar._getRewardButton->OnClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(rewards->GetLastRewardDay(), 1);
  EXPECT_EQ(calendar.GetRewardElement(2)->CurrentState(), ui::DailyRewardElement::State::Selected);
  calendar._closeButton->OnClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(windows.Get<ui::DailyRewardView>(), nullptr);

  // The first day's reward holds a calendar ticket, sent to the mail; taken from there and used
  // from the pockets, it opens the calendar.
  auto& mail = MemberOf<MailStorageModuleCmd>(*game.cmd);
  int letter = -1;
  for (std::size_t i = 0; i < mail->GetAllItems().size() && letter < 0; ++i) {
    for (const MailItem& item : mail->GetAllItems()[i].Items) {
      if (item.Key == GameItemHashName("calendar_ticket")) letter = static_cast<int>(i);
    }
  }
  ASSERT_GE(letter, 0) << "the first day sent a calendar ticket";
  mail.TakeMailItem(letter);
  StepFrames(2);
  const List<GameItemsStack>& pockets = MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(0);
  int ticket = -1;
  for (std::size_t i = 0; i < pockets.size() && ticket < 0; ++i) {
    if (pockets[i].ItemId().value_or("") == "calendar_ticket") ticket = static_cast<int>(i);
  }
  ASSERT_GE(ticket, 0) << "the ticket taken into the pockets";
  MemberOf<ItemsUsingModuleCmd>(*game.cmd).UseItem(0, ticket);
  StepFrames(2);
  EXPECT_TRUE(windows.IsActive<ui::DailyRewardView>()) << "the ticket's redirect";
  windows.Hide<ui::DailyRewardView>();
  StepFrames(2);

  // The quest window's key opens the daily quests while they are unseen.
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kQuestUI, "the test's view button"));
  StepFrames(2);
  ASSERT_TRUE(windows.IsActive<ui::DailyQuestUI>());
  ui::DailyQuestUI& daily = *windows.Get<ui::DailyQuestUI>();
  EXPECT_TRUE(Flag(QuestParameterType::IsSeen, "daily_stone"));
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::Get, Nullable<std::string>("stone"), 1);
  StepFrames(2);
  ui::DailyQuestElement* stone = nullptr;
  for (const auto& row : daily.Elements()) {
    if (row && row->QuestId() == "daily_stone") stone = row.Get();
  }
  ASSERT_NE(stone, nullptr);
  ASSERT_TRUE(stone->_completeBtn->GetGameObject().ActiveInHierarchy());
  stone->_completeBtn->OnClick().Invoke();
  ASSERT_TRUE(RunUntil([&] { return Flag(QuestParameterType::IsRewardTaken, "daily_stone"); }, 300));
  ui::DailyMarathonProgressBar& bar = *daily._rewardPanel->GetComponentInChildren<ui::DailyMarathonProgressBar>();
  StepFrames(2);
  ASSERT_TRUE(bar._takeRewardBtn->GetGameObject().ActiveInHierarchy());
  bar._takeRewardBtn->OnClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(MemberOf<DailyQuestsModuleCmd>(*game.cmd)->GetLastTakenRewardPoints(), 1u);

  // The tab bar's online tab: the rewards for time online.
  world.Statics().Get<ui::RewardForOnlineTime>().InGameTime = 1800;
  daily._toggles->Toggle(QuestType::RewardForOnline);
  StepFrames(2);
  EXPECT_FALSE(windows.IsActive<ui::DailyQuestUI>());
  ASSERT_TRUE(windows.IsActive<ui::RewardForOnlineUI>());
  ui::RewardForOnlineUI& online = *windows.Get<ui::RewardForOnlineUI>();
  ASSERT_TRUE(online._takeRewardButton->Interactable());
  online._takeRewardButton->OnClick().Invoke();
  StepFrames(2);
  const auto& onlineRewards = MemberOf<RewardForOnlineModuleCmd>(*game.cmd);
  const auto current = onlineRewards->GetCurrentRewards();
  ASSERT_EQ(current.size(), 2u);
  for (const RewardForOnline* reward : current) EXPECT_TRUE(onlineRewards->IsRewardTaken(reward->Id)) << reward->Id;

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
