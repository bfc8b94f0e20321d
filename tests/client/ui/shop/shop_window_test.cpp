// The shop as a player meets it, over the bundled content: a scripted player opens it from the
// shop button, switches tabs, takes a free entry, buys one for coins through the confirmation,
// is refused for too few coins, picks a multi-pack variant, watches a scripted advert for an
// advert entry (a failed one shows the error dialog) and buys a pet from its pop-up, both cores
// agreeing after every command. Then the window's own rules: tabs make their cells once and show
// only the open tab's, the rows refuse a cell as wide as a row, the cells' price, limit and
// timer, and the single-entry window's options.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/ads/advertisement_manager.h"
#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/shop_button.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/template_parts.h"
#include "client/ui/shop/premium_install.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_window.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/shop_module.h"
#include "services/advertisements/advertisement_service.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/scripted_adverts.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/services/scripted_advert_behaviour.h"

namespace cairn::ui {

namespace {

using Tab = Shop::ShopType;

class ShopTest : public testsupport::UiTest {
 protected:
  ShopTest() {
    testsupport::UseEnglishTextsWith(world, "\"shop_fixture_key\": \"\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    InstallShop(world);
    InstallPremiumWindows(world);  // the first-purchase view the shop makes on its first frame
  }

  Commands& Cmd() { return game.Facade(); }
  int64_t Money() { return MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(); }
  void SetMoney(int64_t amount) {
    const int64_t now = Money();
    if (amount > now) MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(static_cast<uint32_t>(amount - now));
    if (amount < now) MemberOf<MoneyModuleCmd>(Cmd()).SpendMoney(static_cast<uint32_t>(now - amount));
    ASSERT_EQ(Money(), amount);
  }
  int32_t Purchases(const std::string& id) {
    const auto* record = MemberOf<ShopModuleCmd>(Cmd())->GetShopResourceData(id);
    return record == nullptr ? 0 : record->PurchaseTimes;
  }
  ShopUI* Shop() { return Windows().Get<ShopUI>(); }
  DropShopElement* Cell(const std::string& id) {
    if (Shop() == nullptr) return nullptr;
    for (const auto& ref : Shop()->ContentObjects()) {
      BaseShopElement* element = ref.Get();
      if (element != nullptr && element->Resource != nullptr && element->Resource->Id == id) return dynamic_cast<DropShopElement*>(element);
    }
    return nullptr;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> ids;
    for (const auto& ref : Shop()->ContentObjects()) {
      BaseShopElement* element = ref.Get();
      if (element != nullptr && element->GetGameObject().ActiveInHierarchy()) ids.push_back(element->Resource->Id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  void TapBuy(const std::string& id) {
    DropShopElement* cell = Cell(id);
    ASSERT_NE(cell, nullptr) << id;
    ASSERT_TRUE(cell->GetGameObject().ActiveInHierarchy()) << id << " is not shown";
    TapOn(*cell->_elemBtn->GetComponent<engine::RectTransform>());
    StepFrames(15);  // pop-ups slide in
  }
  void TapTab(Tab tab) {
    for (const auto& toggle : Shop()->_toggles->_toggles) {
      if (toggle->_shopType == tab) {
        TapOn(*toggle->GetComponent<engine::RectTransform>());
        StepFrames(2);
        return;
      }
    }
    FAIL() << "no toggle for tab " << static_cast<int>(tab);
  }
  std::size_t CommandCount() { return game.CommandsRun().size(); }
  // No command failed and both cores hold the same states.
  void ExpectCoresAgree(const std::string& step) {
    EXPECT_TRUE(game.Failures().empty()) << step;
    EXPECT_TRUE(game.CoresAgree()) << step;
  }
};

// The scripted player also watches adverts: the advertisement service over a scripted behaviour,
// under the game's architecture manager, and the client's advert manager on top.
class ShopPlayerTest : public ShopTest {
 protected:
  void StartAdverts() {
    ASSERT_TRUE(adverts.Start(world, engine.driver));
    adverts.SetAllLoaded(true);  // the advert entry's button is live
  }

  testsupport::ScriptedAdverts adverts;
  std::shared_ptr<test::ScriptedAdvertBehaviour>& behaviour = adverts.behaviour;
};

TEST_F(ShopPlayerTest, AScriptedPlayerBuysThroughTheShopsScreensAndBothCoresAgreeAfterEveryCommand) {
  StartAdverts();
  // The HUD's shop button, as the HUD places it.
  engine::GameObject& hud = world.CreateObject("Hud");
  auto& hudRect = hud.AddComponent<engine::RectTransform>();
  hud.GetTransform().SetParent(&Windows().SafeTransform().GetTransform(), false);
  hudRect.SetAnchorMin({0, 0});
  hudRect.SetAnchorMax({1, 1});
  hudRect.SetOffsetMin({0, 0});
  hudRect.SetOffsetMax({0, 0});
  AddShopButton(hud);
  StepFrames(2);
  engine::RectTransform* shopButton = nullptr;
  for (auto* rect : hud.GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->GetGameObject().Name() == "ShopButton") shopButton = rect;
  }
  ASSERT_NE(shopButton, nullptr);

  // Opened from the shop button on its special tab: the starter offer and the advert entry.
  TapOn(*shopButton);
  StepFrames(3);
  ASSERT_NE(Shop(), nullptr);
  ASSERT_TRUE(Windows().IsActive<ShopUI>());
  EXPECT_EQ(Shop()->OpenedShopType(), Tab::Special);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"shop_ads_stone"}));
  ExpectCoresAgree("opened");
  std::cout << "the shop's special tab: " << SavePicture("shop_special_tab") << "\n";

