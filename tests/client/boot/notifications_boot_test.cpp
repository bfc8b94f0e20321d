// The HUD's notifications and banners in the game as it ships: the game's own content and
// start-up chain take the player home, where the start-up's notifications manager feeds the
// HUD's own controller. Mail of three items shows three notifications one after another, a tap
// on one opens the mail window by its key and cancels what is shown; a level-up brings the
// banners, whose panel is out at home and slides in while the build-mode window is open. Both
// cores agree throughout.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "client/ui/hud/banners.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/notification_controllers.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/ui/items/mail_storage_ui.h"
#include "client/ui/quests/diary_ui.h"
#include "client/ui/window_keys.h"
#include "logic/progression/diary_state.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/items/mail_item_request.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

class NotificationsBootTest : public engine::test::EngineTest {
 protected:
  testsupport::ShippedGame game{engine};
};

TEST_F(NotificationsBootTest, MailIsAnnouncedItemByItemATapOpensTheMailAndTheBannerPanelGivesWayToBuildMode) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ASSERT_TRUE(ui::NotificationsManager::HasInstance(world));
  ASSERT_TRUE(windows.IsActive<ui::HUDView>());
  ui::HUDView& hud = *windows.Get<ui::HUDView>();
  ui::LogNotificationsController* log = hud.GetComponentInChildren<ui::LogNotificationsController>(true);
  ASSERT_NE(log, nullptr);

  // Level 2 makes the banners available; home is where two of them open the panel by themselves.
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(5, ExperienceModule::XPReason::Quest);
  ui::BannersPanel* panel = hud.GetComponentInChildren<ui::BannersPanel>(true);
  ASSERT_NE(panel, nullptr);
  auto& rect = *panel->GetGameObject().GetComponent<engine::RectTransform>();
  ASSERT_TRUE(RunUntil([&] { return rect.GetAnchoredPosition() == panel->_shownPos; }, 300));
  EXPECT_GT(panel->_bannersView->BannersCount(), 0);
  EXPECT_TRUE(panel->_bannersView->IsRunning());

  for (const char* item : {"wood", "stone", "rope"}) {
    MemberOf<MailStorageModuleCmd>(*game.cmd).AddItem(MailItemRequest{item, 3}, "test", false, MailStorageModule::Unlimited, false);
  }
  // Every text in the order it first showed; the level-up's achievement shows among them.
  std::vector<std::string> mail;
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& view : log->Views()) {
      const std::string& text = view->_label->GetText();
      if (!view->IsShowing() || text.rfind("Mail", 0) != 0 || std::find(mail.begin(), mail.end(), text) != mail.end()) continue;
      mail.push_back(text);
      if (mail.size() == 1) {
        StepFrames(30);  // faded in
        const auto path = testsupport::BuildDir() / "ui_pictures" / "hud_notification_and_banners.png";
        std::filesystem::create_directories(path.parent_path());
        engine::ui::SaveUiPicture(world, path);
        std::cout << "the HUD with a notification and the banners: " << path.string() << "\n";
      }
    }
    return mail.size() == 3;
  }, 900));
  EXPECT_EQ(mail, (std::vector<std::string>{"Mail: +3 Wood", "Mail: +3 Stone", "Mail: +3 Rope"}));

  const ui::NotificationElement* shown = nullptr;
  for (const auto& view : log->Views())
    if (view->IsShowing()) shown = view.Get();
  ASSERT_NE(shown, nullptr);
  shown->_redirectBtn->OnClick().Invoke();
  StepFrames(2);
  EXPECT_TRUE(windows.IsActive<ui::MailStorageUI>());
  EXPECT_FALSE(log->ShowsAny()) << "the mail window in front cancels the notifications";
  windows.Hide<ui::MailStorageUI>();

  // The build-mode window keeps the panel in.
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kBuildingUI, "the test"));
  ASSERT_TRUE(RunUntil([&] { return rect.GetAnchoredPosition() == panel->_hiddenPos; }, 300));
  EXPECT_FALSE(panel->IsOpened());

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

// The driftwood chapter's one quest done: its notification tells the chapter is completed, and a
// tap on it opens the diary at that chapter (the quest the diary quest follows), not at the
// chapter that opened after it.
TEST_F(NotificationsBootTest, ATapOnADiaryChaptersNotificationOpensTheDiaryAtThatChapter) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView& hud = *windows.Get<ui::HUDView>();
  ui::LogNotificationsController* log = hud.GetComponentInChildren<ui::LogNotificationsController>(true);
  ASSERT_NE(log, nullptr);
  MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::Get, Nullable<std::string>("wood"), 10);
  const ui::NotificationElement* chapter = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& view : log->Views()) {
      if (view->IsShowing() && view->_label->GetText().find("Diary chapter completed") != std::string::npos) chapter = view.Get();
    }
    return chapter != nullptr;
  }, 900));
  StepFrames(30);  // faded in
  engine::test::Tap(world, engine.driver, chapter->_redirectBtn->GetComponent<engine::RectTransform>()->WorldRect().Center());
  StepFrames(3);
  ASSERT_TRUE(windows.IsActive<ui::DiaryUI>());
  ASSERT_NE(windows.Get<ui::DiaryUI>()->ShownChapter(), nullptr);
  EXPECT_EQ(windows.Get<ui::DiaryUI>()->ShownChapter()->Id, "diary_chapter_driftwood");
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  TakeErrors();  // the tab bar's other windows
}

}  // namespace
}  // namespace cairn
