// The bootstrap's dialogs once the window system is installed: question dialogs with the
// bootstrap's keys, localised, driven by taps.

#include "client/ui/bootstrap_dialogs.h"

#include <gtest/gtest.h>

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/yes_no_dialog.h"
#include "core/commands/command_data.h"
#include "engine/scene/game_object.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Requests made to the bootstrap shell are followed through to the dialog on screen, then answered
// by tapping its buttons as a player would. Texts are set first, because the dialog shows what the
// localisation gives for the shell's keys. After a request the open dialog is fetched by its
// static accessor, given some frames to slide in, tapped, and given time to react. The results are
// read from the shell, the fake host and the application.
class BootstrapDialogsTest : public testsupport::UiTest {};

TEST_F(BootstrapDialogsTest, AFailedCommandAsksToReloadWithItsCodeAndWritingToSupportLeavesTheQuestionUp) {
  // The description's key is made from the name of the result code, here HashMismatch followed by
  // "_desc".
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en, {{"synchronize_fail_title", "Out of step"},
                                                 {"HashMismatch_desc", "The game lost its way."},
                                                 {"reload_app_btn_key", "Reload"},
                                                 {"write_to_support_btn_key", "Write to us"},
                                                 {"helpMail", "help@cairn.example"}});
  BootstrapUi& shell = BootstrapUi::Of(world);
  // Makes sure the installed shell is the one that works with windows; the pointer form of the
  // cast gives null for another type, and the test stops here.
  ASSERT_NE(dynamic_cast<WindowSystemBootstrapUi*>(&shell), nullptr);
  game.Root().ProcessSharedLogicFail(ExecutionFailReason(CommandResultCode::HashMismatch));

  YesNoDialog* dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(shell.IsDialogActive());
  YesNoDialog::Parts& parts = dialog->GetParts();
  EXPECT_EQ(parts.TitleText->GetText(), "Out of step");
  EXPECT_EQ(parts.DescriptionText->GetText(), "The game lost its way.");
  EXPECT_EQ(parts.YesText->GetText(), "Reload");
  EXPECT_EQ(parts.NoText->GetText(), "Write to us");
  EXPECT_TRUE(parts.CloseButton->GetGameObject().ActiveSelf());
  StepFrames(20);  // the slide in
  TapOn(*parts.NoButton->GetComponent<engine::RectTransform>());
  // The other test finds its dialog closed after the same 0.6 seconds, so one still open here was
  // kept open and is not just slow to close.
  RunFor(0.6f);
  EXPECT_EQ(YesNoDialog::Instance(world), dialog) << "the no button does not close this question";
  ASSERT_FALSE(shell.Journal.empty());
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the entry begins with these words.
  EXPECT_EQ(shell.Journal.back().rfind("support mail", 0), 0u) << shell.Journal.back();
  // The mail went to the system's mail program, addressed to the support.
  ASSERT_EQ(engine.host->OpenedUrls.size(), 1u);
  EXPECT_EQ(engine.host->OpenedUrls.front().rfind("mailto:help@cairn.example?subject=", 0), 0u)
      << engine.host->OpenedUrls.front();
  TakeErrors();
}

// Mended: the window's form only noted these requests, so the game went on as if nothing was
// asked: a network action without a connection showed nothing, and the failed start-up's only
// button left the window running.
TEST_F(BootstrapDialogsTest, TheNeedConnectionRequestShowsItsQuestionAndAFailedStartUpsButtonQuitsTheApp) {
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en,
                                       {{"action_needs_internet_connection_title_key", "No connection"},
                                        {"action_needs_internet_connection_decr_key", "This needs the internet."},
                                        {"ok_key", "OK"}});
  BootstrapUi& shell = BootstrapUi::Of(world);
  shell.ShowNeedConnection();
  YesNoDialog* dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetParts().TitleText->GetText(), "No connection");
  EXPECT_EQ(dialog->GetParts().DescriptionText->GetText(), "This needs the internet.");
  StepFrames(20);
  TapOn(*dialog->GetParts().YesButton->GetComponent<engine::RectTransform>());
  RunFor(0.6f);
  EXPECT_FALSE(shell.IsDialogActive());

  int quitting = 0;
  world.App().Quitting().Add([&] { ++quitting; });
  // Leaves a change unsaved on purpose. Without one, the last check would hold even if quitting
  // wrote nothing.
  world.App().Prefs().SetInt("quit_test_key", 7);
  DialogRequest failed;
  failed.Title = "Fail to initialize game";
  failed.Text = ";(";
  failed.YesButton = "OK";
  // These texts are shown as they stand and are not looked up as keys.
  failed.Localize = false;
  // The callback holds the shell by reference and runs only on the tap, so the shell must outlive
  // the dialog.
  failed.OnYes = [&shell] { shell.QuitApp(); };
  shell.ShowDialog(std::move(failed));
  // Fetched again, because the pointer from the first question is out of date once that dialog has
  // closed.
  dialog = YesNoDialog::Instance(world);
  ASSERT_NE(dialog, nullptr);
  StepFrames(20);
  TapOn(*dialog->GetParts().YesButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(quitting, 1) << "the engine's quit ran its hooks";
  EXPECT_FALSE(world.App().Prefs().HasUnsavedChanges()) << "the preferences were written as the app quit";
}

}  // namespace
}  // namespace cairn::ui
