// The login-reward calendar on a game played locally, through the real event system: a new
// player's introduction (buttons locked until the glint ends, day 1 unselected while the strip
// scrolls), taking the day's reward (both cores agree) and the move to the next day, the states
// of a third day of seven, the window redrawing by itself when the next reward comes due, the
// circle starting again after the last day, the back key and the close button, the day cell's
// spent look and a state outside the three, the countdown once the time has passed.

#include "client/ui/quests/daily_reward_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "client/ui/quests/daily_templates.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/time/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/progression/daily_rewards_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using DayState = DailyRewardElement::State;

// The introduction with the default settings: 0.5 + 1.5 + 5 + 0.2 + 0.4 s.
constexpr float kIntroduction = 7.6f;

// Runs the calendar on a wall clock that the tests move by hand. Rewards come due at midnight by
// that clock, while the introduction's animations are played with RunFor, so the two kinds of time
// can be advanced separately.
class DailyRewardWindowTest : public testsupport::UiTest {
 protected:
  DailyRewardWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"daily_reward_window_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallDailyWindows(world);
  }
  const DailyRewardsModule& Rewards() { return *MemberOf<DailyRewardsModuleCmd>(game.Facade()).operator->(); }
  // Used for a first opening and for showing a hidden window again; in the second case it returns
  // the same object.
  DailyRewardView& Open() {
    EXPECT_NE(ShowWindowByKey(world, window_keys::kDailyRewardView, "the test"), nullptr);
    StepFrames(2);
    DailyRewardView* window = Windows().Get<DailyRewardView>();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // Takes the day's reward as the logic does, then lets the calendar's next midnight pass.
  void TakeDayAndWaitForNext() {
    MemberOf<DailyRewardsModuleCmd>(game.Facade()).ApplyRewardForCurrentDay();
    // A full day crosses one midnight whatever the hour the clock starts at, so one call moves the
    // calendar by one day and leaves the next reward due.
    engine.wallClock->Advance(std::chrono::hours(24));
    Step();
  }
  static std::vector<DayState> States(const DailyRewardView& window) {
    std::vector<DayState> states;
    // Keeps the order of Items(), which the tests compare with lists written from day 1 to day 7.
    for (const auto& [day, cell] : window.Items()) states.push_back(cell->CurrentState());
    return states;
  }
  static engine::RectTransform& RectOf(engine::Button& button) {
    return *button.GetGameObject().GetComponent<engine::RectTransform>();
  }
  // Looks at the whole chain of parents, so a button whose own flag is on but whose parent is
  // hidden does not count as shown.
  static bool Shown(const engine::Ref<engine::Button>& button) { return button->GetGameObject().ActiveInHierarchy(); }
};

TEST_F(DailyRewardWindowTest, ANewPlayersIntroductionLocksTheButtonsUntilTheGlintHasCrossedDayOne) {
  ASSERT_TRUE(Rewards().CanGetReward());
  DailyRewardView& window = Open();
  ASSERT_EQ(window.Items().size(), 7u) << "seven reward days";
  engine::RectTransform& frame = *window.FirstAnimSettings().FakeSelectionFrame;
  ASSERT_EQ(frame.GetComponentInParent<DailyRewardView>(true), &window) << "the window's own frame";
  const float stripWidth = frame.ParentRect()->Size().x;
  EXPECT_TRUE(frame.GetGameObject().ActiveSelf());
  // The position is that of the frame's centre, so touching the right end means standing half a
  // frame's width before it.
  EXPECT_FLOAT_EQ(frame.GetAnchoredPosition().x, stripWidth - frame.Size().x / 2) << "the fake frame starts at the right end";
  EXPECT_FALSE(window._getRewardButton->Interactable());
  EXPECT_EQ(window.GetRewardElement(1)->CurrentState(), DayState::Active) << "no selection while the show runs";

  // The delay and the frame's move take 2.0 s; the extra 0.1 s puts the check just after the
  // arrival.
  RunFor(0.5f + 1.5f + 0.1f);
  EXPECT_NEAR(frame.GetAnchoredPosition().x, frame.Size().x / 2, 0.01f) << "the frame ends half its width from the left end";
  EXPECT_EQ(window.GetRewardElement(1)->CurrentState(), DayState::Active);
  // Now at 7.1 s, past the scroll's end at 7.0 s and before the buttons unlock at 7.6 s.
  RunFor(5.0f);
  EXPECT_EQ(window.GetRewardElement(1)->CurrentState(), DayState::Selected) << "the selection comes back when the scroll ends";
  EXPECT_FALSE(frame.GetGameObject().ActiveSelf());
  EXPECT_NEAR(window.Scroll()->HorizontalNormalizedPosition(), 0.0f, 0.01f) << "the strip ends at day 1";
  EXPECT_FALSE(window._getRewardButton->Interactable()) << "still locked while the glint crosses";
  TapOn(RectOf(*window._getRewardButton));
  StepFrames(2);
  // The reward can still be got, so the tap on the locked button sent nothing.
  EXPECT_TRUE(Rewards().CanGetReward()) << "a locked take button takes nothing";
  // What is left of the introduction, 7.6 - 7.1 = 0.5 s, and 0.2 s to spare.
  RunFor(kIntroduction - (0.5f + 1.5f + 0.1f + 5.0f) + 0.2f);
  EXPECT_TRUE(window._getRewardButton->Interactable());
  EXPECT_TRUE(window._closeButton->Interactable());
  SavePicture("daily_reward_window_new_player");
}

