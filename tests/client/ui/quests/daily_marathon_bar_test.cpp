// The daily marathon's bar in the daily quests' window, on a game whose marathon has a free
// maximum of 30 and a full one of 40 (thresholds 10, 20 and 30 free, 40 premium) with 20 points
// collected: the mask's split and the sliders, the chests' places (the last half a notch inside
// the bar's end), the numbers (none at the points reached), the premium chest locked and never
// bound, the takeable chests shaking with the button under the first, and one reward per press
// in threshold order whichever takeable chest is pressed (both cores agree).

#include "client/ui/quests/daily_marathon_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/quests/daily_quest_ui.h"
#include "client/ui/quests/daily_templates.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/progression/daily_quests_module.h"
#include "tests/client/ui/quests/daily_test_support.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Builds definitions from pairs of text to find and text to put in its place. The first pair
// raises the two maxima from 6 to 30 and 40, the second swaps the four threshold rows for rows at
// 10, 20, 30 and 40. The searched rows are a raw string, so their line breaks and indentation are
// part of the search text and must not be reformatted.
std::shared_ptr<Definitions> MarathonOf30And40() {
  const std::string row = R"({"marathonProgressPoints": "%", "isPremium": "#", "reward": "{\"shell\": 1}", "rewardLifetime": "604800", "playerLvl": "1"})";
  // Fills a copy of the row, so the two placeholders are still there for the next call. Each
  // placeholder has to occur in the row: without it find gives npos and replace throws.
  auto threshold = [&](const std::string& points, const std::string& premium) {
    std::string made = row;
    made.replace(made.find('%'), 1, points);
    made.replace(made.find('#'), 1, premium);
    return made;
  };
  return testsupport::DailyDefinitions(
      {{R"("maxDailyMarathonPoints": "6", "maxDailyMarathonPointsPremium": "6")",
        R"("maxDailyMarathonPoints": "30", "maxDailyMarathonPointsPremium": "40")"},
       {R"({"marathonProgressPoints": "1", "isPremium": "false", "reward": "{\"shell\": 1}", "rewardLifetime": "604800", "playerLvl": "1"},
      {"marathonProgressPoints": "3", "isPremium": "false", "reward": "{\"rope\": 1}", "rewardLifetime": "604800", "playerLvl": "1"},
      {"marathonProgressPoints": "4", "isPremium": "true", "reward": "{\"shell\": 2}", "rewardLifetime": "604800", "playerLvl": "1"},
      {"marathonProgressPoints": "6", "isPremium": "false", "reward": "{\"flint\": 2}", "rewardLifetime": "604800", "playerLvl": "1"})",
        threshold("10", "false") + ",\n" + threshold("20", "false") + ",\n" + threshold("30", "false") + ",\n" +
            threshold("40", "true")}});
}

class DailyMarathonBarTest : public testsupport::UiTest {
 protected:
  DailyMarathonBarTest() : UiTest(MarathonOf30And40()) {
    testsupport::UseEnglishTextsWith(world, "\"daily_marathon_bar_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallDailyWindows(world);
    MemberOf<DailyQuestsModuleCmd>(game.Facade()).Validate();
    // Twenty points collected, on both cores alike.
    for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
      // Written straight into the state, with no command to carry it across, so each core needs
      // the same value or the agreement check at the end of the second test fails. It comes last,
      // after Validate, so nothing else in the constructor can change it.
      static_cast<DailyQuestsModuleState&>(core->Get<DailyQuestsModule>()->ModuleState()).CurrentMarathonPoints = 20;
    }
  }
  const DailyQuestsModule& Daily() { return *MemberOf<DailyQuestsModuleCmd>(game.Facade()).operator->(); }
  DailyMarathonProgressBar& Open() {
    EXPECT_NE(ShowWindowByKey(world, window_keys::kDailyQuestUI, "the test"), nullptr);
    StepFrames(2);
    return *Windows().Get<DailyQuestUI>()->_rewardPanel->GetComponentInChildren<DailyMarathonProgressBar>();
  }
  // The index follows the thresholds' order: 0 is 10 points, 1 is 20, 2 is 30 and 3 is the premium
  // chest at 40.
  static DailyMarathonProgressBarThreshold& Chest(DailyMarathonProgressBar& bar, int i) {
    return *bar.Elements()[static_cast<std::size_t>(i)];
  }
  static engine::RectTransform& RectOf(engine::Component& c) { return *c.GetComponent<engine::RectTransform>(); }
  // The running tween is looked up by the transform it moves, so the test needs no handle from the
  // bar.
  bool Shakes(DailyMarathonProgressBarThreshold& chest) {
    return engine::Tweens::Of(world).IsTweening(chest.ShakeTransform());
  }
};

