// The facade members of the shop, premium, special offers and rotation on the double executor:
// every command and a store purchase run on both cores, which agree after each one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/shop_rotation_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commands/members/special_offer_triggers_module_cmd.h"
#include "logic/commerce/shop_core.h"  // the shop tests' core, in tests/

namespace cairn::shop_test {
namespace {

using commerce_test::DoubleGame;

// Plays one long sequence over the shop, the mail, the premium and the offers, in which later
// steps build on what earlier ones left, such as the mail that is opened after the purchases. Most
// steps go through the facade's members, but the store purchases go straight to the executor.
// Wanted refusals are checked by their returned false, and they must not appear among the recorded
// failures.
TEST(ShopCommands, EveryCommandAndAStorePurchaseGiveTheSameStateOnBothCores) {
  ShopCore core;
  DoubleGame game(core.c);
  MemberOf<SessionStartSystemModuleCmd>(game.Facade).RegisterSessionStart();
  auto& shop = MemberOf<ShopModuleCmd>(game.Facade);
  EXPECT_TRUE(shop.PurchaseForInternal("crate"));
  EXPECT_FALSE(shop.PurchaseFree("crate")) << "a refusal is a recorded command too";
  EXPECT_TRUE(shop.PurchaseForAds("ad_box"));
  EXPECT_FALSE(shop.PurchaseForAds("ad_box")) << "in its refresh time";
  EXPECT_TRUE(shop.PurchaseFree("pair"));
  const auto& mails = MemberOf<MailStorageModuleCmd>(game.Facade)->GetAllItems();
  // The mail command takes an index, so the mails are searched for the one whose first item is the
  // pair. The search ends only at such a mail, so the purchase of the pair has to come first.
  int32_t pair = 0;
  while (mails[static_cast<size_t>(pair)].Items.front().Key != GameItemHashName("pair")) ++pair;
  EXPECT_EQ(shop.ProcessShopResourceFromMail(pair).size(), 2u) << "the pair's roll of stone and rope";
  shop.RefreshElementsActive();
  shop.ProcessShowCumulativePopUp("cumulative");
  // A store purchase is named by its product id and takes the time as an argument. It must reach
  // both cores just as a facade command does.
  EXPECT_TRUE(game.Exec.ProcessPurchase("com.premium", core.c.time));
  EXPECT_TRUE(game.Exec.ProcessPurchase("com.coins", core.c.time));

  auto& premium = MemberOf<PremiumModuleCmd>(game.Facade);
  premium.RegisterShow();
  premium.PurchaseInternal("premium_coins");
  EXPECT_TRUE(premium->IsActive());

  auto& offers = MemberOf<SpecialOfferModuleCmd>(game.Facade);
  MemberOf<SpecialOfferTriggersModuleCmd>(game.Facade).ProcessTrigger("on_enter");
  // No result is read from the offer commands. What counts is that none of them reports a failure
  // and that both cores end in the same state.
  offers.FirstShowOffer("offer");
  offers.ProcessNonDisposableOffersAsSeen(ShopType::Special);
  offers.ProcessAllNonDisposableOffersAsSeen();
  offers.BuyOffer("offer");
  offers.StartOffer("offer");
  offers.StopOffer("offer");
  offers.CheckOffersEnd();
  MemberOf<ShopRotationModuleCmd>(game.Facade).UpdateRotations();

  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::shop_test
