// The first-purchase gift's view and the invitation after a death, over the bundled content.
// Before the gift can be claimed the view leads to the shop's gear tab and closes by a tap
// outside or the back key; a store purchase makes it claimable, and it opens by itself once the
// mail is closed, then leaves only by claiming. After two deaths by mobs the shop invitation
// opens the gear tab; after starving the stash invitation cannot be closed but by taking its
// gift. Both cores agree after every command.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "client/ui/shop/death_trade_invitation_pop_up.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/shop/premium_install.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/ui_window.h"
#include "core/time/shared_logic_time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/command_facade.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/death_trade_invitation_module_cmd.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/survival/death_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::first_purchase_and_death_test {

// The mail, which this test does not build, and the loot box's reward window, under their keys.
class MailStorageUI final : public ui::UiWindow<MailStorageUI> {
 public:
  MailStorageUI() = default;
  MailStorageUI(const MailStorageUI& original) : UiWindow(original) {}
};
class LootBoxRewardWindow final : public ui::UiWindow<LootBoxRewardWindow> {
 public:
  LootBoxRewardWindow() = default;
  LootBoxRewardWindow(const LootBoxRewardWindow& original) : UiWindow(original) {}
};

class GiftScreensTest : public testsupport::UiTest {
 protected:
  GiftScreensTest() {
    testsupport::UseEnglishTextsWith(world, "\"gift_fixture_key\": \"\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    ui::InstallShop(world);
    ui::InstallPremiumWindows(world);
    app.Resources().AddTemplate("UI/MailStorageUI", [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      root.AddComponent<MailStorageUI>();
    });
    app.Resources().AddTemplate("UI/LootBoxRewardWindow", [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
      root.AddComponent<LootBoxRewardWindow>();
    });
    ui::WindowTypes::Of(world).Register<MailStorageUI>();
    ui::WindowTypes::Of(world).Register<LootBoxRewardWindow>();
  }

  Commands& Cmd() { return game.Facade(); }
  std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "<none>"; }
  void TapButton(const engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(15);
  }
  void TapOutside() {
    Tap({20, 20});
    StepFrames(15);
  }
  bool Active(const ui::IUiWindow& window) { return window.WindowObject().ActiveInHierarchy(); }
  void StorePurchase(const std::string& product) {
    const int64_t now = FacadeBase(Cmd()).Core().GetRequiredService<SharedLogicTime>()->GetTimeStamp();
    ASSERT_TRUE(FacadeBase(Cmd()).ProcessPurchase(product, now));
  }
};