TEST_F(DailyMarathonBarTest, TheMaskSplitsAtTheFreeMaximumAndTheChestsSitAtTheirPoints) {
  DailyMarathonProgressBar& bar = Open();
  DailyMarathonProgressMask& mask = *bar._progressMask;
  // The free part's share of the whole bar: 30 / 40 = 0.75.
  EXPECT_FLOAT_EQ(mask._mainProgressMask->AnchorMax().x, 0.75f);
  // Undoes the mask's narrowing: 0.75 x 1.333 = 1, so the progress inside the mask still measures
  // the whole bar.
  EXPECT_FLOAT_EQ(mask._mainProgress->AnchorMax().x, 1 / 0.75f);
  EXPECT_FLOAT_EQ(mask._additionalBgMask->AnchorMin().x, 0.75f);
  // Both sliders count against the full maximum, 20 / 40 = 0.5; against the free one it would be
  // 20 / 30.
  EXPECT_FLOAT_EQ(bar._mainProgress->Value(), 0.5f);
  EXPECT_FLOAT_EQ(bar._additionalProgress->Value(), 0.5f);
  EXPECT_EQ(bar._currentPointsText->GetText(), "20");

  ASSERT_EQ(bar.Elements().size(), 4u);
  const float width = Chest(bar, 0)._rectTransform->ParentRect()->Size().x;
  const float notch = Chest(bar, 3)._sliderThresholdImage->Rect().Size().x;
  // A chest's place is its points over the full maximum, here 10 / 40 of the parent's width.
  EXPECT_FLOAT_EQ(Chest(bar, 0).Position().x, 0.25f * width);
  EXPECT_FLOAT_EQ(Chest(bar, 3).Position().x, width - notch / 2) << "the last chest half a notch inside the end";
  // Only the threshold equal to the points collected loses its number: 20 is blank, while 10,
  // already passed, keeps its own.
  const std::vector<std::string> numbers{"10", "", "30", "40"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Chest(bar, i)._threshold->GetText(), numbers[static_cast<std::size_t>(i)]) << i;
  EXPECT_FLOAT_EQ(Chest(bar, 2)._image->GetColor().a, 0.5f) << "not reached";
  // A threshold equal to the points counts as reached, so the chest at 20 is drawn in full.
  EXPECT_FLOAT_EQ(Chest(bar, 1)._image->GetColor().a, 1.0f);

  DailyMarathonProgressBarThreshold& premium = Chest(bar, 3);
  EXPECT_TRUE(premium._lock->ActiveSelf());
  EXPECT_EQ(premium._image->GetSprite(), premium._spritePremium);
  EXPECT_FALSE(premium.IsBound());
  // The lock follows the premium mark and not the points: the chest at 30 is out of reach too, yet
  // has none.
  for (int i : {0, 1, 2}) EXPECT_FALSE(Chest(bar, i)._lock->ActiveSelf()) << i;
  ASSERT_NE(bar._mainProgress->FillRect(), nullptr);
  EXPECT_FLOAT_EQ(bar._mainProgress->FillRect()->AnchorMax().x, 0.5f) << "the fill follows the value";
  SavePicture("daily_marathon_bar");
}

// With 20 points the free chests at 10 and 20 can be taken. The test takes one through a chest and
// one through the button, to show that both ways lead to the same next reward.
TEST_F(DailyMarathonBarTest, EachPressTakesOneRewardInThresholdOrderWhicheverChestIsPressed) {
  DailyMarathonProgressBar& bar = Open();
  ASSERT_EQ(bar.Takeable().size(), 2u);
  EXPECT_TRUE(Shakes(Chest(bar, 0)));
  EXPECT_TRUE(Shakes(Chest(bar, 1)));
  EXPECT_FALSE(Shakes(Chest(bar, 2)));
  EXPECT_FLOAT_EQ(RectOf(*bar._takeRewardBtn).GetAnchoredPosition().x, Chest(bar, 0).Position().x) << "under the first";
  EXPECT_TRUE(Chest(bar, 1).IsBound());
  // The chest at 30 is free but not reached, so a press on it has nothing to call.
  EXPECT_FALSE(Chest(bar, 2).IsBound());

  // The second chest pressed: the logic takes the first it may.
  TapOn(RectOf(*Chest(bar, 1)._image));
  StepFrames(2);
  // The press was on the chest at 20, yet the reward recorded is the one at 10.
  EXPECT_EQ(Daily().GetLastTakenRewardPoints(), 10u);
  EXPECT_FALSE(Chest(bar, 0)._image->Enabled()) << "taken: the chest goes";
  EXPECT_TRUE(Chest(bar, 0)._pointerImage->Enabled());
  EXPECT_TRUE(Chest(bar, 0)._sliderThresholdImage->Enabled());
  // The button moves on to the chest that is now first in line, at 20 / 40 of the width.
  EXPECT_FLOAT_EQ(RectOf(*bar._takeRewardBtn).GetAnchoredPosition().x, Chest(bar, 1).Position().x);

  TapOn(RectOf(*bar._takeRewardBtn));
  StepFrames(2);
  EXPECT_EQ(Daily().GetLastTakenRewardPoints(), 20u);
  // The chest at 30 still lacks 10 points and the one at 40 is premium, so the button hides.
  EXPECT_FALSE(bar._takeRewardBtn->GetGameObject().ActiveSelf()) << "nothing left to take";
  EXPECT_TRUE(bar.Takeable().empty());
  // Both cores began with the same 20 points, so a difference here would come from the two
  // presses.
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn::ui
