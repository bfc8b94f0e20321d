// The pocket and bag panels as the game builds them (their shipped templates), in a small host
// window on the UI fixture, played by a person through the real input: taps select, the
// buttons split, use and delete (through the question dialog), drags merge and swap stacks
// between the pockets and the bag, a double tap and a long press send nothing, the work-bench
// panel steps through the home's boxes, and a box is renamed. Every gesture that changes the
// game sends exactly one command, read from the executor's log, and both cores agree after it.
// The panels are saved as a picture with counts, durability, a cooldown and the property icons
// of a spear that a loot box made.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/ui_window.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/items/equipment_module.h"
#include "logic/items/item_types.h"
#include "logic/items/item_properties.h"
#include "logic/items/items_using_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

// The host a trader or work-bench window will be: the two panel views of the shipped templates,
// one shown at a time.
class PanelsHost final : public UiWindow<PanelsHost> {
 public:
  PanelsHost() = default;
  PanelsHost(const PanelsHost& original) : UiWindow<PanelsHost>(original) {}
  engine::Ref<CharacterTradeInventoryUI> Trade;
  engine::Ref<InventoryViewRefinery> Refinery;

 protected:
  void Awake() override {
    engine::World& world = GetWorld();
    engine::Resources& resources = world.App().Resources();
    for (const char* path : {"UI/CharacterTradeInventoryUI", "UI/InventoryViewRefinery"}) {
      engine::GameObject* made = resources.Load<engine::GameObject>(path);
      ASSERT_NE(made, nullptr) << path;
      engine::GameObject& panel = world.Instantiate(*made, &GetTransform());
      auto& rect = *panel.GetComponent<engine::RectTransform>();
      rect.SetAnchorMin({0.5f, 0.5f});
      rect.SetAnchorMax({0.5f, 0.5f});
      rect.SetAnchoredPosition({0, 100});
      if (auto* trade = panel.GetComponent<CharacterTradeInventoryUI>()) Trade = trade;
      if (auto* refinery = panel.GetComponent<InventoryViewRefinery>()) {
        Refinery = refinery;
        panel.SetActive(false);
      }
    }
  }
};

void BuildHost(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  root.AddComponent<PanelsHost>();
}

class PocketBagPanelsTest : public testsupport::UiTest {
 protected:
  PocketBagPanelsTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    testsupport::AddItemIcons(world, *testsupport::ItemUiDefinitions());
    InstallHints(world);
    loot_box::InstallLootBoxWindow(world);
    InstallPocketAndBagPanels(world);
    InstallStorageNames(world);
    // The pictures of the spear's effects and of its abilities' special properties.
    for (const char* name : {"poison_effect_icon", "bleeding_effect_icon", "property_keen_edge_icon", "property_sturdy_grip_icon"}) {
      world.App().Resources().AddPicture(name, 32, 32);
    }
    world.App().Resources().AddTemplate("UI/PanelsHost", BuildHost);
    WindowTypes::Of(world).Register<PanelsHost>();
  }

  Commands& Cmd() { return game.Facade(); }
  const List<GameItemsStack>& Inventory() { return MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0); }
  std::string Slot(int index) {
    const GameItemsStack& stack = Inventory().at(static_cast<std::size_t>(index));
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }
  PanelsHost& Host() { return Windows().Show<PanelsHost>(); }
  int SlotOf(const std::string& id) {
    for (std::size_t i = 0; i < Inventory().size(); ++i) {
      if (Inventory()[i].ItemId().value_or("") == id) return static_cast<int>(i);
    }
    return -1;
  }
  PocketAndBagPanels& Shown() {
    PanelsHost& host = *Windows().Get<PanelsHost>();
    if (host.Refinery && host.Refinery->GetGameObject().ActiveSelf()) return *host.Refinery;
    return *host.Trade;
  }
  InventoryElement& Cell(int panel, int index) {
    BagView* view = Shown().BagViews().at(static_cast<std::size_t>(panel)).Get();
    auto cells = view->inventoryElementsController->PooledCells();
    return *dynamic_cast<InventoryElement*>(cells.at(static_cast<std::size_t>(index)));
  }
  Vector2 At(int panel, int index) { return CenterOf(*Cell(panel, index).GetComponent<engine::RectTransform>()); }
  void Press(const engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(button) << "no button";
    ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name() << " is hidden";
    TapOn(*button->GetComponent<engine::RectTransform>());
    Step();
  }
  // The commands the gesture sent, from the executor's log.
  std::vector<int32_t> Sent(const std::function<void()>& gesture) {
    const std::size_t before = game.CommandsRun().size();
    gesture();
    StepFrames(2);
    std::vector<int32_t> sent(game.CommandsRun().begin() + static_cast<std::ptrdiff_t>(before), game.CommandsRun().end());
    if (!sent.empty()) {
      EXPECT_TRUE(game.CoresAgree()) << "after the gesture's command";
    }
    return sent;
  }
  static int32_t SwapId() { return StoragesModuleCmd::CommandId<&StoragesModule::Swap>(); }
};

