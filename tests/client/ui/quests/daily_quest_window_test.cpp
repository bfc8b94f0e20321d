// The daily quests' window on a game played locally, through the real event system: opening it
// marks the unseen quests seen with one command each; a row's condition, stars and buttons; a
// quest completed by statistics flies its stars, shrinks and completes, and the marathon bar then
// takes its chest (both cores agree); a frame's events collapse into one redraw and the events
// that concern no daily quest redraw nothing; reset with and without reset points; a redraw
// during the shrink issues nothing; the advert block through the advert manager with a scripted
// back end (not watched: nothing; watched: the mark cleared and the third quest offered); the
// reset timer's text; the no-quest panel.

#include "client/ui/quests/daily_quest_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "client/ads/advertisement_manager.h"
#include "client/ads/advertisement_types.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/quests/daily_marathon_bar.h"
#include "client/ui/quests/daily_templates.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/client/ui/quests/daily_test_support.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Opens the daily quests' window on a local game and reads both sides of it: the logic's state
// through the facade's members, and the screen through the window's rows and its marathon bar.
// Tests change the state with commands or taps and then step frames, since the window redraws at a
// frame's end and not at the call.
class DailyQuestWindowTest : public testsupport::UiTest {
 protected:
  // The default argument lets the test framework build the fixture with no arguments, while a
  // derived fixture can pass altered definitions. The icons come from the bundled definitions in
  // either case.
  explicit DailyQuestWindowTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : UiTest(std::move(definitions)) {
    testsupport::UseEnglishTextsWith(world, "\"daily_quest_window_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallDailyWindows(world);
    // As the session's start does.
    MemberOf<DailyQuestsModuleCmd>(game.Facade()).Validate();
  }
  // The arrow leads to the module for reading only; commands are called on the member itself with
  // a dot, as Validate is above.
  const DailyQuestsModule& Daily() { return *MemberOf<DailyQuestsModuleCmd>(game.Facade()).operator->(); }
  bool Flag(QuestParameterType type, const std::string& id) {
    return MemberOf<QuestModuleCmd>(game.Facade())->GetQuestState(type, id);
  }
  // Raises a statistic and touches no quest directly. Quests follow from it: one "stone" got is
  // enough to complete daily_stone.
  void Store(ActionType type, const std::string& id, int count) {
    MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(type, Nullable<std::string>(id), count);
  }
  DailyQuestUI& Open() {
    EXPECT_NE(ShowWindowByKey(world, window_keys::kDailyQuestUI, "the test"), nullptr);
    StepFrames(2);
    return *Windows().Get<DailyQuestUI>();
  }
  // Elements() can hold empty references and hidden rows, so both are passed over before the id is
  // compared. A null result means that the quest is not on screen, which is what one test expects
  // of daily_crab.
  static DailyQuestElement* RowOf(DailyQuestUI& window, const std::string& id) {
    for (const auto& row : window.Elements()) {
      if (row && row->GetGameObject().ActiveSelf() && row->QuestId() == id) return row.Get();
    }
    return nullptr;
  }
  static int StarsShown(const DailyQuestElement& row) {
    int shown = 0;
    // Reads each star's own flag, so the count does not depend on whether the row or the window
    // around it is visible.
    for (const auto& star : row._marathonPoints) shown += star->ActiveSelf() ? 1 : 0;
    return shown;
  }
  static engine::RectTransform& RectOf(engine::Component& c) { return *c.GetComponent<engine::RectTransform>(); }
  DailyMarathonProgressBar& Bar(DailyQuestUI& window) {
    return *window._rewardPanel->GetComponentInChildren<DailyMarathonProgressBar>();
  }
  std::size_t Mails() { return MemberOf<MailStorageModuleCmd>(game.Facade())->GetAllItems().size(); }
};

// Counts commands instead of only reading the flags, because a command repeated for a quest
// already seen would leave the flags just the same.
TEST_F(DailyQuestWindowTest, OpeningMarksEachUnseenActiveQuestSeenWithOneCommandOnly) {
  const std::vector<const QuestConfig*> active = Daily().GetActiveQuests();
  ASSERT_EQ(active.size(), 2u) << "a new game: the 1- and the 2-point quest, the 3-point slot behind the premium block";
  for (const QuestConfig* quest : active) ASSERT_FALSE(Flag(QuestParameterType::IsSeen, quest->Id));
  // Taken after the constructor's Validate, so only what the window itself issues is counted.
  const std::size_t before = game.CommandsRun().size();
  DailyQuestUI& window = Open();
  // Two unseen quests give two commands, one for each.
  EXPECT_EQ(game.CommandsRun().size(), before + active.size());
  for (const QuestConfig* quest : active) EXPECT_TRUE(Flag(QuestParameterType::IsSeen, quest->Id)) << quest->Id;
  Windows().Hide<DailyQuestUI>();
  Open();
  // Still the total from the first opening: the second one added nothing.
  EXPECT_EQ(game.CommandsRun().size(), before + active.size()) << "quests already seen issue no command";
  EXPECT_FALSE(window._adsElement->GetGameObject().ActiveSelf()) << "adverts are off in the bundled game";
  EXPECT_TRUE(window._adsPremiumElement->GetGameObject().ActiveSelf());
  // Sibling indices start at 0, so the last child has the index ChildCount() - 1.
  EXPECT_EQ(window._adsPremiumElement->GetTransform().GetSiblingIndex(),
            static_cast<int>(window._elementsRoot->ChildCount()) - 1) << "the blocks follow the rows";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(DailyQuestWindowTest, ARowShowsTheFirstConditionAsManyStarsAsPointsAndTheResetImageWhilePointsRemain) {
  DailyQuestUI& window = Open();
  ASSERT_NE(RowOf(window, "daily_wood"), nullptr);
  DailyQuestElement& wood = *RowOf(window, "daily_wood");
  EXPECT_EQ(StarsShown(wood), 2) << "worth 2 on a row of 3 stars";
  // Nothing has been stored yet, so the progress is 0 of the 1 needed.
  EXPECT_EQ(wood._conditionCounterText->GetText(), "0/1");
  EXPECT_EQ(wood._conditionDescriptionText->GetText(), "Gather wood");
  EXPECT_FALSE(wood._completeBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(wood._howCompleteBtn->GetGameObject().ActiveSelf());
  // A new game has one reset point. The image is what goes when the points run out, not the
  // button, so the image is checked here.
  EXPECT_TRUE(wood._resetQuestBtn->GetComponent<engine::Image>()->Enabled());
  EXPECT_NE(wood._conditionIcon->GetSprite(), nullptr) << "the wood's item icon";
  EXPECT_EQ(StarsShown(*RowOf(window, "daily_stone")), 1);
  // Only two quests are active in a new game, and this is not one of them.
  EXPECT_EQ(RowOf(window, "daily_crab"), nullptr);
}

// Follows one quest from the statistic to the mailed reward. Each stage waits for the one before:
// the statistic completes the quest, the tap starts the shrink, the end of the shrink sends the
// command, and the point it brings opens the first chest.
TEST_F(DailyQuestWindowTest, AQuestCompletedByStatisticsFliesItsStarsCompletesAndTheMarathonTakesItsChest) {
  DailyQuestUI& window = Open();
  DailyMarathonProgressBar& bar = Bar(window);
  EXPECT_FALSE(bar._takeRewardBtn->GetGameObject().ActiveSelf()) << "no points yet";
  Store(ActionType::Get, "stone", 1);
  // The completion reaches the row through a redraw at the frame's end, so the button cannot be
  // looked for right after the store.
  StepFrames(2);
  ASSERT_TRUE(Flag(QuestParameterType::IsCompleted, "daily_stone"));
  ASSERT_NE(RowOf(window, "daily_stone"), nullptr);
  DailyQuestElement& stone = *RowOf(window, "daily_stone");
  ASSERT_TRUE(stone._completeBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(stone._conditionCounterText->GetText(), "1/1");

  // A flying star is a child of the target star while it is on its way, so the child count tells
  // how many are in the air. It is read before the tap to have a base to compare with.
  const std::size_t starsAtTarget = window._star->GetTransform().ChildCount();
  TapOn(RectOf(*stone._completeBtn));
  Step();
  EXPECT_EQ(window._star->GetTransform().ChildCount(), starsAtTarget + 1) << "one star flies";
  EXPECT_EQ(StarsShown(stone), 0);
  EXPECT_FALSE(Flag(QuestParameterType::IsRewardTaken, "daily_stone")) << "not before the shrink ends";
  // The shrink and the flight added together, with 0.2 s to spare, so both are over whether they
  // overlap or follow each other.
  RunFor(stone.TimeScaleDown + stone.StarsFlyTime + 0.2f);
  EXPECT_TRUE(Flag(QuestParameterType::IsRewardTaken, "daily_stone"));
  EXPECT_EQ(Daily().GetCurrentMarathonPoints(), 1u);
  EXPECT_EQ(window._star->GetTransform().ChildCount(), starsAtTarget) << "the star is gone when it arrives";
  EXPECT_EQ(bar._currentPointsText->GetText(), "1");

  ASSERT_TRUE(bar._takeRewardBtn->GetGameObject().ActiveInHierarchy()) << "the 1-point chest can be taken";
  // One point reaches only the first of the bundled thresholds 1, 3, 4 and 6.
  ASSERT_EQ(bar.Takeable().size(), 1u);
  EXPECT_FLOAT_EQ(RectOf(*bar._takeRewardBtn).GetAnchoredPosition().x, bar.Takeable().front()->Position().x);
  SavePicture("daily_quest_window_marathon");
  const std::size_t mails = Mails();
  TapOn(RectOf(*bar._takeRewardBtn));
  StepFrames(2);
  EXPECT_EQ(Daily().GetLastTakenRewardPoints(), 1u);
  // The chest's reward arrives as one new mail item, so the mail is counted before and after the
  // tap.
  EXPECT_EQ(Mails(), mails + 1);
  EXPECT_FALSE(bar.Elements().front()->_image->Enabled()) << "a taken chest disappears";
  EXPECT_TRUE(bar.Elements().front()->_pointerImage->Enabled()) << "its marker stays";
  EXPECT_FALSE(bar._takeRewardBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());

  // The other quest done too: the marathon runs on with no quest.
  Store(ActionType::Get, "wood", 1);
  StepFrames(2);
  // Completed by the command itself, without the row's tap and animation, because only the state
  // with no quests left matters here.
  MemberOf<DailyQuestsModuleCmd>(game.Facade()).CompleteQuest("daily_wood");
  StepFrames(2);
  // The premium block still holds the third slot, so finishing the two quests leaves the list
  // empty.
  ASSERT_TRUE(Daily().GetActiveQuests().empty());
  EXPECT_TRUE(window._noQuestPanel->ActiveSelf());
  EXPECT_FALSE(window._marathonResetTimerText->GetGameObject().ActiveSelf());
  EXPECT_EQ(window._rewardPanelBg->OverrideSprite(), window._rewardPanelBgNoQuest);
  EXPECT_TRUE(window._rewardPanel->ActiveSelf());
}

// Checks both sides of the redraw rule: many events in one frame cost one redraw, and an event has
// to be about a daily quest and a parameter the window shows to cost one at all.
TEST_F(DailyQuestWindowTest, AFramesEventsCollapseIntoOneRedrawAndOthersRedrawNothing) {
  DailyQuestUI& window = Open();
  const int before = window.RedrawCount();
  for (int i = 0; i < 5; ++i) Store(ActionType::Get, "shell", 1);
  // The five stores have only asked for a redraw; the count moves when the frame is stepped.
  EXPECT_EQ(window.RedrawCount(), before) << "not before the frame's end";
  Step();
  EXPECT_EQ(window.RedrawCount(), before + 1);

  struct Case {
    QuestType Type;
    QuestParameterType Parameter;
    int Redraws;
  };
  InGameEventManager& events = game.Root().GameEvents();
  // The first case fails on the quest's type and the second on the parameter. The third passes
  // both, which shows that the zeros before it are not due to events failing to arrive.
  for (const Case c : {Case{QuestType::Weekly, QuestParameterType::IsCompleted, 0}, Case{QuestType::Daily, QuestParameterType::IsTaken, 0},
                       Case{QuestType::Daily, QuestParameterType::IsCompleted, 1}}) {
    // Read again for each case, so a redraw in one does not count in the next.
    const int at = window.RedrawCount();
    // Pushed straight to the event manager, with no change in the logic, so the window's filter is
    // tested alone.
    events.PushEvent(ParameterQuestUpdatedEvent{c.Parameter, "daily_wood", true, c.Type});
    Step();
    EXPECT_EQ(window.RedrawCount(), at + c.Redraws) << static_cast<int>(c.Type) << " " << static_cast<int>(c.Parameter);
  }
}

// Spends the game's only reset point on the wood quest, then presses reset on the stone quest with
// none left. Commands are counted around each press to show when, and whether, one is sent.
TEST_F(DailyQuestWindowTest, ResetShrinksThenSwapsTheShownQuestOnceAndWithoutPointsDoesNothing) {
  DailyQuestUI& window = Open();
  ASSERT_EQ(Daily().GetCurrentResetPoints(), 1u);
  ASSERT_NE(RowOf(window, "daily_wood"), nullptr);
  DailyQuestElement& wood = *RowOf(window, "daily_wood");
  const std::size_t before = game.CommandsRun().size();
  TapOn(RectOf(*wood._resetQuestBtn));
  Step();
  EXPECT_EQ(wood.QuestConfig(), nullptr) << "cleared at once";
  StepFrames(2);
  EXPECT_FALSE(wood._resetQuestBtn->GetGameObject().ActiveSelf()) << "hidden from the next frame on";
  EXPECT_EQ(game.CommandsRun().size(), before) << "nothing before the shrink ends";
  // Runs past the end of the shrink, where the reset command is sent and the points go from 1 to
  // 0.
  RunFor(wood.TimeScaleDown + 0.2f);
  EXPECT_EQ(Daily().GetCurrentResetPoints(), 0u);
  EXPECT_TRUE(game.CoresAgree());
  StepFrames(2);

  ASSERT_NE(RowOf(window, "daily_stone"), nullptr);
  DailyQuestElement& stone = *RowOf(window, "daily_stone");
  // The button object stays active so that it can still be tapped; only its image is off.
  EXPECT_FALSE(stone._resetQuestBtn->GetComponent<engine::Image>()->Enabled()) << "no points left: drawn without its image";
  const std::size_t after = game.CommandsRun().size();
  TapOn(RectOf(*stone._resetQuestBtn));
  RunFor(stone.TimeScaleDown + 0.2f);
  EXPECT_EQ(game.CommandsRun().size(), after);
  // The row keeps its quest: without points the press neither clears it nor sends a command.
  EXPECT_EQ(stone.QuestId(), "daily_stone");
}

TEST_F(DailyQuestWindowTest, ARedrawDuringTheShrinkIssuesNothingAndTheRowShowsItsQuestAgain) {
  DailyQuestUI& window = Open();
  Store(ActionType::Get, "stone", 1);
  StepFrames(2);
  ASSERT_NE(RowOf(window, "daily_stone"), nullptr);
  DailyQuestElement& stone = *RowOf(window, "daily_stone");
  TapOn(RectOf(*stone._completeBtn));
  // One frame lets the shrink begin, so the redraw falls in the middle of it.
  Step();
  window.Redraw();
  // Long enough for the shrink, where the command would have been sent, and for growing back, with
  // 0.3 s to spare.
  RunFor(stone.TimeScaleDown + stone.TimeScaleUp + 0.3f);
  EXPECT_FALSE(Flag(QuestParameterType::IsRewardTaken, "daily_stone"));
  // The row must return to full size and its text to full opacity, or the interrupted shrink would
  // leave it small or faded.
  EXPECT_EQ(stone.GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_FLOAT_EQ(stone._conditionDescriptionText->GetColor().a, 1.0f);
  EXPECT_EQ(stone.QuestId(), "daily_stone");
}

TEST_F(DailyQuestWindowTest, WhileOpenItRenewsTheDailyQuestsOnceTheDayHasPassed) {
  DailyQuestUI& window = Open();
  Store(ActionType::Get, "stone", 1);
  StepFrames(2);
  // Earns one marathon point first, so the reset to 0 further down has something to clear.
  MemberOf<DailyQuestsModuleCmd>(game.Facade()).CompleteQuest("daily_stone");
  StepFrames(2);
  ASSERT_EQ(Daily().GetCurrentMarathonPoints(), 1u);
  // auto makes a copy, so this keeps the old time after the renewal has set a new one.
  const auto renewAt = Daily().GetRenewTime();
  ASSERT_FALSE(Daily().NeedRenew());
  // An hour more than a day, so the renewal is due. The test sends no command for it; the open
  // window has to do so.
  engine.wallClock->Advance(std::chrono::hours(25));
  StepFrames(3);
  EXPECT_FALSE(Daily().NeedRenew());
  // A later renew time shows that the renewal really ran, beyond the flag being clear.
  EXPECT_GT(Daily().GetRenewTime().Value, renewAt.Value);
  EXPECT_EQ(Daily().GetCurrentMarathonPoints(), 0u) << "a new marathon";
  EXPECT_NE(RowOf(window, "daily_stone"), nullptr) << "the stone quest is offered again";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(DailyQuestWindowTest, TheResetTimerShowsThePrefixAndTheTimeWithoutSeconds) {
  DailyQuestUI& window = Open();
  const std::string text = window._marathonResetTimerText->_marathonResetTimerText->GetText();
  // regex_match has to cover the whole text, so "New quests in: 5h 12m" and "New quests in: 1d 5h
  // 12m" pass, while "New quests in: 5h 12m 3s" does not.
  EXPECT_TRUE(std::regex_match(text, std::regex("New quests in: ([0-9]+d )?[0-9]+h [0-9]+m"))) << "no seconds: " << text;
}

// The advert block wants adverts on.
class DailyQuestAdvertTest : public DailyQuestWindowTest {
 protected:
  // The base builds the game and installs the windows with adverts switched on. The back end is
  // set before a test opens the window, so no advert request can go elsewhere.
  DailyQuestAdvertTest() : DailyQuestWindowTest(testsupport::DailyDefinitions({{"\"dailyAdsOff\": \"true\"", "\"dailyAdsOff\": \"false\""}})) {
    client::AdvertisementManager::Instance(world).SetAdvertisement(backend);
  }
  // Members are initialised before the constructor's body runs, so the pointer is already filled
  // when the body hands it over. Answers holds the scripted results and Asked records the
  // requests.
  std::shared_ptr<testsupport::ScriptedAdvertBackend> backend = std::make_shared<testsupport::ScriptedAdvertBackend>();
};

TEST_F(DailyQuestAdvertTest, OnlyAWatchedAdvertClearsTheMarkAndBringsTheThirdQuest) {
  DailyQuestUI& window = Open();
  ASSERT_EQ(Daily().GetActiveQuests().size(), 2u);
  ASSERT_TRUE(window._adsElement->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(window._adsPremiumElement->GetGameObject().ActiveSelf());
  SavePicture("daily_quest_window_advert_block");

  // The answer is queued before the tap, because the request made by the tap uses it.
  backend->Answers.push_back(false);
  TapOn(RectOf(*window._adsElement->_watchAdsButton));
  StepFrames(5);
  // Exactly one request was made, so the unchanged quest list below comes from the refused answer
  // and not from a tap that missed.
  ASSERT_EQ(backend->Asked, (std::vector<std::string>{"DailyQuests DefaultPlacement"}));
  EXPECT_EQ(Daily().GetActiveQuests().size(), 2u) << "an advert not watched to the end changes nothing";
  EXPECT_TRUE(window._adsElement->GetGameObject().ActiveSelf());

  backend->Answers.push_back(true);
  TapOn(RectOf(*window._adsElement->_watchAdsButton));
  StepFrames(5);
  EXPECT_EQ(Daily().GetActiveQuests().size(), 3u);
  EXPECT_NE(RowOf(window, "daily_crab"), nullptr);
  EXPECT_FALSE(window._adsElement->GetGameObject().ActiveSelf()) << "three quests: no advert block";
  EXPECT_TRUE(game.CoresAgree());

  // With three quests the block stays hidden even while the logic wants it.
  for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
    // Written to both cores directly, as no command does it here; set on one alone, they would no
    // longer match.
    static_cast<DailyQuestsModuleState&>(core->Get<DailyQuestsModule>()->ModuleState()).NeedShopQuestAds = true;
  }
  // Makes sure that the logic does ask for the block, so its absence below can only come from the
  // window's own check of the three quests.
  ASSERT_TRUE(Daily().CheckNeedToShowAdsBlock());
  window.Redraw();
  EXPECT_FALSE(window._adsElement->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace cairn::ui