  // The free tab: a free entry is taken at once, without the coin check or a confirmation.
  TapTab(Tab::Free);
  EXPECT_EQ(Shop()->OpenedShopType(), Tab::Free);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"shop_free_fiber", "shop_stone_pile"}));
  EXPECT_EQ(Cell("shop_free_fiber")->_elemBtn->PriceText(), "Free");
  EXPECT_FALSE(Cell("shop_free_fiber")->_elemBtn->_countIcon->GetGameObject().ActiveSelf()) << "a free price has no coin";
  std::size_t before = CommandCount();
  TapBuy("shop_free_fiber");
  EXPECT_EQ(CommandCount(), before + 1);
  EXPECT_EQ(Purchases("shop_free_fiber"), 1);
  EXPECT_FALSE(Windows().IsActive<ConfirmBuyForInternalUi>());
  ExpectCoresAgree("free");

  // Gear: exactly enough coins open the confirmation; OK buys for coins.
  TapTab(Tab::Equip);
  std::cout << "the shop's gear tab: " << SavePicture("shop_gear_tab") << "\n";
  EXPECT_TRUE(Cell("shop_stone_axe")->_elemBtn->_countIcon->GetGameObject().ActiveSelf()) << "a paid price has its coin";
  SetMoney(90);
  before = CommandCount();
  TapBuy("shop_stone_axe");
  EXPECT_EQ(CommandCount(), before) << "the confirmation sends nothing yet";
  auto* confirm = Windows().Get<ConfirmBuyForInternalUi>();
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(Windows().IsActive<ConfirmBuyForInternalUi>());
  EXPECT_EQ(confirm->_itemPrice->GetText(), "90");
  EXPECT_EQ(confirm->_itemCount->GetText(), "1");
  std::cout << "the confirmation: " << SavePicture("shop_confirmation") << "\n";
  TapOn(*confirm->_okButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(Purchases("shop_stone_axe"), 1);
  EXPECT_FALSE(Windows().IsActive<ConfirmBuyForInternalUi>());
  ExpectCoresAgree("for coins");

  // One coin short: the not-enough-coins dialog, and no command.
  SetMoney(89);
  before = CommandCount();
  TapBuy("shop_stone_axe");
  EXPECT_TRUE(YesNoDialog::IsActive(world));
  EXPECT_FALSE(Windows().IsActive<ConfirmBuyForInternalUi>());
  EXPECT_EQ(CommandCount(), before);
  YesNoDialog::DestroyCurrent(world);
  StepFrames(1);

  // Resources: the multi-pack choice; the second option buys its variant at once.
  SetMoney(100);
  TapTab(Tab::Resources);
  TapBuy("shop_wood_bundle");
  auto* multiPack = Windows().Get<MultiPackWindow>();
  ASSERT_NE(multiPack, nullptr);
  ASSERT_TRUE(Windows().IsActive<MultiPackWindow>());
  for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(multiPack->_multiPackElements[k]->GetGameObject().ActiveSelf()) << k;
  EXPECT_EQ(multiPack->_multiPackElements[1]->_rewardElement->_count->GetText(), "3");
  EXPECT_EQ(multiPack->_multiPackElements[1]->_description->GetText(), "Three bundles, a little cheaper");
  std::cout << "the multi-pack window: " << SavePicture("shop_multi_pack") << "\n";
  before = CommandCount();
  TapOn(*multiPack->_multiPackElements[1]->_buyButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(CommandCount(), before + 1) << "the variant is bought without a confirmation";
  EXPECT_EQ(Purchases("shop_wood_bundle_x3"), 1);
  EXPECT_EQ(Money(), 73);
  EXPECT_FALSE(Windows().IsActive<MultiPackWindow>());
  ExpectCoresAgree("multi-pack");

  // The advert entry: a failed advert shows the error dialog and grants nothing; a watched one
  // grants the entry on both cores.
  TapTab(Tab::Special);
  StepFrames(2);
  ASSERT_TRUE(Cell("shop_ads_stone")->_elemBtn->Button()->Interactable()) << "the advert is loaded";
  behaviour->Answer("ShopResource", ads::AdsResult::Failed, 0.2);
  TapBuy("shop_ads_stone");
  ASSERT_TRUE(RunUntil([&] { return YesNoDialog::IsActive(world); }, 120));
  EXPECT_EQ(Purchases("shop_ads_stone"), 0);
  YesNoDialog::DestroyCurrent(world);
  StepFrames(3);
  behaviour->Answer("ShopResource", ads::AdsResult::Finished, 0.2);
  engine.driver.Advance(31.0);  // past the placement's pacing
  StepFrames(2);
  TapBuy("shop_ads_stone");
  ASSERT_TRUE(RunUntil([&] { return Purchases("shop_ads_stone") == 1; }, 240));
  StepFrames(3);
  ExpectCoresAgree("advert");
  EXPECT_FALSE(Cell("shop_ads_stone")->_elemBtn->Button()->Interactable()) << "the refresh timer runs";

  // The pet: its pop-up holds one cell whose tap buys it without a confirmation.
  SetMoney(150);
  TapTab(Tab::Pets);
  TapBuy("shop_lion_cub");
  auto* pet = Windows().Get<BuyPetPopUp>();
  ASSERT_NE(pet, nullptr);
  ASSERT_TRUE(Windows().IsActive<BuyPetPopUp>());
  before = CommandCount();
  TapOn(*pet->_shopElement->_elemBtn->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(CommandCount(), before + 1);
  EXPECT_EQ(Purchases("shop_lion_cub"), 1);
  EXPECT_EQ(Money(), 0);
  ExpectCoresAgree("pet");
  engine.TakeErrors();  // the failed advert is logged by the service
}

TEST_F(ShopTest, TabsMakeTheirCellsOnceAndARedrawShowsOnlyTheOpenTabsCellsOnOffer) {
  auto& shop = Windows().GetOrCreate<ShopUI>();
  shop.OpenWithType(Tab::Resources);
  StepFrames(2);
  const std::size_t resources = shop.ContentObjects().size();
  EXPECT_GE(resources, 3u);
  const std::vector<std::string> shown = Shown();
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "shop_wood_bundle") != shown.end());
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), "shop_wood_bundle_x3") == shown.end()) << "a disabled entry is not made";
  shop.OpenWithType(Tab::Resources);
  EXPECT_EQ(shop.ContentObjects().size(), resources) << "no second cells";
  shop.OpenWithType(Tab::Equip);
  EXPECT_GT(shop.ContentObjects().size(), resources);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"shop_stone_axe"}));
  EXPECT_FALSE(shop._bgPattern->ActiveSelf());
  // One possible drop and a picture of its own: the first draw already shows it in the single
  // reward cell instead of the large picture.
  DropShopElement& axe = *Cell("shop_stone_axe");
  EXPECT_FALSE(axe._defaultImage->Enabled());
  EXPECT_TRUE(axe._rewardElements[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(axe._rewardElements[1]->GetGameObject().ActiveSelf());
  // An entry id without a definition: a warning, and the window as it was.
  shop.OpenWithShopResource("no_such_entry");
  EXPECT_EQ(shop.OpenedShopType(), Tab::Equip);
  shop.OpenWithType(Tab::MailStorage);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(shop._bgPattern->ActiveSelf());
  EXPECT_THROW(shop.OpenWithType(static_cast<Tab>(12)), std::out_of_range);
  ExpectCoresAgree("tabs");
}

TEST_F(ShopTest, OpeningATabRunsTheRefreshCommandsThenMarksItsOffersSeen) {
  auto& shop = Windows().GetOrCreate<ShopUI>();
  struct Row {
    Tab Opened;
    std::size_t Commands;
  };
  // Refresh, offers' end, rotations, then the seen mark (none for the mail tab).
  for (const Row& row : std::vector<Row>{{Tab::Equip, 4}, {Tab::SpecialOffer, 4}, {Tab::MailStorage, 3}}) {
    const std::size_t before = CommandCount();
    shop.OpenWithType(row.Opened);
    EXPECT_EQ(CommandCount() - before, row.Commands) << static_cast<int>(row.Opened);
  }
  ExpectCoresAgree("opened");
}

TEST_F(ShopTest, ACellAsWideAsARowIsRefusedAndTheRowsFillGreedily) {
  auto& shop = Windows().GetOrCreate<ShopUI>();
  shop.OpenWithType(Tab::Resources);
  StepFrames(2);
  ShopElementLayout& layout = *shop._shopElementLayout;
  ASSERT_FALSE(layout.Groups().empty());
  const float row = layout.Groups().front()->MaxSize();
  // Three small cells (320 wide) share a row of 1000; a fourth starts the next.
  std::vector<engine::Ref<BaseShopElement>> cells;
  for (int k = 0; k < 5; ++k) {
    engine::GameObject& copy = world.Instantiate(shop._smallElement->GetGameObject(), &shop._contentRoot->GetTransform());
    copy.SetActive(true);
    auto* cell = copy.GetComponent<BaseShopElement>();
    cell->Resource = Cell("shop_wood_bundle")->Resource;
    cells.emplace_back(cell);
  }
  cells[4]->GetComponent<engine::RectTransform>()->SetSizeDelta({row, 520});
  layout.Refresh(cells);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(&cells[k]->GetTransform().Parent()->GetGameObject(), &layout.Groups()[0]->GetGameObject()) << k;
  EXPECT_EQ(&cells[3]->GetTransform().Parent()->GetGameObject(), &layout.Groups()[1]->GetGameObject());
  EXPECT_FALSE(cells[4]->GetGameObject().ActiveSelf()) << "as wide as the row: refused";
  const std::vector<std::string> errors = engine.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("is too large for HorizontalGroup"), std::string::npos);
}

