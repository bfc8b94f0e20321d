// The quest tracker on the HUD, on a game played locally, through the real event system: a new
// quest slides in from the right by the entry's width and is marked seen; statistics move its
// row; its completion animates into the green look; a tap opens the quest window at it; the claim
// pays (both cores agree) and the entry slides out and frees itself. The pool: trader tasks only,
// completed quests after the first counted in the hidden-quests element, new quests placed one
// after another. A quest handed to a busy entry waits until every transition the entry runs
// first has ended. The tracker row caps its count and holds count and completion while locked.
// Pictures of the tracker.

#include "client/ui/quests/quest_tracker_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/quest_info_panel.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/quests/quest_tracker_quest.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/ui_widgets.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "core/defs/definitions.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using State = QuestTrackerQuest::State;

class QuestTrackerTest : public testsupport::UiTest {
 protected:
  QuestTrackerTest() {
    testsupport::UseEnglishTextsWith(world, "\"quest_tracker_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallHud(world, [](engine::GameObject& root) { AddQuestTracker(root); });
    // The trip's quest a new game also has, made and claimed: the cases start from the first quest.
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::Travel, Nullable<std::string>("driftwood_isle"), 1);
    MemberOf<QuestModuleCmd>(game.Facade()).CollectReward("quest_first_trip", false);
  }
  QuestTrackerPanel& Tracker() {
    HUDView& hud = Windows().Show<HUDView>();
    QuestTrackerPanel* panel = hud.GetComponentInChildren<QuestTrackerPanel>(true);
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  QuestModuleCmd& Quests() { return MemberOf<QuestModuleCmd>(game.Facade()); }
  bool Flag(QuestParameterType type, const std::string& id) { return Quests()->GetQuestState(type, id); }
  void Store(ActionType type, const std::string& id, int count) {
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(type, Nullable<std::string>(id), count);
    Step();
  }
  static QuestTrackerQuest* EntryOf(QuestTrackerPanel& panel, const std::string& id) {
    for (const auto& entry : panel._questElements) {
      if (entry->GetQuestInfo() != nullptr && entry->GetQuestInfo()->Config->Id == id) return entry.Get();
    }
    return nullptr;
  }
  static bool Settled(QuestTrackerPanel& panel) {
    return std::none_of(panel._questElements.begin(), panel._questElements.end(),
                        [](const auto& entry) { return entry->TransitionSequenceIsActive(); });
  }
  // Frames until every entry rests and the hand-out at the frame's end has run.
  void Settle(QuestTrackerPanel& panel) {
    ASSERT_TRUE(RunUntil([&] { return Settled(panel); }, 900));
    StepFrames(3);
    ASSERT_TRUE(RunUntil([&] { return Settled(panel); }, 900));
  }
  static std::vector<std::string> Shown(QuestTrackerPanel& panel) {
    std::vector<std::string> ids;
    for (const auto& entry : panel._questElements) {
      if (entry->GetGameObject().ActiveSelf() && entry->GetQuestInfo() != nullptr) ids.push_back(entry->GetQuestInfo()->Config->Id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(QuestTrackerTest, ANewQuestSlidesInIsSeenFollowsItsRowCompletesAndIsClaimedFromTheWindowThenSlidesOut) {
  ASSERT_TRUE(Flag(QuestParameterType::IsTaken, "quest_gather_wood")) << "a new game's first quest";
  ASSERT_FALSE(Flag(QuestParameterType::IsSeen, "quest_gather_wood"));
  QuestTrackerPanel& panel = Tracker();
  ASSERT_TRUE(RunUntil([&] { return EntryOf(panel, "quest_gather_wood") != nullptr; }, 10));
  QuestTrackerQuest& entry = *EntryOf(panel, "quest_gather_wood");
  const float width = entry._elements.Width();
  ASSERT_GT(width, 0.0f);
  // The slide-in: from the right by exactly the entry's width, the blue look on until it settles.
  EXPECT_NEAR(entry._elements.X(), width, 1.0f);
  EXPECT_TRUE(entry._elements._newElements->ActiveSelf());
  float lastX = entry._elements.X();
  bool moved = false;
  while (entry.TransitionSequenceIsActive()) {
    Step();
    ASSERT_LE(entry._elements.X(), lastX + 0.01f) << "it only moves left";
    moved = moved || entry._elements.X() < lastX;
    lastX = entry._elements.X();
    if (entry._elements.X() > 0.5f) {
      EXPECT_NEAR(entry._elements._blueBG->GetColor().a, 1.0f, 1e-3f) << "the blue fades only after the slide";
    }
  }
  EXPECT_TRUE(moved);
  EXPECT_NEAR(entry._elements.X(), 0.0f, 1e-3f);
  EXPECT_EQ(entry.CurrentState(), State::Opened);
  EXPECT_NEAR(entry._elements._blueBG->GetColor().a, 0.0f, 1e-3f);
  EXPECT_TRUE(Flag(QuestParameterType::IsSeen, "quest_gather_wood")) << "opened, the entry marks it seen";
  StepFrames(2);
  EXPECT_FALSE(panel._counterUnit->GetGameObject().ActiveSelf()) << "no unseen quest left";

  // Statistics move the row.
  QuestTrackerConditionElement& row = *entry._elements.ConditionElements.front();
  EXPECT_EQ(row.CounterHave(), 0);
  Store(ActionType::Get, "wood", 7);
  EXPECT_EQ(row.CounterHave(), 7);
  EXPECT_NE(row._progressLabel->GetText().find(">7<"), std::string::npos) << row._progressLabel->GetText();
  EXPECT_NE(row._progressLabel->GetText().find(">20<"), std::string::npos) << row._progressLabel->GetText();

  // Completed while shown: the row finishes, the green look fades in, then the entry rests.
  Store(ActionType::Get, "wood", 13);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "quest_gather_wood"));
  EXPECT_TRUE(entry.TransitionSequenceIsActive());
  EXPECT_LT(entry._elements._greenBG->GetColor().a, 0.99f);
  ASSERT_TRUE(RunUntil([&] { return !entry.TransitionSequenceIsActive(); }, 600));
  EXPECT_EQ(entry.CurrentState(), State::Completed);
  EXPECT_NEAR(entry._elements._greenBG->GetColor().a, 1.0f, 1e-3f);
  EXPECT_TRUE(entry._elements._completedElements->ActiveSelf());
  SavePicture("quest_tracker_completed");

  // A tap on the entry opens the quest window at its quest; the claim there pays.
  TapOn(*entry.GetGameObject().GetComponent<engine::RectTransform>());
  StepFrames(2);
  QuestUI* window = Windows().Get<QuestUI>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Windows().IsActive<QuestUI>());
  ASSERT_NE(window->CurrentElement(), nullptr);
  EXPECT_EQ(window->CurrentElement()->Model()->Quest->Id, "quest_gather_wood");
  engine::Button& take = *window->_questInfoPanel->_rewardView->_takeRewardBtn;
  TapOn(*take.GetGameObject().GetComponent<engine::RectTransform>());
  Step();
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, "quest_gather_wood"));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());

  // The entry keeps the quest while it waits and slides out, then lets it go.
  int resets = 0;
  entry.OnReset().Add([&] { ++resets; });
  EXPECT_EQ(entry.GetQuestInfo()->Config->Id, "quest_gather_wood");
  EXPECT_TRUE(entry.TransitionSequenceIsActive());
  RunFor(entry._beforeHidingDelayDuration * 0.9f);
  EXPECT_NEAR(entry._elements.X(), 0.0f, 1e-3f) << "still waiting before the slide-out";
  ASSERT_TRUE(RunUntil([&] { return resets > 0; }, 600));
  EXPECT_NEAR(entry._elements.X(), width, 1.0f);
  EXPECT_TRUE(entry.IsAvailable());
  StepFrames(3);
  EXPECT_EQ(EntryOf(panel, "quest_gather_wood"), nullptr);
}

