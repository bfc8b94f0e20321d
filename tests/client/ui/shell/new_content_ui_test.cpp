// The new-content pop-up on a new game: it lists what the logic mailed at the session start (a
// new game has nothing), marks it seen through the facade with both cores agreeing, and its
// buttons close it or ask for the mail window by key.

#include "client/ui/shell/new_content_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/missing_items_check_module_cmd.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class NewContentTest : public testsupport::UiTest {
 protected:
  NewContentTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(GameLocalization::LanguageType::en);
    InstallShell(world);
    InstallNewContentPopUp(world);
  }
};

TEST_F(NewContentTest, EachShowingListsTheMailedItemsMarksThemSeenAndItsButtonsCloseIt) {
  auto& missing = MemberOf<MissingItemsCheckModuleCmd>(game.Facade());
  const std::size_t mailed = missing->GetLastGetItems().size();
  auto& popUp = Windows().Show<NewContentUI>();
  StepFrames(20);
  std::size_t shown = 0;
  for (const auto& cell : popUp.Elements()) shown += cell->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, mailed);
  EXPECT_FALSE(missing->HasNewAddedItems());
  EXPECT_TRUE(game.CoresAgree());
  TapOn(*popUp._closeButton->GetComponent<engine::RectTransform>());
  StepFrames(40);
  EXPECT_FALSE(popUp.GetGameObject().ActiveInHierarchy());

  Windows().Show<NewContentUI>();
  StepFrames(20);
  TapOn(*popUp._openMainBtn->GetComponent<engine::RectTransform>());
  StepFrames(40);
  EXPECT_FALSE(popUp.GetGameObject().ActiveInHierarchy());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u) << "the mail window is another part's, asked for by key";
  EXPECT_NE(errors[0].find("\"MailStorageUI\""), std::string::npos);
}

}  // namespace
}  // namespace cairn::ui
