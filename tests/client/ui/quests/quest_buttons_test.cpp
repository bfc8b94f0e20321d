// The quest buttons and badges and the accepted-resources pop-up on a game played locally: the
// HUD's quest button and its "!" following unseen quests and the diary's rewards; the quests'
// button counting unseen quests and doing nothing once every reward is taken; a type's badge;
// the pop-up's cells kept and hidden across trader types, an unknown item hidden with an error;
// an item cell never set up shows no hint.

#include "client/ui/quests/quest_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/quests/received_resources_pop_up.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/window_by_key.h"
#include "core/defs/definitions.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commerce/trader_defs.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Checks the quest buttons and their badges through a locally run game. The constructor installs
// the windows and starts a session, so each test begins with quests already taken. Tests change
// state through the facade's command members and then step the game, since the badges are read
// only after a step has passed. The special track is the exception: it is written straight into
// the state of both cores. Most tests build their widgets under a full-size root, while the pop-up
// test uses the window opened by its key.
class QuestButtonsTest : public testsupport::UiTest {
 protected:
  QuestButtonsTest() {
    testsupport::UseEnglishTextsWith(world, "\"quest_buttons_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallReceivedResourcesPopUp(world);    // As the game does once the core is up: the diary takes the quests of its open chapters.
    MemberOf<SessionStartSystemModuleCmd>(game.Facade()).RegisterSessionStart();
  }
  // The dot runs commands that change the game, while the arrow reaches the module behind them for
  // queries, so Quests().SetQuestState writes and Quests()->GetQuestState reads.
  QuestModuleCmd& Quests() { return MemberOf<QuestModuleCmd>(game.Facade()); }
  // Covers just the quests the module returns at this moment; any taken later need another call.
  // Quests that already carry the flag are skipped, so no command runs for them, and one step at
  // the end serves the whole batch.
  void MarkAll(QuestParameterType flag) {
    for (const QuestConfig* quest : Quests()->GetAllTakenAndRewardGettedQuests()) {
      if (!Quests()->GetQuestState(flag, quest->Id)) Quests().SetQuestState(flag, quest->Id, true);
    }
    Step();
  }
  // Anchors at the two opposite corners with zero offsets stretch the element over the whole safe
  // area. Each call creates another root, so a test calls it once and passes the result on.
  engine::RectTransform& Root() {
    engine::RectTransform& root = engine::ui::CreateElement(Windows().SafeTransform(), "Root");
    root.SetAnchorMin({0, 0});
    root.SetAnchorMax({1, 1});
    root.SetOffsetMin({0, 0});
    root.SetOffsetMax({0, 0});
    return root;
  }
  // A badge on a button of its own.
  template <class B>
  B& Badged(engine::RectTransform& root, const std::string& name) {
    engine::RectTransform& rect = engine::ui::CreateElement(root, name);
    rect.SetSizeDelta({150, 150});
    // The image is what a tap hits; without a raycast target the button would get no clicks.
    rect.GetGameObject().AddComponent<engine::Image>().SetRaycastTarget(true);
    rect.GetGameObject().AddComponent<engine::Button>();
    engine::RectTransform& badgeRect = engine::ui::CreateElement(rect, "Badge");
    auto& badge = badgeRect.GetGameObject().AddComponent<CounterUnit>();
    badge._text = &engine::ui::CreateElement(badgeRect, "Text").GetGameObject().AddComponent<engine::RichText>();
    // B is added while its object is inactive, so that whatever it does on being enabled finds
    // _counterUnit already set. Activating the object before that assignment would run it with no
    // badge to update.
    rect.GetGameObject().SetActive(false);
    B& made = rect.GetGameObject().AddComponent<B>();
    made._counterUnit = &badge;
    rect.GetGameObject().SetActive(true);
    return made;
  }
  // Both cores get the same value, because the tests later check that they agree. No command runs
  // and no step is taken here, so widgets already shown may keep their old look until something
  // makes them read the state again.
  void SetSpecialTrack(bool active) {
    for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
      static_cast<DiaryModuleState&>(core->Get<DiaryModule>()->ModuleState()).BattlePassIsActive = active;
    }
  }
};

