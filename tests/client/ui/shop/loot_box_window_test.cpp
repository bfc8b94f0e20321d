// The loot-box windows over the bundled content: the drop grid's cells and placeholders, then a
// scripted player who buys the castaway chest into the mail, watches its count rise only once
// the window is in front, and opens it from its window: the matching drops pulse, the others
// fade, the rolled items fly into the strip and the window redraws, with the mail notices held
// back meanwhile and both cores agreeing after every command. Then what a set-up refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/global_map/money_panel.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/cumulative_box_pop_up.h"
#include "client/ui/shop/loot_box_grid.h"
#include "client/ui/shop/loot_box_windows_install.h"
#include "client/ui/shop/lootbox_open_window.h"
#include "client/ui/shop/lootbox_window.h"
#include "client/ui/shop/pack_window.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/template_parts.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/shop_module.h"
#include "logic/survival/experience_module.h"
#include "logic/items/mail_storage_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Puts the loot-box, pack and cumulative-box windows on one shared fixture, opens them through the
// shop's detail call or their own open calls, and checks what they draw against what the logic
// holds. A test gives the player money or experience, shows an entry, lets frames or seconds pass,
// then presses buttons and reads labels, cell states and the mail. The amounts and delays are tied
// to the bundled definitions and to the windows' animation times, so a change in either moves the
// expected numbers here.
constexpr const char* kChest = "shop_castaway_chest";

// Keeps the reported ids in order, so one comparison of the vector proves both which entry was
// viewed and that it was reported once. A test that shows several entries clears the ids first, or
// earlier views would count.
struct HeardViews {
  void On(const ViewShopItemEvent& e) { ids.push_back(e.ShopItemID); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> ids;
  Lifetime lifetime;
};

class LootBoxWindowTest : public testsupport::UiTest {
 protected:
  // The subscription holds the address of the member views, so the events land in the object that
  // the tests read and clear.
  LootBoxWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"loot_box_fixture_key\": \"\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    InstallShop(world);
    loot_box::InstallLootBoxWindow(world);
    InstallLootBoxWindows(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&HeardViews::On>(&views));
  }

  Commands& Cmd() { return game.Facade(); }
  const ShopResource& Entry(const std::string& id) { return *game.Root().GetDefinitions()->Get<ShopResource>(std::string_view(id)); }
  // Both checks are non-fatal, so one call can report a failed command and a disagreement between
  // the cores together. The step text tells apart the several calls within one test.
  void ExpectCoresAgree(const std::string& step) {
    EXPECT_TRUE(game.Failures().empty()) << step;
    EXPECT_TRUE(game.CoresAgree()) << step;
  }
  // Counts the chests in the logic's mail. BoxCount() reads the number drawn on the window
  // instead, and the two may differ while the window holds its animation back.
  int Boxes() { return MemberOf<MailStorageModuleCmd>(Cmd())->Count(GameItemHashName(std::string(kChest))); }
  // The lookup can give null, so a test shows the window before it uses BoxCount() or Coins(),
  // which dereference the result unchecked.
  LootboxWindow* Window() { return Windows().Get<LootboxWindow>(); }
  std::string BoxCount() { return Window()->_lootBoxElement->_countLabel->GetText(); }
  // A missing panel component gives a readable text instead of a null dereference, so the
  // comparison in the test fails with a clear message.
  std::string Coins() {
    const MoneyPanel* panel = Window()->_moneyPanel->GetComponent<MoneyPanel>();
    return panel == nullptr ? "no coin panel" : panel->_countLabel->GetText();
  }

  HeardViews views;
};

