// The mini offer: a short list of shop entries, each with its buy button. Each opening makes the
// cells anew and rolls each entry's first drop by a recorded command; any buy click closes the
// window (a coin entry bought at once, without confirmation or variant choice); an action set on
// OnClose after the opening runs once at the close.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/shop/offer_windows_install.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/ui_window.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/shop_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::mini_offer_test {

class MiniOfferTest : public testsupport::UiTest {
 protected:
  MiniOfferTest() {
    testsupport::UseEnglishTextsWith(world, "\"mini_title\": \"Need fuel?\", \"mini_description\": \"Buy a can\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    ui::InstallShop(world);
    ui::InstallOfferWindows(world);
  }
  Commands& Cmd() { return game.Facade(); }
  ui::MiniOfferUI& Open(std::vector<std::string> entries) {
    Windows().Show(ui::MiniOfferUIParameters{std::move(entries), "mini_title", "mini_description"}, true);
    StepFrames(3);
    return *Windows().Get<ui::MiniOfferUI>();
  }
  int32_t Purchases(const std::string& id) {
    const auto* record = MemberOf<ShopModuleCmd>(Cmd())->GetShopResourceData(id);
    return record == nullptr ? 0 : record->PurchaseTimes;
  }
  void TapButton(engine::Button& button) {
    TapOn(*button.GetComponent<engine::RectTransform>());
    StepFrames(10);
  }
};

TEST_F(MiniOfferTest, EachOpeningMakesTheCellsAnewAndRollsEachEntrysFirstDrop) {
  ui::MiniOfferUI& empty = Open({});
  EXPECT_EQ(empty._title->GetText(), "Need fuel?");
  EXPECT_EQ(empty._description->GetText(), "Buy a can");
  EXPECT_TRUE(empty.Elements().empty());

  for (int opening = 0; opening < 2; ++opening) {
    const std::size_t before = game.CommandsRun().size();
    ui::MiniOfferUI& window = Open({"shop_fuel_can", "shop_wood_bundle"});
    EXPECT_EQ(game.CommandsRun().size() - before, 2u) << "one roll per entry, opening " << opening;
    const std::vector<ui::MiniOfferElement*> cells = window.Elements();
    ASSERT_EQ(cells.size(), 2u) << "the earlier cells are gone";
    EXPECT_EQ(cells[0]->Resource()->Id, "shop_fuel_can");
    EXPECT_EQ(cells[1]->Resource()->Id, "shop_wood_bundle");
    EXPECT_FALSE(cells[0]->_buyButton->PriceText().empty());
  }
  std::cout << "the mini offer: " << SavePicture("mini_offer") << "\n";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(MiniOfferTest, ABuyClickBuysAtOnceAndClosesAndOnlyAnActionSetAfterTheOpeningRuns) {
  int early = 0;
  int late = 0;
  Windows().GetOrCreate<ui::MiniOfferUI>().OnClose = [&] { ++early; };
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();  // the shop's entries on sale, as the map's entry makes them
  ui::MiniOfferUI& window = Open({"shop_fuel_can"});
  window.OnClose = [&] { ++late; };
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(100);
  TapButton(*window.Elements().front()->_buyButton->Button());
  EXPECT_EQ(Purchases("shop_fuel_can"), 1) << "no confirmation";
  EXPECT_FALSE(Windows().IsActive<ui::MiniOfferUI>());
  EXPECT_EQ(early, 0);
  EXPECT_EQ(late, 1);

  // Too few coins: the window still closes, the entry is not bought.
  const int64_t coins = MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount();
  MemberOf<MoneyModuleCmd>(Cmd()).SpendMoney(static_cast<uint32_t>(coins));
  ui::MiniOfferUI& again = Open({"shop_fuel_can"});
  TapButton(*again.Elements().front()->_buyButton->Button());
  EXPECT_EQ(Purchases("shop_fuel_can"), 1);
  EXPECT_FALSE(Windows().IsActive<ui::MiniOfferUI>());
  EXPECT_EQ(late, 1) << "the action ran once";
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace cairn::mini_offer_test
