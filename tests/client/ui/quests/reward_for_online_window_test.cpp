// The rewards for time online on a game played locally, through the real event system: the fill
// of the bar, piecewise over the markers (the example of markers at 20, 50 and 80 % with 300,
// 900 and 1800 s, and the window's own bar over the game's two rewards); a time equal to a
// marker's counts as reached; one press takes both reached rewards (both cores agree), each
// marker plays its taken look, and with all taken the rewards fade out and the renewal label in;
// a taken event for another reward leaves a marker as it was; the markers left over hide.

#include "client/ui/quests/reward_for_online_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/daily_templates.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/trader_defs.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Segments turns marker positions, their times and the bar's length into pieces of length and end
// time. The last piece runs from the last marker to the bar's end: its length is 1000 - 800 = 200
// and its time 1800 + 300 = 2100.
TEST(RewardForOnlineFill, FollowsTheMarkersPiecewiseAndReachesTheEndAtTheLastTimePlusTheFirst) {
  const auto segments = RewardForOnlineUI::Segments({200, 500, 800}, {300, 900, 1800}, 1000);
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(segments.back(), (RewardForOnlineUI::Segment{200.0f, 2100u}));
  struct Case {
    float Time, Fill;
  };
  // Inside a piece the fill is linear. 150 s is half of the first 300 s, so half of 0.2 gives 0.1;
  // 600 s is halfway from 300 to 900, so 0.2 + 0.3 / 2 = 0.35; 1950 s is halfway from 1800 to
  // 2100, so 0.8 + 0.2 / 2 = 0.9. Past 2100 s the fill stays at 1.
  for (const Case c : {Case{0, 0}, Case{150, 0.1f}, Case{300, 0.2f}, Case{600, 0.35f}, Case{1800, 0.8f}, Case{1950, 0.9f},
                       Case{2100, 1}, Case{5000, 1}}) {
    EXPECT_NEAR(RewardForOnlineUI::GetProgress(segments, 1000, c.Time), c.Fill, 1e-5f) << c.Time;
  }
}

class RewardForOnlineWindowTest : public testsupport::UiTest {
 protected:
  // Texts, icons and window templates are set up before the session start is registered, and all
  // of it before a test opens the window, whose markers are bound to the rewards rolled here.
  RewardForOnlineWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"reward_for_online_window_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallDailyWindows(world);
    MemberOf<SessionStartSystemModuleCmd>(game.Facade()).RegisterSessionStart();  // rolls the period's rewards
  }
  const RewardForOnlineModule& Online() { return *MemberOf<RewardForOnlineModuleCmd>(game.Facade()).operator->(); }
  // Writes the world's online time directly, so a test can jump to any moment, backwards too,
  // without running the frames between.
  void SetOnlineTime(float seconds) { world.Statics().Get<RewardForOnlineTime>().InGameTime = seconds; }
  // A failed show is reported by the EXPECT, but the window is dereferenced all the same. The two
  // frames let it bind its markers and update before a test reads it.
  RewardForOnlineUI& Open() {
    EXPECT_NE(ShowWindowByKey(world, window_keys::kRewardForOnlineUI, "the test"), nullptr);
    StepFrames(2);
    return *Windows().Get<RewardForOnlineUI>();
  }
  // The index is not checked against the number of elements. Index 2 exists in the window but has
  // no reward in these tests.
  static RewardForOnlineElement& Marker(RewardForOnlineUI& window, int i) { return *window._elements[static_cast<std::size_t>(i)]; }
  static engine::RectTransform& RectOf(engine::Component& c) { return *c.GetComponent<engine::RectTransform>(); }
};

TEST_F(RewardForOnlineWindowTest, TheGamesTwoRewardsSitOnTheBarAndTheMarkerLeftOverHides) {
  const auto rewards = Online().GetCurrentRewards();
  ASSERT_EQ(rewards.size(), 2u) << "one per slot";
  ASSERT_EQ(rewards[0]->RewardTimer, 300u);
  ASSERT_EQ(rewards[1]->RewardTimer, 1800u);
  // Half a second short of the first marker's 300 s, which leaves room for the two frames that
  // Open steps.
  SetOnlineTime(299.5f);
  RewardForOnlineUI& window = Open();
  EXPECT_FALSE(window._elements[2]->GetGameObject().ActiveSelf());
  // Compares identity: the marker holds the module's own reward and no copy of it.
  EXPECT_EQ(Marker(window, 0).RewardForOnline(), rewards[0]);
  EXPECT_EQ(Marker(window, 0)._timeToGetRewardText->GetText(), "5 min");
  EXPECT_FALSE(Marker(window, 0).CanTakeByTime());
  EXPECT_FALSE(window._takeRewardButton->Interactable());

  // The expected fractions are measured from where the markers really stand on the bar, so the
  // check holds for any layout as long as fill and markers use the same positions.
  const engine::Rect bar = window._rewardsRoot->WorldRect();
  const float first = (Marker(window, 0).GetTransform().Position().x - bar.x) / bar.width;
  const float second = (Marker(window, 1).GetTransform().Position().x - bar.x) / bar.width;
  struct Case {
    float Time, Fill;
  };
  // 1050 s is the middle of 300 and 1800, so the fill must be midway between the two markers; 2100
  // s is the last time plus the first, where the bar is full.
  for (const Case c : {Case{300, first}, Case{1050, (first + second) / 2}, Case{1800, second}, Case{2100, 1}}) {
    SetOnlineTime(c.Time);
    Step();
    EXPECT_NEAR(window._progressBar->GetFillAmount(), c.Fill, 1e-3f) << c.Time;
  }
  // The loop above left the time at 2100 s, past both markers. Setting it back shows that reaching
  // a marker follows the current time and is not remembered.
  SetOnlineTime(300);
  StepFrames(2);
  EXPECT_TRUE(Marker(window, 0).CanTakeByTime()) << "a time equal to the marker's counts as reached";
  EXPECT_TRUE(Marker(window, 0)._selectedHighLight->Enabled());
  EXPECT_FALSE(Marker(window, 1).CanTakeByTime());
  EXPECT_TRUE(window._takeRewardButton->Interactable());
}

