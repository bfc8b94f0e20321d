// The achievements window on a game played locally, driven through the real event system: the
// rows of the bundled achievements, the stars standing for the stages, a claim through the row's
// button filling its star with animation (both cores agreeing), a completed row dimmed, the
// toggle's order, the header's counts, a hidden achievement without progress, the star-count
// picture past the authored ones; a picture of the window.

#include "client/ui/quests/achievements_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/achievement_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class AchievementsWindowTest : public testsupport::UiTest {
 protected:
  AchievementsWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"achievements_window_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallQuestWindows(world);
    InstallAchievementsWindow(world);
  }
  AchievementModuleCmd& Achievements() { return MemberOf<AchievementModuleCmd>(game.Facade()); }
  AchievementsUI& Open() {
    EXPECT_TRUE(ShowWindowByKey(world, window_keys::kAchievementsUI, "the test"));
    StepFrames(2);
    return *Windows().Get<AchievementsUI>();
  }
  static AchievementElement* RowOf(AchievementsUI& window, const std::string& id) {
    for (const auto& row : window.Views()) {
      if (row->GetGameObject().ActiveSelf() && row->Shown() != nullptr && row->Shown()->Id == id) return row.Get();
    }
    return nullptr;
  }
  static std::vector<std::string> Order(AchievementsUI& window) {
    std::vector<std::string> ids;
    for (const auto& row : window.Views()) ids.push_back(row->Shown()->Id);
    return ids;
  }
  // Claim a stage the way the player does: its counter at the target, then the row's button.
  void ReachAndClaim(AchievementsUI& window, const std::string& id) {
    Achievements().CompleteCurrent(id);
    Step();
    AchievementElement* row = RowOf(window, id);
    ASSERT_NE(row, nullptr);
    engine::Button& claim = *row->_rewardElementBlock->_receiveRewardButton;
    ASSERT_TRUE(claim.GetGameObject().ActiveInHierarchy()) << id;
    TapOn(*claim.GetGameObject().GetComponent<engine::RectTransform>());
    Step();
  }
};

TEST_F(AchievementsWindowTest, StarsStandForTheStagesAndAClaimFillsTheFirstWithAnimation) {
  AchievementsUI& window = Open();
  ASSERT_EQ(window.Views().size(), 12u) << "the bundled achievements, none hidden";
  EXPECT_EQ(window._totalStarsCount->GetText(), "0");
  EXPECT_EQ(window._firstUncompletedText->GetText(), "Not completed first (12/12)");
  AchievementElement& row = *RowOf(window, "LevelUp");
  ASSERT_EQ(row._stars.size(), 5u);
  // Three stages on five star objects: the last three, none filled, the last one glowing.
  const bool activeStars[] = {false, false, true, true, true};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(row._stars[i]->GetGameObject().ActiveSelf(), activeStars[i]) << i;
  EXPECT_EQ(row._stars[2]->GetSprite(), row._unCompletedStageImage);
  EXPECT_EQ(row._stars[4]->GetSprite(), row._unCompletedStageImageGlow);
  EXPECT_EQ(row._title->GetText(), "Growing Up");
  EXPECT_EQ(row._desc->GetText(), "Reach level 2 1/<color=#B2B2B2>2</color>") << "a new player is level 1";
  EXPECT_FALSE(row._rewardElementBlock->_receiveRewardButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(row._rewardElementBlock->_topText->GetText(), "Reward");

  ReachAndClaim(window, "LevelUp");
  AchievementElement& claimed = *RowOf(window, "LevelUp");
  EXPECT_EQ(claimed._stars[2]->GetSprite(), claimed._completedStageImage);
  EXPECT_GT(claimed._stars[2]->GetTransform().LocalScale().x, 1.0f) << "it pops in";
  EXPECT_EQ(claimed._stars[3]->GetSprite(), claimed._unCompletedStageImage);
  EXPECT_EQ(window._totalStarsCount->GetText(), "1");
  EXPECT_EQ(claimed._starsCounterImage->GetSprite(), claimed._starsCountersImages[1]);
  SavePicture("achievements_window");
  StepFrames(90);
  EXPECT_NEAR(claimed._stars[2]->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(AchievementsWindowTest, ACompletedRowIsDimmedAndTheToggleOrdersClaimableThenUncompletedThenCompleted) {
  AchievementsUI& window = Open();
  const std::vector<std::string> moduleOrder = Order(window);
  ReachAndClaim(window, "Hunting");  // its only stage: completed
  Achievements().CompleteCurrent("CraftPotions");  // claimable, not claimed
  Step();
  AchievementElement& hunting = *RowOf(window, "Hunting");
  EXPECT_EQ(hunting._rewardElementBlock->_topText->GetText(), "Reward received");
  EXPECT_FALSE(hunting._rewardElementBlock->_receiveRewardButton->GetGameObject().ActiveSelf());
  EXPECT_NEAR(hunting._title->GetColor().a, 0.5f, 1e-4f);
  EXPECT_EQ(window._firstUncompletedText->GetText(), "Not completed first (11/12)");
  EXPECT_EQ(Order(window), moduleOrder) << "toggle off: the module's order";

  TapOn(*window._toggle->GetGameObject().GetComponent<engine::RectTransform>());
  Step();
  ASSERT_TRUE(window._toggle->IsOn());
  std::vector<std::string> expected = {"CraftPotions"};
  for (const std::string& id : moduleOrder) {
    if (id != "CraftPotions" && id != "Hunting") expected.push_back(id);
  }
  expected.push_back("Hunting");
  EXPECT_EQ(Order(window), expected);
  // The toggle is the window's own: it stays on when the window is shown again.
  Windows().Hide<AchievementsUI>();
  Open();
  EXPECT_TRUE(window._toggle->IsOn());
  EXPECT_EQ(Order(window).front(), "CraftPotions");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(AchievementsWindowTest, AHiddenAchievementWithoutProgressTakesNoRowAndACountPastThePicturesTakesTheLast) {
  AchievementsUI& window = Open();
  AchievementElement& row = *RowOf(window, "KillAnyone");
  const auto& data = Achievements()->GetData();
  const AchievementDataStateWrapper* wrapper = nullptr;
  for (const auto& [id, w] : data) {
    if (id == "KillAnyone") wrapper = w.get();
  }
  ASSERT_NE(wrapper, nullptr);
  ASSERT_FALSE(wrapper->AnyProgress());
  AchievementsDef hidden = wrapper->Def();
  hidden.IsHidden = true;
  row.Setup({&hidden, wrapper}, false);
  EXPECT_FALSE(row.GetGameObject().ActiveSelf());

  // Once any stage counts, it shows.
  Achievements().CompleteCurrent("KillAnyone");
  Step();
  row.Setup({&hidden, wrapper}, false);
  EXPECT_TRUE(row.GetGameObject().ActiveSelf());

  // Fewer star-count pictures than claimed stages: the last picture.
  ReachAndClaim(window, "KillAnyone");
  AchievementElement& claimed = *RowOf(window, "KillAnyone");
  claimed._starsCountersImages.resize(1);
  claimed.Setup({&wrapper->Def(), wrapper}, false);
  EXPECT_EQ(claimed._starsCounterImage->GetSprite(), claimed._starsCountersImages[0]);
}

}  // namespace
}  // namespace cairn::ui
