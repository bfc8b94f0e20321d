// The resources trader's window as the game builds it (its template over the bundled beach
// trader: four goods in three slots, wood, stone and fiber taken), on the UI fixture, used by a
// person through the real input: the goods row steps with the pick moving along; each purchase
// check answers with its line and the deal bar's target; a refused resource makes the trader say
// so; the payment storage fills, splits and pays; a pick on either half clears the other's; the
// tutorial shows until its last stage is passed once. Both cores agree after every command.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/resources_trader_window.h"
#include "client/ui/items/trader_goods_views.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/quests/received_resources_pop_up.h"
#include "client/ui/quests/reward_element.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

using Trigger = ResourcesTraderPurchaseTrigger;
constexpr const char* kTrader = "beach_trader";

class ResourcesTraderWindowTest : public testsupport::UiTest {
 protected:
  explicit ResourcesTraderWindowTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : UiTest(std::move(definitions)) {
    testsupport::UseEnglishTextsWith(world, "\"resources_trader_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    InstallPocketAndBagPanels(world);
    InstallReceivedResourcesPopUp(world);
    InstallResourcesTraderWindow(world);
    Traders().TryRefreshTrader(kTrader);
  }

  Commands& Cmd() { return game.Facade(); }
  ResourcesTraderModuleCmd& Traders() { return MemberOf<ResourcesTraderModuleCmd>(Cmd()); }
  ResourcesTraderWindow& Open() {
    Windows().Show(ResourcesTraderUIParameters(kTrader), true);
    StepFrames(3);
    engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
    return *dynamic_cast<ResourcesTraderWindow*>(Windows().Get<ResourcesTraderUI>());
  }
  ResourcesTraderSideUI& Side(ResourcesTraderWindow& window) { return *window._traderSide; }
  GoodsStepScrollUI& Goods(ResourcesTraderWindow& window) { return *Side(window)._goodsStepScroll; }
  TradeStorageUI& Payment(ResourcesTraderWindow& window) { return *Side(window)._tradeStorage; }
  std::string Said(ResourcesTraderWindow& window) {
    engine.driver.RunFor(0.3f);  // the new line shows after its fade
    return Side(window)._traderMessage->_dealDescription->GetText();
  }
  std::string Text(Trigger trigger) { return GameLocalization::Of(world).Localize(TriggerTextKey(trigger)); }
  // The goods ids the slots show, "-" for a hidden slot.
  std::vector<std::string> Row(ResourcesTraderWindow& window) {
    std::vector<std::string> row;
    for (const engine::Ref<ResourcesTradeGoodsElement>& slot : Goods(window)._goodSlots) {
      row.push_back(slot->GetGameObject().ActiveSelf() && slot->Goods() != nullptr ? slot->Goods()->Id : "-");
    }
    return row;
  }
  std::string Picked(ResourcesTraderWindow& window) {
    ResourcesTradeGoodsElement* slot = Goods(window).SelectedSlot();
    return slot == nullptr ? "none" : std::to_string(slot->Index()) + " " + slot->Goods()->Id;
  }
  InventoryElement& Pocket(ResourcesTraderWindow& window, int index) {
    BagView* bag = window.CharacterInventory()->BagViews().at(0).Get();
    return *dynamic_cast<InventoryElement*>(bag->inventoryElementsController->PooledCells().at(static_cast<std::size_t>(index)));
  }
  int SlotOf(const std::string& item) {
    const List<GameItemsStack>& slots = MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0);
    for (int i = 0; i < 10; ++i) {
      const auto id = slots[static_cast<std::size_t>(i)].ItemId();
      if (id && *id == item) return i;
    }
    return -1;
  }
  int FirstEmptyPocket() {
    const List<GameItemsStack>& slots = MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0);
    for (int i = 0; i < 10; ++i) {
      if (slots[static_cast<std::size_t>(i)].IsEmpty()) return i;
    }
    return -1;
  }
  const GameItemsStack& PaymentStack(int position) {
    return Traders()->GetTraderTypeState(kTrader).Inventory.Stacks.at(static_cast<std::size_t>(position));
  }
  std::string PaymentSlot(int position) {
    const GameItemsStack& stack = PaymentStack(position);
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }
  template <class C>
  engine::Vector2 At(C& component) {
    return CenterOf(*component.template GetComponent<engine::RectTransform>());
  }
  // Runs the gesture; the commands it sent, each followed by agreeing cores.
  std::size_t Sent(const std::function<void()>& gesture) {
    const std::size_t before = game.CommandsRun().size();
    gesture();
    StepFrames(2);
    const std::size_t sent = game.CommandsRun().size() - before;
    if (sent > 0) {
      EXPECT_TRUE(game.CoresAgree()) << "after the gesture's command";
    }
    return sent;
  }
  // A tap, then long enough that the next tap on the same cell is no double tap.
  void TapAndWait(engine::Vector2 at) {
    Tap(at);
    StepFrames(2);
    engine.driver.RunFor(0.5f);
  }
  void PassTutorial(ResourcesTraderWindow& window) {
    for (int i = 0; i < 3; ++i) {
      TapOn(*window._tutorial->GetComponent<engine::RectTransform>());
      StepFrames(2);
    }
  }
};

