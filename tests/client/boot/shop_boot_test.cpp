// The shop in the game as it ships: the game's own content and start-up chain take the player
// home, where the HUD's shop button opens the shop on its special tab; the free tab's entry is
// taken through its cell and a coin entry through the confirmation, each delivered to the mail
// (the coin one for its price), both cores agreeing; the
// shop's key (the view buttons' and the not-enough-coins dialog's way in) opens it as well.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/hud/hud_view.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shop/shop_button.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/shop_module.h"
#include "logic/items/mail_storage_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn {
namespace {

using Tab = ui::Shop::ShopType;

class ShopBootTest : public engine::test::EngineTest {
 protected:
  void TapOn(engine::Component& component) {
    engine::test::Tap(world, engine.driver, component.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(15);
  }
  ui::DropShopElement* Cell(ui::ShopUI& shop, const std::string& id) {
    for (const auto& ref : shop.ContentObjects()) {
      if (ref->Resource != nullptr && ref->Resource->Id == id) return dynamic_cast<ui::DropShopElement*>(ref.Get());
    }
    return nullptr;
  }
  // Every item count in the mail, where the shop's entries deliver.
  int MailTotal() {
    int total = 0;
    for (const MailObject& mail : MemberOf<MailStorageModuleCmd>(*game.cmd)->GetAllItems())
      for (const auto& pair : mail.Items) total += pair.Value;
    return total;
  }
  int64_t Coins() { return MemberOf<MoneyModuleCmd>(*game.cmd)->GetMoneyAmount(); }
  int32_t Purchases(const std::string& id) {
    const auto* record = MemberOf<ShopModuleCmd>(*game.cmd)->GetShopResourceData(id);
    return record == nullptr ? 0 : record->PurchaseTimes;
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(ShopBootTest, TheHudsShopButtonOpensTheShopWhoseCellsBuyOnBothCores) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  ui::ShopButton* button = hud->GetComponentInChildren<ui::ShopButton>(true);
  ASSERT_NE(button, nullptr) << "the HUD carries the shop button";
  ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy());

  TapOn(*button);
  ui::ShopUI* shop = windows.Get<ui::ShopUI>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::ShopUI>());
  EXPECT_EQ(shop->OpenedShopType(), Tab::Special);

  // The free tab's entry, taken at once.
  for (const auto& toggle : shop->_toggles->_toggles) {
    if (toggle->_shopType == Tab::Free) TapOn(*toggle);
  }
  ASSERT_EQ(shop->OpenedShopType(), Tab::Free);
  ui::DropShopElement* free = Cell(*shop, "shop_free_fiber");
  ASSERT_NE(free, nullptr);
  const int mailBefore = MailTotal();
  const int64_t coinsBefore = Coins();
  TapOn(*free->_elemBtn);
  EXPECT_EQ(Purchases("shop_free_fiber"), 1);
  EXPECT_GT(MailTotal(), mailBefore) << "the fiber reached the mail";
  EXPECT_EQ(Coins(), coinsBefore);

  // A coin entry through the confirmation.
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(90);
  shop->OpenWithType(Tab::Equip);
  StepFrames(2);
  ui::DropShopElement* axe = Cell(*shop, "shop_stone_axe");
  ASSERT_NE(axe, nullptr);
  TapOn(*axe->_elemBtn);
  auto* confirm = windows.Get<ui::ConfirmBuyForInternalUi>();
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(windows.IsActive<ui::ConfirmBuyForInternalUi>());
  const int mailBeforeAxe = MailTotal();
  const int64_t coinsBeforeAxe = Coins();
  TapOn(*confirm->_okButton);
  EXPECT_EQ(Purchases("shop_stone_axe"), 1);
  EXPECT_EQ(Coins(), coinsBeforeAxe - 90);
  EXPECT_GT(MailTotal(), mailBeforeAxe) << "the axe reached the mail";

  // By key, as the not-enough-coins dialog's yes opens it.
  windows.Hide<ui::ShopUI>();
  ASSERT_TRUE(ui::OpenShopWithType(world, Tab::Imperials));
  EXPECT_TRUE(windows.IsActive<ui::ShopUI>());
  EXPECT_EQ(shop->OpenedShopType(), Tab::Imperials);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  // The first-purchase view is a later part's.
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"FirstPurchaseRewardView"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