TEST_F(LootBoxWindowTest, GridCellsPlaceholdersAndScrollBar) {
  LootBoxGrid& grid = MakeLootBoxGrid(Windows().SafeTransform(), "Grid", {0, 0}, {900, 600}, 3);
  grid.SetMaxElementsOnScreen(6);
  // The counts run from 1 to n, which keeps drops of the same item distinct. The closing false
  // means the drop can still be won.
  auto drops = [](int n) {
    List<DropModule::PossibleDropResult> list;
    for (int i = 0; i < n; ++i) list.push_back({{"wood", i + 1, 0}, false});
    return list;
  };
  // With six places, the visible cells are the larger of the drop count and six, and placeholders
  // fill the gap: 2 drops give 6 visible cells with 4 placeholders, 7 drops give 7 and none. The
  // scroll bar's alpha becomes 1 only past six.
  struct Case {
    int Drops;
    int Visible;
    int Placeholders;
    float ScrollBar;
  };
  // One grid serves all four cases in turn. Going from 7 drops down to 2 checks that cells filled
  // earlier turn back into placeholders and that the seventh is no longer shown.
  for (const Case& c : {Case{0, 6, 6, 0}, Case{6, 6, 0, 0}, Case{7, 7, 0, 1}, Case{2, 6, 4, 0}}) {
    // The grid takes a function, not a list, so the case is copied into it and stays valid after
    // this round of the loop.
    grid.Show([&drops, c] { return drops(c.Drops); });
    grid.RedrawGrid();
    int visible = 0;
    int placeholders = 0;
    for (const auto& cell : grid.AllCells()) {
      // A placeholder is an active cell with alpha 0: it holds its place in the grid without being
      // seen. Inactive cells hold no place and must not be counted.
      if (!cell->GetGameObject().ActiveSelf()) continue;
      ++visible;
      if (cell->GroupAlpha() == 0.0f) ++placeholders;
    }
    EXPECT_EQ(visible, c.Visible) << c.Drops << " drops";
    EXPECT_EQ(placeholders, c.Placeholders) << c.Drops << " drops";
    EXPECT_EQ(grid._scrollBarCanvasGroup->GetAlpha(), c.ScrollBar) << c.Drops << " drops";
    EXPECT_EQ(grid.Elements().size(), static_cast<std::size_t>(c.Drops));
  }
  // A drop that can no longer be won is dimmed to a third and takes no part; a count of 1 shows
  // no count, 2 shows "x 2".
  grid.Show([] {
    return List<DropModule::PossibleDropResult>{{{"fiber", 1, 0}, false}, {{"flint", 2, 0}, true}};
  });
  grid.RedrawGrid();
  LootBoxGridElement& one = *grid.AllCells()[0];
  LootBoxGridElement& locked = *grid.AllCells()[1];
  EXPECT_FALSE(one._countLabel->Enabled());
  EXPECT_TRUE(locked._countLabel->Enabled());
  EXPECT_EQ(locked._countLabel->GetText(), "x 2");
  EXPECT_TRUE(locked.LockedToDrop);
  EXPECT_FLOAT_EQ(locked._itemImg->GetColor().a, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(one._itemImg->GetColor().a, 1.0f);
  // The locked drop keeps its cell in AllCells() but is missing from Elements(), which lists the
  // cells that take part in an opening.
  EXPECT_EQ(grid.Elements(), (std::vector<LootBoxGridElement*>{&one}));
}

// A drop icon flies to its target (within a unit it stops at once after its delay) and, faded
// out at four per second, is destroyed.
TEST_F(LootBoxWindowTest, DropIconFliesToItsTargetAndFadesAway) {
  engine::RectTransform& root = Windows().SafeTransform();
  // All three objects share the same centre anchors, so their anchored positions can be compared
  // directly with the target's.
  auto make = [&root](const std::string& name, engine::Vector2 at) -> engine::RectTransform& {
    return Anchored(root, name, {0.5f, 0.5f}, at, {80, 80});
  };
  engine::RectTransform& target = make("Target", {300, 0});
  // Half a unit from the target at 300, so inside the one-unit limit.
  engine::RectTransform& near = make("Near", {300.5f, 0});
  engine::RectTransform& far = make("Far", {-300, 0});
  const GameItemDef& wood = *game.Root().GetDefinitions()->Get<GameItemDef>(std::string_view("wood"));
  auto& nearDrop = near.GetGameObject().AddComponent<LootBoxDropObject>();
  auto& farDrop = far.GetGameObject().AddComponent<LootBoxDropObject>();
  nearDrop.Init(3, wood);
  farDrop.Init(5, wood);
  EXPECT_EQ(farDrop.ItemId, "wood");
  nearDrop.FlyTo(target, 0.2f);
  farDrop.FlyTo(target, 0);
  nearDrop.FadeOut(0.5f);
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(near.GetAnchoredPosition().x, 300.5f) << "within a unit: no move";
  // This brings the total to 0.8 s. A fade begun at 0.5 s and running at four per second would
  // have ended at 0.75 s, so an alpha still at 1 shows that the arrival cancelled it.
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(nearDrop.Alpha(), 1.0f) << "arriving stopped the fade too";
  EXPECT_NEAR(far.GetAnchoredPosition().x, 300.0f, 1.0f);
  // The reference turns false once the object is destroyed. It has to be taken beforehand, because
  // far and farDrop must not be touched after the fade.
  engine::Ref<engine::GameObject> farObject(&far.GetGameObject());
  farDrop.ForceFade();
  RunFor(0.5f);
  EXPECT_FALSE(farObject) << "faded out within a quarter second and destroyed";
}

// The stages build on each other in one window, so their order matters: 300 coins become 260 with
// the purchase, the mail goes from no chest to one, and the opening takes it back to none.
TEST_F(LootBoxWindowTest, PlayerBuysTheChestIntoTheMailAndOpensIt) {
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(200);
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  const ShopResource& chest = Entry(kChest);
  ShopUiExtensions::ShowDetails(world, chest, false, nullptr);
  StepFrames(20);
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(Windows().IsActive<LootboxWindow>());
  // Equality with a single id also shows that opening the window reported the view once, not once
  // per redraw.
  EXPECT_EQ(views.ids, (std::vector<std::string>{kChest}));
  // The controlled root fills the grid (three drops, placeholders up to six), the other root the
  // rare row, fewest stars first.
  EXPECT_EQ(Window()->_lootBoxGrid->Elements().size(), 3u);
  std::vector<std::string> rare;
  std::vector<int> stars;
  // The elements and stars are parallel: index i is the same place in both. A place without an
  // item is unused and is skipped.
  auto& row = *Window()->_starElements;
  for (std::size_t i = 0; i < row._elements.size(); ++i) {
    if (row._elements[i]->GameItem == nullptr) continue;
    rare.push_back(row._elements[i]->GameItem->Id);
    stars.push_back(row._stars[i]->Shown());
  }
  EXPECT_EQ(rare, (std::vector<std::string>{"sea_glass", "rope", "stone_axe"}));
  EXPECT_EQ(stars, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(Window()->_openButton->IsInteractable()) << "no box in the mail yet";
  // The coin panel shows the balance the price comes off (a new game's 100 and the 200 given).
  EXPECT_EQ(Coins(), "300");

  // Bought with another window in front: the count waits for this one to come to the front and
  // 100 ms more.
  Windows().Show<MultiPackWindow>();
  StepFrames(2);
  // Press() acts on the button itself, so the purchase goes through although another window is in
  // front.
  Window()->_buyBtn->Press();
  StepFrames(2);
  ExpectCoresAgree("bought");
  // The logic has the chest at once, while the label below still reads 0 until the window may
  // animate.
  ASSERT_EQ(Boxes(), 1);
  RunFor(1.0f);
  // The coin label does not wait for the window to come to the front; the box count does.
  EXPECT_EQ(Coins(), "260") << "the chest's 40 coins counted off";
  EXPECT_EQ(BoxCount(), "0") << "counted while behind the shop";
  Windows().Hide<MultiPackWindow>();
  // Half of the 100 ms wait, so the count must not have moved yet. The two seconds that follow
  // cover the rest of the wait and the animation.
  RunFor(0.05f);
  EXPECT_EQ(BoxCount(), "0") << "counted before 100 ms in front";
  RunFor(2.0f);
  EXPECT_EQ(BoxCount(), "1");
  EXPECT_TRUE(Window()->_openButton->IsInteractable());

  // Opening: six cells take part (three common, three rare), one second each.
  LootboxWindow& window = *Window();
  // No frame runs between this press and the checks that follow, so the command, the zeroed label,
  // the lock on mail notices and the hidden cross button must all take effect within the press.
  window._openButton->Press();
  ExpectCoresAgree("opened");
  EXPECT_EQ(Boxes(), 0);
  EXPECT_EQ(BoxCount(), "0") << "the last box: no animation down";
  EXPECT_TRUE(window.LockMailNotifications());
  EXPECT_FALSE(window._crossButton->GetGameObject().ActiveSelf());
  // A copy is kept, so the later comparisons use this opening's result whatever the window does
  // with its own list.
  const RolledItems rolled = window.LastRolled();
  ASSERT_EQ(rolled.size(), 2u) << "one common and one rare find";
  // Times count from the press. At 5.5 s the six one-second cells are not finished, and at 7 s the
  // strip has begun. At 11 s the window is still locked, and at 12.5 s, past twice six seconds, it
  // has been redrawn.
  RunFor(5.5f);
  EXPECT_TRUE(window._rewardContainer->CurrentRewards().empty()) << "the strip waits for all six cells";
  // Exactly the cells whose id and count were rolled pulse; the others have faded out.
  ASSERT_EQ(window.Pulsed().size(), 2u);
  for (LootBoxGridElement* cell : window.Pulsed()) {
    // Id and count must both match, because a cell stands for an item in one particular count, not
    // for the item alone.
    EXPECT_TRUE(std::any_of(rolled.begin(), rolled.end(),
                            [cell](const auto& item) { return item.Key == cell->GameItem->Id && item.Value == cell->Count; }));
  }
  // Only the main grid's cells are checked for the fade; the rare row is not part of this list.
  for (LootBoxGridElement* cell : window._lootBoxGrid->Elements()) {
    if (std::find(window.Pulsed().begin(), window.Pulsed().end(), cell) == window.Pulsed().end()) {
      EXPECT_FLOAT_EQ(cell->_itemImg->GetColor().a, 0.0f) << cell->GameItem->Id << " did not fade";
    }
  }
  RunFor(1.5f);
  EXPECT_FALSE(window._rewardContainer->CurrentRewards().empty()) << "the strip starts after six seconds";
  std::cout << "the loot-box window mid-opening: " << SavePicture("lootbox_window_opening") << "\n";
  RunFor(4.0f);
  EXPECT_TRUE(window.LockMailNotifications()) << "the redraw waits as long again";
  RunFor(1.5f);
  EXPECT_FALSE(window.LockMailNotifications());
  EXPECT_TRUE(window._crossButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(window._openButton->IsInteractable()) << "no box left";
  // The redraw leaves the strip alone: both finds can still be seen after the opening has ended.
  EXPECT_EQ(window._rewardContainer->CurrentRewards().size(), 2u);

  // Opening with no such mail (the button pressed anyway): nothing is sent, nothing locks.
  const std::size_t before = game.CommandsRun().size();
  // Called directly because the button is disabled by now, so it is the method's own check for a
  // box that gets tested. The unchanged command count shows that it stopped before sending.
  window.TryOpen();
  EXPECT_EQ(game.CommandsRun().size(), before);
  EXPECT_FALSE(window.LockMailNotifications());
  ExpectCoresAgree("opened with no box");

  window._crossButton->Press();
  RunFor(1.0f);
  EXPECT_FALSE(Windows().IsActive<LootboxWindow>());
  EXPECT_TRUE(TakeErrors().empty());
}

// A double tap on the buy button, which asks no confirmation, buys one chest: the second tap
// meets a disabled button. Once the purchase has been redrawn a new tap buys the next.
TEST_F(LootBoxWindowTest, ADoubleTapOnTheBuyButtonBuysOnce) {
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(200);
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  ShopUiExtensions::ShowDetails(world, Entry(kChest), false, nullptr);
  StepFrames(20);
  ASSERT_TRUE(Windows().IsActive<LootboxWindow>());
  // Taken before the taps, so the checks measure price alone: 40 less after the double tap, not
  // 80, and 80 less after the later one.
  const int64_t coins = MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount();
  // The centre is read after the window has had frames to open, because the taps land on a screen
  // position and not on the button object.
  const engine::Vector2 at = CenterOf(*Window()->_buyBtn->GetComponent<engine::RectTransform>());
  engine::EventSystem::Of(world);
  // Both taps are scripted up front and played by the frames below, so no wait for the redraw
  // comes between them.
  engine::Input::Of(world).Play(engine::InputScript().Tap(1, 0, at).Tap(5, 0, at));
  StepFrames(10);
  ExpectCoresAgree("double tap");
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(), coins - 40);
  // The button stays disabled until the window has redrawn; a tap made before that would buy
  // nothing.
  RunFor(1.0f);
  EXPECT_TRUE(Window()->_buyBtn->IsInteractable()) << "redrawn after the purchase";
  TapOn(*Window()->_buyBtn->GetComponent<engine::RectTransform>());
  StepFrames(5);
  EXPECT_EQ(Boxes(), 2) << "a new, deliberate tap";
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(), coins - 80);
  ExpectCoresAgree("second tap");
}

TEST_F(LootBoxWindowTest, StripAndRareRowShowNoMoreThanTheirPlaces) {
  ShopUiExtensions::ShowDetails(world, Entry(kChest), false, nullptr);
  StepFrames(20);
  LootBoxWindowRewardContainer& strip = *Window()->_rewardContainer;
  RolledItems many;
  // Twelve rewards must stay above MaxRewardsCount, or the strip would not be cut off and the
  // check would lose its meaning.
  for (int i = 0; i < 12; ++i) many.push_back({"wood", i + 1});
  strip.Show(many);
  RunFor(5.0f);
  EXPECT_EQ(strip.CurrentRewards().size(), static_cast<std::size_t>(LootBoxWindowRewardContainer::MaxRewardsCount));
  LootBoxWindowStarsElements& row = *Window()->_starElements;
  row.Show([] {
    List<DropModule::DropResult> drops;
    // The last field cycles through 3, 2, 1, so the eight drops come unsorted. Eight must be at
    // least the number of places in the row for the size check to hold.
    for (int i = 0; i < 8; ++i) drops.push_back({"rope", i + 1, static_cast<uint32_t>(3 - i % 3)});
    return drops;
  });
  EXPECT_EQ(row.Items().size(), row._elements.size());
}

TEST_F(LootBoxWindowTest, ChestWhoseDropsAreNotOneControlledAndOneOtherRootIsRefused) {
  struct Case {
    List<std::string> Drops;
    std::string Error;
  };
  // The first two cases have one root too few and one too many. The third has the right number but
  // not one controlled root beside one other. The fourth names an unknown root, whose id must
  // appear in the error.
  const std::vector<Case> cases = {
      {{"castaway_chest_common"}, "Drops count in shop lootbox must be 2"},
      {{"castaway_chest_common", "castaway_chest_rare", "beach_chest"}, "Drops count in shop lootbox must be 2"},
      {{"castaway_chest_rare", "beach_chest"}, "one controlled"},
      {{"castaway_chest_common", "no_such_drop"}, "no_such_drop"},
  };
  const std::size_t commands = game.CommandsRun().size();
  for (const Case& c : cases) {
    // A copy is changed, so the shared definition stays intact for the following rounds.
    ShopResource broken = Entry(kChest);
    broken.DropId = c.Drops;
    views.ids.clear();
    ShopUiExtensions::ShowDetails(world, broken, false, nullptr);
    StepFrames(5);
    EXPECT_FALSE(Windows().IsActive<LootboxWindow>()) << c.Error;
    EXPECT_TRUE(views.ids.empty()) << c.Error;
    // Expecting exactly one error in every round relies on the errors of the round before having
    // been taken out here.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.Error;
    EXPECT_NE(errors[0].find(c.Error), std::string::npos) << errors[0];
  }
  EXPECT_EQ(game.CommandsRun().size(), commands) << "a refused set-up sends nothing";
}

// The builder pack: 60 coins at 20 % off (75 before), two to a player; each purchase keeps the
// window open with its limit updated until the last one closes it.
TEST_F(LootBoxWindowTest, PackWindowShowsItsPricesAndClosesWhenSoldOut) {
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(500);
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  const ShopResource& pack = Entry("shop_builder_pack");
  ShopUiExtensions::ShowDetails(world, pack, false, nullptr);
  StepFrames(20);
  auto* window = Windows().Get<PackOrLootboxWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Windows().IsActive<PackOrLootboxWindow>());
  EXPECT_EQ(views.ids, (std::vector<std::string>{"shop_builder_pack"}));
  EXPECT_EQ(window->GetDiscount(), 20);
  const std::string price = window->_buyElemBtn->PriceText();
  EXPECT_NE(price.find("60"), std::string::npos) << price;
  // Both prices stand in one text; the old one is recognised by the markup that the window's own
  // helper makes.
  EXPECT_NE(price.find(ShopUiExtensions::StrikeThrough("75")), std::string::npos) << price;
  EXPECT_EQ(window->_limit->_text->GetText(), "2 left");
  EXPECT_EQ(window->_lootBoxGrid->Elements().size(), 3u);
  EXPECT_TRUE(window->_closeBtn->GetGameObject().ActiveSelf()) << "sold for coins";
  EXPECT_FALSE(window->_crossButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(window->_adsBtn->GetGameObject().ActiveSelf());

  window->_buyBtn->Press();
  StepFrames(2);
  ExpectCoresAgree("first pack");
  EXPECT_TRUE(Windows().IsActive<PackOrLootboxWindow>());
  EXPECT_EQ(window->_limit->_text->GetText(), "1 left");
  window->_buyBtn->Press();
  // The last purchase also closes the window, which gets twenty frames here; the first one needed
  // two to update the limit.
  StepFrames(20);
  ExpectCoresAgree("last pack");
  EXPECT_FALSE(Windows().IsActive<PackOrLootboxWindow>()) << "sold out";

  // Sold out, asked again: the window is not shown and no view is reported.
  views.ids.clear();
  // Nothing is bought here: the entry is already used up, so the call must stop before it shows
  // the window or sends the view event.
  ShopUiExtensions::ShowDetails(world, pack, false, nullptr);
  StepFrames(5);
  EXPECT_FALSE(Windows().IsActive<PackOrLootboxWindow>());
  EXPECT_TRUE(views.ids.empty());
}

// The beach chest, opened as soon as it is bought, in the portrait window: the reward window
// plays the opening over it while mail notices are held back and the buy button is hidden.
TEST_F(LootBoxWindowTest, LootBoxBoughtFromThePortraitWindowOpensInTheRewardWindow) {
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(100);
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  ShopUiExtensions::ShowDetails(world, Entry("shop_beach_lootbox"), false, nullptr);
  StepFrames(20);
  auto* window = Windows().Get<PackOrLootboxBigWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Windows().IsActive<PackOrLootboxBigWindow>());
  window->_buyBtn->Press();
  // Two frames suffice because the purchase itself starts the opening; no separate open button is
  // pressed.
  StepFrames(2);
  ExpectCoresAgree("bought");
  EXPECT_TRUE(window->LockMailNotifications());
  EXPECT_FALSE(window->_buyBtn->GetGameObject().ActiveSelf());
  auto* reward = Windows().Get<loot_box::LootBoxRewardWindow>();
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(Windows().IsActive<loot_box::LootBoxRewardWindow>());
  EXPECT_FALSE(reward->Elements().empty());
  RunFor(6.0f);
  // After six seconds a single step ends the opening, which releases the mail notices and brings
  // the buy button back.
  reward->GoToNextStep();
  StepFrames(2);
  EXPECT_FALSE(window->LockMailNotifications());
  EXPECT_TRUE(window->_buyBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Windows().IsActive<PackOrLootboxBigWindow>()) << "still on sale";
}

