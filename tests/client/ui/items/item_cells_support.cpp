/*
 * Backs the item cell tests with a cell that draws one storage slot, a storage that forwards to
 * the shared logic commands, and a screen that logs its calls as text. A drop on a cell runs a
 * swap command and then raises the update signal of the storage the cell was last bound to. The
 * storage keeps no stacks of its own: each read asks the logic again, so cells hold only what they
 * were last given.
 */
#include "tests/client/ui/items/item_cells_support.h"

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/storages_module.h"
#include "tests/engine/ui/widget_builders.h"

namespace cairn::ui::test {

// Binds the cell to a slot. Until the first call Index is -1 and Storage is null. The storage is
// kept as a bare pointer, so it must outlive the cell's use of it.
void BagCell::SetStorage(const GameItemsStack& stack, int index, IInventoryStorage& storage) {
  Index = index;
  Storage = &storage;
  const IDefinitions& definitions = *GameCore::Instance(GetWorld())->GetDefinitions();
  Shown = stack.IsEmpty() ? nullptr : definitions.Get<GameItemDef>(static_cast<int32_t>(stack.ItemHash));
  // The graphics are optional, and drawing tests Shown rather than the stack, so a null definition
  // draws like an empty slot.
  if (_icon) {
    // The low byte of the hash picks a repeatable tint between 0.35 and 0.95: a byte of 51 gives
    // 0.35 + 0.6 * 0.2 = 0.47 red and 0.53 blue.
    const float shade = Shown == nullptr ? 0.0f : 0.35f + 0.6f * static_cast<float>(stack.ItemHash.Value & 0xff) / 255.0f;
    _icon->SetColor(Shown == nullptr ? engine::Color{0, 0, 0, 0} : engine::Color{shade, 0.55f, 1.0f - shade, 1.0f});
  }
  if (_count) _count->SetText(Shown == nullptr ? "" : Shown->Id + " x" + std::to_string(stack.Count));
}

// Refuses a foreign receiver, the cell itself and an empty sender. This cell may be empty, which
// lets an item move to a free slot.
bool BagCell::CanReceive(IGameItemReceiver& sender) {
  auto* from = dynamic_cast<BagCell*>(&sender);
  return from != nullptr && from != this && from->Shown != nullptr;
}

void BagCell::ReceiveGameItem(IGameItemReceiver& sender) {
  // The reference cast throws std::bad_cast for a sender that is no BagCell, so CanReceive has to
  // be asked first.
  auto& from = dynamic_cast<BagCell&>(sender);
  MemberOf<StoragesModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands()).Swap(0, 0, from.Index, Index);
  // Raised after the swap, so that listeners read the storage once the command has been issued.
  if (Storage != nullptr) Storage->OnUpdate().Raise();
}

void BagCell::SetSelected(bool value) {
  Selected = value;
  if (_frame) _frame->SetColor(value ? engine::Color{1.0f, 0.85f, 0.2f, 1.0f} : engine::Color{0.2f, 0.22f, 0.26f, 1.0f});
}

engine::GameObject& MakeBagCellTemplate(engine::World& world) {
  engine::GameObject& root = world.CreateTemplate("BagCell");
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({200, 200});
  auto& frame = root.AddComponent<engine::Image>();
  frame.SetColor({0.2f, 0.22f, 0.26f, 1.0f});
  engine::Image& icon = engine::test::Box(rect, "Icon", {20, 40}, {160, 140});
  // With the icon out of hit tests, a press over it can reach the frame behind, on the object that
  // holds the touch handler.
  icon.SetRaycastTarget(false);
  engine::RectTransform& countRect = engine::test::Placed(rect, "Count", {0, 0}, {200, 40});
  engine::Text& count = engine::test::Label(countRect, "", 22, engine::Color::White());
  auto& touch = root.AddComponent<UIGameItemTouchHandler>();
  touch._draggableImage = &icon;
  auto& cell = root.AddComponent<BagCell>();
  cell._touchHandler = &touch;
  cell._icon = &icon;
  cell._count = &count;
  cell._frame = &frame;
  return root;
}

int PlayerInventoryStorage::GetStorageStacksCount() const {
  return static_cast<int>(MemberOf<StoragesModuleCmd>(GameCore::Instance(world_)->SharedLogicCommands())->GetAllElements(0).size());
}

List<GameItemsStack> PlayerInventoryStorage::GetAllStorageStacksItems() const {
  return MemberOf<StoragesModuleCmd>(GameCore::Instance(world_)->SharedLogicCommands())->GetAllElements(0);
}

void PlayerInventoryStorage::Swap(IInventoryStorage& from, int fromIndex, IInventoryStorage& to, int toIndex) {
  // The command takes both storage ids before both indices: slot 2 to slot 5 within this inventory
  // becomes Swap(0, 0, 2, 5).
  MemberOf<StoragesModuleCmd>(GameCore::Instance(world_)->SharedLogicCommands()).Swap(from.StorageId(), to.StorageId(), fromIndex, toIndex);
}

void PlayerInventoryStorage::RemoveAt(int index) {
  MemberOf<StoragesModuleCmd>(GameCore::Instance(world_)->SharedLogicCommands()).RemoveAt(0, index, false);
}

int PlayerInventoryStorage::GetFreeStacksCount() const {
  return MemberOf<StoragesModuleCmd>(GameCore::Instance(world_)->SharedLogicCommands())->GetFreeStacksCount(0);
}

void PlayerInventoryStorage::Separate(int index) {
  MemberOf<StoragesModuleCmd>(GameCore::Instance(world_)->SharedLogicCommands()).Separate(0, index);
}

// A null pointer also fails the cast, so null, a foreign receiver and a cell never bound to a slot
// all give -1.
int IndexOf(IGameItemReceiver* cell) {
  auto* bag = dynamic_cast<BagCell*>(cell);
  return bag == nullptr ? -1 : bag->Index;
}

void RecordingScreen::SetSelected(IGameItemReceiver& sender) {
  sender.SetSelected(true);
  Heard.push_back("select " + std::to_string(IndexOf(&sender)));
}

void RecordingScreen::DeselectAll(bool byStorageRecalc) {
  if (Grid) {
    for (IInventoryElement* cell : Grid->PooledCells()) {
      // Goes straight to the cells, so a whole sweep leaves one entry in Heard, and none per cell.
      if (cell != nullptr) cell->SetSelected(false);
    }
  }
  Heard.push_back(byStorageRecalc ? "deselect all (rebuilt)" : "deselect all");
}

// Only logs the request; no cell changes colour.
void RecordingScreen::ColoriseReceivers(IGameItemReceiver& sender) {
  Heard.push_back("colorise for " + std::to_string(IndexOf(&sender)));
}

void RecordingScreen::ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef*) {
  Heard.push_back("double " + std::to_string(IndexOf(&sender)));
}

}  // namespace cairn::ui::test