TEST_F(ShopTest, TheOldPriceIsStruckThroughUnderTheNewOne) {
  auto& shop = Windows().GetOrCreate<ShopUI>();
  shop.OpenWithType(Tab::Equip);
  StepFrames(2);
  ShopElementButton& button = *Cell("shop_stone_axe")->_elemBtn;
  const std::string old = ShopUiExtensions::GetInternalCurrencyBeforeDiscount(*Cell("shop_stone_axe")->ShopResource(), 30);
  const std::string newPrice = "90";
  const std::string oldPrice = "128.57";
  EXPECT_TRUE(button.SetupPrice(newPrice, oldPrice));
  EXPECT_FALSE(button.SetupPrice(newPrice, oldPrice)) << "the same text is not rewritten";
  EXPECT_EQ(button.PriceText(), "90\n<size=25>" + ShopUiExtensions::StrikeThrough("128.57") + "</size>");
  EXPECT_EQ(old, "128.57 <sprite=\"CAIRN\" name=\"coin\">");
  StepFrames(1);
  std::cout << "the old price struck through: " << SavePicture("shop_old_price") << "\n";
}

TEST_F(ShopTest, TheLimitLabelShowsOnlyALimitOfOneOrMoreAndTheDisposableTimerBlinksThroughFourStates) {
  auto& shop = Windows().GetOrCreate<ShopUI>();
  shop.OpenWithType(Tab::Resources);
  StepFrames(2);
  // The rope coil may be bought three times; its label says so.
  DropShopElement& rope = *Cell("shop_rope_coil");
  EXPECT_TRUE(rope._limit->GetGameObject().ActiveSelf());
  EXPECT_EQ(rope._limit->_text->GetText(), "3 left");
  // The wood bundle is unlimited (-1): no label.
  EXPECT_FALSE(Cell("shop_wood_bundle")->_limit->GetGameObject().ActiveSelf());
  // A limit text on the kind None stays hidden.
  rope._limit->SetupLimit(SpecialOfferType::None, "3 left");
  EXPECT_FALSE(rope._limit->GetGameObject().ActiveSelf());

  SpecialOfferTimer& timer = *rope._specialOfferTimer;
  using State = SpecialOfferTimer::DisposableTimerTextState;
  std::vector<State> states;
  for (int step = 0; step < 9; ++step) {
    timer.Blink(0.375f);
    states.push_back(timer.State());
  }
  EXPECT_EQ(states, (std::vector<State>{State::Visible, State::ToInvisible, State::ToInvisible, State::Invisible,
                                        State::Invisible, State::ToVisible, State::ToVisible, State::Visible, State::Visible}));
  // A long frame overshoots a fading state's time: the text's alpha still stays within 0..1.
  ASSERT_TRUE(timer._timerText);
  for (int step = 0; step < 8; ++step) {
    timer.Blink(1.3f);
    const float alpha = timer._timerText->GetColor().a;
    EXPECT_GE(alpha, 0.0f) << step;
    EXPECT_LE(alpha, 1.0f) << step;
  }
}

