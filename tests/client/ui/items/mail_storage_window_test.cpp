// The mail inbox over the bundled content: the newest mail at the top and selected two frames
// after drawing (which marks it seen, though the storage-wide "!" flag stays), the time left of a
// limited mail in days, hours and minutes plus one, the claim of each kind of mail (a plain one,
// a loot-box item, a shop entry rolled at once, a kept loot box that opens its window, and one
// refused for a full inventory), and an expired mail removed while the window is open; both
// cores agreeing after every command.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/mail_storage_ui.h"
#include "client/ui/items/mail_storage_view.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shop/shop_ui_toggles.h"
#include "client/ui/yes_no_dialog.h"
#include "client/ui/items/mail_windows_install.h"
#include "client/ui/shop/loot_box_windows_install.h"
#include "client/ui/shop/lootbox_window.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/ui_widgets.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class MailStorageWindowTest : public testsupport::UiTest {
 protected:
  MailStorageWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"mail_fixture_key\": \"\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    InstallShop(world);
    loot_box::InstallLootBoxWindow(world);
    InstallLootBoxWindows(world);
    InstallMailWindows(world);
  }

  Commands& Cmd() { return game.Facade(); }
  const List<MailObject>& Mails() { return MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems(); }
  void Mail(const std::string& item, int count, int64_t lifeTime = -1) {
    MemberOf<MailStorageModuleCmd>(Cmd()).AddItem(MailItemRequest{item, count}, "gift", false, lifeTime, false);
  }
  MailStorageUI& Open() {
    MailStorageUI& window = Windows().Show<MailStorageUI>();
    StepFrames(3);
    return window;
  }
  MailItemElement& Row(MailStorageUI& window, std::size_t k) { return *window.Rows().at(k); }
  // The row of the newest mail whose first item is the item.
  MailItemElement* RowFor(MailStorageUI& window, const std::string& item) {
    for (const auto& row : window.Rows()) {
      const MailObject& mail = Mails().at(static_cast<std::size_t>(row->ElementIndex()));
      if (!mail.Items.empty() && mail.Items.front().Key == GameItemHashName(item)) return row.Get();
    }
    return nullptr;
  }
  int MailsOf(const std::string& item) { return MemberOf<MailStorageModuleCmd>(Cmd())->Count(GameItemHashName(item)); }
  void ExpectCoresAgree(const std::string& step) {
    EXPECT_TRUE(game.Failures().empty()) << step;
    EXPECT_TRUE(game.CoresAgree()) << step;
  }
};

TEST_F(MailStorageWindowTest, NoMailShowsTheEmptyBackgroundAndSendsNothing) {
  const std::size_t before = game.CommandsRun().size();
  MailStorageUI& window = Open();
  EXPECT_TRUE(window._emptyBg->ActiveSelf());
  EXPECT_FALSE(window._descrObj->ActiveSelf());
  EXPECT_TRUE(window.Rows().empty());
  EXPECT_EQ(game.CommandsRun().size(), before);
}

