// The quest tracker and the quest window in the game as it ships: the game's own content and
// start-up chain take the player home, where the HUD's tracker shows the new game's first quest;
// the quest window's key opens the first tab with a badge (the quests', for the unseen trip
// quest), the tracker's title the quests, which list that quest and claim it once it is
// completed, then the trip's, both cores agreeing; the tracker's entry then lets the quest go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/hud/hud_view.h"
#include "client/ui/quests/daily_quest_ui.h"
#include "client/ui/quests/quest_info_panel.h"
#include "client/ui/quests/quest_tracker_panel.h"
#include "client/ui/quests/quest_tracker_quest.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

constexpr const char* kFirstQuest = "quest_gather_wood";
constexpr const char* kTripQuest = "quest_first_trip";

class QuestScreensBootTest : public engine::test::EngineTest {
 protected:
  ui::QuestTrackerQuest* EntryOf(ui::QuestTrackerPanel& panel, const std::string& id) {
    for (const auto& entry : panel._questElements) {
      if (entry->GetQuestInfo() != nullptr && entry->GetQuestInfo()->Config->Id == id) return entry.Get();
    }
    return nullptr;
  }
  bool Flag(QuestParameterType type, const std::string& id) {
    return MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestState(type, id);
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(QuestScreensBootTest, TheHudsTrackerShowsTheFirstQuestAndTheQuestWindowOpensByKeyAndClaimsIt) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  ui::QuestTrackerPanel* panel = hud->GetComponentInChildren<ui::QuestTrackerPanel>(true);
  ASSERT_NE(panel, nullptr) << "the tracker fills the HUD's quest tracker place";
  ASSERT_TRUE(panel->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return EntryOf(*panel, kFirstQuest) != nullptr; }, 120));
  ui::QuestTrackerQuest& entry = *EntryOf(*panel, kFirstQuest);
  ASSERT_TRUE(RunUntil([&] { return !entry.TransitionSequenceIsActive(); }, 600));
  EXPECT_EQ(entry.CurrentState(), ui::QuestTrackerQuest::State::Opened);
  EXPECT_TRUE(Flag(QuestParameterType::IsSeen, kFirstQuest));

  // By its key, as the view buttons and the inventory's tab open it: the first tab with a badge,
  // the quests' own while a new game's trip quest is unseen.
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kQuestUI, "the test's view button"));
  StepFrames(2);
  EXPECT_TRUE(windows.IsActive<ui::QuestUI>());
  EXPECT_FALSE(windows.IsActive<ui::DailyQuestUI>());
  EXPECT_TRUE(TakeErrors().empty());
  // The tracker's title opens the quests' tab.
  ASSERT_NE(panel->_titleButton.Get(), nullptr);
  panel->_titleButton->OnClick().Invoke();
  StepFrames(2);
  ui::QuestUI* window = windows.Get<ui::QuestUI>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::QuestUI>());
  ASSERT_NE(window->CurrentElement(), nullptr);
  EXPECT_EQ(window->CurrentElement()->Model()->Quest->Id, kFirstQuest);

  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::Get, Nullable<std::string>("wood"), 20);
  StepFrames(2);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, kFirstQuest));
  engine::Button& take = *window->_questInfoPanel->_rewardView->_takeRewardBtn;
  ASSERT_TRUE(take.GetGameObject().ActiveInHierarchy());
  take.OnClick().Invoke();
  StepFrames(2);
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, kFirstQuest));
  // The trip's quest stays, selected; the sea crossed, it is claimed too, the last one.
  ASSERT_TRUE(window->GetGameObject().ActiveSelf());
  ASSERT_NE(window->CurrentElement(), nullptr);
  EXPECT_EQ(window->CurrentElement()->Model()->Quest->Id, kTripQuest);
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::Travel, Nullable<std::string>("driftwood_isle"), 1);
  StepFrames(2);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, kTripQuest));
  ASSERT_TRUE(take.GetGameObject().ActiveInHierarchy());
  take.OnClick().Invoke();
  StepFrames(2);
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, kTripQuest));
  EXPECT_FALSE(window->GetGameObject().ActiveSelf()) << "its last quest claimed";
  ASSERT_TRUE(RunUntil([&] { return EntryOf(*panel, kFirstQuest) == nullptr; }, 900));
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
