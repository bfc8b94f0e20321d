// The diary on a game played locally, driven through the real event system: the chapter
// switches' Roman numerals; opening on the last available chapter or on the chapter of a quest
// in the record, each showing telling the logic; a completed diary quest's rewards taken through
// its button, the cells fading one after another, both cores agreeing; the take button's four
// states and the locked special rewards; the unlock animation of the next chapter played once;
// the all-rewards pop-up listing both chapters, built once; the strip's pager; pictures of the
// diary and the pop-up.

#include "client/ui/quests/diary_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/quests/diary_progress.h"
#include "client/ui/quests/diary_rewards_pop_up.h"
#include "client/ui/quests/diary_templates.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

constexpr const char* kFirst = "diary_chapter_driftwood";
constexpr const char* kSecond = "diary_chapter_reef";

TEST(DiaryChapterSwitchNumerals, RomanNumeralsOfTheChaptersPlace) {
  const std::pair<int, const char*> cases[] = {{1, "I"},   {4, "IV"},     {9, "IX"}, {14, "XIV"}, {40, "XL"},
                                               {1990, "MCMXC"}, {3999, "MMMCMXCIX"}, {0, ""}, {-1, ""}};
  for (const auto& [order, text] : cases) EXPECT_EQ(DiaryChapterSwitch::OrderToRomanNum(order), text) << order;
}

class DiaryWindowTest : public testsupport::UiTest {
 protected:
  DiaryWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"diary_window_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallDiaryWindow(world);    // As the game does once the core is up: the diary takes the quests of its open chapters.
    MemberOf<SessionStartSystemModuleCmd>(game.Facade()).RegisterSessionStart();
  }
  const DiaryModule& Diary() { return *MemberOf<DiaryModuleCmd>(game.Facade()).operator->(); }
  void Store(ActionType type, const std::string& id, int count) {
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(type, Nullable<std::string>(id), count);
    Step();
  }
  DiaryUI& Open() {
    EXPECT_TRUE(OpenWindowByKey(world, window_keys::kDiaryUI, "the test"));
    StepFrames(2);
    return *Windows().Get<DiaryUI>();
  }
  DiaryUI& OpenFor(const std::string& questId) {
    EXPECT_TRUE(ShowWindowByKey(world, DiaryUI::Data(false, questId), true, "the test"));
    StepFrames(2);
    return *Windows().Get<DiaryUI>();
  }
  void SetSpecialTrack(bool active) {
    for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
      static_cast<DiaryModuleState&>(core->Get<DiaryModule>()->ModuleState()).BattlePassIsActive = active;
    }
  }
  // The first chapter's quest done and the chapter's own rewards taken: the second chapter opens.
  void OpenSecondChapter(DiaryUI& window) {
    Store(ActionType::Get, "wood", 10);
    TapOn(Take(*window.QuestEntries().front()));
    Step();
    TapOn(Take(*window._chapterProgress));
    StepFrames(2);
    ASSERT_TRUE(Diary().ChapterIsAvailable(WithIdItemHashName(kSecond)));
  }
  static engine::RectTransform& Take(BaseDiaryProgress& entry) {
    return *entry._rewards->_takeBtn->GetGameObject().GetComponent<engine::RectTransform>();
  }
  static std::vector<DiaryRewardElement*> ShownCells(BaseDiaryProgress& entry) {
    std::vector<DiaryRewardElement*> cells;
    for (const auto& cell : entry._rewards->_rewardsElements) {
      if (cell->GetGameObject().ActiveSelf()) cells.push_back(cell.Get());
    }
    return cells;
  }
  DiaryChapterSwitch& SwitchOf(DiaryUI& window, const std::string& id) {
    for (const auto& chapterSwitch : window.ChapterSwitches()) {
      if (chapterSwitch->Chapter->Id == id) return *chapterSwitch;
    }
    throw std::logic_error("no switch " + id);
  }
};

