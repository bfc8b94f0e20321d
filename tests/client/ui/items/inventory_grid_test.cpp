// The inventory grid over the player inventory and over a scripted storage: drops that move or
// merge stacks through one facade command with both cores agreeing, a vertical swipe that
// scrolls instead, the pool of cells and the placeholders, and tap selection.

#include "client/ui/items/inventory_elements_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hints/hint_view.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/storages_module.h"
#include "tests/client/ui/items/item_cells_support.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

// The tutorial's stand-in: records the items selected, runs no tutorial.
struct RecordingTutorial final : ITutorialController {
  // A null item is written down as "none", so a report of nothing selected still leaves an entry
  // to compare.
  void CheckSelectedItem(const GameItemDef* item) override { Selected.push_back(item == nullptr ? "none" : item->Id); }
  void PlayerMoved() override {}
  void PlayerAttacked() override {}
  std::vector<std::string> Selected;
};

class InventoryGridTest : public testsupport::UiTest {
 protected:
  InventoryGridTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    InstallHints(world);
    TutorialController::Set(world, tutorial);
    list = engine::test::MakeScrollList(canvas.Rect(), "Bag", {40, 500}, {1000, 900}, 0, {1000, 200});
    // Clamped and without inertia, the content neither bounces past its ends nor glides on after
    // the release, so a test can read its position right after a drag.
    list.View->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    list.View->SetInertia(false);
    // Four columns of 200 with three gaps of 40 take 920 units, so cells 0 to 3 share the first
    // row, their centres 240 apart.
    auto& layout = list.Content->GetGameObject().AddComponent<engine::GridLayoutGroup>();
    layout.SetCellSize({200, 200});
    layout.SetSpacing({40, 40});
    layout.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(4);
    // The content's height follows its rows of cells, which is what gives the swipe test something
    // to scroll.
    auto& fitter = list.Content->GetGameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    engine::GameObject& screenObject = world.CreateObject("BagScreen", &canvas.GetTransform());
    screen = &screenObject.AddComponent<test::RecordingScreen>();
    grid = &list.Content->GetGameObject().AddComponent<InventoryElementsController>();
    grid->_content = list.Content;
    grid->_sampleElement = &test::MakeBagCellTemplate(world);
    grid->_scrollRect = list.View;
    engine::GameObject& locked = world.CreateTemplate("Locked");
    locked.AddComponent<engine::RectTransform>();
    grid->_lockedObj = &locked;
    screen->Grid = grid;
  }

  Commands& Facade() { return game.Facade(); }
  // A reference into the facade's own storage 0, so it shows each later command; a test that
  // compares before and after has to copy the list first.
  const List<GameItemsStack>& Inventory() { return MemberOf<StoragesModuleCmd>(Facade())->GetAllElements(0); }
  // The cast holds because the pool is made from the BagCell template. An index past the pool
  // throws from at(), which also ends a search for a cell that is not there.
  test::BagCell& Cell(int index) { return *dynamic_cast<test::BagCell*>(grid->PooledCells().at(static_cast<std::size_t>(index))); }
  Vector2 CenterOfCell(int index) { return CenterOf(*Cell(index).GetComponent<engine::RectTransform>()); }
  std::string Slot(int index) {
    const GameItemsStack& stack = Inventory().at(static_cast<std::size_t>(index));
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }

  std::shared_ptr<RecordingTutorial> tutorial = std::make_shared<RecordingTutorial>();
  // Member initialisers run before the constructor's body, which already builds the list under
  // this canvas, while the world they need comes from the base class and exists earlier.
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::test::ScrollList list;
  test::RecordingScreen* screen = nullptr;
  InventoryElementsController* grid = nullptr;
};