TEST_F(ResourcesTraderWindowTest, TheGoodsRowStepsOneGoodsAtATimeWithThePickMovingAlong) {
  ResourcesTraderWindow& window = Open();
  PassTutorial(window);
  GoodsStepScrollUI& scroll = Goods(window);
  const std::vector<std::string> all{"old_sailor_ropes", "old_sailor_shells", "old_sailor_coconuts", "old_sailor_fuel"};
  ASSERT_EQ(Row(window), (std::vector<std::string>{all[0], all[1], all[2]}));
  EXPECT_EQ(Picked(window), "0 " + all[0]) << "every opening picks the first goods";
  EXPECT_FALSE(scroll._goodSlots[0]->_neededReputationLvlText->GetGameObject().ActiveSelf()) << "the ropes need no reputation";
  ASSERT_TRUE(scroll._scrolLeftButton->GetGameObject().ActiveSelf());
  ASSERT_TRUE(scroll._scrolRightButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(scroll._scrolLeftButton->Interactable());
  EXPECT_TRUE(scroll._scrolRightButton->Interactable());

  // Towards the end: the first slot keeps the pick, which now shows the next goods.
  TapOn(*scroll._scrolRightButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(Row(window), (std::vector<std::string>{all[1], all[2], all[3]}));
  EXPECT_EQ(Picked(window), "0 " + all[1]);
  EXPECT_TRUE(scroll._scrolLeftButton->Interactable());
  EXPECT_FALSE(scroll._scrolRightButton->Interactable());

  // The second slot picked, one step towards the start: the pick moves to the third slot with
  // its goods, and the purchase check follows it.
  Tap(At(*scroll._goodSlots[1]));
  StepFrames(2);
  ASSERT_EQ(Picked(window), "1 " + all[2]);
  TapOn(*scroll._scrolLeftButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(Picked(window), "2 " + all[2]);
  EXPECT_TRUE(scroll._goodSlots[2]->IsSelected());
  EXPECT_FALSE(scroll._goodSlots[1]->IsSelected());

  // The last slot picked, one step towards the start: the pick stays on the last slot, which
  // now shows the goods before it.
  TapOn(*scroll._scrolRightButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  Tap(At(*scroll._goodSlots[2]));
  StepFrames(2);
  ASSERT_EQ(Picked(window), "2 " + all[3]);
  TapOn(*scroll._scrolLeftButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(Picked(window), "2 " + all[2]);

  // Goods above the player's reputation carry the mark with the stage needed, dimmed.
  TapOn(*scroll._scrolRightButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  ResourcesTradeGoodsElement& fuel = *scroll._goodSlots[2];
  ASSERT_EQ(fuel.Goods()->Id, all[3]);
  EXPECT_TRUE(fuel._neededReputationLvlText->GetGameObject().ActiveSelf());
  EXPECT_EQ(fuel._neededReputationLvlText->GetText(), "Reputation 2");
  EXPECT_FLOAT_EQ(fuel._rewardElement->_itemImg->GetColor().a, ResourcesTradeGoodsElement::kUnavailableAlpha);
  EXPECT_EQ(scroll._goodSlots[0]->_neededReputationLvlText->GetText(), "Reputation 1");
  // Picked, it answers with its check's line; the deal bar aims at nothing and only the
  // cannot-buy button shows.
  Tap(At(fuel));
  StepFrames(2);
  EXPECT_EQ(Said(window), Text(Trigger::NotEnoughReputation));
  EXPECT_EQ(Side(window)._dealSuccessIndicator->Target(), 0.0f);
  EXPECT_FALSE(Side(window)._purchaseButtons->_purchaseBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Side(window)._purchaseButtons->_canNotPurchaseBtn->GetGameObject().ActiveSelf());
  SavePicture("resources_trader_goods");
}

TEST_F(ResourcesTraderWindowTest, ATradeRefusedResourceAcceptedWoodSplitAndAPurchaseThatRaisesReputation) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "rope", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 20, 0, 1.0f);
  ResourcesTraderWindow& window = Open();
  PassTutorial(window);
  TradeStorageUI& payment = Payment(window);
  ResourcesTraderSideUI& side = Side(window);
  ASSERT_EQ(payment._inventoryElements.size(), 4u);
  EXPECT_TRUE(side._noResourcesPanel->ActiveSelf());

  // Deselecting the picked goods with nothing offered.
  Tap(At(*Goods(window)._goodSlots[0]));
  StepFrames(2);
  EXPECT_EQ(Picked(window), "none");
  EXPECT_EQ(Said(window), Text(Trigger::NoGoodsChosen));

  // A resource the trader does not take: nothing moves, the trader says so.
  const int rope = SlotOf("rope");
  ASSERT_GE(rope, 0);
  EXPECT_EQ(Sent([&] { Drag(At(Pocket(window, rope)), At(*payment._inventoryElements[0])); }), 0u);
  EXPECT_EQ(PaymentSlot(0), "empty");
  EXPECT_EQ(Said(window), Text(Trigger::InvalidCurrency));

  // Wood goes in (one command); with no goods picked the trader asks for a choice.
  const int wood = SlotOf("wood");
  ASSERT_GE(wood, 0);
  EXPECT_EQ(Sent([&] { Drag(At(Pocket(window, wood)), At(*payment._inventoryElements[0])); }), 1u);
  EXPECT_EQ(PaymentSlot(0), "wood x20");
  EXPECT_FALSE(side._noResourcesPanel->ActiveSelf());
  EXPECT_EQ(Said(window), Text(Trigger::NeedSelectResource));
  EXPECT_EQ(payment._inventoryElements[0]->_count->GetText(), "20");

  // Selecting the payment cell shows the split; splitting leaves 10 and puts 10 in the first
  // empty position, and clears the selection.
  Tap(At(*payment._inventoryElements[0]));
  StepFrames(2);
  ASSERT_EQ(payment.SelectedSlotIndex(), 0);
  ASSERT_TRUE(payment._splitButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(Sent([&] { TapOn(*payment._splitButton->GetComponent<engine::RectTransform>()); }), 1u);
  EXPECT_EQ(PaymentSlot(0), "wood x10");
  EXPECT_EQ(PaymentSlot(1), "wood x10");
  EXPECT_EQ(payment.SelectedSlotIndex(), -1);
  EXPECT_FALSE(payment._splitButton->GetGameObject().ActiveSelf());

  // Tapping an empty cell selects nothing; a pick in the payment storage clears the player's.
  Tap(At(*payment._inventoryElements[3]));
  StepFrames(2);
  EXPECT_EQ(payment.SelectedSlotIndex(), -1);
  const int rope2 = SlotOf("rope");
  TapAndWait(At(Pocket(window, rope2)));
  ASSERT_TRUE(Pocket(window, rope2).IsSelected());
  Tap(At(*payment._inventoryElements[1]));
  StepFrames(2);
  EXPECT_EQ(payment.SelectedSlotIndex(), 1);
  EXPECT_FALSE(Pocket(window, rope2).IsSelected()) << "a payment pick clears the player's";
  TapAndWait(At(Pocket(window, rope2)));
  EXPECT_FALSE(payment._inventoryElements[1]->IsSelected()) << "a player pick clears the payment's";

  // Half of the wood back to an empty pocket.
  const int empty = FirstEmptyPocket();
  ASSERT_GE(empty, 0);
  EXPECT_EQ(Sent([&] { Drag(At(*payment._inventoryElements[1]), At(Pocket(window, empty))); }), 1u);
  EXPECT_EQ(PaymentSlot(1), "empty");
  EXPECT_EQ(SlotOf("wood"), empty);

  // The ropes picked: ten wood is a little short of either price of theirs.
  Tap(At(*Goods(window)._goodSlots[0]));
  StepFrames(2);
  EXPECT_EQ(Said(window), Text(Trigger::NotEnoughResourcesLittle));
  EXPECT_GT(side._dealSuccessIndicator->Target(), 0.0f);
  TapOn(*side._purchaseButtons->_canNotPurchaseBtn->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(Said(window), Text(Trigger::ClickCanNotPurchaseBtn));

  // The rest of the wood makes the price: the buy button shows, and buying pays the whole pile,
  // earns reputation and says so.
  EXPECT_EQ(Sent([&] { Drag(At(Pocket(window, SlotOf("wood"))), At(*payment._inventoryElements[1])); }), 1u);
  EXPECT_EQ(Said(window), Text(Trigger::CanPurchase));
  ASSERT_TRUE(side._purchaseButtons->_purchaseBtn->GetGameObject().ActiveSelf());
  const float barBefore = side._reputationLevel->_reputationProgressImage->GetFillAmount();
  EXPECT_EQ(Sent([&] { TapOn(*side._purchaseButtons->_purchaseBtn->GetComponent<engine::RectTransform>()); }), 1u);
  EXPECT_EQ(Said(window), Text(Trigger::ItemPurchased));
  EXPECT_EQ(PaymentSlot(0), "empty");
  EXPECT_EQ(PaymentSlot(1), "empty");
  EXPECT_GE(SlotOf("rope"), 0);
  EXPECT_FLOAT_EQ(side._reputationLevel->_reputationProgressImage->GetFillAmount(), 0.5f) << "5 of the first stage's 10";
  EXPECT_GT(side._reputationLevel->_reputationProgressImage->GetFillAmount(), barBefore);
  EXPECT_EQ(side._reputationLevel->_reputationText->GetText(), "Reputation 0");
  EXPECT_EQ(side._dealSuccessIndicator->Target(), 0.0f);
  EXPECT_TRUE(Goods(window)._goodSlots[0]->_soldText->GetGameObject().ActiveSelf());
  SavePicture("resources_trader");
}

TEST_F(ResourcesTraderWindowTest, TheTutorialShowsUntilPassedOnceAndAnOpeningSaysItsOwnLine) {
  ResourcesTraderWindow& window = Open();
  ResourcesTraderTutorial& tutorial = *window._tutorial;
  ASSERT_TRUE(tutorial.GetGameObject().ActiveSelf()) << "the first opening in a save shows the tutorial";
  EXPECT_EQ(tutorial.CurrentStage(), 0);
  EXPECT_TRUE(tutorial._stages[0]->_stageObjects[0]->ActiveSelf());
  TapOn(*tutorial.GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_EQ(tutorial.CurrentStage(), 1);
  EXPECT_FALSE(tutorial._stages[0]->_stageObjects[0]->ActiveSelf());
  SavePicture("resources_trader_tutorial");

  // Closed halfway (the overlay covers the window, the back key closes it), the next opening
  // starts the tutorial again from its first stage.
  PressBack();
  StepFrames(2);
  ASSERT_FALSE(Windows().IsActive<ResourcesTraderUI>());
  Open();
  EXPECT_TRUE(tutorial.GetGameObject().ActiveSelf());
  EXPECT_EQ(tutorial.CurrentStage(), 0);
  // Every stage passed: one command, then no tutorial at later openings.
  EXPECT_EQ(Sent([&] { PassTutorial(window); }), 1u);
  EXPECT_TRUE(Traders()->IsTutorialComplete());
  EXPECT_FALSE(tutorial.GetGameObject().ActiveSelf());

  // The first goods picked with nothing offered: the trader asks for more. The goods deselected
  // and the window closed, the next opening picks the first goods again: its line is shown at
  // once, not the words of the visit before.
  EXPECT_EQ(Said(window), Text(Trigger::NotEnoughResources));
  Tap(At(*Goods(window)._goodSlots[0]));
  StepFrames(2);
  EXPECT_EQ(Said(window), Text(Trigger::NoGoodsChosen));
  TapOn(*window._closeButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  Open();
  EXPECT_FALSE(tutorial.GetGameObject().ActiveSelf());
  EXPECT_EQ(Side(window)._traderMessage->CurrentTrigger(), Trigger::NotEnoughResources);
  EXPECT_EQ(Side(window)._traderMessage->_dealDescription->GetText(), Text(Trigger::NotEnoughResources));
}

// The bundled document with the beach trader's goods taken out.
std::shared_ptr<Definitions> TraderWithoutGoods() {
  std::ifstream file(testsupport::BundledDefinitionsPath());
  std::stringstream text;
  text << file.rdbuf();
  std::string document = text.str();
  const std::string type = "\"TypeName\": \"CommonModules.ResourcesTradersGoods\",";
  const std::size_t at = document.find(type);
  const std::size_t open = document.find('[', at);
  const std::size_t close = document.find("\n    ]", open);
  if (at == std::string::npos || open == std::string::npos || close == std::string::npos) return nullptr;
  document.replace(open + 1, close - open - 1, "");
  return testsupport::GameDefinitionsFromText(document);
}

class TraderWithoutGoodsTest : public ResourcesTraderWindowTest {
 protected:
  TraderWithoutGoodsTest() : ResourcesTraderWindowTest(TraderWithoutGoods()) {}
};

// Nothing to sell: no slot is picked and none shown, the cannot-buy button shows, and no purchase
// check ever asks after goods that do not exist.
TEST_F(TraderWithoutGoodsTest, NothingIsPickedAndTheCannotBuyButtonShows) {
  ASSERT_TRUE(Traders()->GetTraderTypeState(kTrader).IsActive());
  ResourcesTraderWindow& window = Open();
  PassTutorial(window);
  EXPECT_EQ(Picked(window), "none");
  EXPECT_EQ(Row(window), (std::vector<std::string>{"-", "-", "-"}));
  EXPECT_FALSE(Side(window)._purchaseButtons->_purchaseBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Side(window)._purchaseButtons->_canNotPurchaseBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(Said(window), Text(Trigger::NoGoodsChosen));
  EXPECT_FALSE(Goods(window)._scrolLeftButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.Failures().empty());
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