// The explorer box's slots need 100, 200 and 300 experience (running thresholds 100, 300, 600).
// Last looked at 250, now 350: two slots open, 50 of 300 towards the third, and only the second
// slot plays its unlock. A purchase ticks the open slots 0.3 s apart.
TEST_F(LootBoxWindowTest, CumulativeBoxShowsRunningThresholdsAndAnimatesOnlyNewUnlocks) {
  MemberOf<ShopModuleCmd>(Cmd()).RefreshElementsActive();
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(100);
  const ShopResource& box = Entry("shop_explorer_box");
  // Adds to the total, so 250 followed by 100 gives the 350 that the expected values rest on.
  auto gain = [this](int xp) { MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(xp, ExperienceModule::XPReason::Quest); };
  gain(250);
  ShopUiExtensions::ShowDetails(world, box, false, nullptr);
  StepFrames(20);
  auto* popUp = Windows().Get<CumulativeBoxPopUp>();
  ASSERT_NE(popUp, nullptr);
  ASSERT_TRUE(Windows().IsActive<CumulativeBoxPopUp>());
  // Showing the pop-up stores the experience it displayed. The next show compares against this 250
  // to decide which slots are newly open.
  EXPECT_FLOAT_EQ(MemberOf<ShopModuleCmd>(Cmd())->GetShopResourceData(box.Id)->LastShowedAccumulatedExp, 250.0f);
  // The window is hidden, not destroyed, so the same popUp pointer is read again after the second
  // show.
  Windows().Hide<CumulativeBoxPopUp>();
  gain(100);
  views.ids.clear();
  ShopUiExtensions::ShowDetails(world, box, false, nullptr);
  // Kept to two frames so that the unlock animation is still running when Unlocking() is read
  // below.
  StepFrames(2);
  ExpectCoresAgree("shown");
  EXPECT_EQ(views.ids, (std::vector<std::string>{box.Id}));
  EXPECT_EQ(popUp->_unlockedRewardsText->GetText(), "Unlocked 2 of 3");
  // 350 less the second threshold of 300 leaves 50, out of the 300 that the third slot needs by
  // itself. The bar shows the same fraction, one sixth.
  EXPECT_EQ(popUp->_accumulatedExpText->GetText(), "50 / 300");
  EXPECT_FLOAT_EQ(popUp->_expProgressBar->GetFillAmount(), 1.0f / 6.0f);
  EXPECT_TRUE(popUp->_hasLockedRewardsPanel->ActiveSelf());
  EXPECT_FALSE(popUp->_allUnlockedPanel->ActiveSelf());
  EXPECT_EQ(popUp->_nextRewardElement->_countLabel->GetText(), "1");
  const auto& cells = popUp->Elements();
  ASSERT_EQ(cells.size(), 3u);
  // The first slot was already open at 250, so it stays still. The second threshold of 300 lies
  // between 250 and 350, so that slot animates. The third needs 600.
  EXPECT_EQ((std::vector<bool>{cells[0]->Unlocking(), cells[1]->Unlocking(), cells[2]->Unlocking()}),
            (std::vector<bool>{false, true, false}));
  EXPECT_EQ((std::vector<bool>{cells[0]->IsLocked, cells[1]->IsLocked, cells[2]->IsLocked}), (std::vector<bool>{false, false, true}));
  // Lets the unlock animation finish before the purchase starts the ticks.
  RunFor(2.0f);
  std::cout << "the cumulative box: " << SavePicture("cumulative_box") << "\n";

  popUp->_buyBtn->Press();
  StepFrames(1);
  ExpectCoresAgree("bought");
  EXPECT_FALSE(popUp->_buyBtn->GetGameObject().ActiveSelf());
  // This moment falls between the first two ticks, and the half second after it passes the second.
  // The third slot is locked and gets no tick however long one waits.
  RunFor(0.45f);
  EXPECT_EQ((std::vector<bool>{cells[0]->_checkBox->Enabled(), cells[1]->_checkBox->Enabled()}), (std::vector<bool>{true, false}));
  RunFor(0.5f);
  EXPECT_EQ((std::vector<bool>{cells[0]->_checkBox->Enabled(), cells[1]->_checkBox->Enabled(), cells[2]->_checkBox->Enabled()}),
            (std::vector<bool>{true, true, false}));
  EXPECT_FLOAT_EQ(cells[1]->_itemImg->GetColor().a, 1.0f / 3.0f);

  // An entry the shop no longer offers (sold out): the pop-up stays closed and reports no view.
  Windows().Hide<CumulativeBoxPopUp>();
  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(200);
  // Two purchases use up the pack's limit of two per player, which takes the entry off sale.
  for (int k = 0; k < 2; ++k) MemberOf<ShopModuleCmd>(Cmd()).PurchaseForInternal("shop_builder_pack");
  ShopResource gone = Entry("shop_builder_pack");
  // The flag, set on a copy, sends this sold-out pack to the cumulative pop-up; without it the
  // entry would belong to the pack window.
  gone.IsCumulative = true;
  views.ids.clear();
  ShopUiExtensions::ShowDetails(world, gone, false, nullptr);
  StepFrames(5);
  EXPECT_FALSE(Windows().IsActive<CumulativeBoxPopUp>());
  EXPECT_TRUE(views.ids.empty());
}