TEST_F(DailyRewardWindowTest, TakingTheDaysRewardMailsItAndMovesTheCalendarToTheNextDay) {
  DailyRewardView& window = Open();
  // A new player's window opens with the introduction, and the take button ignores taps until it
  // is over.
  RunFor(kIntroduction + 0.5f);
  EXPECT_TRUE(Shown(window._getRewardButton));
  EXPECT_FALSE(Shown(window._closeButton));
  EXPECT_FALSE(Shown(window._notEnoughTimeToRewardButton));
  // The back key depends on the close button, which is hidden while a reward waits; the same key
  // works further down, once the reward is taken.
  PressBack();
  StepFrames(2);
  EXPECT_TRUE(Windows().IsActive<DailyRewardView>()) << "the back key does nothing while only the take button shows";

  const std::size_t mailBefore = MemberOf<MailStorageModuleCmd>(game.Facade())->GetAllItems().size();
  TapOn(RectOf(*window._getRewardButton));
  StepFrames(3);
  EXPECT_EQ(Rewards().GetLastRewardDay(), 1);
  EXPECT_FALSE(Rewards().CanGetReward());
  EXPECT_EQ(MemberOf<MailStorageModuleCmd>(game.Facade())->GetAllItems().size(), mailBefore + 2)
      << "day 1's shell and calendar ticket";
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
  // The selection moves to day 2 at once, although its reward is not due before the next midnight.
  EXPECT_EQ(States(window), (std::vector<DayState>{DayState::InActive, DayState::Selected, DayState::Active, DayState::Active, DayState::Active,
                                                DayState::Active, DayState::Active}));
  EXPECT_FALSE(Shown(window._getRewardButton));
  EXPECT_TRUE(Shown(window._closeButton));
  EXPECT_TRUE(Shown(window._notEnoughTimeToRewardButton));
  EXPECT_FALSE(window._timeToNextRewardText->GetText().empty());
  // 0 is the strip's left end, where day 1 stands, so day 2 lies a short way from it.
  EXPECT_LT(window.Scroll()->HorizontalNormalizedPosition(), 0.3f) << "the strip scrolls to day 2";
  SavePicture("daily_reward_window_taken");

  PressBack();
  StepFrames(2);
  EXPECT_FALSE(Windows().IsActive<DailyRewardView>()) << "the back key hides it once the close button shows";
  ASSERT_NE(Windows().Get<DailyRewardView>(), nullptr) << "hidden, not destroyed";
  DailyRewardView& again = Open();
  // The same address shows that the hidden window was reused and not built again.
  EXPECT_EQ(&again, &window);
  TapOn(RectOf(*again._closeButton));
  StepFrames(2);
  // The window is gone from here on, so neither reference may be used after this line.
  EXPECT_EQ(Windows().Get<DailyRewardView>(), nullptr) << "the close button destroys it";
}