TEST_F(GiftScreensTest, TheGiftLeadsToTheShopUntilAPurchaseThenOpensItselfAndLeavesOnlyByClaiming) {
  ui::FirstPurchaseRewardView& view = Windows().GetOrCreate<ui::FirstPurchaseRewardView>();
  Windows().Show<ui::FirstPurchaseRewardView>();
  StepFrames(2);
  EXPECT_EQ(Text(view._buttonText), "To the shop");
  EXPECT_EQ(Text(view._titleText), "Make your first purchase and get these gifts");
  // One cell per reward, in the gift's order; a single one shows no count.
  EXPECT_EQ(Text(view._rewardTitles[0]), "Stone axe");
  EXPECT_EQ(Text(view._rewardCounts[0]), "");
  EXPECT_EQ(Text(view._rewardTitles[1]), "Rope");
  EXPECT_EQ(Text(view._rewardCounts[1]), "5");
  EXPECT_EQ(Text(view._rewardCounts[2]), "3");
  TapOutside();
  EXPECT_FALSE(Active(view));
  Windows().Show<ui::FirstPurchaseRewardView>();
  PressBack();
  EXPECT_FALSE(Active(view));
  Windows().Show<ui::FirstPurchaseRewardView>();
  TapButton(*view._button);
  EXPECT_FALSE(Active(view));
  ui::ShopUI* shop = Windows().Get<ui::ShopUI>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(Active(*shop));
  EXPECT_EQ(shop->OpenedShopType(), ui::Shop::ShopType::Equip);
  Windows().Hide<ui::ShopUI>();

  // The purchase comes while a loot box's rewards and the mail are open: the view waits for both.
  Windows().Show<MailStorageUI>();
  Windows().Show<LootBoxRewardWindow>();
  StorePurchase("cairn.coins.small");
  ASSERT_TRUE(MemberOf<FirstPurchaseRewardModuleCmd>(Cmd())->CanGetReward());
  StepFrames(10);
  EXPECT_FALSE(Active(view));
  Windows().Hide<LootBoxRewardWindow>();
  StepFrames(10);
  EXPECT_FALSE(Active(view)) << "the mail is still open";
  Windows().Hide<MailStorageUI>();
  StepFrames(5);
  ASSERT_TRUE(Active(view));
  EXPECT_EQ(Text(view._buttonText), "Claim");
  EXPECT_EQ(Text(view._titleText), "Thank you! Your gifts are ready");
  TapOutside();
  PressBack();
  EXPECT_TRUE(Active(view)) << "a claimable gift leaves only by claiming";
  TapButton(*view._button);
  EXPECT_TRUE(MemberOf<FirstPurchaseRewardModuleCmd>(Cmd())->RewardClaimed());
  EXPECT_FALSE(Active(view));
  EXPECT_TRUE(Windows().IsActive<MailStorageUI>()) << "the claim opens the mail";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(GiftScreensTest, TheShopInvitationOpensItsTabAndTheStashInvitationMustBeTaken) {
  auto invitation = [&] { return MemberOf<DeathTradeInvitationModuleCmd>(Cmd())->GetAvailableWindow(); };
  MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("crab_key", SharedVector3{});
  MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("crab_key", SharedVector3{});
  ASSERT_NE(invitation(), nullptr);
  ASSERT_EQ(invitation()->DeathWindowId, "mob_rematch");

  ASSERT_TRUE(ui::ShowDeathInvitationIfCan(world));
  StepFrames(15);
  ui::DeathTradeInvitationPopUp& popUp = *Windows().Get<ui::DeathTradeInvitationPopUp>();
  EXPECT_TRUE(Active(popUp));
  EXPECT_EQ(Text(popUp._title), "Ready for a rematch?");
  EXPECT_EQ(invitation(), nullptr) << "the shop invitation is handled once shown";
  EXPECT_TRUE(popUp._closeButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popUp._shopButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popUp._takeButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popUp._image->GetGameObject().ActiveSelf());
  std::cout << "the shop invitation: " << SavePicture("death_invitation_shop") << "\n";
  TapButton(*popUp._shopButton);
  EXPECT_FALSE(Active(popUp));
  ui::ShopUI* shop = Windows().Get<ui::ShopUI>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(Active(*shop));
  EXPECT_EQ(shop->OpenedShopType(), ui::Shop::ShopType::Equip);
  Windows().Hide<ui::ShopUI>();

  // An invitation without a shop tab: its shop button only closes it; without its picture the
  // image is hidden.
  ui::DeathInvitationData plain;
  plain.WindowId = "mob_rematch";
  plain.WindowType = DeathWindowType::Shop;
  plain.ImageName = "no_such_picture";
  Windows().Show(ui::DeathTradeInvitationPopUpParam{plain}, true);
  StepFrames(15);
  EXPECT_FALSE(popUp._image->GetGameObject().ActiveSelf());
  TapButton(*popUp._shopButton);
  EXPECT_FALSE(Active(popUp));
  EXPECT_FALSE(Windows().IsActive<ui::ShopUI>());

  MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("HUNGER", SharedVector3{});
  ASSERT_NE(invitation(), nullptr);
  ASSERT_EQ(invitation()->DeathWindowId, "starved");
  ASSERT_TRUE(ui::ShowDeathInvitationIfCan(world));
  StepFrames(15);
  EXPECT_FALSE(popUp._closeButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popUp._shopButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popUp._takeButton->GetGameObject().ActiveSelf());
  std::cout << "the stash invitation: " << SavePicture("death_invitation_stash") << "\n";
  TapOutside();
  PressBack();
  StepFrames(15);
  EXPECT_TRUE(Active(popUp)) << "the gift must be taken";
  EXPECT_NE(invitation(), nullptr) << "not handled before the gift is taken";
  TapButton(*popUp._takeButton);
  EXPECT_FALSE(Active(popUp));
  EXPECT_EQ(invitation(), nullptr);
  EXPECT_TRUE(Windows().IsActive<MailStorageUI>()) << "the gift opens the mail";
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace cairn::first_purchase_and_death_test