// The driftwood box, a loot-box item: from the mail it opens at once into the reward window with
// exactly what the command gave; from an inventory stack its window opens it only when its open
// button is pressed.
TEST_F(LootBoxWindowTest, LootBoxItemOpensFromTheMailAtOnceAndFromAStackOnItsButton) {
  const auto* box = game.Root().GetDefinitions()->Get<LootBoxDef>(std::string_view("driftwood_box"));
  ASSERT_NE(box, nullptr);
  MemberOf<MailStorageModuleCmd>(Cmd()).AddItem(MailItemRequest{"driftwood_box", 1}, "gift", false, -1, false);
  // The new mail is taken to be the last one, so its index is the count less one.
  const std::size_t mails = MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems().size();
  LootboxOpenWindow::OpenFromMailStorage(world, *box, static_cast<int>(mails) - 1);
  StepFrames(2);
  ExpectCoresAgree("opened from the mail");
  auto* reward = Windows().Get<loot_box::LootBoxRewardWindow>();
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(Windows().IsActive<loot_box::LootBoxRewardWindow>());
  EXPECT_FALSE(reward->Elements().empty());
  EXPECT_FALSE(Windows().IsActive<LootboxOpenWindow>()) << "the box's own window is not shown";
  Windows().Hide<loot_box::LootBoxRewardWindow>();

  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "driftwood_box", 1, 0, 1.0f);
  // Searches the first ten slots of storage 0 and stops at the first match; -1 means not found,
  // and the assertion below then ends the test before the slot is used.
  int slot = -1;
  for (int i = 0; i < 10 && slot < 0; ++i) {
    if (MemberOf<StoragesModuleCmd>(Cmd())->GetAt(0, i).ItemHash == GameItemHashName(std::string("driftwood_box"))) slot = i;
  }
  ASSERT_GE(slot, 0);
  // The baseline for two checks: showing the window must leave the count as it is, and pressing
  // open must add exactly one command.
  const std::size_t before = game.CommandsRun().size();
  LootboxOpenWindow::OpenFromInventory(world, 0, slot);
  StepFrames(20);
  auto* window = Windows().Get<LootboxOpenWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Windows().IsActive<LootboxOpenWindow>());
  EXPECT_EQ(game.CommandsRun().size(), before) << "showing opens nothing";
  EXPECT_EQ(window->State(), LootboxOpenWindow::LootboxStates::Start);
  EXPECT_FALSE(window->_okButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(window->_lootBoxGrid->Elements().empty());
  window->_openButton->Press();
  StepFrames(2);
  ExpectCoresAgree("opened from the stack");
  EXPECT_EQ(game.CommandsRun().size(), before + 1);
  // An item hash of 0 marks an empty slot, so the stack of one is gone.
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(Cmd())->GetAt(0, slot).ItemHash.Value, 0) << "the box was used";
  EXPECT_TRUE(Windows().IsActive<loot_box::LootBoxRewardWindow>());
  // The box's own window is given a second to close after the reward window has come up.
  RunFor(1.0f);
  EXPECT_FALSE(Windows().IsActive<LootboxOpenWindow>());
}