TEST_F(QuestButtonsTest, TheHudsQuestButtonsBadgeFollowsUnseenQuestsAndTheDiarysRewards) {
  engine::RectTransform& root = Root();
  AddHudQuestButton(root.GetGameObject());
  QuestBtnCounterUnit* unit = root.GetComponentInChildren<QuestBtnCounterUnit>();
  ASSERT_NE(unit, nullptr);
  CounterUnit& badge = *unit->_counterUnit;
  EXPECT_EQ(badge._text->GetText(), "!");
  EXPECT_TRUE(badge.GetGameObject().ActiveSelf()) << "a new game's quests are unseen";

  // Nothing unseen, no reward for time online, the diary seen and the special track shut (so that
  // the next chapter, of that track, stays closed): off.
  SetSpecialTrack(false);
  MarkAll(QuestParameterType::IsSeen);
  DiaryModuleCmd& diary = MemberOf<DiaryModuleCmd>(game.Facade());
  diary.RegisterChapterShow("diary_chapter_driftwood");
  Step();
  // Pins the precondition, so that a failure on the next line points at the badge and not at the
  // state of the diary.
  ASSERT_FALSE(diary->HasAnyAvailableRewardsOrUnseenChanges());
  EXPECT_FALSE(badge.GetGameObject().ActiveSelf());
  // A diary quest done: its reward waits.
  MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::Get, Nullable<std::string>("wood"), 10);
  Step();
  // The quest asks for 10 wood, so the 10 just stored complete it exactly.
  ASSERT_TRUE(diary->HasAvailableRewards("diary_driftwood_gather"));
  // Marks the quests seen once more, which leaves the waiting diary reward as the reason for the
  // badge to be on.
  MarkAll(QuestParameterType::IsSeen);
  EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
  // Taken, and nothing else pending: off again.
  diary.TakeAvailableRewards(WithIdItemHashName("diary_driftwood_gather"));
  // The chapter has a single quest, so finishing it also makes the chapter's own reward available.
  // Left untaken, that reward would keep the badge on.
  diary.TakeAvailableRewards(WithIdItemHashName("diary_chapter_driftwood"));
  diary.RegisterChapterShow("diary_chapter_driftwood");
  Step();
  // The chapter's special reward is still untaken here, but with the track shut it does not count
  // as available.
  ASSERT_FALSE(diary->HasAnyAvailableRewardsOrUnseenChanges());
  ASSERT_FALSE(Quests()->HasAnyNotSeenQuest());
  EXPECT_FALSE(badge.GetGameObject().ActiveSelf());

  // The button opens the quest window as the view buttons do.
  TapOn(*unit->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_TRUE(Windows().IsActive<QuestUI>());
  SetSpecialTrack(true);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(QuestButtonsTest, TheQuestsButtonCountsUnseenQuestsAndDoesNothingOnceEveryRewardIsTaken) {
  // Clears the quests of the new game first, so that the counts below come from the three quests
  // taken next: 3 taken less 1 seen gives 2.
  MarkAll(QuestParameterType::IsSeen);
  for (const char* quest : {"trader_talk", "task_trader_crab_claws", "trader_lagoon_pearl"}) Quests().TakeQuest(quest);
  Quests().SetQuestState(QuestParameterType::IsSeen, "trader_talk", true);
  Step();
  engine::RectTransform& root = Root();
  QuestButton& button = Badged<QuestButton>(root, "QuestButton");
  QuestCounterNotif& tasks = Badged<QuestCounterNotif>(root, "TaskBadge");
  // Both buttons are 150 wide and start at the same place. Moving the later one by 300 keeps it
  // from covering the first and catching its taps.
  tasks.GetComponent<engine::RectTransform>()->SetAnchoredPosition({300, 0});
  EXPECT_EQ(button._counterUnit->_text->GetText(), "2") << "three taken, one seen";
  EXPECT_TRUE(button._counterUnit->GetGameObject().ActiveSelf());
  tasks._questType = QuestType::Task;
  // The type was assigned after the component had been enabled, so the object is switched off and
  // on to make the badge evaluate again for tasks.
  tasks.GetGameObject().SetActive(false);
  tasks.GetGameObject().SetActive(true);
  EXPECT_TRUE(tasks._counterUnit->GetGameObject().ActiveSelf()) << "the task is not seen";
  Quests().SetQuestState(QuestParameterType::IsSeen, "task_trader_crab_claws", true);
  Step();
  EXPECT_FALSE(tasks._counterUnit->GetGameObject().ActiveSelf());
  // The task counted in both badges: seeing it turns its type's badge off and takes the total from
  // 2 to 1.
  EXPECT_EQ(button._counterUnit->_text->GetText(), "1");

  TapOn(*button.GetComponent<engine::RectTransform>());
  StepFrames(2);
  ASSERT_TRUE(Windows().IsActive<QuestUI>()) << "rewards wait";
  EXPECT_EQ(Windows().Get<QuestUI>()->ShownQuestType(), QuestType::Endless);
  // The window must be closed before the second tap, or the check that it stays closed would prove
  // nothing.
  Windows().Hide<QuestUI>();
  MarkAll(QuestParameterType::IsRewardTaken);
  TapOn(*button.GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_FALSE(Windows().IsActive<QuestUI>()) << "every reward taken: the click does nothing";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(QuestButtonsTest, TheAcceptedResourcesKeepTheirCellsAcrossTypesAndAnUnknownItemIsHiddenWithAnError) {
  const Definitions& definitions = *testsupport::BundledGameDefinitions();
  const ResourcesTraderType& five = *definitions.Get<ResourcesTraderType>("shore_trader");
  const ResourcesTraderType& three = *definitions.Get<ResourcesTraderType>("beach_trader");
  ASSERT_TRUE(ShowWindowByKey(world, ReceivedResourcesViewPopUp::Data{&five}, true, "the test"));
  StepFrames(20);
  auto& popUp = *Windows().Get<ReceivedResourcesViewPopUp>();
  ASSERT_EQ(popUp.Elements().size(), 5u);
  for (const auto& cell : popUp.Elements()) {
    EXPECT_TRUE(cell->GetGameObject().ActiveSelf());
    EXPECT_FALSE(cell->_count->GetGameObject().ActiveSelf()) << "a count of one shows no number";
  }
  ASSERT_TRUE(ShowWindowByKey(world, ReceivedResourcesViewPopUp::Data{&three}, true, "the test"));
  Step();
  ASSERT_EQ(popUp.Elements().size(), 5u) << "none destroyed";
  // The cells follow the order of the resources: three are filled from the front and the last two
  // of the five stay in place, hidden.
  const bool shown[] = {true, true, true, false, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(popUp.Elements()[i]->GetGameObject().ActiveSelf(), shown[i]) << i;
  // A copy is edited because the definitions are shared. The parameters carry a pointer, so the
  // copy has to outlive its use by the pop-up.
  ResourcesTraderType empty = three;
  empty.Resources.clear();
  popUp.SetParameters({&empty});
  for (const auto& cell : popUp.Elements()) EXPECT_FALSE(cell->GetGameObject().ActiveSelf());
  ResourcesTraderType unknown = three;
  // The unknown item comes first to show that it does not stop the rest: cell 0 stays hidden and
  // wood still fills cell 1 without moving up.
  unknown.Resources = {"no_such_item", "wood"};
  popUp.SetParameters({&unknown});
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("no_such_item"), std::string::npos) << errors.front();
  EXPECT_FALSE(popUp.Elements()[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popUp.Elements()[1]->GetGameObject().ActiveSelf());
  // The close button slides it out.
  TapOn(*popUp._closeButton->GetGameObject().GetComponent<engine::RectTransform>());
  // Leaves frames for the slide to finish, as the object turns inactive only after it.
  StepFrames(40);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
}

TEST_F(QuestButtonsTest, AnItemCellNeverSetUpShowsNoHintAndItsReleaseHidesAnyHint) {
  engine::RectTransform& root = Root();
  engine::RectTransform& rect = engine::ui::CreateElement(root, "Cell");
  rect.SetSizeDelta({150, 150});
  // Lets the press reach the cell; otherwise the test would pass without touching it.
  rect.GetGameObject().AddComponent<engine::Image>().SetRaycastTarget(true);
  // The component is added and given no item, which is the state under test.
  rect.GetGameObject().AddComponent<RewardItemVsCount>();
  LongPress(CenterOf(rect), 0.5f);
  EXPECT_FALSE(Windows().IsActive<HintView>());
}

}  // namespace
}  // namespace cairn::ui