TEST_F(PocketBagPanelsTest, APersonSplitsMergesSwapsUsesAndDeletesStacksEachWithOneCommand) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 16, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone_axe", 1, 0, 0.5f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "potion_regeneration", 3, 0, 1.0f);
  Host();
  StepFrames(3);
  RunFor(0.5f);  // a new cell counts its making as a press
  PocketAndBagPanels& panels = Shown();
  ASSERT_EQ(panels.BagViews().size(), 2u);
  EXPECT_EQ(Cell(0, 0).GetCount(), 16);

  // A tap selects; split sends one Separate of slot 0 into the first empty slot.
  TapOn(*Cell(0, 0).GetComponent<engine::RectTransform>());
  EXPECT_EQ(panels.Selected(), &Cell(0, 0));
  EXPECT_TRUE(panels._separateButton->GetGameObject().ActiveSelf()) << "16 units and a free slot";
  EXPECT_EQ(Sent([&] { Press(panels._separateButton); }),
            (std::vector<int32_t>{StoragesModuleCmd::CommandId<&StoragesModule::Separate>()}));
  EXPECT_EQ(Slot(0), "wood x8");
  EXPECT_EQ(Slot(4), "wood x8") << "into the first empty slot";
  EXPECT_EQ(Cell(0, 4).GetCount(), 8) << "the cells redrew from the storage event";

  // Dragging one wood stack onto the other merges them: one Swap.
  Step(0.5f);
  EXPECT_EQ(Sent([&] { Drag(At(0, 4), At(0, 0)); }), (std::vector<int32_t>{SwapId()}));
  EXPECT_EQ(Slot(0), "wood x16");
  EXPECT_EQ(Slot(4), "empty");

  // The axe onto the blade exchanges them: one Swap.
  Step(0.5f);
  EXPECT_EQ(Sent([&] { Drag(At(0, 1), At(0, 2)); }), (std::vector<int32_t>{SwapId()}));
  EXPECT_EQ(Slot(1), "ember_blade x1");
  EXPECT_EQ(Slot(2), "stone_axe x1");

  // A drop on the cell itself or on nothing, a double tap and a long press send nothing.
  Step(0.5f);
  EXPECT_TRUE(Sent([&] { Drag(At(0, 0), {At(0, 0).x + 8, At(0, 0).y + 8}); }).empty());
  Step(0.5f);
  EXPECT_TRUE(Sent([&] { Drag(At(0, 0), {540, 60}); }).empty());
  int doubles = 0;
  Windows().Get<PanelsHost>()->Trade->OnDoubleClick.AddListener([&](IGameItemReceiver&, const GameItemDef*) { ++doubles; });
  Step(0.5f);
  EXPECT_TRUE(Sent([&] {
                TapOn(*Cell(0, 3).GetComponent<engine::RectTransform>());
                TapOn(*Cell(0, 3).GetComponent<engine::RectTransform>());
              }).empty());
  EXPECT_EQ(doubles, 1) << "the host hears of the double tap";
  Step(0.5f);
  EXPECT_TRUE(Sent([&] { LongPress(At(0, 1), 0.5f); }).empty());

  // Use of the potion: one UseItem; it stays selected, cooling down, its button not interactable.
  Step(0.5f);
  TapOn(*Cell(0, 3).GetComponent<engine::RectTransform>());
  ASSERT_EQ(panels.Selected(), &Cell(0, 3));
  EXPECT_EQ(Sent([&] { Press(panels._useButton); }),
            (std::vector<int32_t>{ItemsUsingModuleCmd::CommandId<&ItemsUsingModule::UseItem>()}));
  EXPECT_EQ(Slot(3), "potion_regeneration x2");
  EXPECT_EQ(panels.Selected(), &Cell(0, 3)) << "a consumable stays selected";
  Step();
  EXPECT_FALSE(panels._useButton->Interactable()) << "cooling down";
  EXPECT_TRUE(Cell(0, 3)._cooldownIndicator->GetGameObject().ActiveSelf());

  // Delete: the question first; no keeps everything, yes sends one RemoveAt.
  Step(0.5f);
  TapOn(*Cell(0, 2).GetComponent<engine::RectTransform>());
  EXPECT_TRUE(Sent([&] {
                Press(panels._deleteButton);
                ASSERT_TRUE(YesNoDialog::IsActive(world));
                TapOn(*YesNoDialog::Instance(world)->GetParts().NoButton->GetComponent<engine::RectTransform>());
                RunFor(0.6f);
              }).empty());
  EXPECT_EQ(Slot(2), "stone_axe x1");
  TapOn(*Cell(0, 2).GetComponent<engine::RectTransform>());
  EXPECT_EQ(Sent([&] {
              Press(panels._deleteButton);
              TapOn(*YesNoDialog::Instance(world)->GetParts().YesButton->GetComponent<engine::RectTransform>());
              RunFor(0.6f);
            }),
            (std::vector<int32_t>{StoragesModuleCmd::CommandId<&StoragesModule::RemoveAt>()}));
  EXPECT_EQ(Slot(2), "empty");

  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PocketBagPanelsTest, TheBagPanelShowsTheWornBagsSlotsAndStacksMoveBetweenThePanels) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 12, 0, 1.0f);
  Host();
  StepFrames(3);
  PocketAndBagPanels& panels = Shown();
  ASSERT_EQ(Inventory().size(), 10u) << "no bag yet";
  EXPECT_EQ(panels.BagViews()[1]->inventoryElementsController->PooledCells().size(), 0u) << "no bag: no bag cells";
  // A bag taken while none is worn is put on at once: the open panel gains its slots.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "leather_bag", 1, 0, 1.0f);
  StepFrames(3);
  RunFor(0.5f);  // a new cell counts its making as a press
  const std::size_t slots = Inventory().size();
  ASSERT_GT(slots, 10u) << "the bag's slots";
  EXPECT_EQ(panels.BagViews()[0]->inventoryElementsController->PooledCells().size(), 10u);
  EXPECT_EQ(panels.BagViews()[1]->inventoryElementsController->PooledCells().size(), slots - 10);
  EXPECT_EQ(Cell(1, 0).IndexOfStack(), 10) << "the bag's cells are slots 10 on";
  EXPECT_EQ(Shown().BagViews()[1]->labelText->GetText(), "Bag");
  EXPECT_EQ(Shown().BagViews()[0]->labelText->GetText(), "Pockets");

  // Pockets to bag and back: one Swap each, with the slots as the storage counts them.
  const int woodAt = SlotOf("wood");
  Step(0.5f);
  EXPECT_EQ(Sent([&] { Drag(At(0, woodAt), At(1, 2)); }), (std::vector<int32_t>{SwapId()}));
  EXPECT_EQ(Slot(12), "wood x12");
  Step(0.5f);
  EXPECT_EQ(Sent([&] { Drag(At(1, 2), At(0, 5)); }), (std::vector<int32_t>{SwapId()}));
  EXPECT_EQ(Slot(5), "wood x12");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PocketBagPanelsTest, TheWorkBenchPanelStepsThroughTheHomeBoxesAndABoxIsRenamed) {
  StepFrames(3);
  PanelsHost& host = Host();
  host.Trade->GetGameObject().SetActive(false);
  host.Refinery->GetGameObject().SetActive(true);
  StepFrames(3);
  InventoryViewRefinery& refinery = *host.Refinery;
  std::vector<int> cycle{0};
  for (const BoxContainer* box : MemberOf<BuildingModuleCmd>(Cmd())->GetAllBoxContainersOnCurrentLocation()) {
    cycle.push_back(box->StorageId);
  }
  ASSERT_GE(cycle.size(), 2u) << "the home has a box";
  std::vector<int> switched;
  refinery.OnSwitchStorage.AddListener([&](int id) { switched.push_back(id); });

  // Next through every box and back to the player's storage; previous from there is the last box.
  for (std::size_t i = 1; i <= cycle.size(); ++i) {
    EXPECT_TRUE(Sent([&] { Press(refinery._nextStorageButton); }).empty()) << "stepping sends nothing";
    EXPECT_EQ(refinery.CurrentStorageId(), cycle[i % cycle.size()]);
  }
  Press(refinery._prevStorageButton);
  EXPECT_EQ(refinery.CurrentStorageId(), cycle.back());
  EXPECT_EQ(switched.size(), cycle.size() + 1);
  EXPECT_FALSE(refinery.BagViews()[1]->GetGameObject().ActiveSelf()) << "a box has one panel";
  const int box = refinery.CurrentStorageId();
  EXPECT_EQ(refinery.BagViews()[0]->labelText->GetText(), StoragesUIExtensions::GetNameForStorage(world, box));

  // Rename it: a name of 21 units cannot be confirmed, a tag is kept as text, one command.
  ASSERT_TRUE(RenameStorageView::ShowFor(world, box));
  RenameStorageView& rename = *Windows().Get<RenameStorageView>();
  StepFrames(15);
  engine::InputField& field = *rename._inputText;
  field.SetText(std::string(21, 'a'));
  EXPECT_EQ(field.GetText(), std::string(20, 'a')) << "the field keeps 20 units";
  field.SetText("<b>Tools</b>");
  EXPECT_TRUE(rename._confirmBtn->Interactable());
  EXPECT_EQ(Sent([&] {
              TapOn(*rename._confirmBtn->GetComponent<engine::RectTransform>());
              RunFor(0.5f);
            }),
            (std::vector<int32_t>{StoragesNamesModuleCmd::CommandId<&StoragesNamesModule::SetNameToStorage>()}));
  EXPECT_EQ(MemberOf<StoragesNamesModuleCmd>(Cmd())->GetName(box).value_or(""), "<b>Tools</b>");
  // Shown again on that box: the label is the name as typed, and the text shows no tags' effect.
  Press(refinery._nextStorageButton);
  while (refinery.CurrentStorageId() != box) Press(refinery._nextStorageButton);
  engine::Text& label = *refinery.BagViews()[0]->labelText;
  EXPECT_EQ(label.GetText(), "<b>Tools</b>");
  EXPECT_FALSE(label.SupportRichText());
  // The name is in use now: the pop-up opened on it again cannot confirm it.
  ASSERT_TRUE(RenameStorageView::ShowFor(world, box));
  EXPECT_EQ(field.GetText(), "<b>Tools</b>");
  EXPECT_FALSE(rename._confirmBtn->Interactable());
  EXPECT_TRUE(game.CoresAgree());
}

