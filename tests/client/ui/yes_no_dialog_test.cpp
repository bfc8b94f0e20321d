/*
 * Asks questions through the dialog's static Show and ShowWithFade and follows them to their end:
 * which action runs, how often, and when the dialog is gone. One question exists at a time, found
 * through Instance, and a question asked while another is still there is dropped. Tests therefore
 * ask, call Open to wait for the slide, tap or press back, and let the closing time pass before
 * they expect the dialog gone. The back key tests add windows beneath, since the key acts on the
 * dialog, the windows or the exit question depending on what is in front.
 */
#include "client/ui/yes_no_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "client/core/bootstrap_ui.h"
#include "client/ui/shell/game_localization.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/client/ui/test_windows.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using test::CraftScreen;
using test::HUDView;
using test::InventoryScreen;

// Registers the window templates and the English texts of the exit question, and counts the
// answers in yes and no.
class YesNoDialogTest : public testsupport::UiTest {
 protected:
  YesNoDialogTest() {
    test::AddWindowTemplate<HUDView>(world, {0.2f, 0.4f, 0.3f, 1}, {540, 960}, {1080, 1920});
    test::AddWindowTemplate<InventoryScreen>(world, {0.5f, 0.35f, 0.2f, 1});
    test::AddWindowTemplate<CraftScreen>(world, {0.3f, 0.3f, 0.5f, 1}, {540, 1000}, {800, 1100});
    WindowTypes::Of(world).Register<HUDView>();  // as the HUD's part does: the back key's exit screen
    GameLocalization::Of(world).SetTexts(
        GameLocalization::LanguageType::en, {{"want_to_exit_title", "Leave the island?"},
               {"want_to_exit_desc", "Your progress is saved. Come back soon, the fire will still be burning."},
               {"yes_key", "Yes"},
               {"cancel_key", "Cancel"}});
  }

  // Asks nothing itself: a question must already have been shown. It waits until the panel stands
  // still, because a tap aimed at a moving button could miss.
  YesNoDialog& Open() {
    YesNoDialog* dialog = YesNoDialog::Instance(world);
    EXPECT_NE(dialog, nullptr);
    StepFrames(20);  // the slide in
    return *dialog;
  }
  const engine::RectTransform& Rect(const engine::Ref<engine::Button>& button) {
    return *button->GetComponent<engine::RectTransform>();
  }
  void TapYes() { TapOn(Rect(Dialog().GetParts().YesButton)); }
  void TapNo() { TapOn(Rect(Dialog().GetParts().NoButton)); }
  // Looked up at each use, because a closed dialog disappears and a kept reference would outlive
  // it.
  YesNoDialog& Dialog() { return *YesNoDialog::Instance(world); }
  // Past the half second after which a closed dialog goes.
  void LetItGo() { RunFor(0.6f); }

  int yes = 0;
  int no = 0;
};

TEST_F(YesNoDialogTest, YesRunsItsActionOnceAndTheDialogGoesHalfASecondLaterDroppingQuestionsMeanwhile) {
  YesNoDialog::Show(world, "Delete the save?", "It cannot be undone.", "Delete", [&] { ++yes; }, "Keep", [&] { ++no; });
  Open();
  TapYes();
  // The dialog is still visible while it closes, so a second tap can reach the button. It must not
  // run the action again.
  TapYes();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  YesNoDialog::Show(world, "Another", "question", "OK");  // still going: dropped
  EXPECT_EQ(Dialog().GetParts().TitleText->GetText(), "Delete the save?");
  // 0.3 seconds lie within the half second of closing, and the 0.6 that follow go past it.
  RunFor(0.3f);
  EXPECT_TRUE(YesNoDialog::IsActive(world));
  LetItGo();
  EXPECT_FALSE(YesNoDialog::IsActive(world));
  YesNoDialog::Show(world, "Another", "question", "OK");
  EXPECT_TRUE(YesNoDialog::IsActive(world));
}