// A quest handed to an entry in the middle of its slide-in waits: the entry first finishes the
// slide and then the completion its own quest reached meanwhile, a second transition the first
// one's end starts, and only then takes the new quest.
TEST_F(QuestTrackerTest, AQuestHandedToABusyEntryWaitsForEveryTransitionItsStateMachineRunsFirst) {
  QuestTrackerPanel& panel = Tracker();
  ASSERT_TRUE(RunUntil([&] { return EntryOf(panel, "quest_gather_wood") != nullptr; }, 10));
  QuestTrackerQuest& entry = *EntryOf(panel, "quest_gather_wood");
  ASSERT_TRUE(entry.TransitionInProcess()) << "sliding in";
  const QuestConfig* story = testsupport::BundledGameDefinitions()->Get<QuestConfig>(std::string_view("Quest_Story_2"));
  ASSERT_NE(story, nullptr);
  entry.Setup(std::make_shared<QuestInfo>(*story, world));
  Store(ActionType::Get, "wood", 20);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "quest_gather_wood"));

  // Opened while the sequence still runs: the slide has ended and the completion is running.
  bool completing = false;
  auto holds = [&](const char* id) { return entry.GetQuestInfo() != nullptr && entry.GetQuestInfo()->Config->Id == id; };
  for (int frame = 0; frame < 900 && holds("quest_gather_wood"); ++frame) {
    if (!entry.TransitionInProcess()) {
      ADD_FAILURE() << "the old quest rests and the new one is still not taken";
      break;
    }
    completing = completing || entry.CurrentState() == State::Opened;
    Step();
  }
  EXPECT_TRUE(completing) << "the old quest's completion ran before the hand-over";
  EXPECT_TRUE(holds("Quest_Story_2")) << "the pending quest was not dropped";
  EXPECT_FALSE(entry.IsAvailable());
}