// An equipment panel's cell as the view base and the inventory cells see one: the equipment's
// stack at its slot, read when asked; whether it takes a cell's item in exchange is set by the test.
class EquipCell final : public engine::Behaviour, public IEquipmentSlot {
 public:
  EquipCell() = default;
  EquipCell(const EquipCell&) = default;
  EquipType Type = EquipType::None;
  bool TakesInExchange = false;
  bool Marked = false;

  bool CanReceive(IGameItemReceiver&) override { return TakesInExchange; }
  void ReceiveGameItem(IGameItemReceiver&) override {}
  UIGameItemTouchHandler* GetTouchHandler() override { return nullptr; }
  void SetSelected(bool value) override { Marked = value; }
  void HideForDrag(bool) override {}
  const GameItemDef* Item() const override { return GetStorageStack().IsEmpty() ? nullptr : GetStorageStack().Item(); }
  bool IsSelected() const override { return Marked; }
  EquipType GetTypeOfEquippedItem() const override { return Type; }
  const GameItemsStack& GetStorageStack() const override {
    return MemberOf<EquipmentModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->GetEquip(Type);
  }
};

struct DeletesHeard {
  std::vector<std::string> Ids;
  void On(const InventoryViewAbstract::DeleteFromInventoryViewEvent& event) { Ids.push_back(event.ItemId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class PanelsWithEquipmentTest : public PocketBagPanelsTest {
 protected:
  EquipCell& EquipSlot(EquipType type) {
    engine::GameObject& object = world.CreateObject("EquipCell");
    auto& cell = object.AddComponent<EquipCell>();
    cell.Type = type;
    return cell;
  }
  const GameItemsStack& Equipped(EquipType type) { return MemberOf<EquipmentModuleCmd>(Cmd())->GetEquip(type); }
  bool Shows(const engine::Ref<engine::Button>& button) { return button->GetGameObject().ActiveSelf(); }
  void ConfirmDelete(PocketAndBagPanels& panels) {
    Press(panels._deleteButton);
    ASSERT_TRUE(YesNoDialog::IsActive(world));
    RunFor(0.6f);
    TapOn(*YesNoDialog::Instance(world)->GetParts().YesButton->GetComponent<engine::RectTransform>());
    RunFor(0.6f);
  }
};

TEST_F(PanelsWithEquipmentTest, TheButtonsUseAFastSlotDeleteEquipmentAndKeepTheBagWhileItHoldsItems) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "leather_bag", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "potion_regeneration", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipFirstCompatibleFastUsageSlot(0, SlotOf("potion_regeneration"));
  ASSERT_EQ(Equipped(EquipType::Fastslot).ItemId().value_or(""), "potion_regeneration");
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  if (Equipped(EquipType::MainWeapon).IsEmpty()) MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("ember_blade"));
  ASSERT_FALSE(Equipped(EquipType::Bag).IsEmpty()) << "a bag taken while none is worn is put on";
  ASSERT_FALSE(Equipped(EquipType::MainWeapon).IsEmpty());
  Host();
  StepFrames(3);
  RunFor(0.5f);
  PocketAndBagPanels& panels = Shown();

  // The worn bag: delete only while every bag slot is empty.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Swap(0, 0, SlotOf("wood"), 10);
  EquipCell& bag = EquipSlot(EquipType::Bag);
  panels.SetSelected(bag);
  EXPECT_FALSE(Shows(panels._deleteButton)) << "wood lies in the bag";
  EXPECT_FALSE(Shows(panels._useButton));
  EXPECT_FALSE(Shows(panels._separateButton)) << "separating is for inventory cells";
  MemberOf<StoragesModuleCmd>(Cmd()).RemoveAt(0, 10, false);
  panels.SetSelected(bag);
  EXPECT_TRUE(Shows(panels._deleteButton)) << "the bag is empty";

  // The fast slot's potion: use sends one UseFastUsageSlot; the slot emptied, the selection goes.
  EquipCell& fast = EquipSlot(EquipType::Fastslot);
  panels.SetSelected(fast);
  ASSERT_TRUE(Shows(panels._useButton)) << "a consumable in a fast slot is used from here";
  EXPECT_EQ(Sent([&] { Press(panels._useButton); }),
            (std::vector<int32_t>{ItemsUsingModuleCmd::CommandId<&ItemsUsingModule::UseFastUsageSlot>()}));
  EXPECT_TRUE(Equipped(EquipType::Fastslot).IsEmpty());
  EXPECT_EQ(panels.Selected(), nullptr) << "the last unit was used";

  // The main-hand weapon: not usable from here; deleted by the dialog's yes with one command,
  // and the deletion told with the weapon's id.
  EquipCell& hand = EquipSlot(EquipType::MainWeapon);
  panels.SetSelected(hand);
  EXPECT_FALSE(Shows(panels._useButton));
  ASSERT_TRUE(Shows(panels._deleteButton));
  DeletesHeard deletes;
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&DeletesHeard::On>(&deletes));
  EXPECT_EQ(Sent([&] { ConfirmDelete(panels); }),
            (std::vector<int32_t>{EquipmentModuleCmd::CommandId<&EquipmentModule::DeleteSlotItem>()}));
  EXPECT_TRUE(Equipped(EquipType::MainWeapon).IsEmpty());
  EXPECT_EQ(deletes.Ids, (std::vector<std::string>{"ember_blade"}));
  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
}