TEST_F(RewardForOnlineWindowTest, OnePressTakesBothReachedRewardsAndTheRenewalLabelFadesIn) {
  SetOnlineTime(1800);
  RewardForOnlineUI& window = Open();
  EXPECT_EQ(window._onlineTimeText->GetText(), "Time online: 30m 0s");
  EXPECT_FLOAT_EQ(window._anyNotTakenStateCanvasGroup->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(window._updateTimerText->GetColor().a, 0.0f);
  SavePicture("reward_for_online_window_reached");
  // Opening the window and the session start may have run commands already, so the press is
  // measured as a difference.
  const std::size_t before = game.CommandsRun().size();
  TapOn(RectOf(*window._takeRewardButton));
  Step();
  EXPECT_EQ(game.CommandsRun().size(), before + 1) << "one press, one command";
  // The module's record and the marker's own state are separate, and both must have changed within
  // the single step after the tap.
  for (int i : {0, 1}) {
    EXPECT_TRUE(Online().IsRewardTaken(Marker(window, i).RewardForOnline()->Id)) << i;
    EXPECT_TRUE(Marker(window, i).IsTaken()) << i;
  }
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_FALSE(window._takeRewardButton->Interactable());
  EXPECT_FALSE(Marker(window, 0)._takenMarker->Enabled()) << "the check mark comes after the reward's fade";
  // At about 0.35 s the check marks are on while the group is still inside its 0.5 s fade. The
  // next 0.35 s pass the end of that fade, and the last 0.5 s let the label come in fully.
  RunFor(0.35f);
  for (int i : {0, 1}) EXPECT_TRUE(Marker(window, i)._takenMarker->Enabled()) << i;
  EXPECT_GT(window._anyNotTakenStateCanvasGroup->GetAlpha(), 0.0f) << "the rewards fade out over 0.5 s";
  EXPECT_FLOAT_EQ(window._updateTimerText->GetColor().a, 0.0f) << "the label only after them";
  RunFor(0.35f);
  EXPECT_EQ(Marker(window, 1)._takenMarker->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
  // A taken reward stays on show with its icon dimmed to half alpha.
  EXPECT_NEAR(Marker(window, 1)._rewardElement->_itemIcon->GetColor().a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(window._anyNotTakenStateCanvasGroup->GetAlpha(), 0.0f);
  RunFor(0.5f);
  EXPECT_NEAR(window._updateTimerText->GetColor().a, 1.0f, 1e-3f);
  // Finding the text at position 0 is a prefix test; the time that follows depends on the clock.
  EXPECT_EQ(window._updateTimerText->GetText().rfind("New rewards in ", 0), 0u) << window._updateTimerText->GetText();
  SavePicture("reward_for_online_window_all_taken");
}

TEST_F(RewardForOnlineWindowTest, ATakenEventForAnotherRewardLeavesAMarkerAsItWas) {
  SetOnlineTime(1800);
  RewardForOnlineUI& window = Open();
  RewardForOnlineElement& first = Marker(window, 0);
  // The event is pushed without running a command, so the module's record plays no part and the
  // marker has to tell by the event's reward whether it is meant.
  game.Root().GameEvents().PushEvent(TakeRewardForOnlineEvent{Marker(window, 1).RewardForOnline()});
  // Long enough for the taken look to have finished, had the marker started it: its check mark
  // would be on and its icon at 0.5 alpha.
  RunFor(0.7f);
  EXPECT_FALSE(first.IsTaken());
  EXPECT_FALSE(first._takenMarker->Enabled());
  EXPECT_NEAR(first._rewardElement->_itemIcon->GetColor().a, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace cairn::ui