TEST_F(ShopTest, TheSingleEntryWindowOffersItsVariantsLargestFirstAndBuysTheChosenOne) {
  const auto& defs = *GameCore::Instance(world)->GetDefinitions();
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  auto& window = Windows().GetOrCreate<BuySingleShopResourceWindow>();
  window.Show(*defs.Get<ShopResource>(std::string_view("shop_wood_bundle")), false);
  StepFrames(15);
  std::vector<std::string> options;
  for (const auto& option : window.Options()) options.push_back(option.ShopResource->Id + " x" + std::to_string(option.Multiplier));
  EXPECT_EQ(options, (std::vector<std::string>{"shop_wood_bundle_x10 x10", "shop_wood_bundle_x3 x3", "shop_wood_bundle x1"}));
  ASSERT_NE(window.Current(), nullptr);
  EXPECT_EQ(window.Current()->Multiplier, 1);
  EXPECT_EQ(window._rewardElement->_countLabel->GetText(), "5 x1");
  window.DrawFor(window.Options()[0]);
  EXPECT_EQ(window._rewardElement->_countLabel->GetText(), "5 x10");
  EXPECT_EQ(window._priceText->GetText(), "80");
  SetMoney(80);
  window.BuyBtnClickHandler();
  StepFrames(15);
  ASSERT_TRUE(Windows().IsActive<ConfirmBuyForInternalUi>());
  EXPECT_EQ(Windows().Get<ConfirmBuyForInternalUi>()->CurrentResource()->Id, "shop_wood_bundle_x10");
  ExpectCoresAgree("single");

  // An entry with no option on sale (sold for real money only): nothing to select, no buy.
  window.Show(*defs.Get<ShopResource>(std::string_view("shop_coin_pouch")), false);
  EXPECT_TRUE(window.Options().empty());
  EXPECT_EQ(window.Current(), nullptr);
  EXPECT_FALSE(window._buyBtn->Interactable());
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

TEST_F(ShopTest, TheConfirmationOfAnEntryWithoutAPossibleDropShowsItsOwnPictureAndNoCount) {
  ShopResource bare;
  bare.Id = "bare_entry";
  bare.IsInternal = true;
  bare.InternalPrice = 12;
  bare.ImageName = "bare_icon";
  auto& confirm = Windows().Show<ConfirmBuyForInternalUi>();
  confirm.Setup(bare);
  EXPECT_EQ(confirm._itemCount->GetText(), "");
  EXPECT_EQ(confirm._itemPrice->GetText(), "12");
  EXPECT_FALSE(confirm._rarityImage->Enabled());
  // An entry not sold for coins hides the confirmation instead.
  bare.IsInternal = false;
  confirm.Setup(bare);
  EXPECT_FALSE(confirm.GetGameObject().ActiveSelf());
  engine.TakeErrors();  // the bare entry's picture is missing
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

TEST_F(ShopTest, TheReducedConfirmationRunsItsPaymentOnOkOnlyAndHidesOnEveryButtonAndTheBackKey) {
  auto& confirm = Windows().GetOrCreate<ConfirmBuyForInternalUiWithoutIcon>();
  int paid = 0;
  const auto open = [&] {
    confirm.AnotherSetup("Change?", 150, [&] { ++paid; });
    StepFrames(20);  // the slide in
    EXPECT_TRUE(confirm.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(confirm._titleText->GetText(), "Change?");
    EXPECT_EQ(confirm._itemPrice->GetText(), "150");
  };
  const auto hidden = [&] {
    StepFrames(40);
    return !confirm.GetGameObject().ActiveInHierarchy();
  };
  open();
  TapOn(*confirm._cancelButton->GetComponent<engine::RectTransform>());
  EXPECT_TRUE(hidden());
  EXPECT_EQ(paid, 0);
  open();
  PressBack();
  EXPECT_TRUE(hidden());
  EXPECT_EQ(paid, 0);
  open();
  SavePicture("confirm_without_icon");
  TapOn(*confirm._okButton->GetComponent<engine::RectTransform>());
  EXPECT_TRUE(hidden());
  EXPECT_EQ(paid, 1);

  // An entry not sold for coins hides the window.
  ShopResource notForCoins;
  notForCoins.Id = "bare_entry";
  notForCoins.IsInternal = false;
  open();
  confirm.Setup(notForCoins);
  EXPECT_FALSE(confirm.GetGameObject().ActiveSelf());
  EXPECT_EQ(confirm.CurrentResource(), nullptr);
}

// The plain cell: its entry's ribbon, picture and name, the price only for an entry sold for
// coins; a tap on it is its click.
TEST_F(ShopTest, AContentObjectDrawsItsEntryAndItsButtonsTapIsItsClick) {
  engine::RectTransform& rect = Anchored(Windows().SafeTransform(), "Cell", {0.5f, 0.5f}, {0, 0}, {300, 400});
  engine::GameObject& object = rect.GetGameObject();
  object.SetActive(false);
  FlatImage(rect, {0.2f, 0.2f, 0.25f, 1}, true);
  object.AddComponent<engine::Button>();
  auto& cell = object.AddComponent<ShopContentObject>();
  engine::RectTransform& ribbonRect = Anchored(rect, "Ribbon", {0.5f, 1}, {0, -20}, {200, 40});
  auto& ribbon = ribbonRect.GetGameObject().AddComponent<ShopItemRibbon>();
  ribbon._textLabel = &Label(ribbonRect, "Text", 24, engine::TextAnchor::MiddleCenter);
  cell._ribbon = &ribbon;
  cell._image = &FlatImage(Anchored(rect, "Image", {0.5f, 0.5f}, {0, 40}, {160, 160}), {1, 1, 1, 1});
  cell._nameText = &Label(Anchored(rect, "Name", {0.5f, 0}, {0, 110}, {280, 40}), "Text", 28, engine::TextAnchor::MiddleCenter);
  cell._priceText = &Label(Anchored(rect, "Price", {0.5f, 0}, {0, 40}, {280, 40}), "Text", 28, engine::TextAnchor::MiddleCenter);
  object.SetActive(true);
  int clicks = 0;
  cell.OnClick().AddListener([&] { ++clicks; });

  const IDefinitions& defs = *testsupport::BundledGameDefinitions();
  cell.Setup(*defs.Get<ShopResource>("shop_stone_axe"));  // 90 coins, the New ribbon
  cell.Draw();
  EXPECT_EQ(cell._nameText->GetText(), "Stone axe");
  EXPECT_EQ(cell._priceText->GetText(), "90");
  EXPECT_TRUE(ribbon.GetGameObject().ActiveSelf());
  EXPECT_EQ(ribbon._textLabel->GetText(), "New");
  EXPECT_NE(cell._image->GetSprite(), nullptr);

  cell._priceText->SetText("-");
  cell.Setup(*defs.Get<ShopResource>("shop_coin_pouch"));  // sold for real money, no ribbon
  cell.Draw();
  EXPECT_EQ(cell._priceText->GetText(), "Not available") << "no store here to give its price";
  EXPECT_FALSE(ribbon.GetGameObject().ActiveSelf());

  StepFrames(1);
  TapOn(rect);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace cairn::ui