TEST_F(PanelsWithEquipmentTest, AnEquipmentSlotDroppedOnACellSendsItsSlotsOneCommand) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "leather_bag", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  if (Equipped(EquipType::MainWeapon).IsEmpty()) MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("ember_blade"));
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "potion_regeneration", 2, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipFirstCompatibleFastUsageSlot(0, SlotOf("potion_regeneration"));
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "reed_helm", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipArmor(0, SlotOf("reed_helm"), EquipType::Helm);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "reed_helm", 1, 0, 1.0f);
  ASSERT_FALSE(Equipped(EquipType::Helm).IsEmpty());
  Host();
  StepFrames(3);
  RunFor(0.5f);
  // The first empty pocket, read afresh: each drop fills one.
  auto emptyPocket = [&] {
    for (int i = 0; i < 10; ++i) {
      if (Inventory()[static_cast<std::size_t>(i)].IsEmpty()) return i;
    }
    return -1;
  };
  // What the grid does with a drop: ask, and only on a yes receive.
  auto drop = [&](EquipCell& from, int panel, int index) {
    InventoryElement& to = Cell(panel, index);
    const bool taken = to.CanReceive(from);
    if (taken) to.ReceiveGameItem(from);
    StepFrames(2);
    return taken;
  };
  const int32_t equipArmor = EquipmentModuleCmd::CommandId<&EquipmentModule::EquipArmor>();
  // Rows: the slot dragged, onto which cell (pocket or bag slot), whether the slot would take
  // that cell's item, whether the cell takes the drop, the commands sent.
  EquipCell& bag = EquipSlot(EquipType::Bag);
  EquipCell& hand = EquipSlot(EquipType::MainWeapon);
  EquipCell& fast = EquipSlot(EquipType::Fastslot);
  EquipCell& helm = EquipSlot(EquipType::Helm);

  // A bag with an item onto an empty pocket: taken, and nothing is sent (nowhere for its items).
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Swap(0, 0, SlotOf("wood"), 11);
  StepFrames(2);
  bool taken = false;
  EXPECT_TRUE(Sent([&] { taken = drop(bag, 0, emptyPocket()); }).empty());
  EXPECT_TRUE(taken);
  // The bag onto one of its own slots: the bag slot decides, and this one refuses.
  EXPECT_TRUE(Sent([&] { taken = drop(bag, 1, 0); }).empty());
  EXPECT_FALSE(taken);
  // Emptied, the bag goes into the pocket: one EquipBag.
  MemberOf<StoragesModuleCmd>(Cmd()).RemoveAt(0, 11, false);
  StepFrames(2);
  const int bagTo = emptyPocket();
  EXPECT_EQ(Sent([&] { drop(bag, 0, bagTo); }),
            (std::vector<int32_t>{EquipmentModuleCmd::CommandId<&EquipmentModule::EquipBag>()}));
  EXPECT_EQ(Slot(bagTo), "leather_bag x1");
  EXPECT_TRUE(Equipped(EquipType::Bag).IsEmpty());

  // The main-hand weapon onto an empty pocket the logic allows: one UnEquipSlot.
  const int handTo = emptyPocket();
  ASSERT_TRUE(MemberOf<EquipmentModuleCmd>(Cmd())->CanUnEquipSlot(0, handTo, EquipType::MainWeapon));
  EXPECT_EQ(Sent([&] { drop(hand, 0, handTo); }),
            (std::vector<int32_t>{EquipmentModuleCmd::CommandId<&EquipmentModule::UnEquipSlot>()}));
  EXPECT_EQ(Slot(handTo), "ember_blade x1");
  EXPECT_TRUE(Equipped(EquipType::MainWeapon).IsEmpty());

  // The fast slot onto an empty pocket: one SwapFastUsageSlot, the potions come back.
  const int fastTo = emptyPocket();
  EXPECT_EQ(Sent([&] { drop(fast, 0, fastTo); }),
            (std::vector<int32_t>{EquipmentModuleCmd::CommandId<&EquipmentModule::SwapFastUsageSlot>()}));
  EXPECT_EQ(Slot(fastTo), "potion_regeneration x2");

  // The helm onto the other helm: refused while the helm slot would not take it; then one
  // EquipArmor exchanging them.
  const int otherHelm = SlotOf("reed_helm");
  EXPECT_TRUE(Sent([&] { taken = drop(helm, 0, otherHelm); }).empty());
  EXPECT_FALSE(taken);
  helm.TakesInExchange = true;
  EXPECT_EQ(Sent([&] { drop(helm, 0, otherHelm); }), (std::vector<int32_t>{equipArmor}));
  EXPECT_FALSE(Equipped(EquipType::Helm).IsEmpty());
  EXPECT_EQ(Slot(otherHelm), "reed_helm x1");
  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
  EXPECT_TRUE(game.CoresAgree());
}

