// The motorcycle's window as the game builds it (its template over the bundled motorbike: four
// of six bag slots unlocked, fuel cans worth 25 of a charge of 100, starting at 50), on the UI
// fixture, used through the real input: the unlocked cells then the locked placeholders; two
// openings and one double tap move one stack; fuel goes to the fuel cell, anything else to the
// bag; the fuel cell refuses what is not fuel; charging and discharging move the bars, the
// preview stopping at 1; the split and delete buttons follow the bag's pick. Both cores agree
// after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/motorcycle_bag_window.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class MotorcycleBagWindowTest : public testsupport::UiTest {
 protected:
  MotorcycleBagWindowTest() {
    testsupport::UseEnglishTextsWith(world, "\"motorcycle_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    InstallPocketAndBagPanels(world);
    InstallMotorcycleBagWindow(world);
    Motorcycles().CreatePlayerMotorcycle();
    bike = Motorcycles()->GetPlayerMotorcycleID();
  }

  Commands& Cmd() { return game.Facade(); }
  MotorcycleModuleCmd& Motorcycles() { return MemberOf<MotorcycleModuleCmd>(Cmd()); }
  MotorcycleBagWindow& Open() {
    Windows().Show(MotorcycleBagUIParameters(bike), true);
    StepFrames(3);
    engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
    return *dynamic_cast<MotorcycleBagWindow*>(Windows().Get<MotorcycleBagUI>());
  }
  InventoryElement& Pocket(MotorcycleBagWindow& window, int index) {
    BagView* bag = window.CharacterPanel()->BagViews().at(0).Get();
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
  std::string Stack(const GameItemStorage& storage, int index) {
    const GameItemsStack& stack = storage.Stacks.at(static_cast<std::size_t>(index));
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }
  std::string Bag(int index) { return Stack(Motorcycles()->GetBagInventoryStorage(bike), index); }
  std::string Fuel() { return Stack(Motorcycles()->GetFuelInventoryStorage(bike), 0); }
  template <class C>
  engine::Vector2 At(C& component) {
    return CenterOf(*component.template GetComponent<engine::RectTransform>());
  }
  void DoubleTap(engine::Vector2 at) {
    Tap(at);
    StepFrames(1);
    Tap(at);
  }
  std::vector<int32_t> Sent(const std::function<void()>& gesture) {
    const std::size_t before = game.CommandsRun().size();
    gesture();
    StepFrames(2);
    engine.driver.RunFor(0.5f);
    std::vector<int32_t> sent(game.CommandsRun().begin() + static_cast<std::ptrdiff_t>(before), game.CommandsRun().end());
    EXPECT_TRUE(game.CoresAgree());
    EXPECT_TRUE(game.Failures().empty());
    return sent;
  }
  template <auto Method>
  static int32_t Id() {
    return MotorcycleModuleCmd::CommandId<Method>();
  }
  static int Count(const std::vector<int32_t>& sent, int32_t id) { return static_cast<int>(std::count(sent.begin(), sent.end(), id)); }

  WithIdItemHashName bike;
};

TEST_F(MotorcycleBagWindowTest, StacksMoveByDoubleTapAndDragAndTheFuelChargesAndDischargesTheMotorbike) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 4, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "fuel_can", 3, 0, 1.0f);
  Open();
  PressBack();
  StepFrames(2);
  MotorcycleBagWindow& window = Open();
  MotorcycleBagPanelView& bag = *window._bagPanel;
  MotorcycleChargePanelView& charge = *window._chargePanel;
  // Four cells, then two placeholders, after the second opening too.
  ASSERT_EQ(bag.Cells().size(), 4u);
  EXPECT_EQ(bag.LockedCount(), 2);
  EXPECT_EQ(bag._elementsContainer->GetTransform().Children().size(), 6u);
  EXPECT_EQ(window._healthText->GetText(), "100 / 100");
  EXPECT_EQ(window._name->GetText(), "Motorcycle");

  // Opened twice, one double tap: one stack into the first free bag cell.
  const int wood = SlotOf("wood");
  ASSERT_GE(wood, 0);
  const std::vector<int32_t> toBag = Sent([&] { DoubleTap(At(Pocket(window, wood))); });
  EXPECT_EQ(Count(toBag, Id<&MotorcycleModule::TryMoveInventoryElementToBagStorageFirstFreeSlot>()), 1);
  EXPECT_EQ(Bag(0), "wood x4");
  EXPECT_EQ(SlotOf("wood"), -1);
  EXPECT_EQ(bag.Cells()[0]->_count->GetText(), "4");

  // Fuel double-tapped goes into the fuel cell; the bars show the charge and one more unit.
  const std::vector<int32_t> toFuel = Sent([&] { DoubleTap(At(Pocket(window, SlotOf("fuel_can")))); });
  EXPECT_EQ(Count(toFuel, Id<&MotorcycleModule::TryMoveInventoryElementToFuelStorageFirstFreeSlot>()), 1);
  EXPECT_EQ(Count(toFuel, Id<&MotorcycleModule::TryMoveInventoryElementToBagStorageFirstFreeSlot>()), 0);
  EXPECT_GE(Count(toFuel, Id<&MotorcycleModule::TryGetFuelStack>()), 1) << "the fuel check is a recorded command";
  EXPECT_EQ(Fuel(), "fuel_can x3");
  EXPECT_FLOAT_EQ(charge._currentIndicatorImage->GetFillAmount(), 0.5f);
  EXPECT_TRUE(charge._afterChargeIndicatorImage->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(charge._afterChargeIndicatorImage->GetFillAmount(), 0.75f);
  EXPECT_TRUE(charge._chargeButton->Interactable());

  // A bag stack dragged onto the fuel cell is refused.
  EXPECT_EQ(Sent([&] { Drag(At(*bag.Cells()[0]), At(*charge._fuelElement)); }).size(), 0u);
  EXPECT_EQ(Bag(0), "wood x4");

  // Charging to the top: 75, then 100 with the preview stopping at 1 on the way; then the
  // button is off and the preview hidden. Discharging gives a unit back.
  Sent([&] { TapOn(*charge._chargeButton->GetComponent<engine::RectTransform>()); });
  EXPECT_EQ(Motorcycles()->GetChargeValue(bike), 75);
  EXPECT_EQ(Fuel(), "fuel_can x2");
  EXPECT_FLOAT_EQ(charge._afterChargeIndicatorImage->GetFillAmount(), 1.0f);
  Sent([&] { TapOn(*charge._chargeButton->GetComponent<engine::RectTransform>()); });
  EXPECT_EQ(Motorcycles()->GetChargeValue(bike), 100);
  EXPECT_EQ(Fuel(), "fuel_can x1");
  EXPECT_EQ(charge._fuelElement->_count->GetText(), "1") << "the fuel cell counts one too";
  EXPECT_FALSE(charge._chargeButton->Interactable());
  EXPECT_FALSE(charge._afterChargeIndicatorImage->GetGameObject().ActiveSelf());
  EXPECT_FALSE(charge._sliderPointerImage->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(charge._currentIndicatorImage->GetFillAmount(), 1.0f);
  SavePicture("motorcycle_bag");
  Sent([&] { TapOn(*charge._dischargeButton->GetComponent<engine::RectTransform>()); });
  EXPECT_EQ(Motorcycles()->GetChargeValue(bike), 75);
  EXPECT_EQ(Fuel(), "fuel_can x2");

  // The bag's pick: a stack of four with free stacks shows split and delete; a second tap
  // clears the pick and hides both.
  Tap(At(*bag.Cells()[0]));
  StepFrames(2);
  engine.driver.RunFor(0.5f);
  EXPECT_TRUE(bag._separateButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(bag._deleteButton->GetGameObject().ActiveSelf());
  Tap(At(*bag.Cells()[0]));
  StepFrames(2);
  engine.driver.RunFor(0.5f);
  EXPECT_FALSE(bag._separateButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(bag._deleteButton->GetGameObject().ActiveSelf());

  // The wood dragged back onto an empty pocket.
  int empty = -1;
  const List<GameItemsStack>& slots = MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0);
  for (int i = 0; i < 10 && empty < 0; ++i) {
    if (slots[static_cast<std::size_t>(i)].IsEmpty()) empty = i;
  }
  ASSERT_GE(empty, 0);
  const std::vector<int32_t> back = Sent([&] { Drag(At(*bag.Cells()[0]), At(Pocket(window, empty))); });
  EXPECT_EQ(Count(back, Id<&MotorcycleModule::MoveBagStorageElementToInventory>()), 1);
  EXPECT_EQ(Bag(0), "empty");
  EXPECT_EQ(SlotOf("wood"), empty);
}

}  // namespace
}  // namespace cairn::ui
