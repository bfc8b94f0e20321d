// The shop's loot-box windows and the mail in the game as it ships: the game's own content and
// start-up chain take the player home. A scripted player buys the castaway chest into the mail
// from its window and opens it there with the whole sequence, buys a pack, a loot box opened at
// once and the cumulative box from their windows, and claims mails of each kind from the inbox
// the HUD's mail button opens (one refused for a full inventory) while the button's badge shows
// and clears; both cores agree after every command.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/hud_item_buttons.h"
#include "client/ui/items/mail_storage_ui.h"
#include "client/ui/items/mail_storage_view.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shop/cumulative_box_pop_up.h"
#include "client/ui/shop/lootbox_window.h"
#include "client/ui/shop/pack_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "client/ui/ui_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/shop_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using Tab = ui::Shop::ShopType;

class LootBoxBootTest : public engine::test::EngineTest {
 protected:
  void TapOn(engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(20);
  }
  ui::DropShopElement* Cell(const std::string& id) {
    ui::ShopUI* shop = ui::UiWindowsManager::Instance(world).Get<ui::ShopUI>();
    if (shop == nullptr) return nullptr;
    for (const auto& ref : shop->ContentObjects()) {
      if (ref->Resource != nullptr && ref->Resource->Id == id) return dynamic_cast<ui::DropShopElement*>(ref.Get());
    }
    return nullptr;
  }
  void Picture(const std::string& name) {
    const std::filesystem::path path = testsupport::BuildDir() / "ui_pictures" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    engine::ui::SaveUiPicture(world, path);
  }
  int Chests() { return MemberOf<MailStorageModuleCmd>(*game.cmd)->Count(GameItemHashName(std::string("shop_castaway_chest"))); }
  int InMail(const std::string& id) { return MemberOf<MailStorageModuleCmd>(*game.cmd)->Count(GameItemHashName(id)); }
  // Every item count in the mail: what a purchase delivered there.
  int MailTotal() {
    int total = 0;
    for (const MailObject& mail : MemberOf<MailStorageModuleCmd>(*game.cmd)->GetAllItems())
      for (const auto& pair : mail.Items) total += pair.Value;
    return total;
  }
  int64_t Coins() { return MemberOf<MoneyModuleCmd>(*game.cmd)->GetMoneyAmount(); }

  testsupport::ShippedGame game{engine};
};

TEST_F(LootBoxBootTest, TheShopsChestCellOpensItsWindowWhichBuysAndOpensTheChest) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(100);
  ASSERT_TRUE(ui::OpenShopWithType(world, Tab::Resources));
  StepFrames(2);
  ui::ShopUI* shop = windows.Get<ui::ShopUI>();
  ASSERT_NE(shop, nullptr);
  ui::DropShopElement* cell = nullptr;
  for (const auto& ref : shop->ContentObjects()) {
    if (ref->Resource != nullptr && ref->Resource->Id == "shop_castaway_chest") cell = dynamic_cast<ui::DropShopElement*>(ref.Get());
  }
  ASSERT_NE(cell, nullptr) << "the bundled shop sells the castaway chest";
  TapOn(*cell->_elemBtn);
  ui::LootboxWindow* window = windows.Get<ui::LootboxWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::LootboxWindow>());

  TapOn(*window->_buyBtn);
  EXPECT_EQ(Chests(), 1);
  TapOn(*window->_openButton);
  EXPECT_EQ(Chests(), 0);
  EXPECT_TRUE(window->LockMailNotifications());
  RunFor(7.0f);
  EXPECT_EQ(window->_lootBoxElement->_countLabel->GetText(), "0") << "opened right after the count rose";
  Picture("shipped_lootbox_opening");
  RunFor(8.0f);
  EXPECT_FALSE(window->LockMailNotifications());
  EXPECT_EQ(window->_rewardContainer->CurrentRewards().size(), window->LastRolled().size());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"FirstPurchaseRewardView"}), std::vector<std::string>{});
}