TEST_F(YesNoDialogTest, WithoutANoTextThereIsOneButtonAndTheBackKeyDoesNothing) {
  Windows().Show<HUDView>();
  YesNoDialog::Show(world, "Saved", "Your game is safe.", "OK", [&] { ++yes; });
  Open();
  EXPECT_FALSE(Dialog().GetParts().NoButton->GetGameObject().ActiveSelf());
  // With the HUD in front this key would ask the exit question. The dialog takes it instead, and
  // the title shows that nothing replaced it.
  PressBack();
  EXPECT_TRUE(YesNoDialog::IsActive(world));
  EXPECT_EQ(Dialog().GetParts().TitleText->GetText(), "Saved");
  TapYes();
  EXPECT_EQ(yes, 1);
}

TEST_F(YesNoDialogTest, ANoThatDoesNotCloseRunsOnceAndLeavesTheDialogOpen) {
  AdditionalYesNoDialogSettings settings;
  settings.CloseByNoClick = false;
  YesNoDialog::Show(world, "Trouble?", "Write to us.", "OK", {}, "Support", [&] { ++no; }, settings);
  Open();
  TapNo();
  TapNo();
  // Waits long enough for a closing dialog to be gone, so finding it afterwards means it never
  // started to close.
  LetItGo();
  EXPECT_EQ(no, 1);
  EXPECT_TRUE(YesNoDialog::IsActive(world));
}

TEST_F(YesNoDialogTest, AFadeModeDialogTappedBesideGoesWithoutEitherAction) {
  YesNoDialog::ShowWithFade(world, "Travel?", "The raft is ready.", "Go", [&] { ++yes; }, "Stay", [&] { ++no; });
  Open();
  Tap({540, 1800});  // the blocker, below the panel
  LetItGo();
  EXPECT_FALSE(YesNoDialog::IsActive(world));
  // Both counters can only grow, so a sum of 0 means that neither action ran.
  EXPECT_EQ(yes + no, 0);
}

TEST_F(YesNoDialogTest, AFadeModeYesFadesToBlackFirstAndAFadeModeDialogClosedByItsButtonGoesToo) {
  YesNoDialog::ShowWithFade(world, "Travel?", "The raft is ready.", "Go", [&] { ++yes; }, "Stay", {});
  Open();
  TapYes();
  // The action waits for the fade: it has not run after 0.9 seconds and has run after 1.1.
  RunFor(0.9f);
  EXPECT_EQ(yes, 0);  // still fading
  RunFor(0.2f);
  EXPECT_EQ(yes, 1);
  // The cover is fully opaque by the time the action has run, so whatever the action changes is
  // hidden from the player.
  EXPECT_EQ(Dialog().GetParts().Fade->GetComponent<engine::Image>()->GetColor().a, 1.0f);
  LetItGo();
  EXPECT_FALSE(YesNoDialog::IsActive(world));

  AdditionalYesNoDialogSettings settings;
  // Turns the fade on through the settings, the other way to get it besides ShowWithFade.
  settings.IsFade = true;
  settings.EnableCloseBtn = true;
  int closed = 0;
  settings.AdditionalCloseBtnAction = [&] { ++closed; };
  YesNoDialog::Show(world, "Travel?", "The raft is ready.", "Go", [&] { ++yes; }, "Stay", [&] { ++no; }, settings);
  Open();
  TapOn(Rect(Dialog().GetParts().CloseButton));
  LetItGo();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(YesNoDialog::IsActive(world));  // else every later question would be dropped
  YesNoDialog::Show(world, "Next", "question", "OK");
  EXPECT_TRUE(YesNoDialog::IsActive(world));
  // Still the 1 from the first dialog: the close button ran its own action and neither answer.
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
}

TEST_F(YesNoDialogTest, ButtonLooksLabelsAndFlagsFollowTheSettings) {
  AdditionalYesNoDialogSettings settings;
  settings.YesButtonType = AdditionalYesNoDialogSettings::BtnType::Error;
  int frames = 0;
  settings.ActionToCallOnUpdate = [&] { ++frames; };
  // Asked again as frames pass, so the label can change while the dialog is open.
  settings.GetYesButtonName = [&] { return "Wait " + std::to_string(frames); };
  settings.GetYesButtonInteractable = [] { return false; };
  YesNoDialog::Show(world, "Reward", "Watch to the end.", "Wait", [&] { ++yes; }, "Skip", {}, settings);
  YesNoDialog& dialog = Open();
  EXPECT_NE(dialog.GetParts().YesButton->GetComponent<engine::Image>()->OverrideSprite(), nullptr);
  // Matches only if the update action runs before the name is read within a frame. In the other
  // order the label would be one count behind.
  EXPECT_EQ(dialog.GetParts().YesText->GetText(), "Wait " + std::to_string(frames));
  EXPECT_GT(frames, 10);
  TapYes();
  // The button reports itself as not interactable, so the tap must not reach the action.
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(dialog.GetParts().NoText->GetText(), "Skip");
}