// The spear's two rolled abilities, as a stack carries them: orders 5 (keen edge) and 2 (sturdy grip).
ItemPropertyList SpearAbilities(int copies = 1) {
  ItemAbilitiesProperty property;
  property.Abilities.emplace();
  for (int i = 0; i < copies; ++i) {
    property.Abilities->push_back({WithIdItemHashName("ability_keen_edge"), 0.07f});
    property.Abilities->push_back({WithIdItemHashName("ability_sturdy_grip"), 0.15f});
  }
  ItemPropertyList list;
  list.emplace();
  list->emplace_back(std::move(property));
  return list;
}

TEST_F(PocketBagPanelsTest, TheSpecialPropertyRowOrdersItsIconsAndRestoresExactlyWhatItShowed) {
  Host();
  StepFrames(3);
  RunFor(0.5f);  // a new cell counts its making as a press
  ItemSpecialPropertiesGroup& row = *Cell(0, 0)._specialProperties;
  ASSERT_EQ(row._propertiesList.size(), 3u);
  auto shown = [&] {
    std::vector<bool> active;
    for (const auto& image : row._propertiesList) active.push_back(image->GetGameObject().ActiveSelf());
    return active;
  };
  row.SetupProperties(SpearAbilities());
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(row._propertiesList[0]->GetSprite(), GameItemExtensions::TryLoadIcon(world, "property_sturdy_grip_icon"))
      << "order 2 before order 5";
  row.SetupProperties(SpearAbilities(2));  // four icons for a row of three
  EXPECT_EQ(row.LastActiveCount(), 4);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  row.SwitchVisibility(false);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  row.SwitchVisibility(true);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  row.SetupProperties(static_cast<const GameItemsStack*>(nullptr));
  row.SwitchVisibility(true);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "a redraw to none restores none";
}