TEST_F(MailStorageWindowTest, NewestMailOnTopIsSelectedTwoFramesAfterDrawing) {
  Mail("wood", 5);
  Mail("stone_axe", 1);
  Mail("rope", 2, 5420);  // 1 h 30 min 20 s
  MailStorageUI& window = Windows().Show<MailStorageUI>();
  StepFrames(1);
  ASSERT_EQ(window.Rows().size(), 3u);
  EXPECT_TRUE(Mails()[2].NeedSeeChanges) << "not selected before the second frame";
  StepFrames(2);
  ExpectCoresAgree("selected");
  EXPECT_EQ(Row(window, 0).ElementIndex(), 2);
  EXPECT_EQ(Row(window, 2).ElementIndex(), 0);
  EXPECT_EQ(window.Selected(), 0);
  EXPECT_FALSE(Mails()[2].NeedSeeChanges);
  EXPECT_TRUE(Mails()[0].NeedSeeChanges);
  StepFrames(1);
  EXPECT_FALSE(Row(window, 0)._poi->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Row(window, 2)._poi->GetGameObject().ActiveSelf());
  EXPECT_TRUE(window._descrObj->ActiveSelf());
  EXPECT_TRUE(MemberOf<MailStorageModuleCmd>(Cmd())->HasNotSeenChanges()) << "only the list view clears the storage's flag";
  // Counts above one show; a sword of one has no count and a durability bar.
  EXPECT_EQ(Row(window, 2)._count->GetText(), "5");
  EXPECT_TRUE(Row(window, 2)._count->Enabled());
  EXPECT_FALSE(Row(window, 1)._count->Enabled());
  EXPECT_TRUE(Row(window, 1)._durabilitiGo->ActiveSelf());
  // The bar reads as every item cell's does: green when whole, yellow at half, red when broken.
  EXPECT_EQ(Row(window, 1)._durabilityImage->GetColor(), RaftColors::Green) << "a whole axe";
  EXPECT_EQ(Row(window, 1)._gradient.Evaluate(0.5f), RaftColors::Yellow);
  EXPECT_EQ(Row(window, 1)._gradient.Evaluate(0.0f), RaftColors::LightRed);
  // The time left: the minutes plus one; an unlimited mail shows none.
  EXPECT_EQ(Row(window, 0)._remainingTime->GetText(), "Left: 0d 01:31");
  EXPECT_FALSE(Row(window, 1)._remainingTime->GetGameObject().ActiveSelf());
  // The selected mail's picture stands clear of its name panel and of its description's text.
  MailItemDescription& description = *window._mailItemDescription;
  const auto rectOf = [](const engine::Component& part) {
    return part.GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  };
  const engine::Rect picture = rectOf(*description._image);
  EXPECT_FALSE(picture.Overlaps(rectOf(*description._descriptionPanel))) << "the name panel covers the picture";
  EXPECT_FALSE(picture.Overlaps(rectOf(*description._fullDesc))) << "the description runs over the picture";
  std::cout << "the mail inbox: " << SavePicture("mail_inbox") << "\n";
}

TEST_F(MailStorageWindowTest, TimeLeftReadsDaysHoursAndMinutesPlusOne) {
  struct Case {
    int64_t Seconds;
    MailTimeLeft Shown;
  };
  for (const Case& c : {Case{5420, {0, 1, 31}}, Case{5400, {0, 1, 31}}, Case{2 * 86400 + 3 * 3600 + 4 * 60 + 59, {2, 3, 5}}}) {
    const MailTimeLeft left = MailTimeLeft::Of(c.Seconds);
    EXPECT_EQ((std::vector<int64_t>{left.Days, left.Hours, left.Minutes}), (std::vector<int64_t>{c.Shown.Days, c.Shown.Hours, c.Shown.Minutes}))
        << c.Seconds;
  }
}