TEST_F(DailyRewardWindowTest, TheThirdDayOfSevenAndARewardComingDueWhileOpen) {
  TakeDayAndWaitForNext();
  // Day 2 is taken without letting a midnight pass, so the window opens with day 3 next but not
  // yet due.
  MemberOf<DailyRewardsModuleCmd>(game.Facade()).ApplyRewardForCurrentDay();
  Step();
  DailyRewardView& window = Open();
  EXPECT_FALSE(window.FirstAnimSettings().FakeSelectionFrame->GetGameObject().ActiveSelf()) << "no introduction after day 1";
  // Interactable though hidden: with no introduction, nothing locks the button.
  EXPECT_TRUE(window._getRewardButton->Interactable());
  EXPECT_FALSE(Shown(window._getRewardButton));
  EXPECT_EQ(window.GetRewardElement(3)->CurrentState(), DayState::Selected);

  // The next midnight passes with the window open: it redraws by itself.
  engine.wallClock->Advance(std::chrono::hours(24));
  // No command and no new opening in between; the stepped frames alone must bring the redraw.
  StepFrames(3);
  EXPECT_TRUE(Shown(window._getRewardButton));
  EXPECT_FALSE(Shown(window._closeButton));
  EXPECT_EQ(States(window), (std::vector<DayState>{DayState::InActive, DayState::InActive, DayState::Selected, DayState::Active, DayState::Active,
                                                DayState::Active, DayState::Active}));
  // A spent day loses its count, line, rarity and hint and gets another picture. Day 4 below is
  // the contrast, a cell still to come that keeps them.
  DailyRewardElement& spent = *window.GetRewardElement(1);
  EXPECT_EQ(spent._rewardImage->GetSprite(), spent._inActiveRewardSprite);
  EXPECT_EQ(spent._rewardCount->GetText(), "");
  EXPECT_FALSE(spent._dayLine->Enabled());
  EXPECT_FALSE(spent._rarityImage->Enabled());
  EXPECT_EQ(spent._hintTouchHandler->_item, nullptr) << "a spent day's long press shows no hint";
  DailyRewardElement& later = *window.GetRewardElement(4);
  EXPECT_EQ(later._rewardCount->GetText(), "5");
  EXPECT_TRUE(later._dayLine->Enabled());
  EXPECT_EQ(later._bg->GetSprite(), later._activeStateBg);
  // Compares day 3's background with the sprite held by day 4's cell, which works because the
  // cells share the same state sprites.
  EXPECT_EQ(window.GetRewardElement(3)->_bg->GetSprite(), later._selectedStateBg);
}

TEST_F(DailyRewardWindowTest, AfterTheLastDayTheCircleStartsAgainAtDayOne) {
  // The seventh call also passes a midnight, so day 1 of the new circle is already due when the
  // window opens.
  for (int day = 1; day <= 7; ++day) TakeDayAndWaitForNext();
  ASSERT_EQ(Rewards().GetNextRewardDay(), 1);
  // Day 1 is next again, as for a new player, so only this flag tells the two apart and keeps the
  // introduction from playing twice.
  ASSERT_FALSE(Rewards().IsFirstCircle());
  DailyRewardView& window = Open();
  EXPECT_FALSE(window.FirstAnimSettings().FakeSelectionFrame->GetGameObject().ActiveSelf()) << "only the first circle";
  // The days taken in the last circle are Active again and not spent.
  EXPECT_EQ(States(window), (std::vector<DayState>{DayState::Selected, DayState::Active, DayState::Active, DayState::Active, DayState::Active,
                                                DayState::Active, DayState::Active}));
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(DailyRewardWindowTest, AStateOutsideTheThreeIsRefusedAndTheCellKeepsItsLook) {
  DailyRewardView& window = Open();
  DailyRewardElement& cell = *window.GetRewardElement(2);
  // Puts the cell into a known state first, so the checks after the throw have a look to compare
  // with.
  cell.SetState(DayState::Active);
  const auto bg = cell._bg->GetSprite();
  EXPECT_THROW(cell.SetState(static_cast<DayState>(3)), std::out_of_range);
  // The refusal must come before any part of the cell is changed, so background and count are both
  // as they were.
  EXPECT_EQ(cell._bg->GetSprite(), bg);
  EXPECT_EQ(cell._rewardCount->GetText(), "2");
}

// The countdown is a static function of the milliseconds left, so it needs no window and no game.
TEST(DailyRewardCountdown, ShowsWhatIsLeftAndZeroOnceTheTimeHasPassed) {
  struct Case {
    double Left, Shown;
  };
  // Time left is passed through unchanged, down to a single millisecond. At 0 or below the result
  // is 0, so a reward an hour overdue, -3,600,000, shows no negative time.
  for (const Case c : {Case{90'000, 90'000}, Case{1, 1}, Case{0, 0}, Case{-1, 0}, Case{-3'600'000, 0}}) {
    EXPECT_EQ(DailyRewardView::CountdownMs(c.Left), c.Shown) << c.Left;
  }
}

}  // namespace
}  // namespace cairn::ui
