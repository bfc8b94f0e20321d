// The start sequence of special windows over the bundled game: with nothing to show it ends in its
// first frame and pushes SessionStartEvent once; a window it shows is waited for until it closes;
// a second start in the same run shows nothing and pushes nothing.

#include "client/ui/special_views_shower.h"

#include <gtest/gtest.h>

#include <string>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/quests/daily_reward_view.h"
#include "client/ui/quests/daily_templates.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/progression/daily_rewards_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn {

// A rewards pop-up of the premium controller, as the sequence meets it.
class PremiumRewardsTestPopUp final : public ui::UiWindow<PremiumRewardsTestPopUp> {
 public:
  PremiumRewardsTestPopUp() = default;
  PremiumRewardsTestPopUp(const PremiumRewardsTestPopUp& original) : UiWindow(original) {}
};

namespace {

struct StartsHeard {
  void On(const SessionStartEvent&) { ++Count; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int Count = 0;
  Lifetime lifetime;
};

class SpecialViewsShowerTest : public testsupport::UiTest {
 protected:
  SpecialViewsShowerTest() {
    testsupport::UseEnglishTextsWith(world, "\"x_key\": \"x\"");
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    ui::InstallDailyWindows(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&StartsHeard::On>(&starts));
    world.App().Resources().AddTemplate("UI/PremiumRewardsTestPopUp", [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      root.AddComponent<PremiumRewardsTestPopUp>();
    });
  }
  bool ShowerExists() { return !world.FindObjectsOfType<SessionStartWindowsShower>().empty(); }
  SpecialViewsShower& Flags() { return SpecialViewsShower::Of(world); }
  StartsHeard starts;
};

TEST_F(SpecialViewsShowerTest, WithNothingToShowTheSeriesEndsInItsFirstFrameAndOnlyOnceARun) {
  // Today's daily reward taken: nothing waits.
  MemberOf<DailyRewardsModuleCmd>(game.Facade()).ApplyRewardForCurrentDay();
  ASSERT_FALSE(MemberOf<DailyRewardsModuleCmd>(game.Facade())->CanGetReward());
  ASSERT_FALSE(Flags().AlreadyShown);
  SpecialViewsShower::ShowOnSessionStart(world);
  EXPECT_TRUE(ShowerExists());
  StepFrames(1);
  EXPECT_EQ(starts.Count, 1);
  EXPECT_FALSE(Flags().IsShowProcess());
  EXPECT_TRUE(Flags().AlreadyShown);
  StepFrames(1);
  EXPECT_FALSE(ShowerExists());

  SpecialViewsShower::ShowOnSessionStart(world);
  StepFrames(3);
  EXPECT_FALSE(ShowerExists());
  EXPECT_EQ(starts.Count, 1);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(SpecialViewsShowerTest, EachWindowIsWaitedForUntilItClosesBeforeTheNextAndTheStartIsPushedAtTheEnd) {
  int asked = 0;
  Flags().TryShowPremiumRewards = [this, &asked] {
    ++asked;
    Windows().Show<PremiumRewardsTestPopUp>();
    return ui::WindowType::Of<PremiumRewardsTestPopUp>();
  };
  SpecialViewsShower::ShowOnSessionStart(world);
  StepFrames(30);
  ASSERT_TRUE(Windows().IsActive<ui::DailyRewardView>());
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(Flags().IsShowProcess());
  Windows().Hide<ui::DailyRewardView>();
  StepFrames(2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(starts.Count, 0);
  StepFrames(30);
  EXPECT_EQ(starts.Count, 0);
  Windows().Hide<PremiumRewardsTestPopUp>();
  StepFrames(2);
  EXPECT_EQ(starts.Count, 1);
  EXPECT_FALSE(Flags().IsShowProcess());
  EXPECT_EQ(asked, 1);
}

// Mended: the series' object goes with a scene change, and a series cut short so left its flag
// set for the rest of the run: every prompt that waits while it runs (the notifications, the
// calm-moment windows) never came again.
TEST_F(SpecialViewsShowerTest, ASeriesWhoseObjectGoesMidwayLeavesNoSeriesRunning) {
  SpecialViewsShower::ShowOnSessionStart(world);
  StepFrames(30);
  ASSERT_TRUE(Windows().IsActive<ui::DailyRewardView>()) << "the series waits on the daily reward";
  ASSERT_TRUE(Flags().IsShowProcess());
  for (SessionStartWindowsShower* shower : world.FindObjectsOfType<SessionStartWindowsShower>()) {
    world.Destroy(shower->GetGameObject());
  }
  StepFrames(2);
  EXPECT_FALSE(ShowerExists());
  EXPECT_FALSE(Flags().IsShowProcess());
  EXPECT_TRUE(Flags().AlreadyShown) << "it is not shown again in this run";
}

}  // namespace
}  // namespace cairn