TEST_F(MailStorageWindowTest, EachKindOfMailIsClaimedItsOwnWay) {
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(100);
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  MemberOf<ShopModuleCmd>(Cmd()).PurchaseForInternal("shop_castaway_chest");  // kept in the mail
  Mail("shop_wood_bundle", 1);                                                // a shop entry rolled at once
  Mail("driftwood_box", 1);                                                    // a loot-box item
  Mail("rope", 3);                                                             // plain
  MailStorageUI& window = Open();
  ASSERT_EQ(window.Rows().size(), 4u);
  using Kind = MailItemElement::Kind;
  EXPECT_EQ((std::vector<Kind>{Row(window, 0).MailKind(), Row(window, 1).MailKind(), Row(window, 2).MailKind(), Row(window, 3).MailKind()}),
            (std::vector<Kind>{Kind::Plain, Kind::LootBox, Kind::ShopEntry, Kind::ShopEntry}));
  EXPECT_EQ(Row(window, 0)._buttonText->GetText(), "Take");
  EXPECT_EQ(Row(window, 1)._buttonText->GetText(), "Open");

  RowFor(window, "rope")->_button->Press();  // the rope goes to the inventory
  StepFrames(3);
  ExpectCoresAgree("took");
  EXPECT_EQ(MailsOf("rope"), 0);
  RowFor(window, "driftwood_box")->_button->Press();  // the box opens in the reward window
  StepFrames(3);
  ExpectCoresAgree("opened the box");
  EXPECT_EQ(MailsOf("driftwood_box"), 0);
  EXPECT_TRUE(Windows().IsActive<loot_box::LootBoxRewardWindow>());
  Windows().Hide<loot_box::LootBoxRewardWindow>();
  StepFrames(3);
  RowFor(window, "shop_wood_bundle")->_button->Press();  // the entry is rolled
  StepFrames(3);
  ExpectCoresAgree("rolled the entry");
  EXPECT_EQ(MailsOf("shop_wood_bundle"), 0);
  RowFor(window, "shop_castaway_chest")->_button->Press();  // the kept chest opens its window
  StepFrames(20);
  ExpectCoresAgree("kept chest");
  EXPECT_TRUE(Windows().IsActive<LootboxWindow>());
  EXPECT_EQ(MailsOf("shop_castaway_chest"), 1) << "the window opens it, not the inbox";
}

TEST_F(MailStorageWindowTest, MailThatCannotBeTakenIsGreyedAndAnExpiredOneGoes) {
  for (int k = 0; k < 60; ++k) MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone", 50, 0, 1.0f);
  Mail("wood", 10);
  Mail("rope", 1, 60);
  MailStorageUI& window = Open();
  ASSERT_EQ(window.Rows().size(), 2u);
  MailItemElement& full = Row(window, 1);
  EXPECT_FALSE(full._button->IsInteractable());
  EXPECT_TRUE(full._notEnoughNotif->ActiveSelf());
  RunFor(61.0f, 0.5f);
  ExpectCoresAgree("checked");
  EXPECT_EQ(Mails().size(), 1u) << "the expired mail is removed while the window is open";
  EXPECT_EQ(window.Rows().size(), 1u);
}