// The pack and the cumulative box from their shop cells: each opens its window, whose buy button
// buys on both cores and delivers to the mail. The cumulative box cannot be bought before its
// first step is reached (the button is disabled and a tap takes nothing); once reached it is
// bought once, gives that step, and is offered no more.
TEST_F(LootBoxBootTest, ThePacksAndTheCumulativeBoxsCellsOpenTheirWindows) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(200);
  ASSERT_TRUE(ui::OpenShopWithType(world, Tab::Resources));
  StepFrames(2);
  ui::DropShopElement* pack = Cell("shop_builder_pack");
  ASSERT_NE(pack, nullptr);
  TapOn(*pack->_elemBtn);
  auto* packWindow = windows.Get<ui::PackOrLootboxWindow>();
  ASSERT_NE(packWindow, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::PackOrLootboxWindow>());
  const int mailBefore = MailTotal();
  const int64_t coinsBefore = Coins();
  TapOn(*packWindow->_buyBtn);
  EXPECT_EQ(MemberOf<ShopModuleCmd>(*game.cmd)->GetShopResourceData("shop_builder_pack")->PurchaseTimes, 1);
  EXPECT_LT(Coins(), coinsBefore);
  EXPECT_GT(MailTotal(), mailBefore) << "the pack's contents reached the mail";
  packWindow->_crossButton->Press();
  packWindow->_closeBtn->Press();
  RunFor(1.0f);

  // The beach chest, opened as soon as it is bought, in the portrait window.
  ui::DropShopElement* beach = Cell("shop_beach_lootbox");
  ASSERT_NE(beach, nullptr);
  beach->ClickButton()->Press();
  StepFrames(20);
  auto* bigWindow = windows.Get<ui::PackOrLootboxBigWindow>();
  ASSERT_NE(bigWindow, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::PackOrLootboxBigWindow>());
  const int mailBeforeBox = MailTotal();
  TapOn(*bigWindow->_buyBtn);
  EXPECT_GT(MailTotal(), mailBeforeBox) << "the box's finds reached the mail";
  EXPECT_TRUE(windows.IsActive<ui::loot_box::LootBoxRewardWindow>());
  EXPECT_TRUE(bigWindow->LockMailNotifications());
  RunFor(6.0f);
  windows.Get<ui::loot_box::LootBoxRewardWindow>()->GoToNextStep();
  StepFrames(2);
  EXPECT_FALSE(bigWindow->LockMailNotifications());
  bigWindow->_closeBtn->Press();
  RunFor(1.0f);

  ui::DropShopElement* box = Cell("shop_explorer_box");
  ASSERT_NE(box, nullptr);
  // Below the fold of the tab's list: pressed as a tap there would.
  box->ClickButton()->Press();
  StepFrames(20);
  auto* popUp = windows.Get<ui::CumulativeBoxPopUp>();
  ASSERT_NE(popUp, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::CumulativeBoxPopUp>());
  RunFor(1.0f);
  Picture("shipped_cumulative_box");
  // No step reached: the button is disabled and a tap (or a press past it) takes nothing.
  EXPECT_FALSE(MemberOf<ShopModuleCmd>(*game.cmd)->HasReachedBoxStep("shop_explorer_box"));
  EXPECT_FALSE(popUp->_buyBtn->IsInteractable());
  const int64_t coinsBeforeBox = Coins();
  TapOn(*popUp->_buyBtn);
  popUp->_buyBtn->Press();
  StepFrames(2);
  EXPECT_EQ(MemberOf<ShopModuleCmd>(*game.cmd)->GetShopResourceData("shop_explorer_box")->PurchaseTimes, 0);
  EXPECT_EQ(Coins(), coinsBeforeBox);
  EXPECT_FALSE(MemberOf<ShopModuleCmd>(*game.cmd).PurchaseForInternal("shop_explorer_box")) << "the logic refuses it too";
  EXPECT_EQ(Coins(), coinsBeforeBox);
  popUp->_closeBtn->Press();
  RunFor(1.0f);

  // The first step (10 wood) reached: the box is bought once and gives it.
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(120, ExperienceModule::XPReason::Quest);
  StepFrames(2);
  ASSERT_TRUE(MemberOf<ShopModuleCmd>(*game.cmd)->HasReachedBoxStep("shop_explorer_box"));
  box = Cell("shop_explorer_box");
  ASSERT_NE(box, nullptr);
  box->ClickButton()->Press();
  StepFrames(20);
  ASSERT_TRUE(windows.IsActive<ui::CumulativeBoxPopUp>());
  EXPECT_TRUE(popUp->_buyBtn->IsInteractable());
  const int woodBefore = InMail("wood");
  const int axesBefore = InMail("stone_axe");  // the beach chest may have found one
  const int stonesBefore = InMail("stone");
  TapOn(*popUp->_buyBtn);
  EXPECT_EQ(MemberOf<ShopModuleCmd>(*game.cmd)->GetShopResourceData("shop_explorer_box")->PurchaseTimes, 1);
  EXPECT_EQ(Coins(), coinsBeforeBox - 50);
  EXPECT_EQ(InMail("wood"), woodBefore + 10) << "the reached step, once";
  EXPECT_EQ(InMail("stone_axe"), axesBefore) << "no step beyond the experience";
  EXPECT_EQ(InMail("stone"), stonesBefore) << "no step beyond the experience";
  // Sold once: the logic refuses a second purchase and the shop lists it no more.
  EXPECT_FALSE(MemberOf<ShopModuleCmd>(*game.cmd).PurchaseForInternal("shop_explorer_box"));
  EXPECT_EQ(InMail("wood"), woodBefore + 10);
  EXPECT_EQ(Coins(), coinsBeforeBox - 50);
  EXPECT_FALSE(MemberOf<ShopModuleCmd>(*game.cmd)->IsAvailableToShow("shop_explorer_box"));
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  // The two refusals the test asked for are logged, by each core; nothing else.
  std::vector<std::string> errors = testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"FirstPurchaseRewardView"});
  std::erase_if(errors, [](const std::string& line) { return line.find("resource -shop_explorer_box- ") != std::string::npos; });
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The HUD's mail button opens the inbox, whose rows claim mails of every kind; the button's badge
// shows while a mail is unseen and clears once the inbox has selected them all.
TEST_F(LootBoxBootTest, TheHudsMailButtonOpensTheInboxWhoseRowsClaimEachKindOfMail) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  auto& mail = MemberOf<MailStorageModuleCmd>(*game.cmd);
  mail.AddItem(MailItemRequest{"rope", 2}, "gift", false, -1, false);
  mail.AddItem(MailItemRequest{"driftwood_box", 1}, "gift", false, -1, false);
  mail.AddItem(MailItemRequest{"shop_wood_bundle", 1}, "gift", false, -1, false);
  StepFrames(2);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  ui::OpenMailBtn* button = hud->GetComponentInChildren<ui::OpenMailBtn>(true);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->_counterUnit->GetGameObject().ActiveSelf()) << "unseen mail";
  TapOn(*button);
  ui::MailStorageUI* inbox = windows.Get<ui::MailStorageUI>();
  ASSERT_NE(inbox, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::MailStorageUI>());
  ASSERT_EQ(inbox->Rows().size(), 3u);
  Picture("shipped_mail_inbox");
  inbox->SetSelected(0);
  inbox->SetSelected(1);
  StepFrames(2);
  windows.Hide<ui::MailStorageUI>();
  StepFrames(2);
  EXPECT_FALSE(button->_counterUnit->GetGameObject().ActiveSelf()) << "every mail seen";
  windows.Show<ui::MailStorageUI>();
  StepFrames(3);
  ASSERT_EQ(inbox->Rows().size(), 3u);
  // Each claim redraws the rows: the next is found afresh.
  auto row = [inbox](ui::MailItemElement::Kind kind) -> ui::MailItemElement* {
    for (const auto& made : inbox->Rows()) {
      if (made->MailKind() == kind) return made.Get();
    }
    return nullptr;
  };
  ASSERT_NE(row(ui::MailItemElement::Kind::Plain), nullptr);
  TapOn(*row(ui::MailItemElement::Kind::Plain)->_button);
  EXPECT_EQ(mail->Count(GameItemHashName(std::string("rope"))), 0) << "taken into the inventory";
  ASSERT_NE(row(ui::MailItemElement::Kind::LootBox), nullptr);
  TapOn(*row(ui::MailItemElement::Kind::LootBox)->_button);
  EXPECT_TRUE(windows.IsActive<ui::loot_box::LootBoxRewardWindow>());
  windows.Hide<ui::loot_box::LootBoxRewardWindow>();
  StepFrames(2);
  ASSERT_NE(row(ui::MailItemElement::Kind::ShopEntry), nullptr);
  TapOn(*row(ui::MailItemElement::Kind::ShopEntry)->_button);
  EXPECT_EQ(mail->Count(GameItemHashName(std::string("shop_wood_bundle"))), 0) << "rolled from the mail";
  // With the inventory full, a plain mail cannot be taken: its claim button is greyed.
  for (int k = 0; k < 60; ++k) MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "stone", 50, 0, 1.0f);
  mail.AddItem(MailItemRequest{"wood", 10}, "gift", false, -1, false);
  StepFrames(3);
  ui::MailItemElement* refused = nullptr;
  for (const auto& made : inbox->Rows()) {
    const MailObject& held = mail->GetAllItems().at(static_cast<std::size_t>(made->ElementIndex()));
    if (held.Items.front().Key == GameItemHashName(std::string("wood"))) refused = made.Get();
  }
  ASSERT_NE(refused, nullptr);
  EXPECT_FALSE(refused->_button->IsInteractable());
  EXPECT_TRUE(refused->_notEnoughNotif->ActiveSelf());
  EXPECT_EQ(mail->Count(GameItemHashName(std::string("driftwood_box"))), 0);
  // The inbox's list button opens the mail list, which clears the storage's unseen flag.
  EXPECT_TRUE(mail->HasNotSeenChanges());
  TapOn(*inbox->_listViewButton);
  EXPECT_TRUE(windows.IsActive<ui::MailStorageView>());
  EXPECT_FALSE(mail->HasNotSeenChanges());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