// Reports itself as working and names one step as executing, so a restart depends on the step
// number alone. Restarts are recorded, not carried out.
struct RunButtonTutorial final : ITutorialController {
  void CheckSelectedItem(const GameItemDef*) override {}
  void PlayerMoved() override {}
  void PlayerAttacked() override {}
  bool IsWorking() const override { return true; }
  bool IsStepExecuting(int stepType) const override { return stepType == executing; }
  void RestartNeededTutorial(int stepType) override { restarted.push_back(stepType); }
  int executing = 0;
  std::vector<int> restarted;
};

TEST_F(LootBoxWindowTest, ClosingRestartsTheRunButtonStepThatIsExecuting) {
  auto tutorial = std::make_shared<RunButtonTutorial>();
  // The test keeps a share of the same object, so it can change the executing step between rounds
  // without installing another tutorial.
  TutorialController::Set(world, tutorial);
  for (int executing : {20, 31, 7}) {
    tutorial->executing = executing;
    tutorial->restarted.clear();
    ShopUiExtensions::ShowDetails(world, Entry(kChest), false, nullptr);
    StepFrames(20);
    Window()->_crossButton->Press();
    RunFor(1.0f);
    ASSERT_FALSE(Windows().IsActive<LootboxWindow>());
    // Steps 20 and 31 must each be restarted exactly once, under their own number. Step 7 stands
    // for an unrelated step, which closing the window must leave alone.
    EXPECT_EQ(tutorial->restarted, executing == 7 ? std::vector<int>{} : std::vector<int>{executing}) << executing;
  }
}

}  // namespace
}  // namespace cairn::ui