TEST_F(InventoryGridTest, DraggingAStackOntoAnotherCellMovesOrMergesItWithBothCoresAgreeing) {
  auto& storages = MemberOf<StoragesModuleCmd>(Facade());
  // Emptying the slots first makes the slot numbers below hold whatever the player starts with.
  for (int slot = 0; slot < static_cast<int>(Inventory().size()); ++slot) storages.RemoveAt(0, slot, true);
  storages.Add(0, "wood", 10, 10, 1.0f);
  storages.Add(0, "stone", 4, 4, 1.0f);
  // With the first 10 that makes 55 wood: 40 top up slot 0 to 50, and the other 5 open slot 2
  // because slot 1 holds the stone.
  storages.Add(0, "wood", 45, 45, 1.0f);  // fills the first stack of 50, then a new one
  auto storage = std::make_shared<test::PlayerInventoryStorage>(world);
  grid->Init(storage, screen, -1, 1.0f);
  StepFrames(2);
  engine.driver.RunFor(0.5f);  // new cells count their creation as a press
  ASSERT_GE(grid->PooledCells().size(), 8u);
  ASSERT_EQ(Slot(0), "wood x50");
  ASSERT_EQ(Slot(1), "stone x4");
  ASSERT_EQ(Slot(2), "wood x5");
  ASSERT_EQ(Slot(3), "empty");

  // The stone onto an empty cell: moved.
  screen->Heard.clear();
  Drag(CenterOfCell(1), CenterOfCell(3));
  EXPECT_EQ(Slot(1), "empty");
  EXPECT_EQ(Slot(3), "stone x4");
  EXPECT_TRUE(game.CoresAgree());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(game.Failures().empty()) << game.Failures().front();
  EXPECT_EQ(screen->Heard.front(), "deselect all") << "the press";
  // The colouring for the dragged stack comes between the two deselections; its exact place among
  // the calls is left open.
  EXPECT_NE(std::find(screen->Heard.begin(), screen->Heard.end(), "colorise for 1"), screen->Heard.end());
  EXPECT_EQ(screen->Heard.back(), "deselect all") << "the drag's end";
  EXPECT_EQ(Cell(3).Shown->Id, "stone") << "the grid redrew from the storage";

  // The small wood stack onto one with room: merged.
  storages.RemoveOneAt(0, 0);
  StepFrames(1);
  // The removal went straight to the facade and not through the grid, so the update is raised by
  // hand to have the cells redrawn before the next drag.
  storage->OnUpdate().Raise();
  ASSERT_EQ(Slot(0), "wood x49");
  // Slot 0 has room for one more, so a single wood of the five crosses over and four stay behind.
  Drag(CenterOfCell(2), CenterOfCell(0));
  EXPECT_EQ(Slot(0), "wood x50");
  EXPECT_EQ(Slot(2), "wood x4");
  EXPECT_TRUE(game.CoresAgree());

  // A drop on the cell itself or on nothing changes nothing.
  Drag(CenterOfCell(3), {1070, CenterOfCell(3).y});
  EXPECT_EQ(Slot(3), "stone x4");
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(InventoryGridTest, AVerticalSwipeScrollsTheListInstead) {
  MemberOf<StoragesModuleCmd>(Facade()).Add(0, "stone", 4, 4, 1.0f);
  auto storage = std::make_shared<test::PlayerInventoryStorage>(world);
  // Forty cells make ten rows, 10 x 200 + 9 x 40 = 2360 units against a view 900 high, which
  // leaves room for the swipe.
  grid->Init(storage, screen, 40, 1.0f);
  StepFrames(2);
  engine.driver.RunFor(0.5f);  // new cells count their creation as a press
  const List<GameItemsStack> before = Inventory();
  // The starting stock is not cleared here, so the stone's cell has to be looked up; Shown is
  // tested first because a cell without an item has none.
  int stoneCell = 0;
  while (Cell(stoneCell).Shown == nullptr || Cell(stoneCell).Shown->Id != "stone") ++stoneCell;
  const Vector2 at = CenterOfCell(stoneCell);
  Drag(at, {at.x, at.y + 400});
  EXPECT_GT(list.Content->GetAnchoredPosition().y, 100.0f);
  EXPECT_EQ(Inventory().size(), before.size());
  // Counts are enough to notice a move: the stone landing in an empty slot would change two of
  // them.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Inventory()[i].Count, before[i].Count) << i;
  EXPECT_EQ(Cell(stoneCell)._touchHandler->Dragger(), nullptr);
  EXPECT_EQ(screen->Heard.back(), "deselect all") << "scrolling clears the selection";
}

TEST_F(InventoryGridTest, AShrinkingStorageKeepsItsSurplusCellsPooledAndPlaceholdersCountThem) {
  const GameItemDef* wood = GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view("wood"));
  auto storage = std::make_shared<test::ScriptedStorage>();
  for (int i = 0; i < 20; ++i) storage->Stacks.push_back(GameItemsStack::Create(GameCore::Instance(world)->GetDefinitions().get(), *wood, i + 1));
  // Twenty stacks get a cell each, and four placeholders fill the row up to the 24 asked for.
  grid->Init(storage, screen, 24, 1.0f);
  EXPECT_EQ(grid->PooledCells().size(), 20u);
  EXPECT_EQ(grid->PlaceholderCount(), 4u);
  EXPECT_EQ(list.Content->GetTransform().ChildCount(), 24u);

  storage->Stacks.resize(15);
  storage->OnUpdate().Raise();
  const std::vector<IInventoryElement*> pool = grid->PooledCells();
  ASSERT_EQ(pool.size(), 20u);
  int active = 0;
  // The cell interface is cast across to the component side of the same object to reach its active
  // flag.
  for (IInventoryElement* cell : pool) active += dynamic_cast<engine::Component*>(cell)->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, 15);
  // 24 wanted less 20 pooled gives 4; counting the 15 active cells instead would give 9.
  EXPECT_EQ(grid->PlaceholderCount(), 4u) << "counted against all 20 pooled cells";

  // Fewer wanted: the first placeholders go, the rest move to the end.
  grid->Init(storage, screen, 22, 1.0f);
  // Again the whole pool counts, 22 - 20 = 2, although the storage holds 15 stacks.
  EXPECT_EQ(grid->PlaceholderCount(), 2u);
  EXPECT_EQ(screen->Heard.back(), "deselect all (rebuilt)");

  // Growing again reuses the pool.
  storage->Stacks.resize(18, storage->Stacks.front());
  storage->OnUpdate().Raise();
  // The pointers are compared in order, so this fails if a cell was replaced or moved, not just if
  // their number changed.
  EXPECT_EQ(grid->PooledCells(), pool);
  // Every stack is wood, so many cells match the id and the first in pool order is returned.
  EXPECT_EQ(grid->GetInventoryElementWithId("wood"), pool.front());
  EXPECT_EQ(grid->GetInventoryElementWithId("stone"), nullptr);

  grid->Clear();
  EXPECT_EQ(list.Content->GetTransform().ChildCount(), 0u);
  storage->OnUpdate().Raise();
  EXPECT_EQ(list.Content->GetTransform().ChildCount(), 0u) << "a cleared grid is not refreshed";
}

