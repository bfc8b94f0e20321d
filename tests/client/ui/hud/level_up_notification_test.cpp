// The HUD's level-up banner and new-level button over the bundled game, through the real event
// system: the banner's length with and without new recipes, several level-ups in one frame, a
// level-up during a banner, and the button that hides at its click and opens the pop-up.

#include "client/ui/hud/level_up_notification.h"

#include <gtest/gtest.h>

#include <string>

#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class LevelUpNotificationTest : public testsupport::UiTest {
 protected:
  LevelUpNotificationTest() {
    testsupport::UseEnglishTextsWith(world, "\"x_key\": \"x\"");
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    InstallHints(world);
    InstallGamePopUps(world);
    engine::GameObject& hud = world.CreateObject("Hud", &Windows().SafeTransform().GetTransform());
    auto& rect = hud.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    AddLevelUpNotification(hud);
    banner = hud.GetComponentInChildren<LevelUpUINotification>(true);
    button = hud.GetComponentInChildren<NewLevelBtn>(true);
    StepFrames(1);
  }
  Commands& Cmd() { return game.Facade(); }
  void AddExp(int xp) { MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(xp, ExperienceModule::XPReason::Quest); }
  // Frames of 1/60 s until the banner hides, from the frame the level-up was heard.
  int FramesShown() {
    int frames = 0;
    StepFrames(1);
    while (banner->IsShow() && frames < 600) {
      StepFrames(1);
      ++frames;
    }
    return frames;
  }
  LevelUpUINotification* banner = nullptr;
  NewLevelBtn* button = nullptr;
};

TEST_F(LevelUpNotificationTest, TheBannerPlaysForTheLastStepAndDropsALevelUpWhileShowing) {
  // 1 -> 2 opens the cap's recipe of level 2.
  AddExp(5);
  ASSERT_EQ(MemberOf<ExperienceModuleCmd>(Cmd())->GetLvl(), 2);
  StepFrames(1);
  ASSERT_TRUE(banner->IsShow());
  EXPECT_EQ(banner->_lvlText->GetText(), "2");
  // A level-up during the banner (2 -> 3) is dropped: the banner runs on and none follows. With a
  // new recipe it hides 3.0 s after its start.
  int frames = 1;
  while (banner->IsShow() && frames < 600) {
    if (frames == 60) AddExp(10);
    StepFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 180, 3);
  EXPECT_EQ(banner->_lvlText->GetText(), "2");
  EXPECT_EQ(banner->_recipesText->GetText(), "New recipes: 1");
  EXPECT_TRUE(banner->_recipeTextBg->Enabled());
  StepFrames(5);
  EXPECT_FALSE(banner->IsShow());
  EXPECT_FALSE(banner->NeedShow());

  // Two level-ups within one command (3 -> 5): one banner, for 4 -> 5, with no new recipes, hidden
  // 2.5 s after its start.
  AddExp(35);
  ASSERT_EQ(MemberOf<ExperienceModuleCmd>(Cmd())->GetLvl(), 5);
  const int shown = FramesShown();
  EXPECT_EQ(banner->_lvlText->GetText(), "5");
  EXPECT_FALSE(banner->_recipeTextBg->Enabled());
  EXPECT_NEAR(shown, 150, 3);
}

TEST_F(LevelUpNotificationTest, TheButtonShowsWhileUnseenHidesAtItsClickAndOpensThePopUp) {
  StepFrames(1);
  EXPECT_FALSE(button->_root->GetGameObject().ActiveSelf());
  AddExp(5);
  StepFrames(2);
  ASSERT_TRUE(MemberOf<LevelUpModuleCmd>(Cmd())->NeedSeeLvlUp());
  ASSERT_TRUE(button->_root->GetGameObject().ActiveSelf());
  StepFrames(200);
  TapOn(*button->_root);
  EXPECT_FALSE(button->_root->GetGameObject().ActiveSelf());
  StepFrames(20);
  EXPECT_TRUE(Windows().IsActive<LevelUpPopUp>());
  EXPECT_FALSE(MemberOf<LevelUpModuleCmd>(Cmd())->NeedSeeLvlUp());
  EXPECT_FALSE(button->_root->GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(LevelUpNotificationTest, ALevelUpThatOpenedNothingIsSeenAtOnceAndTheButtonStaysHidden) {
  AddExp(15);  // 1 -> 3 opens the cap's recipe of level 2
  StepFrames(2);
  ASSERT_TRUE(button->_root->GetGameObject().ActiveSelf());
  TapOn(*button->_root);
  StepFrames(20);
  AddExp(15);  // 3 -> 4 opens nothing (the smoker comes at 5)
  StepFrames(2);
  EXPECT_FALSE(MemberOf<LevelUpModuleCmd>(Cmd())->NeedSeeLvlUp());
  EXPECT_FALSE(button->_root->GetGameObject().ActiveSelf());
}

TEST_F(LevelUpNotificationTest, AnEmptyContainerIsKeptOutOfTheLayoutUntilItHoldsAChild) {
  engine::GameObject& row = world.CreateObject("Row", &Windows().SafeTransform().GetTransform());
  row.AddComponent<engine::RectTransform>();
  row.AddComponent<LayoutElementSwitcher>();
  StepFrames(1);
  auto* entry = row.GetComponent<engine::LayoutElement>();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->IgnoreLayout());
  world.CreateObject("Child", &row.GetTransform()).AddComponent<engine::RectTransform>();
  StepFrames(1);
  EXPECT_FALSE(entry->IgnoreLayout());
}

}  // namespace
}  // namespace cairn::ui