TEST_F(DiaryWindowTest, OpensOnTheLastAvailableChapterAndTellsTheLogicAtEachShowing) {
  DiaryUI& window = Open();
  ASSERT_TRUE(window.GetGameObject().ActiveInHierarchy());
  ASSERT_NE(window.ShownChapter(), nullptr);
  EXPECT_EQ(window.ShownChapter()->Id, kFirst) << "the second waits for the first";
  ASSERT_EQ(window.ChapterSwitches().size(), 2u) << "one switch per active chapter";
  EXPECT_EQ(window.ChapterSwitches()[0]->_name->GetText(), "I");
  EXPECT_EQ(window.ChapterSwitches()[1]->_name->GetText(), "II");
  EXPECT_TRUE(SwitchOf(window, kSecond)._chapterLock->ActiveSelf());
  EXPECT_FALSE(SwitchOf(window, kSecond).GetToggle()->Interactable());
  EXPECT_EQ(window._chapterTitle->GetText(), "The Driftwood Shore");
  EXPECT_EQ(window._chapterProgress->_title->GetText(), "Chapter progress 0/1");
  ASSERT_EQ(window.QuestEntries().size(), 1u);
  EXPECT_EQ(window.QuestEntries()[0]->_title->GetText(), "Gather 10 pieces of driftwood");
  EXPECT_EQ(window.QuestEntries()[0]->_progressText->GetText(), "0/10");
  EXPECT_FALSE(window.HasParameters());
  // Not completed: shown, not usable.
  engine::Button& take = *window.QuestEntries()[0]->_rewards->_takeBtn;
  EXPECT_TRUE(take.GetGameObject().ActiveSelf());
  EXPECT_FALSE(take.Interactable());

  // Shown again with nothing new: the same chapter, and the logic hears of the showing again.
  const std::size_t before = game.CommandsRun().size();
  Windows().Hide<DiaryUI>();
  Open();
  EXPECT_EQ(window.ShownChapter()->Id, kFirst);
  EXPECT_EQ(game.CommandsRun().size(), before + 1);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

// The chapter's picture stands beside its title and description: no line runs into it.
TEST_F(DiaryWindowTest, TheChaptersPictureLiesClearOfItsTitleAndDescription) {
  DiaryUI& window = Open();
  const auto box = [](const engine::Component& c) { return c.GetGameObject().GetComponent<engine::RectTransform>()->WorldRect(); };
  const engine::Rect picture = box(*window._illustration);
  EXPECT_GT(picture.width, 0.0f);
  EXPECT_FALSE(picture.Overlaps(box(*window._chapterDescription)));
  EXPECT_FALSE(picture.Overlaps(box(*window._chapterTitle)));
}

TEST_F(DiaryWindowTest, TakingAQuestsRewardsFadesItsCellsAndTheNextChapterUnlocksOnce) {
  DiaryUI& window = Open();
  QuestDiaryProgress& entry = *window.QuestEntries().front();
  Store(ActionType::Get, "wood", 10);
  EXPECT_EQ(entry._progressText->GetText(), "10/10") << "follows the statistics while open";
  EXPECT_TRUE(entry._fillCheckbox->ActiveSelf());
  ASSERT_TRUE(entry._rewards->_takeBtn->Interactable());
  ASSERT_EQ(ShownCells(entry).size(), 1u) << "one common reward, no special one";
  TapOn(Take(entry));
  Step();
  EXPECT_TRUE(Diary().GetDiaryElement("diary_driftwood_gather")->CommonRewardsTaken);
  EXPECT_FALSE(entry._rewards->_takeBtn->GetGameObject().ActiveSelf()) << "everything taken: hidden";
  DiaryRewardElement& cell = *ShownCells(entry).front();
  EXPECT_FALSE(cell.IsCompleted()) << "the fade waits its delay";
  StepFrames(60);
  EXPECT_TRUE(cell.IsCompleted());
  EXPECT_TRUE(cell._checkBox->Enabled());
  EXPECT_NEAR(cell._itemImg->GetColor().a, entry._rewards->_disabledAlpha, 1e-4f);
  EXPECT_TRUE(game.CoresAgree());

  // The chapter's own rewards: the header's button; then the second chapter unlocks.
  DiaryChapterSwitch& second = SwitchOf(window, kSecond);
  EXPECT_EQ(window._chapterProgress->_title->GetText(), "Chapter progress 1/1");
  TapOn(Take(*window._chapterProgress));
  Step();
  EXPECT_TRUE(Diary().GetDiaryElement(kFirst)->CommonRewardsTaken);
  EXPECT_TRUE(Diary().GetDiaryElement(kFirst)->SpecialRewardsTaken) << "the track is open in a new game";
  ASSERT_TRUE(Diary().ChapterIsAvailable(WithIdItemHashName(kSecond)));
  EXPECT_TRUE(second.UnlockPlaying());
  EXPECT_TRUE(Diary().GetChapterElement(kSecond)->UnlockShown);
  EXPECT_TRUE(second.GetToggle()->Interactable());
  // Another unlock event while it plays restarts nothing and tells the logic nothing.
  const std::size_t before = game.CommandsRun().size();
  second.CheckUnlock(DiaryChapterUnlockEvent{kSecond});
  EXPECT_EQ(game.CommandsRun().size(), before);
  EXPECT_TRUE(second._chapterLock->ActiveSelf()) << "the animation hides the lock";
  EXPECT_TRUE(RunUntil([&] { return !second.UnlockPlaying(); }, 600));
  EXPECT_FALSE(second._chapterLock->ActiveSelf());
  EXPECT_FALSE(second._glintTransform->GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(DiaryWindowTest, ARecordsQuestOpensItsChapterAndTheSpecialTrackLocksLiftOnActivation) {
  DiaryUI& window = Open();
  OpenSecondChapter(window);
  // The logs stacked while the track is open: the diary counts the quest done.
  Store(ActionType::Get, "wood", 300);
  ASSERT_TRUE(Diary().GetDiaryElement("diary_reef_wood")->Completed);
  Windows().Hide<DiaryUI>();
  SetSpecialTrack(false);
  OpenFor("quest_diary_reef_wood");
  ASSERT_EQ(window.ShownChapter()->Id, kSecond) << "the chapter of the record's quest";
  EXPECT_FALSE(window.HasParameters()) << "the record is used once";
  EXPECT_TRUE(SwitchOf(window, kSecond)._battlePassLock->ActiveSelf());
  EXPECT_FALSE(window._hasBattlePassObject->ActiveSelf());
  ASSERT_EQ(window.QuestEntries().size(), 2u);
  QuestDiaryProgress& wood = *window.QuestEntries()[0];
  EXPECT_EQ(wood.Id, "diary_reef_wood");
  // Two common and three special rewards in a row of four cells: the last special one dropped.
  std::vector<DiaryRewardElement*> cells = ShownCells(wood);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_FALSE(cells[1]->_iconLock->Enabled());
  EXPECT_TRUE(cells[2]->_iconLock->Enabled()) << "special, the track shut";
  EXPECT_EQ(cells[2]->_slotImg->OverrideSprite(), cells[2]->_specialSlotSprite);
  EXPECT_EQ(cells[2]->_countLabel->GetText(), "1");
  EXPECT_FALSE(cells[2]->_countLabel->GetGameObject().ActiveSelf()) << "a count of one shows no number";
  EXPECT_TRUE(cells[3]->_countLabel->GetGameObject().ActiveSelf());

  // Its common rewards taken: only locked special rewards remain.
  TapOn(Take(wood));
  Step();
  EXPECT_TRUE(Diary().GetDiaryElement("diary_reef_wood")->CommonRewardsTaken);
  engine::Button& take = *wood._rewards->_takeBtn;
  ASSERT_TRUE(take.GetGameObject().ActiveSelf());
  EXPECT_TRUE(take.Interactable());
  EXPECT_EQ(take.GetGameObject().GetComponent<engine::Image>()->OverrideSprite(), wood._battlePassBtnSprite);
  const std::size_t before = game.CommandsRun().size();
  TapOn(Take(wood));
  Step();
  EXPECT_EQ(game.CommandsRun().size(), before) << "a press takes nothing";
  SavePicture("diary_special_track_shut");

  // The track opens: shown again, the locks are gone and the button takes the special rewards.
  SetSpecialTrack(true);
  Windows().Hide<DiaryUI>();
  OpenFor("quest_diary_reef_wood");
  EXPECT_FALSE(SwitchOf(window, kSecond)._battlePassLock->ActiveSelf());
  EXPECT_TRUE(window._hasBattlePassObject->ActiveSelf());
  cells = ShownCells(wood);
  EXPECT_FALSE(cells[2]->_iconLock->Enabled());
  EXPECT_EQ(take.GetGameObject().GetComponent<engine::Image>()->OverrideSprite(), nullptr);
  TapOn(Take(wood));
  Step();
  EXPECT_TRUE(Diary().GetDiaryElement("diary_reef_wood")->SpecialRewardsTaken);
  // Only the special cells fade, the first after the delay plus two steps (the common two count).
  StepFrames(3);
  EXPECT_TRUE(cells[0]->IsCompleted()) << "taken before: shown taken at once";
  EXPECT_FALSE(cells[2]->IsCompleted());
  StepFrames(60);
  EXPECT_TRUE(cells[2]->IsCompleted());
  EXPECT_TRUE(cells[3]->IsCompleted());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
  SavePicture("diary");
}

TEST_F(DiaryWindowTest, TheAllRewardsPopUpListsBothChaptersBuildsOnceAndRereadsItsFlags) {
  DiaryUI& window = Open();
  DiaryRewardsPopUp& popUp = *window._allRewardsPopup;
  TapOn(*window._allRewardsBtn->GetGameObject().GetComponent<engine::RectTransform>());
  StepFrames(20);
  ASSERT_TRUE(popUp.GetGameObject().ActiveInHierarchy());
  ASSERT_EQ(popUp.ChapterElements().size(), 2u);
  AllDiaryChapterRewards& first = *popUp.ChapterElements()[0];
  AllDiaryChapterRewards& second = *popUp.ChapterElements()[1];
  EXPECT_EQ(first.Chapter()->Id, kFirst);
  EXPECT_EQ(second._chapterTitle->GetText(), "The Reef Pages");
  // In each half the chapter's own rewards first, then each quest's, in quest order.
  std::vector<std::string> holders;
  for (const auto& [id, cells] : second.SpecialHalf()->Elements()) holders.push_back(id + ":" + std::to_string(cells.size()));
  EXPECT_EQ(holders, (std::vector<std::string>{"diary_chapter_reef:2", "diary_reef_wood:3", "diary_reef_stone:0"}));
  holders.clear();
  for (const auto& [id, cells] : second.CommonHalf()->Elements()) holders.push_back(id + ":" + std::to_string(cells.size()));
  EXPECT_EQ(holders, (std::vector<std::string>{"diary_chapter_reef:1", "diary_reef_wood:2", "diary_reef_stone:1"}));
  EXPECT_TRUE(popUp._battlePassOn->ActiveSelf());
  EXPECT_FALSE(popUp._battlePassOff->ActiveSelf());
  EXPECT_FALSE(first.SpecialHalf()->Elements()[0].second[0]->_iconLock->Enabled());
  SavePicture("diary_all_rewards");
  const engine::GameObject* firstCell = &first.CommonHalf()->Elements()[0].second[0]->GetGameObject();

  // The back key closes the pop-up first, then the window.
  PressBack();
  StepFrames(30);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
  EXPECT_TRUE(window.GetGameObject().ActiveSelf());

  // A reward taken meanwhile and the track shut: the next showing reads both, with the same cells.
  Store(ActionType::Get, "wood", 10);
  TapOn(Take(*window.QuestEntries().front()));
  Step();
  SetSpecialTrack(false);
  TapOn(*window._allRewardsBtn->GetGameObject().GetComponent<engine::RectTransform>());
  StepFrames(20);
  ASSERT_EQ(popUp.ChapterElements().size(), 2u);
  EXPECT_EQ(&first.CommonHalf()->Elements()[0].second[0]->GetGameObject(), firstCell) << "built once";
  EXPECT_TRUE(popUp._battlePassOff->ActiveSelf());
  for (const auto& [id, cells] : second.SpecialHalf()->Elements()) {
    for (const auto& cell : cells) EXPECT_TRUE(cell->_iconLock->Enabled()) << id;
  }
  DiaryRewardElement& taken = *first.CommonHalf()->Elements()[1].second[0];
  EXPECT_TRUE(taken.IsCompleted()) << "the quest's common reward";
  EXPECT_NEAR(taken._itemImg->GetColor().a, 0.4f, 1e-4f);
  EXPECT_FALSE(first.CommonHalf()->Elements()[0].second[0]->IsCompleted()) << "the chapter's not yet";
  SetSpecialTrack(true);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(DiaryWindowTest, ThePagerHidesItsArrowsWhenTheStripFitsAndKeepsTheAuthoredSpacingForOneSwitch) {
  DiaryUI& window = Open();
  DiaryChaptersScroll& pager = *window._chaptersScroll;
  EXPECT_EQ(pager.ElementCount(), 2u);
  EXPECT_FALSE(pager._moveLeft->GetGameObject().ActiveSelf()) << "two switches fit";
  EXPECT_FALSE(pager._moveRight->GetGameObject().ActiveSelf());
  pager.ScrollToElement(5, DiaryChaptersScroll::ScrollOrientation::Start);
  pager.ScrollToElement(-1, DiaryChaptersScroll::ScrollOrientation::Start);
  EXPECT_EQ(pager.CurrentIndex(), 0) << "outside the strip: ignored";
}

TEST_F(DiaryWindowTest, ThePagerOfTenSwitchesWithRoomForSixPagesBySwitch) {
  // A strip of its own: ten switches of 100 in a viewport of 650, authored spacing 16.
  engine::RectTransform& root = engine::ui::CreateElement(Windows().SafeTransform(), "Strip");
  root.SetSizeDelta({650, 100});
  engine::RectTransform& content = engine::ui::CreateElement(root, "Content");
  content.SetSizeDelta({1000, 100});
  for (int i = 0; i < 10; ++i) engine::ui::CreateElement(content, "S" + std::to_string(i)).SetSizeDelta({100, 100});
  auto& group = content.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  group.SetSpacing(16);
  auto& scroll = root.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetViewport(&root);
  auto& pager = root.GetGameObject().AddComponent<DiaryChaptersScroll>();
  pager._scroll = &scroll;
  pager._group = &group;
  pager.SetupGroup();
  EXPECT_EQ(pager._maxShownElements, 6);
  EXPECT_NEAR(group.Spacing(), 50.0f / 5.0f, 1e-4f) << "the six spread over the viewport";
  EXPECT_FALSE(scroll.Horizontal()) << "no dragging";
  pager.ScrollToElement(9, DiaryChaptersScroll::ScrollOrientation::End);
  EXPECT_EQ(pager.LeftIndex(), 4);
  pager.SnapLeft();
  EXPECT_EQ(pager.CurrentIndex(), 3);

  // One switch wider than all but itself: the authored spacing stays (no division by zero).
  engine::RectTransform& lone = engine::ui::CreateElement(Windows().SafeTransform(), "Lone");
  lone.SetSizeDelta({650, 100});
  engine::RectTransform& loneContent = engine::ui::CreateElement(lone, "Content");
  engine::ui::CreateElement(loneContent, "Wide").SetSizeDelta({600, 100});
  engine::ui::CreateElement(loneContent, "Next").SetSizeDelta({600, 100});
  auto& loneGroup = loneContent.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  loneGroup.SetSpacing(16);
  auto& loneScroll = lone.GetGameObject().AddComponent<engine::ScrollRect>();
  loneScroll.SetContent(&loneContent);
  loneScroll.SetViewport(&lone);
  auto& lonePager = lone.GetGameObject().AddComponent<DiaryChaptersScroll>();
  lonePager._scroll = &loneScroll;
  lonePager._group = &loneGroup;
  lonePager.SetupGroup();
  EXPECT_EQ(lonePager._maxShownElements, 1);
  EXPECT_EQ(loneGroup.Spacing(), 16.0f);
}

}  // namespace
}  // namespace cairn::ui