TEST_F(InventoryGridTest, ATapSelectsASecondTapDeselectsAndAThirdSelectsAgain) {
  MemberOf<StoragesModuleCmd>(Facade()).Add(0, "stone", 4, 4, 1.0f);
  grid->Init(std::make_shared<test::PlayerInventoryStorage>(world), screen, -1, 1.0f);
  StepFrames(2);
  engine.driver.RunFor(0.5f);  // new cells count their creation as a press
  int stoneCell = 0;
  while (Cell(stoneCell).Shown == nullptr || Cell(stoneCell).Shown->Id != "stone") ++stoneCell;
  std::vector<bool> selected;
  for (int tap = 0; tap < 3; ++tap) {
    Tap(CenterOfCell(stoneCell));
    engine.driver.RunFor(0.5f);  // no double tap
    selected.push_back(Cell(stoneCell).IsSelected());
  }
  EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
  // The deselecting second tap reports nothing to the tutorial, hence two entries for three taps.
  EXPECT_EQ(tutorial->Selected, (std::vector<std::string>{"stone", "stone"}));
  grid->DeselectAllAtThis();
  EXPECT_FALSE(Cell(stoneCell).IsSelected());
  // Deselecting through the grid, unlike the second tap, does tell the tutorial, with a null item.
  EXPECT_EQ(tutorial->Selected.back(), "none");
}

}  // namespace
}  // namespace cairn::ui
