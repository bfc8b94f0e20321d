// The bootstrap's dialogs once the window system is installed: question dialogs with the
// bootstrap's keys, localised, driven by taps.

#include "client/ui/bootstrap_dialogs.h"

#include <gtest/gtest.h>

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/yes_no_dialog.h"
#include "core/commands/command_data.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class BootstrapDialogsTest : public testsupport::UiTest {};

TEST_F(BootstrapDialogsTest, AFailedCommandAsksToReloadWithItsCodeAndWritingToSupportLeavesTheQuestionUp) {
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en, {{"synchronize_fail_title", "Out of step"},
                                                 {"HashMismatch_desc", "The game lost its way."},
                                                 {"reload_app_btn_key", "Reload"},
                                                 {"write_to_support_btn_key", "Write to us"}});
  BootstrapUi& shell = BootstrapUi::Of(world);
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
  RunFor(0.6f);
  EXPECT_EQ(YesNoDialog::Instance(world), dialog) << "the no button does not close this question";
  ASSERT_FALSE(shell.Journal.empty());
  EXPECT_EQ(shell.Journal.back().rfind("support mail", 0), 0u) << shell.Journal.back();
  TakeErrors();
}

}  // namespace
}  // namespace cairn::ui