TEST_F(PocketBagPanelsTest, APictureOfThePanelsShowsCountsDurabilityACooldownAndPropertyIcons) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 37, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone_axe", 1, 0, 0.5f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "potion_regeneration", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "leather_bag", 1, 0, 1.0f);
  // A blade in hand, so that the spear to come is not taken into the hand.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf("ember_blade"));
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "spear_cache", 1, 0, 1.0f);
  Host();
  StepFrames(3);
  RunFor(0.5f);  // a new cell counts its making as a press

  // The spear comes as the game makes it: the cache used from the pocket opens into the mail
  // (the loot-box window shows it), and taken from the mail it lies in the pocket with the
  // abilities it rolled, whose icons its cell draws.
  PocketAndBagPanels& shown = Shown();
  TapOn(*Cell(0, SlotOf("spear_cache")).GetComponent<engine::RectTransform>());
  ASSERT_TRUE(shown._useButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(Sent([&] { Press(shown._useButton); }),
            (std::vector<int32_t>{LootBoxModuleSystemCmd::CommandId<&LootBoxModuleSystem::OpenFromStorage>()}));
  ASSERT_NE(Windows().Get<loot_box::LootBoxRewardWindow>(), nullptr);
  EXPECT_TRUE(Windows().Get<loot_box::LootBoxRewardWindow>()->GetGameObject().ActiveSelf());
  Windows().Hide<loot_box::LootBoxRewardWindow>();
  const List<MailObject>& mails = MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(Sent([&] { MemberOf<MailStorageModuleCmd>(Cmd()).TakeMailItem(0); }),
            (std::vector<int32_t>{MailStorageModuleCmd::CommandId<&MailStorageModule::TakeMailItem>()}));
  const int potion = SlotOf("potion_regeneration");
  MemberOf<ItemsUsingModuleCmd>(Cmd()).UseItem(0, potion);
  StepFrames(3);
  RunFor(0.5f);
  RunFor(2.4f);
  InventoryElement& spear = Cell(0, SlotOf("tide_spear"));
  ASSERT_NE(spear.Item(), nullptr);
  EXPECT_EQ(spear.Item()->Id, "tide_spear");
  EXPECT_TRUE(spear._effectsIcons[0]->Enabled()) << "a weapon's effects";
  ItemSpecialPropertiesGroup& row = *spear._specialProperties;
  EXPECT_EQ(row.LastActiveCount(), 2) << "the rare spear rolls two abilities";
  EXPECT_TRUE(row._propertiesList[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(row._propertiesList[1]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(row._propertiesList[2]->GetGameObject().ActiveSelf());
  EXPECT_EQ(row._propertiesList[0]->GetSprite(), GameItemExtensions::TryLoadIcon(world, "property_sturdy_grip_icon"))
      << "order 2 before order 5";
  EXPECT_EQ(row._propertiesList[1]->GetSprite(), GameItemExtensions::TryLoadIcon(world, "property_keen_edge_icon"));
  EXPECT_EQ(Cell(0, SlotOf("wood"))._count->GetText(), "37");
  InventoryElement& axe = Cell(0, SlotOf("stone_axe"));
  EXPECT_EQ(axe._count->GetText(), "") << "a single unstackable item shows no number";
  EXPECT_TRUE(axe._durabilityGo->ActiveSelf());
  EXPECT_NEAR(axe._durabilityImage->GetFillAmount(), 0.5f, 0.02f);
  CooldownIndicator& cooldown = *Cell(0, potion)._cooldownIndicator;
  EXPECT_TRUE(cooldown.GetGameObject().ActiveSelf());
  EXPECT_EQ(cooldown.GetGameObject().GetComponentInChildren<engine::RichText>()->GetText(), "28")
      << "27.6 s left: whole seconds plus one";

  // The panels fill the scroll view from its top, the bag's last row inside it, and the
  // buttons of a selected stack below it, all within the panel.
  PocketAndBagPanels& panels = Shown();
  const engine::Rect panel = panels.GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Rect view = panels._scrollRect->ViewRect().WorldRect();
  const engine::Rect label = panels.BagViews()[0]->labelText->GetComponent<engine::RectTransform>()->WorldRect();
  const auto bagCells = panels.BagViews()[1]->inventoryElementsController->PooledCells();
  ASSERT_FALSE(bagCells.empty());
  const engine::Rect lastBagCell =
      dynamic_cast<InventoryElement*>(bagCells.back())->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_NEAR(label.YMax(), view.YMax(), 30.0f) << "the pockets' label at the top of the scroll view";
  EXPECT_GE(lastBagCell.YMin(), view.YMin()) << "the bag's last row inside the scroll view";
  EXPECT_GE(view.YMin(), panel.YMin());
  EXPECT_LE(view.YMax(), panel.YMax());
  TapOn(*Cell(0, SlotOf("wood")).GetComponent<engine::RectTransform>());
  Step();
  for (const engine::Ref<engine::Button>& button : {panels._useButton, panels._separateButton, panels._deleteButton}) {
    if (!button->GetGameObject().ActiveSelf()) continue;
    const engine::Rect at = button->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_FALSE(at.Overlaps(view)) << button->GetGameObject().Name() << " is clear of the cells";
    EXPECT_GE(at.YMin(), panel.YMin()) << button->GetGameObject().Name() << " is inside the panel";
  }
  EXPECT_TRUE(panels._separateButton->GetGameObject().ActiveSelf()) << "37 wood and a free slot";
  std::printf("the panels: %s\n", SavePicture("pocket_and_bag_panels").c_str());
}

}  // namespace
}  // namespace cairn::ui
