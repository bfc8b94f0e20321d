// The item panels and the rename pop-up in the game as it ships: booted through the real
// start-up chain by its own installers to home, the pocket-and-bag panels made from the
// templates those installers registered (as the trader and work-bench windows will place them)
// and played through the real input: a drag sends one Swap, a buildable used at home enters the
// build manager's mode for it and the box is built beside the home's own, the work-bench panel
// steps through both boxes, and a box is renamed through the pop-up asked for by its key. Both cores agree after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/building/build_manager.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_names_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

class ShippedItemPanelsTest : public engine::test::EngineTest {
 protected:
  void SetUp() override { ASSERT_TRUE(game.BootToHome()); }

  template <class View>
  View& Place(const char* path) {
    engine::GameObject* made = world.App().Resources().Load<engine::GameObject>(path);
    EXPECT_NE(made, nullptr) << path << " is registered by the game's installers";
    engine::GameObject& panel = world.Instantiate(*made, &UiWindowsManager::Instance(world).GetTransform());
    auto& rect = *panel.GetComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    StepFrames(3);
    engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
    return *panel.GetComponent<View>();
  }
  static Vector2 Centre(engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  InventoryElement& Cell(PocketAndBagPanels& panels, int panel, int index) {
    auto cells = panels.BagViews().at(static_cast<std::size_t>(panel))->inventoryElementsController->PooledCells();
    return *dynamic_cast<InventoryElement*>(cells.at(static_cast<std::size_t>(index)));
  }
  void Tap(Vector2 at) { engine::test::Tap(world, engine.driver, at); }
  // How many commands of that id the gesture sent (the game's own ticks run meanwhile).
  int Sent(int32_t id, const std::function<void()>& gesture) {
    const std::size_t before = game.commandsRun.size();
    gesture();
    StepFrames(2);
    return static_cast<int>(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(before), game.commandsRun.end(), id));
  }

  testsupport::ShippedGame game{engine};
};

TEST_F(ShippedItemPanelsTest, ThePanelsFromTheShippedTemplatesDragBuildASecondHomeBoxStepThroughBothAndRenameOne) {
  Commands& cmd = *game.cmd;
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "wood", 7, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "furniture_box_copper_old", 1, 0, 1.0f);
  CharacterTradeInventoryUI& trade = Place<CharacterTradeInventoryUI>("UI/CharacterTradeInventoryUI");
  const List<GameItemsStack>& slots = MemberOf<StoragesModuleCmd>(cmd)->GetAllElements(0);
  int wood = -1;
  int buildable = -1;
  for (int i = 0; i < static_cast<int>(slots.size()) && i < 10; ++i) {
    const auto id = slots[static_cast<std::size_t>(i)].ItemId();
    if (id && *id == "wood" && wood < 0) wood = i;
    if (id && *id == "furniture_box_copper_old") buildable = i;
  }
  ASSERT_GE(wood, 0);
  ASSERT_GE(buildable, 0);
  int empty = -1;
  for (int i = 0; i < 10 && empty < 0; ++i) {
    if (slots[static_cast<std::size_t>(i)].IsEmpty()) empty = i;
  }
  ASSERT_GE(empty, 0);

  // A drag from a pocket onto an empty pocket: one Swap, and the cells follow the storage.
  const int32_t swap = StoragesModuleCmd::CommandId<&StoragesModule::Swap>();
  EXPECT_EQ(Sent(swap, [&] { engine::test::Drag(world, engine.driver, Centre(Cell(trade, 0, wood)), Centre(Cell(trade, 0, empty)), 10); }),
            1);
  EXPECT_EQ(Cell(trade, 0, empty).GetCount(), 7);

  // The buildable used at home: the host hides and the build manager enters its mode for it.
  BuildManager* builder = BuildManager::Instance(world);
  ASSERT_NE(builder, nullptr) << "home has its build manager";
  trade.OnUseBuildable.AddListener([&](const BuildableObject& item) {
    trade.GetGameObject().SetActive(false);
    builder->ActivateForBuildableObject(item);
  });
  engine.driver.RunFor(0.5f);
  Tap(Centre(Cell(trade, 0, buildable)));
  ASSERT_TRUE(trade._useButton->GetGameObject().ActiveSelf()) << "a buildable is usable at home";
  const std::size_t before = game.commandsRun.size();
  Tap(Centre(*trade._useButton));
  EXPECT_EQ(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(before), game.commandsRun.end(), swap), 0);
  EXPECT_TRUE(builder->IsActive());
  // The box is placed as the build-mode window has it placed: a preview that finds a free
  // anchor a frame later, then built with one command. The home has a second box now.
  ASSERT_EQ(MemberOf<BuildingModuleCmd>(cmd)->GetAllBoxContainersOnCurrentLocation().size(), 1u)
      << "a new game's home has its storage box";
  builder->GenerateNewPrebuild("furniture_box_copper_old");
  StepFrames(3);
  EXPECT_EQ(Sent(BuildingModuleCmd::CommandId<&BuildingModule::SpendAndApplyBuildOnSubAnchor>(), [&] { builder->Build(); }), 1);
  builder->Deactivate();
  StepFrames(2);

  // The work-bench panel steps through the home's two boxes and back to the pockets; the
  // first box is renamed by the pop-up's key.
  InventoryViewRefinery& refinery = Place<InventoryViewRefinery>("UI/InventoryViewRefinery");
  const List<const BoxContainer*> boxes = MemberOf<BuildingModuleCmd>(cmd)->GetAllBoxContainersOnCurrentLocation();
  ASSERT_EQ(boxes.size(), 2u) << "the box built from the pocket";
  for (int expected : {boxes[0]->StorageId, boxes[1]->StorageId, 0}) {
    Tap(Centre(*refinery._nextStorageButton));
    StepFrames(2);
    EXPECT_EQ(refinery.CurrentStorageId(), expected);
  }
  Tap(Centre(*refinery._nextStorageButton));
  StepFrames(2);
  EXPECT_EQ(refinery.CurrentStorageId(), boxes.front()->StorageId);
  EXPECT_EQ(refinery.BagViews()[0]->labelText->GetText(), "Old copper box") << "an unnamed box is called by its item";
  // The panels stand in for their host window, which the pop-up opens over.
  refinery.GetGameObject().SetActive(false);
  ASSERT_TRUE(RenameStorageView::ShowFor(world, boxes.front()->StorageId));
  RenameStorageView& rename = *UiWindowsManager::Instance(world).Get<RenameStorageView>();
  engine.driver.RunFor(0.5f);
  rename._inputText->SetText("Tools");
  ASSERT_TRUE(rename._confirmBtn->Interactable());
  EXPECT_EQ(Sent(StoragesNamesModuleCmd::CommandId<&StoragesNamesModule::SetNameToStorage>(),
                 [&] { Tap(Centre(*rename._confirmBtn)); }),
            1);
  EXPECT_EQ(StoragesUIExtensions::GetNameForStorage(world, boxes.front()->StorageId), "Tools");
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