// The mail list, opened from the inbox's list button: it selects the mail tab of the shop's tab
// bar, clears the storage's flag of unseen changes (and with it the "!" on the mail tab), names a
// mail after its item or as a set, shows "+{0}" for what its cells cannot hold and its time left
// in whole units.
TEST_F(MailStorageWindowTest, MailListClearsTheUnseenFlagAndShowsEachMailsItems) {
  Mail("wood", 5, 2 * 86400 + 3 * 3600 + 4 * 60 + 59);
  MailStorageUI& inbox = Open();
  ASSERT_TRUE(MemberOf<MailStorageModuleCmd>(Cmd())->HasNotSeenChanges());
  inbox._listViewButton->Press();
  StepFrames(3);
  ExpectCoresAgree("list shown");
  auto* view = Windows().Get<MailStorageView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Windows().IsActive<MailStorageView>());
  EXPECT_FALSE(MemberOf<MailStorageModuleCmd>(Cmd())->HasNotSeenChanges());
  engine::Toggle* mailTab = view->_toggles->ToggleOf(Shop::ShopType::MailStorage);
  engine::Toggle* shopTab = view->_toggles->ToggleOf(Shop::ShopType::Resources);
  ASSERT_NE(mailTab, nullptr);
  ASSERT_NE(shopTab, nullptr);
  EXPECT_TRUE(mailTab->IsOn());
  EXPECT_FALSE(mailTab->Interactable());
  EXPECT_FALSE(shopTab->IsOn());
  EXPECT_FLOAT_EQ(shopTab->GetComponent<engine::CanvasGroup>()->GetAlpha(), 0.5f);
  EXPECT_FALSE(mailTab->GetComponent<MailStorageBtnNotif>()->_counterUnit->GetGameObject().ActiveSelf()) << "the ! clears";
  ASSERT_EQ(view->Slots().size(), 1u);
  MailObjectSlot& slot = *view->Slots()[0];
  EXPECT_EQ(slot._nameText->GetText(), "Wood");
  EXPECT_EQ(slot._lifeTimeText->GetText(), "2d 03:04");

  // Seven items in four cells: three items and "+4".
  MailObject many = Mails()[0];
  for (const char* item : {"stone", "rope", "fiber", "flint", "sand", "sea_glass"}) many.Items.push_back({GameItemHashName(std::string(item)), 1});
  slot.Show(many);
  EXPECT_EQ(slot._nameText->GetText(), "Set of items");
  std::vector<bool> shown;
  for (const auto& cell : slot._rewardElements) shown.push_back(cell->GetGameObject().ActiveSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(slot._rewardElements[3]->_moreRewardText->GetText(), "+4");
  EXPECT_EQ(slot._rewardElements[0]->_countLabel->GetText(), "x 5");
  slot.Show(Mails()[0]);

  // A full inventory: the get button shows the error and changes nothing.
  for (int k = 0; k < 60; ++k) MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone", 50, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 50, 0, 1.0f);
  StepFrames(2);
  const std::size_t before = game.CommandsRun().size();
  view->Slots()[0]->_getBtn->Press();
  StepFrames(3);
  EXPECT_EQ(game.CommandsRun().size(), before);
  EXPECT_TRUE(YesNoDialog::IsActive(world));
  EXPECT_EQ(Mails().size(), 1u);
  std::cout << "the mail list: " << SavePicture("mail_list") << "\n";
}

// A shop's mail keeps its entry when its time has run out: the list shows it at 0 and runs no
// check of the mail every frame for it. The list's own tab bar drives the list: another tab
// leaves it for the shop, and the list closes.
TEST_F(MailStorageWindowTest, TheMailListsTabBarDrivesTheListAndARunOutShopMailRunsNoCommand) {
  MemberOf<MailStorageModuleCmd>(Cmd()).AddItem(MailItemRequest{"wood", 2}, "shop", true, 60, false);
  MailStorageUI& inbox = Open();
  inbox._listViewButton->Press();
  StepFrames(3);
  auto* view = Windows().Get<MailStorageView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Windows().IsActive<MailStorageView>());
  RunFor(61.0f, 0.5f);
  const std::size_t before = game.CommandsRun().size();
  StepFrames(30);
  EXPECT_EQ(game.CommandsRun().size(), before) << "no command every frame for a shop's mail";
  EXPECT_EQ(MailsOf("wood"), 2) << "a shop's mail stays";

  engine::Toggle* shopTab = view->_toggles->ToggleOf(Shop::ShopType::Resources);
  ASSERT_NE(shopTab, nullptr);
  TapOn(*shopTab->GetComponent<engine::RectTransform>());
  StepFrames(5);
  EXPECT_FALSE(Windows().IsActive<MailStorageView>()) << "the list its bar sits in closes";
  EXPECT_TRUE(Windows().IsActive<ShopUI>());
  ExpectCoresAgree("tabs");
  // The shop's first frame asks for the first-purchase view, which this fixture does not build.
  std::vector<std::string> errors = TakeErrors();
  std::erase_if(errors, [](const std::string& e) { return e.find("\"FirstPurchaseRewardView\"") != std::string::npos; });
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(MailStorageWindowTest, MailListWithNoMailShowsItsPatternOnly) {
  MailStorageView& view = Windows().GetOrCreate<MailStorageView>();
  view.Show();
  StepFrames(2);
  EXPECT_TRUE(view._bgPattern->ActiveSelf());
  for (const auto& slot : view.Slots()) EXPECT_FALSE(slot->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace cairn::ui