// The game core's own back key, with the window system installed.
TEST_F(YesNoDialogTest, TheBackKeyWalksWindowsDownThenAsksToLeaveAndAQuestionAskedMeanwhileIsDropped) {
  // A reference, not a copy, so the counts below see entries added later.
  const std::vector<std::string>& shell = BootstrapUi::Of(world).Journal;
  auto quits = [&] { return std::count(shell.begin(), shell.end(), "quit"); };

  PressBack();  // no window manager yet: the exit question
  ASSERT_TRUE(YesNoDialog::IsActive(world));
  Open();
  PressBack();  // still no window manager: the exit question again, dropped
  LetItGo();
  ASSERT_TRUE(YesNoDialog::IsActive(world));
  TapNo();
  LetItGo();
  ASSERT_FALSE(YesNoDialog::IsActive(world));

  Windows().Show<HUDView>();
  Windows().Show<InventoryScreen>();
  Windows().Show<CraftScreen>();
  StepFrames(2);
  // Removes the three openings, which leaves the closings made by the back key.
  windowEvents.clear();
  PressBack();
  PressBack();
  // The window shown last closes first, and the HUD stays.
  EXPECT_EQ(windowEvents, (std::vector<std::string>{"close CraftScreen", "close InventoryScreen"}));
  EXPECT_FALSE(YesNoDialog::IsActive(world));
  PressBack();  // the HUD in front: the exit question
  YesNoDialog& dialog = Open();
  // The stored text is "Yes" and the button shows "YES", while "Cancel" keeps its case.
  EXPECT_EQ(dialog.GetParts().YesText->GetText(), "YES");
  EXPECT_EQ(dialog.GetParts().NoText->GetText(), "Cancel");
  YesNoDialog::Show(world, "Sync failed", "Try again later.", "OK");
  EXPECT_EQ(dialog.GetParts().TitleText->GetText(), "Leave the island?");
  std::cout << "the exit question over the HUD: " << SavePicture("yes_no_dialog_over_hud") << "\n";
  // Here the question has a No button, so the back key answers it: the dialog goes and nothing
  // quits.
  PressBack();
  LetItGo();
  EXPECT_FALSE(YesNoDialog::IsActive(world));
  EXPECT_TRUE(Windows().IsActive<HUDView>());
  EXPECT_EQ(quits(), 0);

  // Yes leaves the game through the engine's quit: its quit hooks run (the preferences written).
  int quitting = 0;
  world.App().Quitting().Add([&] { ++quitting; });
  PressBack();
  Open();
  TapYes();
  // The quit is in the journal right after the tap, while the hooks are checked two frames later.
  EXPECT_EQ(quits(), 1);
  StepFrames(2);
  EXPECT_EQ(quitting, 1);
}

TEST_F(YesNoDialogTest, APictureOfAQuestionOverAWindow) {
  Windows().Show<HUDView>();
  Windows().Show<CraftScreen>();
  YesNoDialog::Show(world, "Dismantle the workbench?",
                    "You get back half of its materials. The recipes that need it stay locked until you build one again.",
                    "Dismantle", {}, "Cancel", {});
  Open();
  std::cout << "a question over a window: " << SavePicture("yes_no_dialog_over_window") << "\n";
  const engine::Rect panel = Dialog().Settings().PanelToMove->WorldRect();
  // 960 is the middle of the 1920 high screen, so the slide must not stop short or overshoot.
  EXPECT_NEAR(panel.Center().y, 960.0f, 1.0f);  // ended exactly on its point
}

}  // namespace
}  // namespace cairn::ui