TEST_F(QuestTrackerTest, NewQuestsComeOneByOneTheCompletedAfterTheFirstAndTheOverflowAreCounted) {
  QuestTrackerPanel& panel = Tracker();
  Settle(panel);
  Quests().TakeQuest("trader_talk");
  Quests().TakeQuest("trader_travel_home");
  Quests().TakeQuest("task_trader_crab_claws");
  Step();
  // One new quest slides in at a time; the others wait for its chain.
  int sliding = 0;
  for (const auto& entry : panel._questElements) sliding += entry->TransitionSequenceIsActive() ? 1 : 0;
  EXPECT_EQ(sliding, 1);
  Settle(panel);
  // Four quests in the pool (the first quest, two of the trader's, the trader's task), three
  // entries: the trader's quests come first, and one quest is counted.
  EXPECT_EQ(panel.ActiveQuests().size(), 4u);
  EXPECT_TRUE(panel.ActiveQuests().front()->Config->IsQuestTraderQuest);
  EXPECT_EQ(Shown(panel).size(), 3u);
  ASSERT_TRUE(panel._hiddenQuestsElement->GetGameObject().ActiveSelf());
  EXPECT_EQ(panel._hiddenQuestsElement->_text->GetText(), "+1 more quests");
  SavePicture("quest_tracker");

  // Two completed quests: only the first in the pool's order keeps an entry; the other is
  // counted, and the hidden-quests element opens it.
  Store(ActionType::Interact, "quest_trader", 1);
  Store(ActionType::Travel, "home_location", 1);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "trader_talk"));
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "trader_travel_home"));
  Settle(panel);
  const std::vector<std::string> shown = Shown(panel);
  const bool talkShown = std::count(shown.begin(), shown.end(), "trader_talk") == 1;
  const bool homeShown = std::count(shown.begin(), shown.end(), "trader_travel_home") == 1;
  EXPECT_NE(talkShown, homeShown) << ::testing::PrintToString(shown);
  ASSERT_NE(panel._hiddenQuestsElement->QuestToOpen(), nullptr);
  EXPECT_EQ(panel._hiddenQuestsElement->QuestToOpen()->Id, talkShown ? "trader_travel_home" : "trader_talk");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(QuestTrackerTest, TheTrackerTracksTraderTasksOnlyAndNeverOpensTheWindowWhenTold) {
  QuestTrackerPanel& panel = Tracker();
  Settle(panel);
  auto pooled = [&](const std::string& id) {
    return std::any_of(panel.ActiveQuests().begin(), panel.ActiveQuests().end(),
                       [&](const auto& info) { return info->Config->Id == id; });
  };
  Quests().TakeQuest("task_trader_crab_claws");
  Step();
  EXPECT_TRUE(pooled("task_trader_crab_claws")) << "a task from the quest trader";
  EXPECT_FALSE(pooled("daily_stone")) << "a daily quest not completed";
  Settle(panel);

  panel.SetCanOpenQuestUi(false);
  QuestTrackerQuest* entry = EntryOf(panel, "quest_gather_wood");
  ASSERT_NE(entry, nullptr);
  TapOn(*entry->GetGameObject().GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_FALSE(Windows().IsActive<QuestUI>());
}

TEST_F(QuestTrackerTest, TheRowCapsItsCountAndHoldsCountAndCompletionWhileLocked) {
  Tracker();
  StepFrames(2);
  HUDView& hud = *Windows().Get<HUDView>();
  engine::Transform* made = hud.GetTransform().Find("QuestTracker/QuestTrackerPanel/Open/Templates/RowTemplate");
  ASSERT_NE(made, nullptr);
  QuestTrackerConditionElement& row =
      world.Instantiate(*made->GetGameObject().GetComponent<QuestTrackerConditionElement>(), made->Parent());
  row.GetGameObject().SetActive(true);
  QuestConditionsConfig condition;
  condition.ActionType = ActionType::Get;
  condition.Counter = 5;
  condition.ConditionInfo = "quest_gather_wood_condition_0";
  row.Setup(condition, true, "");
  row.Show();
  row.UpdateProgress(9);
  EXPECT_EQ(row.CounterHave(), 5) << "never above the target";

  row.Setup(condition, true, "");
  row.UpdateProgress(2);
  row.SetActiveLock(true);
  row.UpdateProgress(4);
  int finished = 0;
  row.Complete([&] { ++finished; });
  EXPECT_EQ(row.CounterHave(), 2);
  EXPECT_FALSE(row.IsCompleted());
  row.SetActiveLock(false);
  EXPECT_EQ(row.CounterHave(), 4);
  EXPECT_TRUE(row.IsCompleted());
  EXPECT_EQ(row._descrLabel->GetText(), QuestUiHelper::StrikeThrough("Gather wood"));
  row.Complete([&] { ++finished; });  // a second callback while the pulse runs
  RunFor(row._animationDuration + 0.5f);
  EXPECT_EQ(finished, 2) << "each callback once, when the pulse ends";
  EXPECT_FALSE(row.IsActive);
  EXPECT_NEAR(row._canvasGroup->GetAlpha(), 0.0f, 1e-4f) << "closed";

  QuestConditionsConfig noText = condition;
  noText.ConditionInfo.clear();
  row.Setup(noText, true, "");
  EXPECT_EQ(row._descrLabel->GetText(), "");
}

}  // namespace
}  // namespace cairn::ui
