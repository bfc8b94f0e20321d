// The diary, the achievements window, the HUD's quest button and the accepted-resources pop-up in
// the game as it ships: the game's own content and start-up chain take the player home; the
// HUD's quest button carries the family's badge; the quest tab bar's keys open the diary (on its
// first chapter, whose quest's rewards are then taken through its button) and the achievements
// (a stage claimed fills its star), both cores agreeing; the trader's pop-up lists its type's
// resources.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/quests/achievements_ui.h"
#include "client/ui/quests/diary_progress.h"
#include "client/ui/quests/diary_ui.h"
#include "client/ui/quests/quest_buttons.h"
#include "client/ui/quests/received_resources_pop_up.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commerce/trader_defs.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class ProgressScreensBootTest : public engine::test::EngineTest {
 protected:
  testsupport::ShippedGame game{engine};
};

TEST_F(ProgressScreensBootTest, TheDiaryAchievementsQuestBadgeAndTraderPopUpWorkInTheShippedGame) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  ui::QuestBtnCounterUnit* badge = hud->GetComponentInChildren<ui::QuestBtnCounterUnit>(true);
  ASSERT_NE(badge, nullptr) << "the HUD's quest button";
  ASSERT_NE(badge->GetComponent<ui::ViewButton>(), nullptr);
  EXPECT_EQ(badge->_counterUnit->GetGameObject().ActiveSelf(), badge->NeedsAttention());

  // The diary by its key, as the quest tab bar opens it.
  ASSERT_TRUE(ui::ShowWindowByKey(world, ui::window_keys::kDiaryUI, "the quest tab bar"));
  StepFrames(2);
  ui::DiaryUI* diary = windows.Get<ui::DiaryUI>();
  ASSERT_NE(diary, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::DiaryUI>());
  ASSERT_NE(diary->ShownChapter(), nullptr);
  EXPECT_EQ(diary->ShownChapter()->Id, "diary_chapter_driftwood");
  ASSERT_FALSE(diary->QuestEntries().empty());
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::Get, Nullable<std::string>("wood"), 10);
  StepFrames(2);
  engine::Button& take = *diary->QuestEntries().front()->_rewards->_takeBtn;
  ASSERT_TRUE(take.Interactable());
  EXPECT_TRUE(badge->NeedsAttention()) << "a diary reward waits";
  take.OnClick().Invoke();
  StepFrames(60);
  const DiaryModule& diaryReads = *MemberOf<DiaryModuleCmd>(*game.cmd).operator->();
  EXPECT_TRUE(diaryReads.GetDiaryElement("diary_driftwood_gather")->CommonRewardsTaken);
  EXPECT_TRUE(diary->QuestEntries().front()->_rewards->_rewardsElements.front()->IsCompleted());
  windows.Hide<ui::DiaryUI>();

  // The achievements by key: a stage reached and claimed fills its star.
  ASSERT_TRUE(ui::ShowWindowByKey(world, ui::window_keys::kAchievementsUI, "the quest tab bar"));
  StepFrames(2);
  ui::AchievementsUI* achievements = windows.Get<ui::AchievementsUI>();
  ASSERT_NE(achievements, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::AchievementsUI>());
  ASSERT_EQ(achievements->Views().size(), 12u) << "the bundled achievements";
  MemberOf<AchievementModuleCmd>(*game.cmd).CompleteCurrent("LevelUp");
  StepFrames(2);
  ui::AchievementElement* levelUp = nullptr;
  for (const auto& row : achievements->Views()) {
    if (row->Shown() != nullptr && row->Shown()->Id == "LevelUp") levelUp = row.Get();
  }
  ASSERT_NE(levelUp, nullptr);
  engine::Button& claim = *levelUp->_rewardElementBlock->_receiveRewardButton;
  ASSERT_TRUE(claim.GetGameObject().ActiveSelf());
  claim.OnClick().Invoke();
  StepFrames(90);
  EXPECT_EQ(levelUp->_stars[2]->GetSprite(), levelUp->_completedStageImage) << "the first of its three stars";
  EXPECT_EQ(achievements->_totalStarsCount->GetText(), "1");
  windows.Hide<ui::AchievementsUI>();

  // The accepted resources of the bundled trader type.
  GameCore* core = GameCore::Instance(world);
  ASSERT_NE(core, nullptr);
  const ResourcesTraderType* trader = core->GetDefinitions()->Get<ResourcesTraderType>("beach_trader");
  ASSERT_NE(trader, nullptr);
  ASSERT_TRUE(ui::ShowWindowByKey(world, ui::ReceivedResourcesViewPopUp::Data{trader}, true, "the trade rules"));
  StepFrames(2);
  auto* popUp = windows.Get<ui::ReceivedResourcesViewPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->Elements().size(), 3u);

  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"DailyQuestUI", "RewardForOnlineUI"}).empty());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
